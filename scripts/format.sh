#!/usr/bin/env bash
# Formats the tree's tracked C and C++ files by its .clang-format, or with --check (CTest's
# `format`) lists every file that is not formatted so and fails.  The assembly (.S) is not C.
#
#   scripts/format.sh            format them all in place
#   scripts/format.sh --check    change nothing; exit 1 if one is off, 77 without clang-format
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
check=0
case ${1:-} in
--check) check=1 ;;
"") ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (scripts/setup.sh installs it): nothing checked"
    exit 77
fi
# The tracked files only: a build folder or a scratch file is nobody's source.
if ! git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    echo "$top is not a git checkout, so there is no list of tracked files: nothing checked"
    exit 77
fi
cd "$top"
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if [ "$check" = 0 ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
off=()
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        off+=("$f")
    fi
done
if [ ${#off[@]} -ne 0 ]; then
    echo "Not formatted by .clang-format ($(clang-format --version)); scripts/format.sh or"
    echo "clang-format -i on them formats them:"
    printf '  %s\n' "${off[@]}"
    exit 1
fi
echo "${#files[@]} files formatted by .clang-format"
