#!/usr/bin/env bash
# Peak memory of the longitude aspectarian of Sun..Pluto in both sets, the
# six major aspects, over 1, 10, 50 and 500 years (from 1500, 1990 for one
# year), with its data files: the peak resident set (GNU time's "Maximum
# resident set size"), the lines listed and the wall time of each.
#   bash bench/peak_memory.sh [PROGRAM] [YEARS...]
# PROGRAM defaults to build/bin/quenfar-cli; YEARS to "1 10 50 500".
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/quenfar-cli}
shift || true
years=("$@")
[ ${#years[@]} -eq 0 ] && years=(1 10 50 500)
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 1; }
bodies=Sun,Moon,Mercury,Venus,Mars,Jupiter,Saturn,Uranus,Neptune,Pluto
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%6s  %10s  %12s  %9s  %8s\n' years lines "peak MiB" "bytes/line" seconds
for n in "${years[@]}"; do
  if [ "$n" -eq 1 ]; then start=1990; else start=1500; fi
  end=$((start + n - 1))
  rm -rf "$work/out"
  /usr/bin/time -f '%M %e' -o "$work/time" "$program" aspectarian --start "$start-01-01" --end "$end-12-31" \
    --tz 0 --p1 "$bodies" --p2 "$bodies" --aspects 000,060,090,120,180,030 --out "$work/out" \
    >"$work/listing" 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  read -r kb seconds <"$work/time"
  lines=$(wc -l <"$work/listing")
  awk -v n="$n" -v l="$lines" -v kb="$kb" -v s="$seconds" \
    'BEGIN { printf "%6d  %10d  %12.1f  %9.0f  %8.1f\n", n, l, kb / 1024, (l > 0 ? kb * 1024 / l : 0), s }'
done
