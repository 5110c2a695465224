#!/bin/sh
# quenfar-cli run as a user would: exit codes, what goes to stdout and stderr,
# the natal report, the "Fatal error" of a missing catalogue file, and the
# inputs "Quenfar.ini", a settings file and the options set, in that order.
# Usage: quenfar_cli_test.sh PATH/TO/quenfar-cli
set -u
CLI="$1"
BIN_DIR=$(dirname "$CLI")
TEST_NAME=quenfar_cli_test
. "$(dirname "$0")/shell_test_support.sh"
own_program "$CLI"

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

# --natal with a search that runs transit to transit would be overridden:
# a usage error that points to --natal-too where that option applies.
for c in aspectarian influence declination-aspects buttons-1-and-4 aspects-qk; do
  run 2 "$CLI" $c --natal --out "$WORK/natal_refused"
  grep -q "^quenfar-cli: --natal does not go with $c, .*add --natal-too" "$WORK/err" || fail "--natal with $c: $(cat "$WORK/err")"
done
for c in aspects-zv declinations-zv declination-30; do
  run 2 "$CLI" $c --natal --out "$WORK/natal_refused"
  grep -q "^quenfar-cli: --natal does not go with $c, which searches transit to transit only" "$WORK/err" ||
    fail "--natal with $c: $(cat "$WORK/err")"
done
[ -e "$WORK/natal_refused" ] && fail "a refused --natal left files"
run 0 "$CLI" zodiac-degree --natal --start 01/01/2005 --end 01/02/2005 --out "$WORK/natal_taken"

# An unreadable date: exit 1, the message names the date, nothing on stdout.
run 1 "$CLI" natal-longitude --natal-date 31/31/1949
grep -q "31/31/1949" "$WORK/err" || fail "the natal date message does not name the date"
[ -s "$WORK/out" ] && fail "stdout not empty for an unreadable natal date"
run 1 "$CLI" aspectarian --date-format 0 --start 02/30/2005 --out "$WORK/out_dir"
grep -q 'The start date "02/30/2005" does not exist: February 2005 has 28 days' "$WORK/err" ||
  fail "a date that does not exist: $(cat "$WORK/err")"
run 1 "$CLI" aspectarian --start "not a date" --out "$WORK/out_dir"
grep -q "not a date" "$WORK/err" || fail "the start date message does not name the date"
run 1 "$CLI" natal-longitude --settings "$WORK/no_such_settings.opt"
[ -s "$WORK/err" ] || fail "no message for a missing settings file"

# --settings reads as the window does: regular files of plain text, to a bound.
mkfifo "$WORK/pipe.opt"
printf '\377\3761\0002\000' >"$WORK/wide.opt"
for settings in /dev/zero "$WORK/pipe.opt" "$WORK/wide.opt" "$WORK"; do
  run 1 timeout 20 "$CLI" natal-longitude --settings "$settings"
  grep -q "^quenfar-cli: The file $settings " "$WORK/err" || fail "--settings $settings not named: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "stdout not empty for --settings $settings"
done
# A settings file with a byte-order mark and CR alone at the line ends.
printf '\357\273\27712/01/2005\r12/31/2005\r179\r07/04/1976\r' >"$WORK/mac.opt"
# The file holds its dates month/day/year: read in that order whatever the language.
run 0 env LC_ALL=C "$CLI" natal-longitude --settings "$WORK/mac.opt"
head -n 1 "$WORK/out" | grep -q "^Sun         12 CAN " || fail "the natal date 07/04/1976 of mac.opt was not read"

# Texts the window's boxes refuse are usage errors; values the program cannot
# represent stop the command with exit 1, and no file is written.
for args in "--tz 1e308" "--tz 8h" "--natal-time 16h43" "--custom-angle 1e39" "--aspect-code -5"; do
  # shellcheck disable=SC2086
  run 2 "$CLI" aspectarian $args --out "$WORK/refused"
  grep -q "is not a text its box takes" "$WORK/err" || fail "$args: $(cat "$WORK/err")"
