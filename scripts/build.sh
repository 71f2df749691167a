#!/usr/bin/env bash
# Configures and builds everything (host tests and DOS programs) into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$top/build" -j"$(nproc)"
