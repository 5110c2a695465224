#!/usr/bin/env bash
# Makes the expected files of the golden output test (tests/golden) again
# from the program as it is built now. The outputs of the program change with
# them: say why in the commit that holds the new files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
rm -rf tests/golden
mkdir -p tests/golden
(cd build/bin && QUENFAR_GOLDEN_REGENERATE="$PWD/../../tests/golden" ./golden_output_test --gtest_brief=1)
echo "Expected files written to tests/golden; review them with git diff."
