#!/usr/bin/env bash
# quenfar-cli writing its files and its listing where that fails: standard
# output on a full device, a folder that cannot be made, a full disk and a
# read-only file system (on a small file system of its own, where the system
# lets a user mount one in a namespace of his own), two runs at once, and
# runs killed while they write. Each must end in a message naming the file and
# the cause, exit code 1 where anything was not written, and no cut, mixed or
# temporary file left.
# Usage: file_writing_test.sh PATH/TO/quenfar-cli
set -u
CLI="$1"
TEST_NAME=quenfar_file_writing
. "$(dirname "$0")/shell_test_support.sh"
own_program "$CLI"

temporary_files() { find "$1" -name '*.quenfar-part' | wc -l; }

INGRESS_NAME=planet_ingress_20000101_20091231.txt
ingresses() {  # ingresses OUT_DIR BODIES
  "$CLI" ingresses --date-format 0 --start 01/01/2000 --end 12/31/2009 --p1 "$2" --out "$1"
}

# Standard output that takes nothing: exit 1 and the cause, the files still written.
"$CLI" ingresses --date-format 0 --p1 Sun --start 01/01/2005 --end 12/31/2005 --out "$WORK/o" \
  >/dev/full 2>"$WORK/err"
[ $? -eq 1 ] || fail "a listing lost on /dev/full did not exit 1"
grep -q "cannot write to standard output: No space left on device" "$WORK/err" ||
  fail "no message for the lost listing: $(cat "$WORK/err")"
[ -s "$WORK/o/data_output/planet_ingress_20050101_20051231.txt" ] || fail "the data file was not written"
"$CLI" --help >/dev/full 2>"$WORK/err"
[ $? -eq 1 ] || fail "--help on /dev/full did not exit 1"

# A closed standard output (| head) is a failed write: the other outputs are
# still written, the cause is said, exit 1.
CENTURY=(lunations --date-format 0 --start 01/01/1900 --end 12/31/1999 --tz 0 --out "$WORK/century")
"$CLI" "${CENTURY[@]}" --json "$WORK/century_ref.jsonl" >"$WORK/century_listing" 2>/dev/null || fail "the century run failed"
[ "$(wc -c <"$WORK/century_listing")" -gt 200000 ] || fail "the century's listing is too short to fill a pipe"
"$CLI" "${CENTURY[@]}" --json "$WORK/century.jsonl" 2>"$WORK/err" | head -n 2 >/dev/null
code=${PIPESTATUS[0]}
[ "$code" -eq 1 ] || fail "a closed pipe exited $code, not 1"
grep -q "^quenfar-cli: cannot write to standard output: Broken pipe$" "$WORK/err" || fail "a closed pipe: $(cat "$WORK/err")"
cmp -s "$WORK/century.jsonl" "$WORK/century_ref.jsonl" || fail "the JSON of a run into a closed pipe is not whole"

# A folder that cannot be made: the file is named with the cause, exit 1.
: >"$WORK/plain"
run 1 "$CLI" ingresses --date-format 0 --p1 Sun --start 01/01/2005 --end 12/31/2005 --out "$WORK/plain"
grep -q "^Cannot write the file $WORK/plain/data_output/planet_ingress_20050101_20051231.txt: .*cannot be made" \
  "$WORK/err" || fail "the unwritable folder is not named: $(cat "$WORK/err")"
grep -q "^Sun " "$WORK/out" || fail "the listing is not printed when a file fails"
grep -q "wrote" "$WORK/err" && fail "a file that failed is named as written: $(cat "$WORK/err")"
# A nested folder that is not there yet is made.
run 0 "$CLI" ingresses --date-format 0 --p1 Sun --start 01/01/2005 --end 12/31/2005 --out "$WORK/new/deeper/still"
[ -s "$WORK/new/deeper/still/data_output/planet_ingress_20050101_20051231.txt" ] || fail "nested --out not made"

# Reference files of two runs whose files have one name.
ingresses "$WORK/ref_a" Sun,Moon,Mercury >/dev/null 2>&1 || fail "reference run A failed"
ingresses "$WORK/ref_b" Venus,Mars >/dev/null 2>&1 || fail "reference run B failed"
REF_A="$WORK/ref_a/data_output/$INGRESS_NAME"
REF_B="$WORK/ref_b/data_output/$INGRESS_NAME"
cmp -s "$REF_A" "$REF_B" && fail "the two reference runs should differ"

