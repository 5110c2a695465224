#!/bin/sh
# quenfar-cli --plot: the command's graph drawn after its listing and files,
# as SVG or PNG by the file's name, the graphic ephemeris with --modulo, a
# file that cannot be written named with its cause (exit 1), usage errors;
# with a series, the average path of a group of the study.
# Usage: quenfar_plot_test.sh PATH/TO/quenfar-cli
set -u
CLI="$1"
TEST_NAME=quenfar_plot_test
. "$(dirname "$0")/shell_test_support.sh"
own_program "$CLI"

is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

YEAR="--start 2005-01-01 --end 2005-12-31 --out $WORK/files"

# The graphs are a module of their own, loaded for --plot alone: a run
# without a graph opens no Qt library (the dynamic loader lists each library
# it starts), one with a graph does, and a program without its module names
# the module and writes nothing.
qt_opened() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -o 'calling init: [^ ]*libQt6[A-Za-z]*' | sort -u; }
opened=$(qt_opened "$CLI" --version)
[ -z "$opened" ] || fail "--version opens Qt: $opened"
opened=$(qt_opened "$CLI" ingresses $YEAR --p1 Sun --json "$WORK/plain.jsonl")
[ -z "$opened" ] || fail "a search without --plot opens Qt: $opened"
opened=$(qt_opened "$CLI" ingresses $YEAR --p1 Sun --plot "$WORK/with.svg")
echo "$opened" | grep -q libQt6Gui || fail "the graph was drawn without Qt Gui, or the loader's list was not read: $opened"
mkdir -p "$WORK/bare" && cp "$CLI" "$WORK/bare/" && cp "$WORK/program/"*.txt "$WORK/bare/"
run 1 "$WORK/bare/$(basename "$CLI")" ingresses $YEAR --p1 Sun --plot "$WORK/none.svg"
grep -q "quenfar-plot.so" "$WORK/err" || fail "a missing graph module is not named: $(cat "$WORK/err")"
[ ! -e "$WORK/none.svg" ] || fail "none.svg was written without the graph module"

# SVG of the declination extremes, after the listing; on stderr only the
# names of the files written, the graph last.
run 0 "$CLI" max-declination $YEAR --p1 Sun,Moon,Mars --plot "$WORK/extremes.svg"
grep -q "max N" "$WORK/out" || fail "no listing before the graph"
grep -v "^quenfar-cli: wrote " "$WORK/err" | grep -q . && fail "stderr holds more than the files written: $(cat "$WORK/err")"
[ "$(tail -n 1 "$WORK/err")" = "quenfar-cli: wrote $WORK/extremes.svg" ] || fail "the graph is not named: $(cat "$WORK/err")"
head -c 200 "$WORK/extremes.svg" | grep -q "<?xml" || fail "extremes.svg is no XML document"
grep -q "<svg" "$WORK/extremes.svg" || fail "extremes.svg has no svg element"
grep -q "Declinations" "$WORK/extremes.svg" || fail "extremes.svg has no title"
# Every text at a readable size: the labels of the lines ("equator", "greatest
# declination of the Sun") a little smaller than the rest, never below 9 pixels.
grep -q ">equator</text>" "$WORK/extremes.svg" || fail "extremes.svg has no equator label"
small=$(grep -o 'font-size="[0-9.]*"' "$WORK/extremes.svg" | tr -dc '0-9.\n' | awk '$1 < 9' | head -1)
[ -z "$small" ] && [ "$(grep -c 'font-size=' "$WORK/extremes.svg")" -gt 0 ] || fail "extremes.svg has text of ${small:-no} size"
label=$(grep -B1 ">equator</text>" "$WORK/extremes.svg" | grep -o 'font-size="[0-9.]*"' | tail -1 | tr -dc '0-9.')
[ -n "$label" ] && awk "BEGIN { exit !($label >= 11 && $label < 14) }" || fail "the equator label is ${label:-not} sized"

# Each search of the "More searches" menu in a graph of its own kind.
for c in "lunations:Lunations" "eclipses:Eclipses" "void-of-course:Void-of-course Moon" \
         "out-of-bounds:Out of bounds" "midpoints:Midpoints"; do
  cmd=${c%%:*}
  run 0 "$CLI" "$cmd" $YEAR --p1 Sun,Moon,Mars --pairs Jupiter/Saturn --plot "$WORK/$cmd.svg"
  grep -q "<title>${c#*:}, " "$WORK/$cmd.svg" || fail "$cmd.svg is not a graph of ${c#*:}"
done

# The aspect timeline of Sun..Pluto against each other over a year: a row
# for each pair with aspects, each labelled once (never a pair in both
# orders), and a drawing as tall as the rows need at a readable pitch (the
# usual 900 pixels hold about 38).
PLANETS=Sun,Moon,Mercury,Venus,Mars,Jupiter,Saturn,Uranus,Neptune,Pluto
run 0 "$CLI" aspectarian $YEAR --p1 $PLANETS --p2 $PLANETS \
  --aspects 000,030,036,040,045,060,072,090,108,120,135,144,150,165,180 --plot "$WORK/timeline.svg"
