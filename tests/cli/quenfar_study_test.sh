#!/bin/sh
# quenfar-cli --series: the study of a search's events against a series,
# written to --study and --paths or after the listing; the same table for
# the same seed; a series file or option that cannot be used stops the run
# before the search, naming the line and the cause, and writes nothing.
# Usage: quenfar_study_test.sh PATH/TO/quenfar-cli PATH/TO/sunspots_monthly.csv
set -u
CLI="$1"
SUNSPOTS="$2"
TEST_NAME=quenfar_study_test
. "$(dirname "$0")/shell_test_support.sh"

RANGE="--date-format 0 --start 01/01/1900 --end 12/31/1999 --tz 0"
STUDY="--series $SUNSPOTS --change difference --horizons 1,6,12 --window 12 --draws 300"

# The stations of Mars and Jupiter over the century against the monthly sunspots.
run 0 "$CLI" direction-change $RANGE --p1 Mars,Jupiter $STUDY --seed 7 \
  --study "$WORK/study.csv" --paths "$WORK/paths.csv" --out "$WORK/a"
grep -q "going Rx" "$WORK/out" || fail "no listing: $(head -3 "$WORK/out")"
grep -q "^quenfar-cli: study of 4 groups against $SUNSPOTS, column Sunspots, 3177 bars: 300 draws, seed 7;" "$WORK/err" ||
  fail "the note: $(cat "$WORK/err")"
[ "$(sed -n 3p "$WORK/study.csv" | tr -d '\r')" = "group,events,on series,horizon,events used,mean,median,share positive,chance mean,p,q,warning" ] ||
  fail "the table's heading: $(sed -n 3p "$WORK/study.csv")"
[ "$(grep -c "$(printf '\r')\$" "$WORK/study.csv")" -eq 15 ] || fail "3 + 4 groups x 3 horizons lines, each ending in CR LF"
for g in "Mars station retrograde" "Mars station direct" "Jupiter station retrograde" "Jupiter station direct"; do
  [ "$(grep -c "^$g," "$WORK/study.csv")" -eq 3 ] || fail "no three rows of $g"
done
grep -q "seed: 7;" "$WORK/study.csv" || fail "the table does not give its seed"
[ "$(head -1 "$WORK/paths.csv" | cut -d, -f1)" = "offset" ] || fail "paths.csv heading"
[ "$(grep -c . "$WORK/paths.csv")" -eq 26 ] || fail "paths.csv: a heading and offsets -12..12"

# The same seed gives the same table, on any number of threads; the table
# goes after the listing without --study.
run 0 "$CLI" direction-change $RANGE --p1 Mars,Jupiter $STUDY --seed 7 --threads 1 --out "$WORK/b"
tail -n 15 "$WORK/out" >"$WORK/study_stdout.csv"
cmp -s "$WORK/study.csv" "$WORK/study_stdout.csv" || fail "the table differs for the same seed or on standard output"

# Without --seed a seed is drawn and printed.
run 0 "$CLI" direction-change $RANGE --p1 Mars $STUDY --study "$WORK/c.csv" --out "$WORK/c"
grep -q "seed [0-9]" "$WORK/err" || fail "no seed printed: $(cat "$WORK/err")"

# Bad series files: exit 1 before the search, the line and the cause named, no file written.
printf 'Date,Close\r\n2005-01-03,1\r\n2005-01-04,abc\r\n' >"$WORK/nan.csv"
printf 'Date,Close\r\n2005-01-04,1\r\n2005-01-03,2\r\n' >"$WORK/order.csv"
printf 'Date,Close\r\n2005-01-03,1\r\n2005-01-03,2\r\n' >"$WORK/twice.csv"
printf 'Date,Close\r\n2005-01-03,1\r\nlater,2\r\n' >"$WORK/date.csv"
for c in "nan.csv|line 3: \"abc\" in the column Close is not a number" \
         "order.csv|line 3: the date 2005-01-03 comes before the date of line 2" \
         "twice.csv|line 3: the date 2005-01-03 is repeated" \
         "date.csv|line 3: the date \"later\" does not read" \
         "missing.csv|cannot be read: No such file or directory"; do
  file=${c%%|*}
  message=${c#*|}
  run 1 "$CLI" direction-change $RANGE --p1 Mars --series "$WORK/$file" --out "$WORK/refused"
  grep -qF "$message" "$WORK/err" || fail "$file: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "$file: a listing although the series was refused"
done
# Percent changes of a series that reaches 0.
run 1 "$CLI" direction-change $RANGE --p1 Mars --series "$SUNSPOTS" --out "$WORK/refused"
grep -q "is 0, and a percent change from 0 has no value: take the difference instead" "$WORK/err" ||
  fail "percent of zeros: $(cat "$WORK/err")"
[ -n "$(find "$WORK/refused" -type f 2>/dev/null)" ] && fail "a refused series left files: $(find "$WORK/refused" -type f)"

# Usage errors.
for args in "--horizons 0" "--horizons 1,x" "--window -1" "--draws 2000000" "--seed -3" "--change ratio"; do
  # shellcheck disable=SC2086
  run 2 "$CLI" direction-change --series "$SUNSPOTS" $args
  [ -s "$WORK/err" ] || fail "no message for $args"
done
run 2 "$CLI" direction-change --seed 5
grep -q "seed goes with --series FILE" "$WORK/err" || fail "--seed without --series: $(cat "$WORK/err")"
run 2 "$CLI" direction-change --series "$SUNSPOTS" --group "Mercury station retrograde"
grep -q -- "--group goes with --plot FILE" "$WORK/err" || fail "--group without --plot: $(cat "$WORK/err")"
run 2 "$CLI" natal-longitude --series "$SUNSPOTS"
grep -q "goes with the search commands" "$WORK/err" || fail "--series with a report: $(cat "$WORK/err")"

exit $FAILED
