#!/usr/bin/env bash
# Configures and builds Quenfar into build/ (executables and the files they
# read in build/bin). "build.sh programs" builds only the two programs and
# the files they read; without an argument everything is built (the tests,
# the benchmarks and the fuzz targets' seed runners as well).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = programs ]; then
  targets=(quenfar-cli)
  # The window and the icons that its install takes, where the build has
  # them (QUENFAR_BUILD_GUI).
  for t in quenfar quenfar_icons; do
    ninja -C build -t query "$t" >/dev/null 2>&1 && targets+=("$t")
  done
  cmake --build build -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build build -j "$(nproc)"
fi
