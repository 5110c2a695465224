#!/usr/bin/env bash
# Configures and builds Quenfar into build/ (executables and the files they
# read in build/bin). "build.sh programs" builds only the two programs and
# the files they read; without an argument everything is built (the tests,
# the benchmarks, the fuzz targets' seed runners and the Python module in
# build/python, which then needs pybind11, as well; with "programs" the
# module is only configured, and only where pybind11 is there).
set -euo pipefail
cd "$(dirname "$0")/.."
python=ON
[ "${1:-}" = programs ] && python=AUTO
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENFAR_BUILD_PYTHON="$python" >/dev/null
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
