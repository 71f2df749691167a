#!/usr/bin/env bash
# Builds everything and runs every test: host unit tests, emulator tests and DOSBox tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "$top/build"
fixtures=$(sed -n 's/^QR_FIXTURES_DIR:PATH=//p' CMakeCache.txt)
if [ ! -d "$fixtures/real-cfg" ]; then
    echo "No players' files in $fixtures: the tests that need them are skipped" \
         "(QR_FIXTURES_DIR=DIR points elsewhere)."
fi
ctest --output-on-failure -j"$(nproc)" "$@"