done
# Values an option does not take are usage errors too, with the reason: the
# same check refuses them from the window's boxes and the settings files.
for args in "--tz 30|\"30\" lies beyond 24 hours" "--tz ''|\"\" is empty" \
            "--tz localtime|\"localtime\" is not a zone of the time zone database" \
            "--natal-time 23.60|\"23.60\" has minutes beyond 59" "--natal-time 16.7|\"16.7\" has minutes beyond 59" \
            "--natal-time -1|\"-1\" is negative" "--degree nan|\"nan\" is not a number" \
            "--aspect-code $(printf '1%0309d' 0)|has more than 15 digits"; do
  eval "set -- ${args%%|*}"
  run 2 "$CLI" aspectarian "$@" --out "$WORK/refused"
  grep -qF -- "${args#*|}" "$WORK/err" || fail "${args%%|*}: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "stdout not empty for ${args%%|*}"
done
# A zone of the birth that is empty is refused, not read as UT; an offset
# written after the clock time is named as what cannot be read there.
run 2 "$CLI" natal-longitude --natal-local "1949-09-22 18:43" --natal-zone ''
grep -qF 'The time zone of the birth "" is empty' "$WORK/err" || fail "--natal-zone '': $(cat "$WORK/err")"
run 2 "$CLI" natal-longitude --natal-local "1949-09-22 18:43 +02:00" --natal-zone Europe/Berlin
grep -qF 'The local birth time "18:43 +02:00" ends in the offset "+02:00", which is not read with the clock time' \
  "$WORK/err" || fail "--natal-local with an offset: $(cat "$WORK/err")"
grep -qF "(-2 for +02:00)" "$WORK/err" || fail "--natal-local with an offset: no hours west: $(cat "$WORK/err")"
# A zone's name with a typo is refused with the nearest names.
run 2 "$CLI" aspectarian --tz Europe/Berln --out "$WORK/refused"
grep -q '"Europe/Berln" is not a zone of the time zone database; did you mean Europe/Berlin' "$WORK/err" ||
  fail "--tz Europe/Berln: $(cat "$WORK/err")"
for args in "--start 01/01/0001 --end 01/31/0001|before the year 1" \
            "--start 12/01/9999 --end 12/31/9999|after the year 9999" \
            "--custom-angle 99999999999999999999999999999999999999999 --aspects 15|aspect slot 15"; do
  # shellcheck disable=SC2086
  run 1 "$CLI" aspectarian --date-format 0 ${args%%|*} --out "$WORK/refused"
  grep -q "${args#*|}" "$WORK/err" || fail "${args%%|*}: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "stdout not empty for ${args%%|*}"
done
[ -z "$(ls -A "$WORK/refused/data_output" 2>/dev/null)" ] || fail "a refused run wrote files"

# The natal longitude report of the default natal moment, lines ended by CR LF.
run 0 "$CLI" natal-longitude
head -n 1 "$WORK/out" | grep -q "^Sun         29 VIR 19m [0-9][0-9]s  179\.33[0-9]*   .$" ||
  fail "first line is not the Sun near 29 VIR 19m: $(head -n 1 "$WORK/out")"
grep -q "^Midheaven   " "$WORK/out" || fail "no Midheaven line"
lines=$(wc -l <"$WORK/out")
crlf=$(grep -c "$(printf '\r')\$" "$WORK/out")
[ "$lines" -eq "$crlf" ] || fail "$crlf of $lines lines end with CR LF"
grep -q "60s" "$WORK/out" && fail "a 60s in the report"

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

# Bodies that cannot be computed are named on stderr and have no line: the
# first minor planet of the catalogue is given number 99999, for which no
# installation has an ephemeris file.
sed 's/"Excalibur","21","9499"/"Excalibur","21","99999"/' "$BIN_DIR/asteroid_specification.txt" \
  >"$WORK/bare/asteroid_specification.txt"
run 0 "$WORK/bare/quenfar-cli" natal-longitude
grep "^Could not compute " "$WORK/err" | sed 's/^Could not compute \(.*(body [0-9]*)\): .*/\1/; s/), /)\n/g' |
  sed 's/ (body [0-9]*)$//' >"$WORK/uncomputed"
grep -qx "Excalibur" "$WORK/uncomputed" || fail "Excalibur is not named as not computed: $(cat "$WORK/err")"
while IFS= read -r caption; do
  grep -qF "$caption " "$WORK/out" && fail "$caption is named as not computed but listed"
done <"$WORK/uncomputed"

