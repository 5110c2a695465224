#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz/), and runs each for a bounded time,
# as many at once as there are cores. The corpus each run grows is kept in
# build-fuzz/corpus/TARGET (started from the seeds in fuzz/corpus/TARGET);
# an input that fails is saved in build-fuzz/artifacts/TARGET/.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Prints the runs of each target and exits 1 when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build=build-fuzz

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DQUENFAR_BUILD_GUI=OFF -DQUENFAR_BUILD_TESTS=OFF \
  -DQUENFAR_BUILD_BENCH=OFF -DQUENFAR_BUILD_PYTHON=OFF -DQUENFAR_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/logs"

run_target() {
  local t="$1"
  local corpus="$build/corpus/$t" artifacts="$build/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  [ -d "fuzz/corpus/$t" ] && cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  "$build/bin/$t" "$corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts" >"$build/logs/$t.log" 2>&1
}

failed=0
jobs=$(nproc)
pids=()
names=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || { echo "FAILED: ${names[0]} (log: $build/logs/${names[0]}.log)"; failed=1; }
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { echo "FAILED: ${names[$i]} (log: $build/logs/${names[$i]}.log)"; failed=1; }
done

total=0
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -n 1)
  runs=${runs:-0}
  total=$((total + runs))
  printf '%-24s %12s runs in %s s\n' "$t" "$runs" "$seconds"
done
printf '%-24s %12s runs\n' "all targets" "$total"
exit "$failed"
