#!/usr/bin/env bash
# Installs what is missing, builds the two programs (not the tests; those
# are built by scripts/test.sh), and starts the window. Without a display it
# says so and runs the default job in the shell instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh programs
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the longitude aspectarian of the default inputs in the shell instead."
  exec build/bin/quenfar-cli aspectarian
fi
exec build/bin/quenfar "$@"