# "Quenfar.ini" beside the program sets the inputs it names, a settings file
# given with --settings comes after it, and the options after both. The files
# choose year/month/day, so their dates read in any locale.
printf 'chkDateFormatting2=1\r\nnatal_date=2000/03/21\r\nnatal_time=12.00\r\nchkP1Planets(1)=0\r\nchkP1Planets(2)=1\r\n' \
  >"$WORK/bare/Quenfar.ini"
run 0 "$WORK/bare/quenfar-cli" natal-longitude
head -n 1 "$WORK/out" | grep -q "^Sun         01 ARI " || fail "Quenfar.ini's natal date not taken: $(head -n 1 "$WORK/out")"
run 0 "$WORK/bare/quenfar-cli" ingresses --start 2005/12/01 --end 2005/12/31
grep -q "^Mercury " "$WORK/out" || fail "Quenfar.ini's P1 ticks not taken (no Mercury)"
grep -q "^Moon " "$WORK/out" && fail "Quenfar.ini's P1 ticks not taken (the Moon is listed)"
printf '2000/06/01\r\n2000/06/30\r\n0\r\n2000/06/21\r\n12.00\r\n0\r\n' >"$WORK/june.opt"
run 0 "$WORK/bare/quenfar-cli" natal-longitude --settings "$WORK/june.opt"
head -n 1 "$WORK/out" | grep -q "^Sun         00 CAN " || fail "--settings natal date not taken: $(head -n 1 "$WORK/out")"
run 0 "$WORK/bare/quenfar-cli" natal-longitude --settings "$WORK/june.opt" --natal-date 2000/09/22
head -n 1 "$WORK/out" | grep -q "^Sun         29 VIR " || fail "--natal-date after --settings not taken: $(head -n 1 "$WORK/out")"

# A text Quenfar.ini or a settings file gives that its box does not take is
# refused as the option would be: exit 1 with the file, the key or line and
# why, and nothing written; it is never read as 0. An option that gives that
# box instead lets the run go on.
for entry in "natal_time=1643|key natal_time: the natal time \"1643\" is 24 hours or more" \
             "natal_time=99.99|key natal_time: the natal time \"99.99\" is 24 hours or more" \
             "natal_time=23.60|key natal_time: the natal time \"23.60\" has minutes beyond 59" \
             "natal_time=-1|key natal_time: the natal time \"-1\" is negative" \
             "zodiac_degree=nan|key zodiac_degree: the zodiac degree \"nan\" is not a number" \
             "time_zone=localtime|key time_zone: the time zone \"localtime\" is not a zone" \
             "natal_date=1949-02-30|key natal_date: the natal date \"1949-02-30\" does not exist"; do
  printf '%s\r\n' "${entry%%|*}" >"$WORK/bare/Quenfar.ini"
  run 1 "$WORK/bare/quenfar-cli" ingresses --p1 Sun --start 2005-12-01 --end 2005-12-31 --out "$WORK/ini_refused"
  grep -qF "quenfar-cli: The startup settings file $WORK/bare/Quenfar.ini, ${entry#*|}" "$WORK/err" ||
    fail "Quenfar.ini with ${entry%%|*}: $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "stdout not empty for Quenfar.ini with ${entry%%|*}"
done
[ -z "$(ls -A "$WORK/ini_refused/data_output" 2>/dev/null)" ] || fail "a refused Quenfar.ini value let files be written"
printf 'natal_time=1643\r\n' >"$WORK/bare/Quenfar.ini"
run 0 "$WORK/bare/quenfar-cli" natal-longitude --natal-time 16.43
head -n 1 "$WORK/out" | grep -q "^Sun         29 VIR 19m" || fail "--natal-time in place of Quenfar.ini's: $(head -n 1 "$WORK/out")"
# An empty text in Quenfar.ini keeps the default: the current month, here
# after an end date in 2005, is refused as a range that ends before it starts.
printf 'start_date=\r\nend_date=2005-12-31\r\n' >"$WORK/bare/Quenfar.ini"
run 1 "$WORK/bare/quenfar-cli" ingresses --p1 Sun --out "$WORK/ini_refused"
grep -q "The end date .* is before the start date" "$WORK/err" || fail "an empty start date: $(cat "$WORK/err")"
rm -f "$WORK/bare/Quenfar.ini"
# In a settings file an empty time zone, natal time or degree is no 0 either.
printf '2005-12-01\r\n2005-12-31\r\n\r\n1949-09-22\r\n\r\n\r\n' >"$WORK/empty.opt"
run 1 "$WORK/bare/quenfar-cli" natal-longitude --settings "$WORK/empty.opt"
for line in "line 3: the zodiac degree \"\" is empty" "line 5: the natal time \"\" is empty" \
            "line 6: the time zone \"\" is empty"; do
  grep -qF "quenfar-cli: The settings file $WORK/empty.opt, $line" "$WORK/err" || fail "empty.opt, $line: $(cat "$WORK/err")"
