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

# Outputs that are streams are written in place, after the listing, and never
# replaced: /dev/stdout appended to a log, /dev/stderr, "-", a pipe a program reads.
LUNATIONS=(lunations --date-format 0 --start 01/01/2005 --end 12/31/2005 --tz 0 --out "$WORK/streams")
"$CLI" "${LUNATIONS[@]}" --json "$WORK/lunations_ref.jsonl" --ics "$WORK/lunations_ref.ics" >"$WORK/listing_ref" 2>/dev/null ||
  fail "the reference lunations run failed"
printf 'an earlier line\n' >"$WORK/log.txt"
"$CLI" "${LUNATIONS[@]}" --json /dev/stdout >>"$WORK/log.txt" 2>"$WORK/err" || fail "--json /dev/stdout: $(cat "$WORK/err")"
{ printf 'an earlier line\n'; cat "$WORK/listing_ref" "$WORK/lunations_ref.jsonl"; } | cmp -s - "$WORK/log.txt" ||
  fail "--json /dev/stdout >> log.txt is not the earlier line, the listing and the events"
printf 'an earlier line\n' >"$WORK/log2.txt"
"$CLI" "${LUNATIONS[@]}" --ics /dev/stderr >/dev/null 2>>"$WORK/log2.txt" || fail "--ics /dev/stderr failed"
head -n 1 "$WORK/log2.txt" | grep -q "^an earlier line$" || fail "--ics /dev/stderr 2>> log2.txt lost the earlier line"
[ "$(grep -c '^BEGIN:VEVENT' "$WORK/log2.txt")" -eq "$(grep -c '^BEGIN:VEVENT' "$WORK/lunations_ref.ics")" ] ||
  fail "--ics /dev/stderr did not append every event"
"$CLI" "${LUNATIONS[@]}" --json - 2>/dev/null | tail -n "$(wc -l <"$WORK/lunations_ref.jsonl")" | cmp -s - "$WORK/lunations_ref.jsonl" ||
  fail "--json - into a pipe does not end with the events"
mkfifo "$WORK/fifo"
cat "$WORK/fifo" >"$WORK/from_fifo" &
reader=$!
"$CLI" "${LUNATIONS[@]}" --ics "$WORK/fifo" >/dev/null 2>"$WORK/err" || fail "--ics to a fifo: $(cat "$WORK/err")"
wait $reader
[ -p "$WORK/fifo" ] || fail "the fifo was replaced"
[ "$(grep -c '^BEGIN:VEVENT' "$WORK/from_fifo")" -eq "$(grep -c '^BEGIN:VEVENT' "$WORK/lunations_ref.ics")" ] ||
  fail "the fifo's reader did not get every event"
# A fifo no program reads, and standard output closed: exit 1 at once, named.
timeout 60 "$CLI" "${LUNATIONS[@]}" --json "$WORK/fifo" >/dev/null 2>"$WORK/err"
[ $? -eq 1 ] || fail "a fifo nobody reads did not exit 1"
grep -q "^Cannot write the file $WORK/fifo: no program reads from it$" "$WORK/err" || fail "a fifo nobody reads: $(cat "$WORK/err")"
"$CLI" "${LUNATIONS[@]}" --json /dev/stdout >&- 2>"$WORK/err"
[ $? -eq 1 ] || fail "--json /dev/stdout with standard output closed did not exit 1"
grep -q "^Cannot write the file /dev/stdout: it names standard output, which is closed$" "$WORK/err" ||
  fail "--json /dev/stdout closed: $(cat "$WORK/err")"
# Two outputs of one run naming one file: a usage error, and the file stays.
printf 'kept\n' >"$WORK/one"
ln -s one "$WORK/one_link"
for second in "$WORK/one" "$WORK/one_link" "$WORK/./one"; do
  run 2 "$CLI" "${LUNATIONS[@]}" --json "$WORK/one" --ics "$second"
  grep -q "^quenfar-cli: --json $WORK/one and --ics $second name one file" "$WORK/err" || fail "--json and --ics $second: $(cat "$WORK/err")"
done
run 2 "$CLI" "${LUNATIONS[@]}" --json "$WORK/not_yet.svg" --plot "$WORK/../${WORK##*/}/not_yet.svg"
grep -q "name one file" "$WORK/err" || fail "--json and --plot of one new file: $(cat "$WORK/err")"
[ "$(cat "$WORK/one")" = kept ] || fail "a refused run changed the file"
DATA_FILE="$WORK/streams/data_output/lunations_20050101_20051231.txt"
run 2 "$CLI" "${LUNATIONS[@]}" --json "$DATA_FILE"
grep -q "^quenfar-cli: --json $DATA_FILE names the data file .* that this run has just written" "$WORK/err" ||
  fail "--json naming the data file: $(cat "$WORK/err")"
