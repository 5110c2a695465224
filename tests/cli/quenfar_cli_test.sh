#!/bin/sh
# quenfar-cli run as a user would: exit codes, what goes to stdout and stderr,
# the natal report, and the "Fatal error" of a missing catalogue file.
# Usage: quenfar_cli_test.sh PATH/TO/quenfar-cli
set -u
CLI="$1"
BIN_DIR=$(dirname "$CLI")
WORK=$(mktemp -d /tmp/quenfar_cli_test_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FAILED=0

fail() {
  echo "FAILED: $*" >&2
  FAILED=1
}

# run EXPECTED_CODE ARGS...: runs the program, keeps stdout and stderr.
run() {
  expected=$1
  shift
  "$@" >"$WORK/out" 2>"$WORK/err"
  code=$?
  [ "$code" -eq "$expected" ] || fail "exit code $code, not $expected: $*; stderr: $(cat "$WORK/err")"
}

# --help lists every command, one line each, and exits 0.
run 0 "$CLI" --help
for c in natal-longitude natal-decl aspectarian ingresses direction-change declination-aspects \
         declination-zero-cross max-declination declination-30 buttons-1-and-4 influence zodiac-degree \
         aspects-zv declinations-zv ingresses-zv stations-zv aspects-qk stations-qk; do
  grep -q "^  $c " "$WORK/out" || fail "--help does not list $c"
done

# Usage errors: exit 2 with a message on stderr and nothing on stdout.
for args in "" "no-such-command" "natal-longitude --bogus" "natal-longitude --start" \
            "natal-longitude --p1 Plutonium" "natal-longitude --helio1=1" "natal-longitude --date-format 3" \
            "natal-longitude --orb 000=12" "natal-longitude natal-decl"; do
  # shellcheck disable=SC2086
  run 2 "$CLI" $args
  [ -s "$WORK/err" ] || fail "no message for the usage error: $args"
  [ -s "$WORK/out" ] && fail "stdout not empty for the usage error: $args"
done

# An unreadable date: exit 1, the message names the date, nothing on stdout.
run 1 "$CLI" natal-longitude --natal-date 31/31/1949
grep -q "31/31/1949" "$WORK/err" || fail "the natal date message does not name the date"
[ -s "$WORK/out" ] && fail "stdout not empty for an unreadable natal date"
run 1 "$CLI" aspectarian --start "not a date" --out "$WORK/out_dir"
grep -q "not a date" "$WORK/err" || fail "the start date message does not name the date"
run 1 "$CLI" natal-longitude --settings "$WORK/no_such_settings.opt"
[ -s "$WORK/err" ] || fail "no message for a missing settings file"

# The natal longitude report of the default natal moment, lines ended by CR LF.
run 0 "$CLI" natal-longitude
head -n 1 "$WORK/out" | grep -q "^Sun         29 VIR 19m [0-9][0-9]s  179\.33[0-9]*   .$" ||
  fail "first line is not the Sun near 29 VIR 19m: $(head -n 1 "$WORK/out")"
grep -q "^Midheaven   " "$WORK/out" || fail "no Midheaven line"
lines=$(wc -l <"$WORK/out")
crlf=$(grep -c "$(printf '\r')\$" "$WORK/out")
[ "$lines" -eq "$crlf" ] || fail "$crlf of $lines lines end with CR LF"
grep -q "60s" "$WORK/out" && fail "a 60s in the report"
# Bodies that cannot be computed are named on stderr and have no line.
grep "^Could not compute " "$WORK/err" | sed 's/^Could not compute \(.*(body [0-9]*)\): .*/\1/; s/), /)\n/g' |
  sed 's/ (body [0-9]*)$//' >"$WORK/uncomputed"
[ -s "$WORK/uncomputed" ] || fail "no body named as not computed"
while IFS= read -r caption; do
  grep -qF "$caption " "$WORK/out" && fail "$caption is named as not computed but listed"
done <"$WORK/uncomputed"

# The declination report.
run 0 "$CLI" natal-decl --natal-date 1949/09/22 --date-format 2
grep -q "^Sun          0[0-9] [NS] [0-9][0-9] " "$WORK/out" || fail "no Sun line in the decl report: $(head -n 1 "$WORK/out")"

# --out writes the program's folders there.
run 0 "$CLI" natal-longitude --out "$WORK/elsewhere"
[ -d "$WORK/elsewhere/data_output" ] && [ -d "$WORK/elsewhere/write_to_file" ] || fail "--out did not make its folders"

# A copy of the program without its catalogue files: "Fatal error", exit 1.
mkdir "$WORK/bare"
cp "$CLI" "$WORK/bare/"
run 1 "$WORK/bare/quenfar-cli" natal-longitude
grep -qx "Fatal error: I cannot find your asteroid definition file" "$WORK/err" ||
  fail "missing asteroid file: $(cat "$WORK/err")"
[ -s "$WORK/out" ] && fail "stdout not empty without the asteroid file"
cp "$BIN_DIR/asteroid_specification.txt" "$WORK/bare/"
run 1 "$WORK/bare/quenfar-cli" natal-longitude
grep -qx "Fatal error: I cannot find your 'aspect_definitions.txt' file" "$WORK/err" ||
  fail "missing aspect file: $(cat "$WORK/err")"

# With both files it runs there, and never writes Quenfar.ini.
cp "$BIN_DIR/aspect_definitions.txt" "$BIN_DIR/set_geographic_lng_lat.txt" "$WORK/bare/"
run 0 "$WORK/bare/quenfar-cli" natal-longitude
grep -q "^Sun " "$WORK/out" || fail "the copied program prints no report"
[ -e "$WORK/bare/Quenfar.ini" ] && fail "quenfar-cli wrote Quenfar.ini"

# The More searches: listed by --help, each writes its data file with a heading row.
run 0 "$CLI" --help
for c in out-of-bounds lunations eclipses void-of-course midpoints; do
  grep -q "^  $c " "$WORK/out" || fail "--help does not list $c"
done
run 0 "$CLI" lunations --start 01/01/2005 --end 01/31/2005 --tz 0 --out "$WORK/more" \
  --json "$WORK/lunations.jsonl" --ics "$WORK/lunations.ics"
grep -q "^New Moon      01/10/2005 12:02:" "$WORK/out" || fail "no new moon of 10 January 2005: $(cat "$WORK/out")"
head -n 1 "$WORK/more/data_output/lunations_20050101_20050131.txt" | grep -q "^jd,local_time,phase," ||
  fail "the lunations file has no heading row"
# --json and --ics: one JSON object a line and one VEVENT an event.
[ "$(grep -c '"kind":"lunation"' "$WORK/lunations.jsonl")" -eq 4 ] || fail "not four lunations in the JSON"
[ "$(grep -c '^BEGIN:VEVENT' "$WORK/lunations.ics")" -eq 4 ] || fail "not four VEVENTs"
head -n 1 "$WORK/lunations.ics" | grep -q "^BEGIN:VCALENDAR$(printf '\r')\$" || fail "the calendar does not begin with CR LF lines"
# On an old command too.
run 0 "$CLI" aspectarian --start 12/01/2005 --end 12/15/2005 --p1 Moon --p2 Venus --aspects 000,090,180 --out "$WORK/more" \
  --json "$WORK/aspects.jsonl"
[ "$(grep -c '"kind":"aspect"' "$WORK/aspects.jsonl")" -ge 1 ] || fail "no aspect in the JSON of the aspectarian"
# --json goes with the search commands only; midpoints need their pairs; an
# export file that cannot be written fails the run with its name.
run 2 "$CLI" natal-longitude --json "$WORK/natal.jsonl"
[ -e "$WORK/natal.jsonl" ] && fail "a natal report wrote JSON"
run 1 "$CLI" midpoints --out "$WORK/more"
grep -q "pairs" "$WORK/err" || fail "no message for the missing pairs: $(cat "$WORK/err")"
run 0 "$CLI" midpoints --pairs Mars/Jupiter --p1 Sun --start 01/01/2005 --end 06/30/2005 --out "$WORK/more"
grep -q "Mars/Jupiter" "$WORK/out" || fail "no midpoint aspect listed"
run 1 "$CLI" lunations --out "$WORK/more" --json "$WORK/no_such_folder/x.jsonl"
grep -q "no_such_folder/x.jsonl" "$WORK/err" || fail "the export failure does not name the file: $(cat "$WORK/err")"

[ "$FAILED" -eq 0 ] && echo "quenfar-cli: all checks passed"
exit "$FAILED"
