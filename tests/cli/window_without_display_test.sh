#!/bin/sh
# The window started where it cannot open: without a display it says that it
# needs one and names quenfar-cli, with exit code 1 (no abort), and writes
# no Quenfar.ini.
# Usage: window_without_display_test.sh PATH/TO/quenfar
set -u
WINDOW="$1"
TEST_NAME=window_without_display_test
. "$(dirname "$0")/shell_test_support.sh"

# A copy of the window with its files in a folder of its own, so that no
# Quenfar.ini of the build is read or written.
BIN_DIR=$(dirname "$WINDOW")
mkdir "$WORK/bin"
cp "$WINDOW" "$BIN_DIR/asteroid_specification.txt" "$BIN_DIR/aspect_definitions.txt" \
  "$BIN_DIR/set_geographic_lng_lat.txt" "$WORK/bin/"
W="$WORK/bin/quenfar"
printf '#!/bin/sh\n' >"$WORK/bin/quenfar-cli"  # what PATH may find beside it
chmod +x "$WORK/bin/quenfar-cli"
mkdir "$WORK/elsewhere"
cd "$WORK/elsewhere" || exit 1  # started away from the program: it is named by its absolute path

# No display named at all, and a display that is not there (display 4095 of
# this machine; Qt's own plugin finds no server).
for case in "|none was found (DISPLAY and WAYLAND_DISPLAY are not set)" ":4095|none could be opened (Qt: "; do
  display=${case%%|*}
  run 1 timeout 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$W"
  grep -qF "quenfar: the window needs a display, and ${case#*|}" "$WORK/err" ||
    fail "DISPLAY=\"$display\": no message that a display is needed: $(cat "$WORK/err")"
  grep -q "run the searches in the shell with $WORK/bin/quenfar-cli" "$WORK/err" ||
    fail "DISPLAY=\"$display\": quenfar-cli is not named: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "DISPLAY=\"$display\": stdout not empty"
done
[ -e "$WORK/bin/Quenfar.ini" ] && fail "Quenfar.ini written without a window"

# quenfar-cli named as it can be typed where the window was started: by its
# name where PATH finds it, from the program's parent folders by its path
# from there, from elsewhere by its absolute path.
for case in "$WORK|/usr/bin:/bin|bin/quenfar-cli" "$WORK/bin|/usr/bin:/bin|./quenfar-cli" \
  "$WORK/elsewhere|/usr/bin:/bin|$WORK/bin/quenfar-cli" "$WORK/elsewhere|$WORK/bin:/usr/bin:/bin|quenfar-cli"; do
  folder=${case%%|*}
  rest=${case#*|}
  search=${rest%%|*}
  named=${rest#*|}
  (cd "$folder" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY PATH="$search" "$W") >"$WORK/out" 2>"$WORK/err"
  grep -qxF "Start it on a desktop, or run the searches in the shell with $named" "$WORK/err" ||
    fail "started in $folder with PATH=$search: quenfar-cli is not named as $named: $(cat "$WORK/err")"
done

[ "$FAILED" -eq 0 ] && echo "quenfar without a display: all checks passed"
exit "$FAILED"