head -n 1 "$DATA_FILE" | grep -q "^jd,local_time,phase," || fail "the data file was replaced by the export"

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

# SIGTERM once the outputs are being written (here while the listing waits
# for its reader): every output is finished, and the exit says it was stopped.
rm -rf "$WORK/century"
mkfifo "$WORK/slow"
"$CLI" "${CENTURY[@]}" --json "$WORK/stopped.jsonl" >"$WORK/slow" 2>"$WORK/err_stopped" &
stopped=$!
exec 3<"$WORK/slow"
for _ in $(seq 300); do
  [ -e "$WORK/century/data_output/lunations_19000101_19991231.txt" ] && break
  sleep 0.1
done
sleep 0.5
kill -TERM $stopped
cat <&3 >"$WORK/stopped_listing"
exec 3<&-
wait $stopped
code=$?
[ "$code" -eq 143 ] || fail "SIGTERM while writing exited $code, not 143"
grep -q "^quenfar-cli: stopped by SIGTERM while the outputs were written; every output was written whole$" \
  "$WORK/err_stopped" || fail "SIGTERM while writing: $(cat "$WORK/err_stopped")"
cmp -s "$WORK/stopped_listing" "$WORK/century_listing" || fail "the listing of a stopped run is not whole"
cmp -s "$WORK/stopped.jsonl" "$WORK/century_ref.jsonl" || fail "the JSON of a stopped run is not whole"

# A damaged ephemeris file (a cut copy of the Moon's file in the folder the
# library reads): the body, the library's words with the file and the moment
# are named, exit 1, and the earlier data file and JSON stay as they were.
EPHE_DIR=""
for d in "$(dirname "$CLI")" /usr/share/libswe/ephe /usr/share/sweph/ephe; do
  [ -s "$d/semo_18.se1" ] && [ -s "$d/sepl_18.se1" ] && EPHE_DIR=$d && break
done
if [ -n "$EPHE_DIR" ]; then
  mkdir "$WORK/damaged"
  cp "$EPHE_DIR/sepl_18.se1" "$WORK/damaged/"
  head -c 200000 "$EPHE_DIR/semo_18.se1" >"$WORK/damaged/semo_18.se1"
  FIVE=(ingresses --date-format 0 --p1 Sun,Moon,Mercury,Venus,Mars --start 01/01/2005 --end 12/31/2005 --out "$WORK/x" --json "$WORK/x/e.jsonl")
  "$CLI" "${FIVE[@]}" >/dev/null 2>&1 || fail "the run before the damage failed"
  cp "$WORK/x/data_output/planet_ingress_20050101_20051231.txt" "$WORK/x_data_ref"
  cp "$WORK/x/e.jsonl" "$WORK/x_json_ref"
  [ -s "$WORK/x_json_ref" ] || fail "the run before the damage found nothing"
  SE_EPHE_PATH="$WORK/damaged" "$CLI" "${FIVE[@]}" >"$WORK/out" 2>"$WORK/err"
  code=$?
  [ "$code" -eq 1 ] || fail "a damaged ephemeris file exited $code, not 1"
  for body in "Sun (body 0)" "Moon (body 1)" "Mars (body 4)"; do
    grep -q "^Could not compute .*$body.*: the ephemeris library failed: Ephemeris file $WORK/damaged/se[a-z]*_18.se1 is damaged.* (from the start of the range, 01/01/2005)" \
      "$WORK/err" || fail "the damage is not named with $body, the file and the moment: $(cat "$WORK/err")"
  done
  grep -q "planet_ingress_20050101_20051231.txt was left as it was" "$WORK/err" || fail "the data file is not said to be kept: $(cat "$WORK/err")"
  grep -q "e.jsonl (--json) was left as it was" "$WORK/err" || fail "the JSON is not said to be kept: $(cat "$WORK/err")"
  cmp -s "$WORK/x/data_output/planet_ingress_20050101_20051231.txt" "$WORK/x_data_ref" || fail "the damage emptied the data file"
  cmp -s "$WORK/x/e.jsonl" "$WORK/x_json_ref" || fail "the damage emptied the JSON"
else
  echo "damaged ephemeris not checked: no semo_18.se1 and sepl_18.se1 found"
fi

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
