#!/usr/bin/env bash
# Makes the README's pictures again: builds, then runs the browser test (tests/web), which
# takes them as screenshots, into docs/pictures/: CTLTEST's screen in DOSBox-X (ctltest.png),
# QUILLRUN's start-up lines (quillrun-start.png) and the browser page (web-page.png).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
mkdir -p "$top/docs/pictures"
status=0
python3 "$top/tests/web/test_web.py" --pictures "$top/docs/pictures" || status=$?
if [ "$status" -ne 0 ]; then
    echo "pictures.sh: the browser test did not pass (status $status): no new pictures" >&2
    exit 1
fi
ls -l "$top/docs/pictures"
