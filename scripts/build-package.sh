#!/usr/bin/env bash
# Builds the Debian package of Quenfar, quenfar_VERSION_ARCH.deb, and where
# the build has the Python module also python3-quenfar_VERSION_ARCH.deb, from the
# build folder (build/ unless given; configured when it is not there yet):
# the programs, stripped, in /usr/bin, their data files in /usr/share/quenfar,
# the desktop entry, icons, AppStream metainfo, manual pages, bash completion,
# the licence and the Debian copyright file. Its Depends line comes from the
# built programs (dpkg-shlibdeps) and the Swiss Ephemeris data package.
# Then checks them (tests/package/check_package.sh,
# tests/package/check_python_package.sh) unless --no-check is given.
#   bash scripts/build-package.sh [--no-check] [BUILD_DIR]
# Prints the path of the Python module's package, where there is one, then
# that of quenfar on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
check=1
if [ "${1:-}" = "--no-check" ]; then
  check=0
  shift
fi
build="${1:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target quenfar_package_files
rm -f "$build"/quenfar_*.deb "$build"/python3-quenfar_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || {
  cat "$build/cpack.log" >&2
  echo "build-package: cpack failed" >&2
  exit 1
}
deb=$(ls "$build"/quenfar_*.deb)
python_deb=$(ls "$build"/python3-quenfar_*.deb 2>/dev/null || true)
if [ "$check" -eq 1 ]; then
  bash tests/package/check_package.sh "$deb"
  [ -z "$python_deb" ] || bash tests/package/check_python_package.sh "$python_deb" "$deb"
fi
[ -z "$python_deb" ] || echo "$python_deb"
echo "$deb"
