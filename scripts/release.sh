#!/usr/bin/env bash
# The players' release: builds everything, then packs dist/quillrun.zip with QUILLRUN.COM,
# CTLTEST.COM and the players' text file QUILLRUN.TXT.
#
#   scripts/release.sh [--no-build] [--build-dir DIR] [--dist DIR]
#
# --no-build packs what DIR/dos already holds (default build/); --dist names the folder that
# receives quillrun.zip (default dist/).  The zip is made anew each time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$top/build"
dist_dir="$top/dist"
build=1
while [ $# -gt 0 ]; do
    case "$1" in
    --no-build) build=0 ;;
    --build-dir) build_dir=$2; shift ;;
    --dist) dist_dir=$2; shift ;;
    *) echo "usage: $0 [--no-build] [--build-dir DIR] [--dist DIR]" >&2; exit 2 ;;
    esac
    shift
done

if [ "$build" = 1 ]; then
    if [ "$build_dir" != "$top/build" ]; then
        echo "release.sh: the build goes into $top/build; use --no-build for another" >&2
        exit 2
    fi
    "$top/scripts/build.sh"
fi

text="$top/docs/QUILLRUN.TXT"
files=("$build_dir/dos/QUILLRUN.COM" "$build_dir/dos/CTLTEST.COM" "$text")
for f in "${files[@]}"; do
    if [ ! -f "$f" ]; then
        echo "release.sh: $f is missing" >&2
        exit 1
    fi
done
# A checkout that turned the text file's line ends into LF must not reach the players.
if grep -qv $'\r$' "$text"; then
    echo "release.sh: $text has lines without CR LF" >&2
    exit 1
fi

mkdir -p "$dist_dir"
zip_file="$dist_dir/quillrun.zip"
rm -f "$zip_file" "$zip_file.tmp"
# -j: no folders in the zip; -X: no host file attributes; -D: no folder entries.
zip -q -j -X -D "$zip_file.tmp" "${files[@]}"
mv "$zip_file.tmp" "$zip_file"
echo "Release: $zip_file"
unzip -l "$zip_file"