done
run 0 "$WORK/bare/quenfar-cli" natal-longitude --settings "$WORK/empty.opt" --tz 0 --natal-time 16.43 --degree 1

# The More searches: listed by --help, each writes its data file with a heading row
# (dates month/day/year whatever the language).
run 0 "$CLI" --help
for c in out-of-bounds lunations eclipses void-of-course midpoints; do
  grep -q "^  $c " "$WORK/out" || fail "--help does not list $c"
done
run 0 "$CLI" lunations --date-format 0 --start 01/01/2005 --end 01/31/2005 --tz 0 --out "$WORK/more" \
  --json "$WORK/lunations.jsonl" --ics "$WORK/lunations.ics"
grep -q "^New Moon      01[./-]10[./-]2005 12:02:" "$WORK/out" || fail "no new moon of 10 January 2005: $(cat "$WORK/out")"
head -n 1 "$WORK/more/data_output/lunations_20050101_20050131.txt" | grep -q "^jd,local_time,phase," ||
  fail "the lunations file has no heading row"
# --json and --ics: one JSON object a line and one VEVENT an event.
[ "$(grep -c '"kind":"lunation"' "$WORK/lunations.jsonl")" -eq 4 ] || fail "not four lunations in the JSON"
[ "$(grep -c '^BEGIN:VEVENT' "$WORK/lunations.ics")" -eq 4 ] || fail "not four VEVENTs"
head -n 1 "$WORK/lunations.ics" | grep -q "^BEGIN:VCALENDAR$(printf '\r')\$" || fail "the calendar does not begin with CR LF lines"
# On an old command too.
run 0 "$CLI" aspectarian --date-format 0 --start 12/01/2005 --end 12/15/2005 --p1 Moon --p2 Venus --aspects 000,090,180 --out "$WORK/more" \
  --json "$WORK/aspects.jsonl"
[ "$(grep -c '"kind":"aspect"' "$WORK/aspects.jsonl")" -ge 1 ] || fail "no aspect in the JSON of the aspectarian"
# Each file the run wrote is named on stderr, one line each: the four data
# files of the aspectarian, then the export.
grep "^quenfar-cli: wrote " "$WORK/err" | sed 's/^quenfar-cli: wrote //' >"$WORK/written"
for f in longitude_aspects_ QK_aspects_ QK_aspects_2_ QK_aspects_3_; do
  grep -qxF "$WORK/more/data_output/${f}20051201_20051215.txt" "$WORK/written" || fail "$f file not named: $(cat "$WORK/err")"
done
[ "$(tail -n 1 "$WORK/written")" = "$WORK/aspects.jsonl" ] || fail "the JSON file is not named last: $(cat "$WORK/err")"
[ "$(wc -l <"$WORK/written")" -eq 5 ] || fail "not five files named: $(cat "$WORK/err")"
while IFS= read -r f; do [ -s "$f" ] || fail "$f is named as written but is not there"; done <"$WORK/written"
# The natal reports write no file and name none.
run 0 "$CLI" natal-longitude --out "$WORK/more"
grep -q "wrote" "$WORK/err" && fail "the natal report names a file: $(cat "$WORK/err")"
# --json goes with the search commands only; midpoints need their pairs; an
# export file that cannot be written fails the run with its name.
run 2 "$CLI" natal-longitude --json "$WORK/natal.jsonl"
[ -e "$WORK/natal.jsonl" ] && fail "a natal report wrote JSON"
run 1 "$CLI" midpoints --out "$WORK/more"
grep -q "pairs" "$WORK/err" || fail "no message for the missing pairs: $(cat "$WORK/err")"
run 0 "$CLI" midpoints --pairs Mars/Jupiter --p1 Sun --date-format 0 --start 01/01/2005 --end 06/30/2005 --out "$WORK/more"
grep -q "Mars/Jupiter" "$WORK/out" || fail "no midpoint aspect listed"
run 1 "$CLI" lunations --out "$WORK/more" --json "$WORK/no_such_folder/x.jsonl"
grep -q "no_such_folder/x.jsonl" "$WORK/err" || fail "the export failure does not name the file: $(cat "$WORK/err")"

