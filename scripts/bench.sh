#!/usr/bin/env bash
# Builds everything, then prints the benchmark tables: conventional memory that a game loses to
# Quillrun (DOSBox), the handler's instructions per input request and its private stack depth
# (unicorn), the size of QUILLRUN.COM, and what start-up costs on players' configuration files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" >/dev/null
# The test library (tests/pylib) and FreeDOS's boots (tests/freedos), as CTest gives the tests.
export PYTHONPATH="$top/tests/pylib:$top/tests/freedos${PYTHONPATH:+:$PYTHONPATH}"
python3 "$top/bench/run_bench.py" --build-dir "$top/build" "$@"
echo
python3 "$top/bench/startup.py" --build-dir "$top/build"
echo
python3 "$top/bench/checktime.py" --build-dir "$top/build"
