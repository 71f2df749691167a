#!/usr/bin/env bash
# Builds everything and runs every test: host unit tests, emulator tests and DOSBox tests (on
# DOSBox 0.74 and on DOSBox-X).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "$top/build"
fixtures=$(realpath -m "$(sed -n "s/^QR_FIXTURES_DIR:PATH=//p" CMakeCache.txt)")
if [ ! -d "$fixtures/real-cfg" ]; then
    echo "No players' files in $fixtures: the tests that need them are skipped" \
         "(QR_FIXTURES_DIR=DIR points elsewhere)."
fi
rm -f dosboxx-retries.log
set +e
ctest --output-on-failure -j"$(nproc)" "$@" | tee ctest-output.log
status=${PIPESTATUS[0]}
set -e
if [ -s dosboxx-retries.log ]; then
    # Each line is a crashed DOSBox-X session that ran again; CTest's summary stays last.
    echo "DOSBox-X crashed and its session ran again $(wc -l < dosboxx-retries.log) times:"
    cat dosboxx-retries.log
    grep -E '^[0-9]+% tests passed' ctest-output.log || true
fi
exit "$status"
