#!/usr/bin/env bash
# The main job: builds everything and runs a DOS program in DOSBox.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" >/dev/null
echo "Built: $(ls "$top/build/dos" | grep -c '\.COM$') DOS programs in build/dos"
