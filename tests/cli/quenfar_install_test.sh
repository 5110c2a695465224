#!/bin/sh
# The install: "cmake --install BUILD --prefix P" into a temporary prefix puts
# the programs (stripped), their data files, the desktop entry, the icons and
# the licence in place; the installed quenfar-cli reads its data files from
# P/share/quenfar, reads Quenfar.ini from and writes its data files into the
# user's data folder, and names that folder, whether or not the user could
# write under P: an installed program never writes beside itself.
# Usage: quenfar_install_test.sh CMAKE BUILD_DIR WITH_WINDOW(ON|OFF)
set -u
CMAKE="$1"
BUILD="$2"
WITH_WINDOW="$3"
TEST_NAME=quenfar_install_test
. "$(dirname "$0")/shell_test_support.sh"
P="$WORK/prefix"

"$CMAKE" --install "$BUILD" --prefix "$P" >"$WORK/install.log" 2>&1 || {
  cat "$WORK/install.log" >&2
  fail "cmake --install"
  exit 1
}

# What is installed where.
for f in bin/quenfar-cli share/quenfar/asteroid_specification.txt share/quenfar/aspect_definitions.txt \
         share/quenfar/set_geographic_lng_lat.txt share/quenfar/help.txt share/doc/quenfar/LICENSE \
         share/doc/quenfar/README.md; do
  [ -s "$P/$f" ] || fail "not installed: $f"
done
[ -x "$P/bin/quenfar-cli" ] || fail "quenfar-cli is not executable"
for f in "$P"/bin/*; do
  case "$f" in */quenfar | */quenfar-cli) ;; *) fail "unexpected file in bin: $f" ;; esac
