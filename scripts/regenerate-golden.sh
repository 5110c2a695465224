#!/usr/bin/env bash
# Makes the expected files of the golden output test (tests/golden) again
# from the program as it is built now, then prints, listing by listing, what
# changed against the files that were there before: a change of behaviour is
# read before it is committed. The outputs of the program change with them:
# say why in the commit that holds the new files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
before=$(mktemp -d)
trap 'rm -rf "$before"' EXIT
if [ -d tests/golden ]; then cp -R tests/golden/. "$before/"; fi
rm -rf tests/golden
mkdir -p tests/golden
(cd build/bin && QUENFAR_GOLDEN_REGENERATE="$PWD/../../tests/golden" ./golden_output_test --gtest_brief=1)

# What changed, case by case and file by file: new and removed cases and
# files, and for a changed file the count of lines taken out and put in with
# the first of them (a line's CR is not shown).
set +o pipefail  # a listing cut short by head is no failure
shown=12
changed=0
cases=$( (ls -1 "$before"; ls -1 tests/golden) | sort -u)
for name in $cases; do
  old="$before/$name" new="tests/golden/$name"
  if [ ! -d "$old" ]; then echo "== $name: new case"; changed=$((changed + 1)); continue; fi
  if [ ! -d "$new" ]; then echo "== $name: case removed"; changed=$((changed + 1)); continue; fi
  if diff -rq "$old" "$new" >/dev/null; then continue; fi
  changed=$((changed + 1))
  echo "== $name"
  files=$( (cd "$old" && find . -type f; cd "$OLDPWD/$new" && find . -type f) | sed 's|^\./||' | sort -u)
  for file in $files; do
    if [ ! -f "$old/$file" ]; then echo "   $file: new file ($(wc -l <"$new/$file") lines)"; continue; fi
    if [ ! -f "$new/$file" ]; then echo "   $file: no longer written"; continue; fi
    if cmp -s "$old/$file" "$new/$file"; then continue; fi
    lines=$(diff "$old/$file" "$new/$file" | tr -d '\r' || true)
    out=$(printf '%s\n' "$lines" | grep -c '^<' || true)
    in=$(printf '%s\n' "$lines" | grep -c '^>' || true)
    echo "   $file: $out lines out, $in lines in"
    printf '%s\n' "$lines" | grep '^[<>]' | head -n "$shown" | sed 's/^</     -/; s/^>/     +/' || true
    if [ $((out + in)) -gt "$shown" ]; then echo "     ... $((out + in - shown)) more changed lines"; fi
  done
done
if [ "$changed" -eq 0 ]; then
  echo "Expected files written to tests/golden: no listing changed."
else
  echo "Expected files written to tests/golden: $changed listing(s) changed, shown above; see git diff for all."
fi
