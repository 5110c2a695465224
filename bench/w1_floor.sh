#!/usr/bin/env bash
# W1 against its floor, in CPU time and in instructions: runs quenfar_floor
# as it is, then under callgrind twice, counting only the instructions of W1
# (RunW1) and only those of the replay of its distinct library questions
# (ReplayQuestions); then the CPU time of quenfar-cli --version, the start
# of a short run. Needs valgrind.
#   bash bench/w1_floor.sh [BUILD_DIR]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
cd "$bin"
./quenfar_floor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no --toggle-collect="$1" \
    ./quenfar_floor 2>&1 >/dev/null | awk '/Collected :/ { print $NF }'
}
w1=$(instructions '*RunW1*')
floor=$(instructions '*ReplayQuestions*')
echo "instructions: W1 $w1, replay $floor, W1/replay $(awk "BEGIN { printf \"%.2f\", $w1 / $floor }")"
# The mean CPU time of twenty starts (perf counts milliseconds; the shell's
# time counts only hundredths).
if command -v perf >/dev/null 2>&1; then
  start=$(perf stat -r 20 -x, -e task-clock ./quenfar-cli --version 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }')
  echo "quenfar-cli --version: $start ms of CPU (mean of 20)"
else
  echo "quenfar-cli --version: perf (Debian package linux-perf) measures it"
fi