done
head -n 2 "$P/share/doc/quenfar/LICENSE" | grep -q "GNU AFFERO GENERAL PUBLIC LICENSE" || fail "LICENSE is not the AGPL"
grep -q "Version 3, 19 November 2007" "$P/share/doc/quenfar/LICENSE" || fail "LICENSE is not version 3"
grep -q "AGPL-3.0-or-later" "$P/share/doc/quenfar/README.md" || fail "README does not name AGPL-3.0-or-later"
# The Python module, where the build has it: it finds the installed data
# files from its own folder and writes nothing.
module=$(ls -d "$P"/lib/python3/dist-packages/quenfar 2>/dev/null)
if [ -n "$module" ]; then
  mkdir -p "$WORK/pyhome"
  (cd "$WORK/pyhome" && env HOME="$WORK/pyhome" PYTHONPATH="$P/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -c 'import quenfar; ev = quenfar.search("lunations", start="2005-01-01", end="2005-01-31"); print(len(ev))') \
    >"$WORK/py.out" 2>"$WORK/py.err" || fail "the installed Python module: $(cat "$WORK/py.err")"
  [ "$(cat "$WORK/py.out")" = 4 ] || fail "the installed Python module found $(cat "$WORK/py.out") lunations, not 4"
  [ -z "$(ls -A "$WORK/pyhome")" ] || fail "the installed Python module wrote $(ls -A "$WORK/pyhome")"
fi
if [ "$WITH_WINDOW" = ON ]; then
  [ -x "$P/bin/quenfar" ] || fail "quenfar is not installed"
  desktop="$P/share/applications/quenfar.desktop"
  [ -s "$desktop" ] || fail "no desktop entry"
  grep -q "^Exec=quenfar$" "$desktop" || fail "the desktop entry does not start quenfar"
  grep -q "^Icon=quenfar$" "$desktop" || fail "the desktop entry names no icon"
  grep -q "AGPL-3.0-or-later" "$desktop" || fail "the desktop entry does not name AGPL-3.0-or-later"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" >"$WORK/validate" 2>&1 || fail "desktop-file-validate: $(cat "$WORK/validate")"
    [ -s "$WORK/validate" ] && fail "desktop-file-validate says: $(cat "$WORK/validate")"
  else
    echo "SKIPPED: desktop-file-validate is not installed (Debian package desktop-file-utils)"
  fi
  icons="$P/share/icons/hicolor"
  grep -q "<svg" "$icons/scalable/apps/quenfar.svg" 2>/dev/null || fail "no scalable icon"
  for px in 16 22 24 32 48 64 128 256; do
    png="$icons/${px}x${px}/apps/quenfar.png"
    # PNG signature, then the width and height of the IHDR chunk (bytes 16..23, big-endian).
    sig=$(od -An -tx1 -N8 "$png" 2>/dev/null | tr -d ' \n')
    [ "$sig" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
    size=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = "${px}x${px}" ] || fail "$png is $size, not ${px}x${px}"
  done
fi

# Installed stripped: no debugging information, no symbol table.
if command -v readelf >/dev/null 2>&1; then
  for f in "$P"/bin/*; do
    readelf -S --wide "$f" 2>/dev/null | grep -qE '\.(debug_info|symtab) ' && fail "$f is not stripped"
  done
else
  echo "SKIPPED: readelf is not installed (Debian package binutils)"
fi

# A user who can write under P (the one running the test, who installed it):
# the files still go to the user's data folder.
mkdir "$WORK/home0"
(cd "$WORK/home0" && env -i HOME="$WORK/home0" PATH=/usr/bin:/bin LC_ALL=C "$P/bin/quenfar-cli" aspectarian \
  --start 12/01/2005 --end 12/31/2005 --p1 Moon --p2 Venus) >"$WORK/out" 2>"$WORK/err"
code=$?
[ "$code" -eq 0 ] || fail "writable prefix: exit code $code; stderr: $(cat "$WORK/err")"
[ -s "$WORK/home0/.local/share/Quenfar/data_output/longitude_aspects_20051201_20051231.txt" ] ||
  fail "writable prefix: no data file in the user's folder"
grep -q "^quenfar-cli: The program in $P/bin is an installed one: .* are kept in $WORK/home0/.local/share/Quenfar\.\$" \
  "$WORK/err" || fail "writable prefix: the folder is not named: $(cat "$WORK/err")"
for f in data_output write_to_file Quenfar.ini; do
  [ -e "$P/bin/$f" ] && fail "writable prefix: $f made beside the installed program"
done

# A user who cannot write under P. The superuser (as in a CI container) is
# not stopped by permission bits: the programs then run as the user nobody.
mkdir "$WORK/home"
chmod 755 "$WORK"
chmod -R a-w "$P"
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null 2>&1; then
    chown 65534:65534 "$WORK/home"
    AS_USER="setpriv --reuid=65534 --regid=65534 --clear-groups"
  else
    echo "SKIPPED: running as root without setpriv; the run by an ordinary user is not tried"
    exit $FAILED
  fi
else
  AS_USER=""
fi
USER_FOLDER="$WORK/home/.local/share/Quenfar"

# as_user ARGS...: the installed quenfar-cli, run by that user from its home
# folder with nothing else set; keeps stdout, stderr and the exit code.
as_user() {
  (cd "$WORK/home" && env -i HOME="$WORK/home" PATH=/usr/bin:/bin LC_ALL=C $AS_USER "$P/bin/quenfar-cli" "$@") \
    >"$WORK/out" 2>"$WORK/err"
  code=$?
}

as_user aspectarian --start 12/01/2005 --end 12/31/2005 --p1 Moon --p2 Venus
[ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat "$WORK/err")"
grep -q "^Moon      000 Venus     12/04/2005 10:5[0-9]:[0-9][0-9]" "$WORK/out" ||
  fail "no Moon-Venus conjunction on 12/04/2005: $(head -n 3 "$WORK/out")"
grep -q "^quenfar-cli: The program in $P/bin is an installed one: .* are kept in $USER_FOLDER\.\$" "$WORK/err" ||
  fail "the folder is not named: $(cat "$WORK/err")"
[ -s "$USER_FOLDER/data_output/longitude_aspects_20051201_20051231.txt" ] || fail "no data file in the user's folder"
[ -d "$USER_FOLDER/write_to_file" ] || fail "no write_to_file folder in the user's folder"
[ -e "$P/bin/data_output" ] && fail "data_output made under the prefix"

# Quenfar.ini in the user's folder gives the inputs (quenfar-cli reads it, never writes it).
printf 'start_date=12/01/2005\r\nend_date=12/05/2005\r\nchkP1Planets(1)=1\r\nchkP2Planets(3)=1\r\n' \
  >"$WORK/Quenfar.ini"
cp "$WORK/Quenfar.ini" "$USER_FOLDER/Quenfar.ini" || fail "cannot put Quenfar.ini into the user's folder"
as_user aspectarian
[ "$code" -eq 0 ] || fail "exit code $code with Quenfar.ini; stderr: $(cat "$WORK/err")"
[ -s "$USER_FOLDER/data_output/longitude_aspects_20051201_20051205.txt" ] ||
  fail "the dates of the user's Quenfar.ini were not used: $(ls "$USER_FOLDER/data_output")"
cmp -s "$WORK/Quenfar.ini" "$USER_FOLDER/Quenfar.ini" || fail "quenfar-cli changed Quenfar.ini"

# The natal report writes no data file: it does not name the folder.
as_user natal-longitude
[ "$code" -eq 0 ] || fail "natal-longitude: exit code $code; stderr: $(cat "$WORK/err")"
grep -q "^Ascendant " "$WORK/out" || fail "no Ascendant line in the natal report"
grep -q "cannot be written" "$WORK/err" && fail "the natal report names the folder though it writes nothing"

# A user whose data folder cannot be made gets its cause, and the listing.
rm -rf "$WORK/home2"
mkdir "$WORK/home2"
: >"$WORK/home2/.local"
[ -n "$AS_USER" ] && chown -R 65534:65534 "$WORK/home2"
(cd "$WORK/home2" && env -i HOME="$WORK/home2" PATH=/usr/bin:/bin LC_ALL=C $AS_USER "$P/bin/quenfar-cli" \
  aspectarian --start 12/01/2005 --end 12/31/2005) >"$WORK/out" 2>"$WORK/err"
grep -q "^quenfar-cli: Cannot create the folder $WORK/home2/.local/share/Quenfar/data_output: Not a directory (at $WORK/home2/.local)" \
  "$WORK/err" || fail "the folder's cause is not named: $(cat "$WORK/err")"
grep -q "^Moon      000 Venus" "$WORK/out" || fail "no listing when the folder cannot be made"

exit $FAILED
