#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and the npm packages that run
# DOSBox-X, the browser page and its test, skipping what is already there.
set -euo pipefail

packages=(cmake make g++ binutils python3 googletest libgtest-dev dosbox libunicorn-dev
          clang libclang-rt-14-dev clang-format zip unzip)
# The FreeDOS tests build their floppy images with these.
packages+=(mtools dosfstools)
# The real-game tests run DOSBox on a virtual X display and press keys into its window.
packages+=(xvfb xdotool)
# The browser page's test drives a headless Chromium.
packages+=(chromium)
# The qemu tests boot FreeDOS on a PC with a real BIOS: without the recommended packages,
# 28 packages, 16.9 MB to download and 85 MB on the disk (Debian 12).
packages+=(qemu-system-x86)
# The network games' tests make a private network namespace (unshare, util-linux) and bring its
# loopback interface up (ip).
packages+=(util-linux iproute2)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# DOSBox-X runs under Node: Debian's nodejs and npm, unless a node and an npm are there.
for tool in nodejs:node npm:npm; do
    if ! command -v "${tool#*:}" >/dev/null; then
        missing+=("${tool%%:*}")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The npm package with DOSBox-X, at the version the committed lock file pins.
node_dir=$(cd "$(dirname "$0")/../tests/dosbox/node" && pwd)
want=$(sed -n '/"node_modules\/emulators"/,/}/s/.*"version": "\(.*\)".*/\1/p' \
       "$node_dir/package-lock.json")
have=$(sed -n 's/^  "version": "\(.*\)".*/\1/p' \
       "$node_dir/node_modules/emulators/package.json" 2>/dev/null || true)
if [ "$have" != "$want" ]; then
    echo "Installing the npm package emulators $want"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi

# The browser page's npm packages (js-dos, and emulators for its DOSBox-X) and its test's
# (puppeteer-core), each from its committed lock file; the copy of the lock file that an
# install leaves in node_modules says whether the installed packages are that lock's.
for dir in web tests/web; do
    dir="$(cd "$(dirname "$0")/.." && pwd)/$dir"
    if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"; then
        echo "Installing the npm packages of $dir"
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error &&
         cp package-lock.json node_modules/.installed-lock.json)
    fi
done
