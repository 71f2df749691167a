#!/usr/bin/env bash
# The main job: builds everything, then runs QUILLRUN -launch on a demo game in DOSBox.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" >/dev/null
exec python3 "$top/scripts/demo.py"
