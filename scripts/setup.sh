#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, skipping those already there.
set -euo pipefail

packages=(cmake make g++ binutils python3 googletest libgtest-dev dosbox libunicorn-dev
          clang libclang-rt-14-dev clang-format zip unzip)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
