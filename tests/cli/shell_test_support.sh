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
