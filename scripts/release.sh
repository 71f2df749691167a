#!/usr/bin/env bash
# The players' release: builds everything, then packs two zips into the dist folder:
# - quillNN.zip (NN: the version of the launcher's banner without its dot, 06 for 0.6, so that
#   the name suits DOS) with QUILLRUN.COM, CTLTEST.COM, the players' text file QUILLRUN.TXT,
#   the licence as LICENSE.TXT, the package's description FILE_ID.DIZ and its software map
#   entry QUILLRUN.LSM, side by side, for unzipping into a game's folder;
# - quillrun.zip, the same version as a FreeDOS package that FreeDOS's installer (FDINST,
#   FDNPKG) takes: APPINFO/QUILLRUN.LSM, BIN/QUILLRUN.COM, BIN/CTLTEST.COM,
#   DOC/QUILLRUN/QUILLRUN.TXT and LICENSE.TXT, and SOURCE/QUILLRUN/SOURCES.ZIP, the project's
#   tracked files as they stand in the checkout.  The installer names the package after the
#   zip and looks for APPINFO/<name>.LSM in it, so the zip carries no version.
# All names are 8.3 and every text file has CR LF line ends.
#
#   scripts/release.sh [--no-build] [--build-dir DIR] [--dist DIR]
#
# --no-build packs what DIR/dos already holds (default build/); --dist names the folder that
# receives the zips (default dist/).  The zips are made anew each time.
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

version=$(sed -n 's/^ *"Version \([0-9][0-9]*\.[0-9][0-9]*\)\\n")*;*$/\1/p' "$top/launcher/main.cpp")
digits=${version//./}
if [ -z "$version" ] || [ ${#digits} -gt 3 ]; then
    echo "release.sh: no version of at most three digits in launcher/main.cpp's banner" >&2
    exit 1
fi

text="$top/docs/QUILLRUN.TXT"
diz="$top/docs/FILE_ID.DIZ"
lsm="$top/docs/QUILLRUN.LSM"
com="$build_dir/dos/QUILLRUN.COM"
ctltest="$build_dir/dos/CTLTEST.COM"
files=("$com" "$ctltest" "$text" "$diz" "$lsm")
for f in "${files[@]}" "$top/LICENSE"; do
    if [ ! -f "$f" ]; then
        echo "release.sh: $f is missing" >&2
        exit 1
    fi
done
# A checkout that turned the text files' line ends into LF must not reach the players.
for f in "$text" "$diz" "$lsm"; do
    if grep -qv $'\r$' "$f"; then
        echo "release.sh: $f has lines without CR LF" >&2
        exit 1
    fi
done
if ! grep -q "^Quillrun $version " "$diz"; then
    echo "release.sh: $diz does not begin with Quillrun $version" >&2
    exit 1
fi
# The installer shows and compares the entry's Version: it must be the banner's.
if ! grep -q "^Version: *$version"$'\r$' "$lsm"; then
    echo "release.sh: $lsm does not say Version: $version" >&2
    exit 1
fi
# The sources are git's tracked files with what the checkout changed in them (the binaries
# are built from those), never an untracked file that lies in the tree.
checkout=$(git -C "$top" rev-parse --show-toplevel 2> /dev/null || true)
if [ -z "$checkout" ] || [ "$(realpath "$checkout")" != "$(realpath "$top")" ] ||
   ! git -C "$top" rev-parse --verify -q HEAD > /dev/null; then
    echo "release.sh: $top is no git checkout with a commit: the source zip needs one" >&2
    exit 1
fi

mkdir -p "$dist_dir"
dist_dir=$(cd "$dist_dir" && pwd)
zip_file="$dist_dir/quill$digits.zip"
package="$dist_dir/quillrun.zip"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The licence as players' DOS text: LICENSE.TXT with CR LF.
sed 's/$/\r/' "$top/LICENSE" > "$stage/LICENSE.TXT"

# The FreeDOS package's tree.
tree="$stage/package"
mkdir -p "$tree/APPINFO" "$tree/BIN" "$tree/DOC/QUILLRUN" "$tree/SOURCE/QUILLRUN"
cp "$lsm" "$tree/APPINFO/QUILLRUN.LSM"
cp "$com" "$ctltest" "$tree/BIN/"
cp "$text" "$stage/LICENSE.TXT" "$tree/DOC/QUILLRUN/"
# git stash create records the tracked files as they are without touching the checkout; it
# says nothing on a clean checkout, whose HEAD then is the tree.
snapshot=$(git -C "$top" stash create)
git -C "$top" archive --format=zip -o "$tree/SOURCE/QUILLRUN/SOURCES.ZIP" "${snapshot:-HEAD}"

rm -f "$zip_file" "$zip_file.tmp" "$package" "$package.tmp"
# -j: no folders in the zip; -X: no host file attributes; -D: no folder entries.
zip -q -j -X -D "$zip_file.tmp" "${files[@]:0:3}" "$stage/LICENSE.TXT" "$diz" "$lsm"
(cd "$tree" && zip -q -r -X -D "$package.tmp" APPINFO BIN DOC SOURCE)
mv "$zip_file.tmp" "$zip_file"
mv "$package.tmp" "$package"
echo "Release: $zip_file"
unzip -l "$zip_file"
echo "FreeDOS package: $package"
unzip -l "$package"