# Numbers that read as something else are refused, naming the option and
# what it takes: a natal time without its dot, an empty time zone, a degree
# that is no number, 310 digits, and a date left out before the next option.
DIGITS310=$(printf '1%0309d' 0)
run 2 "$CLI" natal-longitude --natal-time 1643
grep -q "^quenfar-cli: --natal-time takes a time of day in UT as hours.minutes, from 0.00 to 23.59.*\"1643\" is 24 hours or more" \
  "$WORK/err" || fail "--natal-time 1643: $(cat "$WORK/err")"
run 2 "$CLI" aspectarian --tz '' --out "$WORK/refused"
grep -q "^quenfar-cli: --tz takes the hours west of Greenwich.*\"\" is empty" "$WORK/err" || fail "--tz '': $(cat "$WORK/err")"
run 2 "$CLI" zodiac-degree --degree abc --out "$WORK/refused"
grep -q "^quenfar-cli: --degree takes a zodiac degree.*\"abc\" is not a number" "$WORK/err" || fail "--degree abc: $(cat "$WORK/err")"
for option in --tz --degree --natal-time; do
  run 2 "$CLI" zodiac-degree "$option" "$DIGITS310" --out "$WORK/refused"
  grep -q "^quenfar-cli: $option takes .* is too large for a number" "$WORK/err" || fail "$option of 310 digits: $(cat "$WORK/err")"
done
run 2 "$CLI" aspectarian --start --out "$WORK/refused"
grep -q "^quenfar-cli: option --start needs a value (a date in the date order in use), and --out is an option" "$WORK/err" ||
  fail "--start --out: $(cat "$WORK/err")"
[ -e "$WORK/refused/data_output" ] && [ -n "$(ls -A "$WORK/refused/data_output")" ] && fail "a refused number wrote files"
run 0 "$CLI" natal-longitude --natal-time 23.59 --tz -5.5

# ISO 8601 dates in the options read in every language; the data files are
# named by the days they cover.
run 0 "$CLI" ingresses --p1 Sun --start 2005-12-01 --end 2005-12-31 --out "$WORK/iso"
[ -s "$WORK/iso/data_output/planet_ingress_20051201_20051231.txt" ] || fail "ISO dates: $(ls "$WORK/iso/data_output")"
grep -q "^Sun .* 12.21.2005 " "$WORK/out" || grep -q "^Sun .* 21.12.2005 " "$WORK/out" ||
  fail "ISO dates: no solstice listed: $(cat "$WORK/out")"
run 0 "$CLI" natal-longitude --natal-date 1976-07-04
head -n 1 "$WORK/out" | grep -q "^Sun         12 CAN " || fail "--natal-date 1976-07-04 not read: $(head -n 1 "$WORK/out")"

# Dates kept as ISO 8601 in Quenfar.ini, a settings file and a natal data file
# read the same in every language.
printf 'natal_date=1976-07-04\r\nstart_date=2005-12-01\r\nend_date=2005-12-31\r\n' >"$WORK/program/Quenfar.ini"
run 0 "$CLI" natal-longitude
head -n 1 "$WORK/out" | grep -q "^Sun         12 CAN " || fail "Quenfar.ini's ISO natal date not read: $(head -n 1 "$WORK/out")"
run 0 "$CLI" ingresses --p1 Sun --out "$WORK/iso_ini"
[ -s "$WORK/iso_ini/data_output/planet_ingress_20051201_20051231.txt" ] ||
  fail "Quenfar.ini's ISO range not read: $(ls "$WORK/iso_ini/data_output")"
