# What the shell tests share; sourced by each after it sets TEST_NAME:
# WORK, a fresh folder removed at exit (made writable first, so that a test
# may leave read-only folders in it), FAILED, and the helpers fail and run.

WORK=$(mktemp -d "/tmp/${TEST_NAME}_XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
FAILED=0

fail() {
  echo "FAILED: $*" >&2
  FAILED=1
}

# run EXPECTED_CODE ARGS...: runs the command with stdout and stderr kept in
# $WORK/out and $WORK/err, and fails when it ends with another code.
run() {
  expected=$1
  shift
  "$@" >"$WORK/out" 2>"$WORK/err"
  code=$?
  [ "$code" -eq "$expected" ] || fail "exit code $code, not $expected: $*; stderr: $(cat "$WORK/err")"
}

# own_program PATH/TO/quenfar-cli: a program folder of its own in $WORK, the
# program (a hard link where the file system allows one, else a copy) and the
# files it reads beside itself, and $WORK as the working folder. CLI names
# the program there, so that nothing left beside the built programs (a
# "Quenfar.ini" written by a window session in another language, data
# folders) and no working folder plays any part in a test.
own_program() {
  mkdir -p "$WORK/program" || exit 1
  ln "$1" "$WORK/program/" 2>/dev/null || cp "$1" "$WORK/program/" || exit 1
  for f in asteroid_specification.txt aspect_definitions.txt set_geographic_lng_lat.txt help.txt quenfar-plot.so; do
    [ -e "$(dirname "$1")/$f" ] && cp "$(dirname "$1")/$f" "$WORK/program/"
  done
  CLI="$WORK/program/$(basename "$1")"
  cd "$WORK" || exit 1
}
