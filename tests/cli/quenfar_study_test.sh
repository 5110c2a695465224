#!/bin/sh
# quenfar-cli --series: the study of a search's events against a series,
# written to --study, --paths and --events-table (each with its settings in
# a JSON file beside it) or after the listing, as plain CSV that pandas reads
# with no options; the same table for the same seed; a hand-computed mean
# for each kind of change; each event of a pair counted once; a series file
# or option that cannot be used, and outputs that would replace the series
# or each other, stop the run before the search and write nothing.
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
grep -q "^quenfar-cli: study of 4 groups against $SUNSPOTS, column Sunspots, 3177 bars: the shift null, at most 300 draws a group, seed 7;" "$WORK/err" ||
  fail "the note: $(cat "$WORK/err")"
[ "$(sed -n 1p "$WORK/study.csv" | tr -d '\r')" = "group,events,on series,horizon,events used,mean,median,share positive,standard error,chance mean,chance sd,chance low,chance high,z,p,q,null,draws,warning" ] ||
  fail "the table's heading: $(sed -n 1p "$WORK/study.csv")"
[ "$(grep -c "$(printf '\r')\$" "$WORK/study.csv")" -eq 13 ] || fail "1 + 4 groups x 3 horizons lines, each ending in CR LF"
for g in "Mars station retrograde" "Mars station direct" "Jupiter station retrograde" "Jupiter station direct"; do
  [ "$(grep -c "^$g,.*,shift,[0-9]*," "$WORK/study.csv")" -eq 3 ] || fail "no three rows of $g with their null and draws"
done
for f in study paths; do
  [ -s "$WORK/$f.json" ] || fail "no settings beside $f.csv"
  grep -q '"seed": 7,' "$WORK/$f.json" || fail "$f.json does not give the seed: $(cat "$WORK/$f.json")"
  grep -q '"null": "shift",' "$WORK/$f.json" || fail "$f.json does not give the null"
  grep -q '"horizons": \[' "$WORK/$f.json" || fail "$f.json does not give the horizons"
done
grep -q -- '"--seed",' "$WORK/study.json" || fail "study.json does not give the command line"
[ "$(head -1 "$WORK/paths.csv" | cut -d, -f1)" = "offset" ] || fail "paths.csv heading"
[ "$(grep -c . "$WORK/paths.csv")" -eq 26 ] || fail "paths.csv: a heading and offsets -12..12"
# Plain CSV that pandas reads with no options.
/usr/bin/python3 - "$WORK/study.csv" "$WORK/paths.csv" <<'PY' || fail "pandas does not read the tables"
import sys
import pandas as pd
study = pd.read_csv(sys.argv[1])
assert study.shape == (12, 19), study.shape
assert list(study["null"].unique()) == ["shift"]
assert (study["q"] >= study["p"]).all()
paths = pd.read_csv(sys.argv[2])
assert paths.shape == (25, 1 + 4 * 5), paths.shape
assert (paths["Mars station direct chance low"] <= paths["Mars station direct chance high"]).all()
PY

# The same seed gives the same table, on any number of threads; the table
# goes after the listing without --study.
run 0 "$CLI" direction-change $RANGE --p1 Mars,Jupiter $STUDY --seed 7 --threads 1 --out "$WORK/b"
tail -n 13 "$WORK/out" >"$WORK/study_stdout.csv"
cmp -s "$WORK/study.csv" "$WORK/study_stdout.csv" || fail "the table differs for the same seed or on standard output"

# Without --seed a seed is drawn and printed.
run 0 "$CLI" direction-change $RANGE --p1 Mars $STUDY --study "$WORK/c.csv" --out "$WORK/c"
grep -q "seed [0-9]" "$WORK/err" || fail "no seed printed: $(cat "$WORK/err")"