rm -f "$WORK/program/Quenfar.ini"
printf '2005-12-01\r\n2005-12-31\r\n179\r\n1976-07-04\r\n' >"$WORK/iso.opt"
run 0 "$CLI" natal-longitude --settings "$WORK/iso.opt"
head -n 1 "$WORK/out" | grep -q "^Sun         12 CAN " || fail "iso.opt's natal date not read: $(head -n 1 "$WORK/out")"

# One calendar: the days the Gregorian calendar left out are refused with
# their reason; the Julian leap day 1000-02-29 is a date.
run 1 "$CLI" ingresses --start 1582-10-10 --end 1582-10-31 --out "$WORK/skipped"
grep -q 'The start date "1582-10-10" does not exist: the days 5 to 14 October 1582 were left out' "$WORK/err" ||
  fail "10 October 1582: $(cat "$WORK/err")"
[ -z "$(ls -A "$WORK/skipped/data_output" 2>/dev/null)" ] || fail "a refused date wrote files"
run 0 "$CLI" ingresses --p1 Sun --start 1000-02-29 --end 1000-03-31 --tz 0 --out "$WORK/julian"
[ -s "$WORK/julian/data_output/planet_ingress_10000229_10000331.txt" ] || fail "1000-02-29: $(cat "$WORK/err")"


# The zodiac degree is taken modulo 360: 540, -180 and 900 find what 180 finds.
run 0 "$CLI" zodiac-degree --date-format 0 --start 01/01/2005 --end 06/30/2005 --degree 180 --out "$WORK/degree"
cp "$WORK/out" "$WORK/degree_180"
grep -q "180.000" "$WORK/degree_180" || fail "the listing does not name the degree 180: $(head -n 3 "$WORK/degree_180")"
for degree in 540 -180 900 180.0; do
  run 0 "$CLI" zodiac-degree --date-format 0 --start 01/01/2005 --end 06/30/2005 --degree "$degree" --out "$WORK/degree"
  cmp -s "$WORK/out" "$WORK/degree_180" || fail "--degree $degree does not find what 180 finds"
done

# Any number is a zodiac degree, modulo 360, and it is shown as that
# modulo gives it, rounded on the circle: never 360.000.
run 0 "$CLI" zodiac-degree --date-format 0 --start 01/01/2005 --end 06/30/2005 --degree 1e308 --out "$WORK/degree"
run 0 "$CLI" zodiac-degree --date-format 0 --start 01/01/2005 --end 12/31/2005 --p1 Sun --degree 359.9999999999 \
  --aspects 000 --out "$WORK/degree"
grep -q "^Sun .* 0\.000 " "$WORK/out" || fail "359.9999999999 is not shown as 0.000: $(cat "$WORK/out")"
grep -q "360\.000" "$WORK/out" && fail "a degree shown as 360.000: $(cat "$WORK/out")"

# A range that ends before it starts is refused by every search, the More
# searches too; nothing is written.
for c in lunations eclipses out-of-bounds void-of-course; do
  run 1 "$CLI" $c --start 2005-12-31 --end 2005-12-01 --out "$WORK/backwards"
  grep -q "The end date 2005-12-01 is before the start date 2005-12-31" "$WORK/err" || fail "$c backwards: $(cat "$WORK/err")"
done
[ -z "$(ls -A "$WORK/backwards/data_output" 2>/dev/null)" ] || fail "a backward range wrote files"

# A range the ephemeris files do not cover is refused before the search,
# naming the span they give; nothing is written.
run 1 "$CLI" ingresses --date-format 0 --p1 Moon,Sun --start 12/01/5399 --end 02/28/5400 --tz 0 --out "$WORK/far"
grep -q "reaches beyond the ephemeris files: they give Sun (body 0) only up to 0[12][./-][0-9]*[./-]5400 (the library: SwissEph file '[a-z]*_54.se1' not found" \
  "$WORK/err" || fail "a range beyond the files: $(cat "$WORK/err")"