# Two runs at once into one folder: each exits 0 and the file is one of them, whole.
for round in 1 2 3; do
  ingresses "$WORK/both" Sun,Moon,Mercury >/dev/null 2>"$WORK/err_a" &
  a=$!
  ingresses "$WORK/both" Venus,Mars >/dev/null 2>"$WORK/err_b" &
  b=$!
  wait $a || fail "round $round: run A failed: $(cat "$WORK/err_a")"
  wait $b || fail "round $round: run B failed: $(cat "$WORK/err_b")"
  f="$WORK/both/data_output/$INGRESS_NAME"
  cmp -s "$f" "$REF_A" || cmp -s "$f" "$REF_B" || fail "round $round: the file is neither run's whole file"
done
[ "$(temporary_files "$WORK/both")" -eq 0 ] || fail "temporary files left by two runs at once"

# Runs killed at any moment: the file under the name is absent or whole, and
# what killed runs leave never piles up.
for kill_run in 1 2 3 4 5 6 7 8 9 10; do
  ingresses "$WORK/killed" Sun,Moon,Mercury >/dev/null 2>&1 &
  k=$!
  sleep "0.$((kill_run * 7 % 10))"
  kill -9 $k 2>/dev/null
  wait $k 2>/dev/null
  f="$WORK/killed/data_output/$INGRESS_NAME"
  [ ! -e "$f" ] || cmp -s "$f" "$REF_A" || fail "kill $kill_run: a cut file under the name"
  [ "$(temporary_files "$WORK/killed")" -le 1 ] || fail "kill $kill_run: temporary files pile up"
done
ingresses "$WORK/killed" Sun,Moon,Mercury >/dev/null 2>&1 || fail "the run after the kills failed"
cmp -s "$WORK/killed/data_output/$INGRESS_NAME" "$REF_A" || fail "the run after the kills left no whole file"
[ "$(temporary_files "$WORK/killed")" -eq 0 ] || fail "temporary files of killed runs were not removed"

# A full disk and a read-only file system, on a 64 KB file system of the test's own.
if unshare -rm true 2>/dev/null; then
  mkdir "$WORK/small"
  unshare -rm bash -s "$CLI" "$WORK/small" "$WORK" >"$WORK/fs_out" 2>&1 <<'EOF'
set -u
CLI=$1; SMALL=$2; WORK=$3
mount -t tmpfs -o size=64k tmpfs "$SMALL" || { echo "SKIP no tmpfs"; exit 0; }
ingresses() { "$CLI" ingresses --date-format 0 --start 01/01/2000 --end 12/31/2009 --p1 "$1" --out "$SMALL"; }
name="$SMALL/data_output/planet_ingress_20000101_20091231.txt"
# A small file of the same name first: it must survive the failed run whole.
ingresses Sun >/dev/null 2>&1 || echo "FAIL the small run failed"
cp "$name" "$WORK/small_ref"
ingresses Sun,Moon,Mercury >/dev/null 2>"$WORK/full_err"
echo "full exit $?"
cmp -s "$name" "$WORK/small_ref" || echo "FAIL the old file changed on the full disk"
find "$SMALL" -name '*.quenfar-part' | grep -q . && echo "FAIL temporary files on the full disk"
mount -o remount,ro "$SMALL" || { echo "SKIP no remount"; exit 0; }
ingresses Sun >/dev/null 2>"$WORK/ro_err"
echo "read-only exit $?"
cmp -s "$name" "$WORK/small_ref" || echo "FAIL the old file changed on the read-only disk"
EOF
  grep "^FAIL" "$WORK/fs_out" | while read -r line; do echo "FAILED: $line" >&2; done
  grep -q "^FAIL" "$WORK/fs_out" && FAILED=1
  if grep -q "^SKIP" "$WORK/fs_out"; then
    echo "full and read-only disks not checked: $(grep '^SKIP' "$WORK/fs_out")"
  else
    grep -q "^full exit 1$" "$WORK/fs_out" || fail "full disk: $(cat "$WORK/fs_out")"
    grep -q "^Cannot write the file $WORK/small/data_output/planet_ingress_20000101_20091231.txt: No space left on device$" \
      "$WORK/full_err" || fail "full disk message: $(cat "$WORK/full_err")"
    grep -q "^read-only exit 1$" "$WORK/fs_out" || fail "read-only disk: $(cat "$WORK/fs_out")"
    grep -q "^Cannot write the file $WORK/small/data_output/planet_ingress_20000101_20091231.txt: Read-only file system$" \
      "$WORK/ro_err" || fail "read-only message: $(cat "$WORK/ro_err")"
  fi
else
  echo "full and read-only disks not checked: this system lets no user mount a file system of his own"
fi

[ "$FAILED" -eq 0 ] && echo "quenfar-cli file writing: all checks passed"
exit "$FAILED"
