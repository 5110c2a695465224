#!/usr/bin/env bash
# Installs what the programs need where it is missing (not the tools of the
# tests; scripts/test.sh adds those), builds the two programs, and starts
# the window. Without a display it says so and runs the default job in the
# shell instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh programs
bash scripts/build.sh programs
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the longitude aspectarian of the default inputs in the shell instead."
  exec build/bin/quenfar-cli aspectarian
fi
exec build/bin/quenfar "$@"