[ -s "$WORK/out" ] && fail "stdout not empty for a range beyond the files"
[ -e "$WORK/far/data_output" ] && [ -n "$(ls -A "$WORK/far/data_output")" ] && fail "a range beyond the files wrote files"
run 1 "$CLI" ingresses --date-format 0 --p1 Moon --start 01/01/1 --end 12/31/9990 --tz 0 --out "$WORK/far"
grep -q "only up to 0[12][./-][0-9]*[./-]5400" "$WORK/err" || fail "the years 1 to 9999: $(cat "$WORK/err")"
# A range wholly beyond them likewise, and the files of a run before stay.
mkdir -p "$WORK/far/data_output"
echo earlier >"$WORK/far/data_output/planet_ingress_60000101_60000131.txt"
echo earlier >"$WORK/far.jsonl"
run 1 "$CLI" ingresses --p1 Sun --start 6000-01-01 --end 6000-01-31 --tz 0 --out "$WORK/far" --json "$WORK/far.jsonl"
grep -q "The range 6000-01-01 to 6000-01-31 lies wholly beyond the ephemeris files: they give Sun (body 0) only up to [0-9./-]*5[34][0-9][0-9] (the library: SwissEph file 'sepl_[0-9]*.se1' not found" \
  "$WORK/err" || fail "a range wholly beyond the files: $(cat "$WORK/err")"
[ -s "$WORK/out" ] && fail "stdout not empty for a range wholly beyond the files"
[ "$(cat "$WORK/far/data_output/planet_ingress_60000101_60000131.txt")" = earlier ] || fail "the earlier data file was replaced"
[ "$(cat "$WORK/far.jsonl")" = earlier ] || fail "the earlier --json file was replaced"

# Where the library cannot open its files it computes from its analytical
# ephemeris: said once, naming the file, and the run goes on.
run 0 env SE_EPHE_PATH=/nonexistent "$CLI" ingresses --date-format 0 --p1 Sun,Moon,Mars --start 01/01/2005 --end 12/31/2005 \
  --out "$WORK/fallback"
[ "$(grep -c "analytical ephemeris" "$WORK/err")" -eq 1 ] || fail "the fallback is not said once: $(cat "$WORK/err")"
grep -q "^quenfar-cli: The ephemeris library could not open the file sepl_18.se1 (in the folders of SE_EPHE_PATH (/nonexistent)) " "$WORK/err" ||
  fail "the fallback does not name the file and the folder: $(cat "$WORK/err")"
grep -q "^Sun " "$WORK/out" || fail "no listing with the analytical ephemeris"
run 0 "$CLI" ingresses --date-format 0 --p1 Sun --start 01/01/2005 --end 12/31/2005 --out "$WORK/fallback"
grep -q "analytical" "$WORK/err" && fail "a fallback said where the files were read: $(cat "$WORK/err")"

# A named pipe under an ephemeris file's name beside the program would make
# the library wait for it for ever: the folder is left out, and said so; the
# run takes the system's files. In a folder of SE_EPHE_PATH likewise.
mkfifo "$WORK/program/sepl_18.se1"
run 0 timeout 60 "$CLI" ingresses --p1 Sun --start 2005-01-01 --end 2005-01-31 --tz 0 --out "$WORK/pipe"
grep -qF "quenfar-cli: The ephemeris folder $WORK/program is not searched: its file sepl_18.se1 is a named pipe, not a regular file" \
  "$WORK/err" || fail "a named pipe beside the program: $(cat "$WORK/err")"
grep -q "^Sun " "$WORK/out" || fail "no listing beside a named pipe: $(cat "$WORK/out")"
grep -q "analytical" "$WORK/err" && fail "the system's files were not read beside a named pipe: $(cat "$WORK/err")"
rm -f "$WORK/program/sepl_18.se1"
mkdir -p "$WORK/pipes/ast0"
mkfifo "$WORK/pipes/ast0/se00433.se1"
run 0 timeout 60 env SE_EPHE_PATH="$WORK/pipes" "$CLI" ingresses --p1 Sun --start 2005-01-01 --end 2005-01-31 --tz 0 \
  --out "$WORK/pipe"
grep -qF "quenfar-cli: The ephemeris folder $WORK/pipes is not searched: its file ast0/se00433.se1 is a named pipe" \
  "$WORK/err" || fail "a named pipe in SE_EPHE_PATH: $(cat "$WORK/err")"
grep -qF "(in no folder (every folder of SE_EPHE_PATH was left out))" "$WORK/err" ||
  fail "the fallback does not say that no folder was left: $(cat "$WORK/err")"

[ "$FAILED" -eq 0 ] && echo "quenfar-cli: all checks passed"
exit "$FAILED"
