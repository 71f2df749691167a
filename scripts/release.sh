#!/usr/bin/env bash
# The players' release: builds everything, then packs dist/quillNN.zip (NN: the version of
# the launcher's banner without its dot, 06 for 0.6, so that the name suits DOS) with
# QUILLRUN.COM, CTLTEST.COM, the players' text file QUILLRUN.TXT, the licence as LICENSE.TXT
# and the package's description FILE_ID.DIZ, all text files with CR LF line ends.
#
#   scripts/release.sh [--no-build] [--build-dir DIR] [--dist DIR]
#
# --no-build packs what DIR/dos already holds (default build/); --dist names the folder that
# receives the zip (default dist/).  The zip is made anew each time.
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

version=$(sed -n 's/^ *"Version \([0-9][0-9]*\.[0-9][0-9]*\)\\n");*$/\1/p' "$top/launcher/main.cpp")
digits=${version//./}
if [ -z "$version" ] || [ ${#digits} -gt 3 ]; then
    echo "release.sh: no version of at most three digits in launcher/main.cpp's banner" >&2
    exit 1
fi

text="$top/docs/QUILLRUN.TXT"
diz="$top/docs/FILE_ID.DIZ"
files=("$build_dir/dos/QUILLRUN.COM" "$build_dir/dos/CTLTEST.COM" "$text" "$diz")
for f in "${files[@]}" "$top/LICENSE"; do
    if [ ! -f "$f" ]; then
        echo "release.sh: $f is missing" >&2
        exit 1
    fi
done
# A checkout that turned the text files' line ends into LF must not reach the players.
for f in "$text" "$diz"; do
    if grep -qv $'\r$' "$f"; then
        echo "release.sh: $f has lines without CR LF" >&2
        exit 1
    fi
done
if ! grep -q "^Quillrun $version " "$diz"; then
    echo "release.sh: $diz does not begin with Quillrun $version" >&2
    exit 1
fi

mkdir -p "$dist_dir"
zip_file="$dist_dir/quill$digits.zip"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The licence as players' DOS text: LICENSE.TXT with CR LF.
sed 's/$/\r/' "$top/LICENSE" > "$stage/LICENSE.TXT"
rm -f "$zip_file" "$zip_file.tmp"
# -j: no folders in the zip; -X: no host file attributes; -D: no folder entries.
zip -q -j -X -D "$zip_file.tmp" "${files[@]:0:3}" "$stage/LICENSE.TXT" "$diz"
mv "$zip_file.tmp" "$zip_file"
echo "Release: $zip_file"
unzip -l "$zip_file"
