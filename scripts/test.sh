#!/usr/bin/env bash
# Installs what is missing (what the programs need, and the tools of the
# tests, benchmarks, fuzzing and packaging), builds everything, and runs
# every test (the window's tests run offscreen). A build without a test
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
