#!/usr/bin/env bash
# Installs the Debian packages Quenfar needs, when they are missing. Run as
# root (or with sudo available).
#   bash scripts/install-deps.sh programs   what building and running the two programs needs
#   bash scripts/install-deps.sh            that, and the tools of the tests, benchmarks,
#                                           fuzzing and the Debian package
set -euo pipefail

# Building and running the programs: compiler and build tools, Qt, the
# Swiss Ephemeris library and its files, the time zones, the font the
# window is laid out with, and what renders the icon.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev
  libswe-dev swe-basic-data swe-standard-data
  nlohmann-json3-dev
  libhowardhinnant-date-dev tzdata  # time zones by name, with their history
  fonts-liberation
  librsvg2-bin  # the icon, rendered from its drawing
)
if [ "${1:-}" != programs ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    desktop-file-utils
    locales
    clang libclang-rt-dev  # the fuzz targets (libFuzzer) and their sanitizers
    help2man  # the manual pages, made from the programs' --help
    dpkg-dev lintian appstream man-db bash-completion  # the Debian package: built, checked, its completion tried
  )
  # The Python module (build/python, built by scripts/build.sh without an
  # argument) and its tests; the tests also read the study's tables with
  # pandas.read_csv. The programs alone do not need them.
  python_packages=(
    pybind11-dev python3-dev
    python3-pandas python3-pytest
  )
  packages+=("${python_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the tests are also run under (dates, numbers and texts must not
# depend on the machine's language): generated when the system lacks them.
[ "${1:-}" = programs ] && exit 0
for loc in de_DE en_GB; do
  if ! locale -a 2>/dev/null | grep -qix "$loc.utf-\?8"; then
    echo "Generating the locale $loc.UTF-8"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
  fi
done