grep -q ">Moon - Jupiter</text>" "$WORK/timeline.svg" || fail "timeline.svg has no row Moon - Jupiter"
grep -q ">Jupiter - Moon</text>" "$WORK/timeline.svg" && fail "timeline.svg has a pair in both orders"
labels=$(grep -o ">[A-Za-z]* - [A-Za-z]*</text>" "$WORK/timeline.svg" | sort | uniq -d | wc -l)
[ "$labels" -eq 0 ] || fail "timeline.svg labels a row twice"
rows=$(grep -o ">[A-Za-z]* - [A-Za-z]*</text>" "$WORK/timeline.svg" | wc -l)
height=$(grep -o 'viewBox="0 0 [0-9]* [0-9]*"' "$WORK/timeline.svg" | head -1 | tr -d '"' | awk '{ print $4 }')
[ "$rows" -ge 40 ] || fail "timeline.svg has $rows rows"
awk "BEGIN { exit !(${height:-0} > 900 && ${height:-0} >= $rows * 18) }" || fail "timeline.svg is ${height:-no} pixels high for $rows rows"

# PNG by the name (any case), replacing a file of that name whole.
echo "old" >"$WORK/ingresses.PNG"
run 0 "$CLI" ingresses $YEAR --p1 Sun,Mercury --plot "$WORK/ingresses.PNG"
is_png "$WORK/ingresses.PNG" || fail "ingresses.PNG is no PNG image"
ls "$WORK/files/data_output" | grep -q "^planet_ingress_20050101_20051231.txt$" || fail "the data file was not written"

# The graphic ephemeris folded modulo 45.
run 0 "$CLI" aspectarian $YEAR --p1 Sun,Mars --p2 Jupiter,Saturn --plot "$WORK/ephemeris.svg" --modulo 45
grep -q "Graphic ephemeris modulo 45" "$WORK/ephemeris.svg" || fail "ephemeris.svg is not folded modulo 45"

# A file that cannot be written: exit 1, its name and the cause on stderr,
# the listing and the data files as usual, nothing left beside it.
run 1 "$CLI" stations-qk $YEAR --p1 Mercury --plot "$WORK/no/such/folder/stations.png"
grep -q "$WORK/no/such/folder/stations.png" "$WORK/err" || fail "the message does not name the file: $(cat "$WORK/err")"
grep -q "does not exist" "$WORK/err" || fail "the message does not give the cause: $(cat "$WORK/err")"
grep -q "Mercury" "$WORK/out" || fail "no listing before the failed graph"
grep -q "wrote .*stations.png" "$WORK/err" && fail "the graph that failed is named as written"
[ -d "$WORK/no" ] && fail "a folder was made for the graph"

# With a series, --plot draws the study: the average path of the group whose
# smallest q-value (then p-value) heads the study table, or of the group
# --group names; a name that is no group's lists the groups, nothing drawn.
SERIES="$(dirname "$0")/../../data/sunspots_monthly.csv"
STUDY="lunations --start 1950-01-01 --end 1999-12-31 --out $WORK/files --series $SERIES --change difference --window 12 --draws 100 --seed 3"
# shellcheck disable=SC2086
run 0 "$CLI" $STUDY --study "$WORK/study.csv" --plot "$WORK/study.svg"
grep -q "the average path of" "$WORK/study.svg" || fail "study.svg is not the graph of the study"
group=$(sed -n 's/^quenfar-cli: wrote .*study.svg (the average path of \(.*\))$/\1/p' "$WORK/err")
[ -n "$group" ] || fail "the group drawn is not named: $(cat "$WORK/err")"
head_qp=$(grep -v '^#' "$WORK/study.csv" | sed -n 2p | awk -F, '{print $10, $11}')
group_qp=$(grep -v '^#' "$WORK/study.csv" | awk -F, -v g="$group" '$1 == g {print $10, $11; exit}')
[ "$head_qp" = "$group_qp" ] || fail "drew $group (p, q $group_qp), but the table begins with p, q $head_qp"
# shellcheck disable=SC2086
run 0 "$CLI" $STUDY --group "New Moon" --plot "$WORK/new-moon.png"
is_png "$WORK/new-moon.png" || fail "new-moon.png is no PNG image"
grep -q "wrote .*new-moon.png (the average path of New Moon)" "$WORK/err" || fail "--group New Moon: $(cat "$WORK/err")"
# A group is named in any case, as the bodies are.
# shellcheck disable=SC2086
run 0 "$CLI" $STUDY --group "new MOON" --plot "$WORK/new-moon.svg"
grep -q "wrote .*new-moon.svg (the average path of New Moon)" "$WORK/err" || fail "--group 'new MOON': $(cat "$WORK/err")"
# shellcheck disable=SC2086
run 1 "$CLI" $STUDY --group "Blue Moon" --plot "$WORK/blue-moon.svg"
grep -q 'no group "Blue Moon".*First Quarter, Full Moon, Last Quarter, New Moon' "$WORK/err" ||
  fail "an unknown group is not refused with the groups: $(cat "$WORK/err")"
[ -e "$WORK/blue-moon.svg" ] && fail "a graph was drawn for an unknown group"
# shellcheck disable=SC2086
run 2 "$CLI" $STUDY --plot "$WORK/folded.svg" --modulo 90
[ -e "$WORK/folded.svg" ] && fail "--modulo with --series drew a graph"

# Usage errors: exit 2, nothing on stdout, nothing written.
for args in "max-declination --plot $WORK/graph.pdf" "max-declination --modulo 90" \
            "aspectarian --plot $WORK/graph.png --modulo 12" "natal-longitude --plot $WORK/graph.png"; do
  # shellcheck disable=SC2086
  run 2 "$CLI" $args
  [ -s "$WORK/err" ] || fail "no message for the usage error: $args"
  [ -s "$WORK/out" ] && fail "stdout not empty for the usage error: $args"
done
ls "$WORK" | grep -q "^graph" && fail "a graph was written after a usage error"

[ "$FAILED" -eq 0 ] && echo "quenfar-cli --plot: all checks passed"
exit "$FAILED"