# One hand-computed mean per kind of change: the full moon of 25 January
# 2005, 10:32 UT, stands on 24 January (the last day that had ended) of a
# daily series 100 + d*d; horizon 1 is 25 January's move.
{ printf 'Date,Value\r\n'; d=1; while [ $d -le 31 ]; do printf '2005-01-%02d,%d\r\n' $d $((100 + d * d)); d=$((d + 1)); done; } >"$WORK/days.csv"
for c in "percent|$(awk 'BEGIN { printf "%.6f", 100 * (725 / 676 - 1) }')" \
         "log|$(awk 'BEGIN { printf "%.6f", log(725 / 676) }')" \
         "difference|49.000000"; do
  change=${c%%|*}
  mean=${c#*|}
  run 0 "$CLI" lunations --start 2005-01-01 --end 2005-01-31 --tz 0 --series "$WORK/days.csv" --change "$change" \
    --horizons 1 --window 0 --draws 0 --study "$WORK/days_$change.csv" --events-table "$WORK/ev_$change.csv" --out "$WORK/d"
  grep -q "^Full Moon,1,1,1,1,$mean,$mean,1.0000,0.000000," "$WORK/days_$change.csv" ||
    fail "--change $change: not $mean: $(grep Full "$WORK/days_$change.csv")"
  grep -q "^Full Moon,2453395.939[0-9]*,2005-01-25T10:3[0-9]:[0-9]*Z,2005-01-24,25,1,$mean" "$WORK/ev_$change.csv" ||
    fail "--change $change: the event's row: $(grep Full "$WORK/ev_$change.csv")"
done

# A pair whose bodies are in both sets: each opposition once, in one group.
run 0 "$CLI" aspectarian --p1 Sun,Moon --p2 Sun,Moon --aspects 180 --start 2000-01-01 --end 2000-12-31 --tz 0 \
  --series "$SUNSPOTS" --change difference --horizons 1 --window 0 --draws 100 --seed 1 --out "$WORK/pairs"
grep -q "^Sun 180 Moon,12,12,1,12," "$WORK/out" || fail "Sun 180 Moon: $(grep 180 "$WORK/out" | tail -2)"
grep -q "^Moon 180 Sun" "$WORK/out" && fail "two groups for one pair"
grep -q "bars apart" "$WORK/out" && fail "a warning of events 0 bars apart"
run 0 "$CLI" aspectarian --p1 Sun,Moon --p2 Sun,Moon --aspects 180 --start 2000-01-01 --end 2000-12-31 --tz 0 \
  --series "$SUNSPOTS" --change difference --horizons 1 --window 0 --draws 100 --seed 1 --split-pairs --out "$WORK/pairs"
[ "$(grep -c "180.*,12,12,1,12," "$WORK/out")" -eq 2 ] || fail "--split-pairs: $(grep 180 "$WORK/out" | tail -2)"
# The same events draw the same p under either name.
[ "$(grep "180" "$WORK/out" | tail -2 | cut -d, -f15 | sort -u | wc -l)" -eq 1 ] || fail "--split-pairs: two p for one set of events"

# Outputs that would replace the series or one another: usage errors, nothing written.
cp "$SUNSPOTS" "$WORK/s.csv"
ln -s "$WORK/s.csv" "$WORK/link.csv"
for args in "--study $WORK/s.csv" "--paths $WORK/s.csv" "--events-table $WORK/s.csv" "--json $WORK/s.csv" \
            "--ics $WORK/link.csv" "--study $WORK/x.csv --paths $WORK/x.csv" "--study $WORK/x.csv --json $WORK/x.csv" \
            "--plot $WORK/x.svg --study $WORK/x.svg" "--study $WORK/x.csv --paths $WORK/x.txt" \
            "--study $WORK/x.csv --json $WORK/x.json"; do
  # shellcheck disable=SC2086
  run 2 "$CLI" direction-change $RANGE --p1 Mars --series "$WORK/s.csv" --change difference --draws 10 $args --out "$WORK/clash"
  grep -q "name one file\|would replace the series" "$WORK/err" || fail "$args: $(cat "$WORK/err")"
  cmp -s "$SUNSPOTS" "$WORK/s.csv" || fail "$args: the series was changed"
  if [ -e "$WORK/x.csv" ] || [ -e "$WORK/x.svg" ] || [ -e "$WORK/clash" ]; then fail "$args: something was written"; fi
done
mkdir -p "$WORK/own/data_output"
cp "$SUNSPOTS" "$WORK/own/data_output/spots.csv"
run 2 "$CLI" direction-change $RANGE --p1 Mars --series "$WORK/own/data_output/spots.csv" --change difference --out "$WORK/own"
grep -q "where the run writes its data files" "$WORK/err" || fail "a series among the data files: $(cat "$WORK/err")"

# Bad series files: exit 1 before the search, the line and the cause named, no file written.
printf 'Date,Close\r\n2005-01-03,1\r\n2005-01-04,abc\r\n' >"$WORK/nan.csv"
printf 'Date,Close\r\n2005-01-04,1\r\n2005-01-03,2\r\n' >"$WORK/order.csv"
printf 'Date,Close\r\n2005-01-03,1\r\n2005-01-03,2\r\n' >"$WORK/twice.csv"
printf 'Date,Close\r\n2005-01-03,1\r\nlater,2\r\n' >"$WORK/date.csv"
printf 'Date,Close\r\n2005-01-03,100\r\n2005-01-04,101,23\r\n' >"$WORK/comma.csv"
printf 'Date,Close\r\n2005-01-03,100\r\n2005-01-04,"101.0\r\n' >"$WORK/quote.csv"
printf 'Date,Close\r\n1582-10-04,100\r\n1582-10-10,101\r\n' >"$WORK/gap.csv"
printf 'Date,Close\r\n2005-01-03,1e308\r\n2005-01-04,-1e308\r\n2005-01-05,1\r\n' >"$WORK/huge.csv"
for c in "nan.csv|line 3: \"abc\" in the column Close is not a number" \
         "comma.csv|line 3: it has 3 fields, more than the 2 of the heading" \
         "quote.csv|line 3: field 2 opens a quote that is not closed" \
         "gap.csv|line 3: the date \"1582-10-10\" does not exist" \
         "huge.csv|line 2 (2005-01-03) is too large" \
         "order.csv|line 3: the date 2005-01-03 comes before the date of line 2" \
         "twice.csv|line 3: the date 2005-01-03 is repeated" \
         "date.csv|line 3: the date \"later\" does not read" \
         "missing.csv|cannot be read: No such file or directory"; do
  file=${c%%|*}
  message=${c#*|}
  run 1 "$CLI" direction-change $RANGE --p1 Mars --series "$WORK/$file" --change difference --horizons 1 --window 0 --out "$WORK/refused"
  grep -qF "$message" "$WORK/err" || fail "$file: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "$file: a listing although the series was refused"
done
# Percent changes of a series that reaches 0.
run 1 "$CLI" direction-change $RANGE --p1 Mars --series "$SUNSPOTS" --out "$WORK/refused"
grep -q "The value of line [0-9]* ([0-9-]*) is 0, and a percent change from 0 has no value: take the difference instead" "$WORK/err" ||
  fail "percent of zeros: $(cat "$WORK/err")"
[ -n "$(find "$WORK/refused" -type f 2>/dev/null)" ] && fail "a refused series left files: $(find "$WORK/refused" -type f)"

# Usage errors.
for args in "--horizons 0" "--horizons 1,x" "--window -1" "--draws 2000000" "--seed -3" "--change ratio" \
            "--null uniform" "--column=" "--column 1" "--merge-pairs --split-pairs"; do
  # shellcheck disable=SC2086
  run 2 "$CLI" direction-change --series "$SUNSPOTS" $args
  [ -s "$WORK/err" ] || fail "no message for $args"
done
run 2 "$CLI" direction-change --series "$SUNSPOTS" --column 1
grep -q "column 1 is the dates' column, which cannot be the values" "$WORK/err" || fail "--column 1: $(cat "$WORK/err")"
run 2 "$CLI" direction-change --series "$SUNSPOTS" --column ''
grep -q "column takes the name of the values' column or its number (2 or later); it is empty" "$WORK/err" || fail "--column '': $(cat "$WORK/err")"
run 2 "$CLI" direction-change --seed 5
grep -q "seed goes with --series FILE" "$WORK/err" || fail "--seed without --series: $(cat "$WORK/err")"
run 2 "$CLI" direction-change --series "$SUNSPOTS" --group "Mercury station retrograde"
grep -q -- "--group goes with --plot FILE" "$WORK/err" || fail "--group without --plot: $(cat "$WORK/err")"
run 2 "$CLI" natal-longitude --series "$SUNSPOTS"
grep -q "goes with the search commands" "$WORK/err" || fail "--series with a report: $(cat "$WORK/err")"

exit $FAILED
