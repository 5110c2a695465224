#!/usr/bin/env bash
# Builds the program and its whole test suite with a sanitizer and runs the
# tests under it, in a build folder of its own (build-sanitize-KIND).
#   bash scripts/sanitize.sh [KIND]
# KIND: "address" (the default): AddressSanitizer with UndefinedBehaviorSanitizer;
# "thread": ThreadSanitizer over the program without its window (the searches
# run on every core; the window's own threads are Qt's, which is not built
# for it). Any report ends the test that made it. A further kind is one more
# entry in the table below (its compiler flags, run-time options and build).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-address}"

case "$kind" in
  address)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    extra=()
    ;;
  thread)
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    extra=(-DQUENFAR_BUILD_GUI=OFF)
    ;;
  *)
    echo "sanitize.sh: unknown kind \"$kind\" (known: address, thread)" >&2
    exit 2
    ;;
esac

build="build-sanitize-$kind"
# -O1 keeps the stack traces readable and the build and run short.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" -DQUENFAR_BUILD_BENCH=OFF -DQUENFAR_BUILD_PYTHON=OFF "${extra[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The long ranges of the same-answer test, a tenth as long: the sanitized
# build runs several times slower and the ordinary suite holds the full ones.
export QUENFAR_SAME_ANSWER_SCALE=0.1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
