#!/usr/bin/env bash
# The browser page (web/): js-dos runs QUILLRUN -launch CTLTEST.COM in DOSBox-X.  Builds the
# programs (unless --no-build), puts the page into DIST/web (default dist/web) and serves it on
# 127.0.0.1 until Ctrl-C; open the address it prints in a browser.
#
#   scripts/web.sh [--no-build] [--build-dir DIR] [--dist DIR] [--port N] [--no-serve]
#
# DIST/web holds index.html, page.js and page.css, js-dos/ (the player, npm package js-dos),
# emulators/ (DOSBox-X, npm package emulators, the version the DOSBox-X tests run), the bundle
# quillrun.jsdos (QUILLRUN.COM, CTLTEST.COM, web/DUKE3D.CFG and WEBWHEEL.COM, which carries
# the browser's wheel into DOS) and the players' guide.
# Nothing on the page comes from another server.  --no-serve stops after the build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$top/build"
dist_dir="$top/dist"
build=1
serve=1
port=8000
while [ $# -gt 0 ]; do
    case "$1" in
    --no-build) build=0 ;;
    --no-serve) serve=0 ;;
    --build-dir) build_dir=$2; shift ;;
    --dist) dist_dir=$2; shift ;;
    --port) port=$2; shift ;;
    *) echo "usage: $0 [--no-build] [--build-dir DIR] [--dist DIR] [--port N] [--no-serve]" >&2
       exit 2 ;;
    esac
    shift
done

if [ "$build" = 1 ]; then
    if [ "$build_dir" != "$top/build" ]; then
        echo "web.sh: the build goes into $top/build; use --no-build for another" >&2
        exit 2
    fi
    "$top/scripts/build.sh"
fi

modules="$top/web/node_modules"
jsdos="$modules/js-dos/dist"
emulators="$modules/emulators/dist"
programs=("$build_dir/dos/QUILLRUN.COM" "$build_dir/dos/CTLTEST.COM" "$build_dir/dos/WEBWHEEL.COM")
for f in "${programs[@]}" "$jsdos/js-dos.js" "$emulators/wdosbox-x.wasm"; do
    if [ ! -f "$f" ]; then
        echo "web.sh: $f is missing (scripts/setup.sh installs the npm packages," \
             "scripts/build.sh builds the programs)" >&2
        exit 1
    fi
done

mkdir -p "$dist_dir"
out="$(cd "$dist_dir" && pwd)/web"
rm -rf "$out"
mkdir -p "$out/js-dos" "$out/emulators"
cp "$top/web/index.html" "$top/web/page.js" "$top/web/page.css" "$out/"
cp "$top/docs/QUILLRUN.TXT" "$out/"
cp "$jsdos/js-dos.js" "$jsdos/js-dos.css" "$out/js-dos/"
# What js-dos loads for DOSBox-X in a worker: the emulators' entry and DOSBox-X itself, which
# unpacks the bundle on its own.
for f in emulators.js wdosbox-x.js wdosbox-x.wasm; do
    cp "$emulators/$f" "$out/emulators/"
done
# The bundle: the game folder that DOSBox-X mounts as C:.  -j: no folders; -X: no host file
# attributes; -D: no folder entries.
zip -q -j -X -D "$out/quillrun.jsdos" "${programs[@]}" "$top/web/DUKE3D.CFG"
echo "Page: $out ($(du -sk "$out" | cut -f1) KB)"

if [ "$serve" = 1 ]; then
    echo "Serving it on 127.0.0.1 until Ctrl-C:"
    exec node "$top/web/serve.js" "$out" "$port"
fi
