#!/usr/bin/env bash
# Builds everything, then prints the benchmark table: conventional memory that a game loses to
# Quillrun (DOSBox), the handler's instructions per input request and its private stack depth
# (unicorn), and the size of QUILLRUN.COM.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" >/dev/null
exec python3 "$top/bench/run_bench.py" --build-dir "$top/build" "$@"
