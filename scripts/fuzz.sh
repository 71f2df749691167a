#!/usr/bin/env bash
# Fuzzes the INI module and the launcher's command line: builds the libFuzzer targets (clang++,
# address and undefined-behaviour sanitizers) into build-fuzz/ and runs one for a bounded time.
#
#   scripts/fuzz.sh ini 3600         every public read and how its answers agree, for an hour
#   scripts/fuzz.sh ini_write 600    one write (faults, a new file) and its invariants, 10 min
#   scripts/fuzz.sh cmdline 3600     the options against models and the whole run, an hour
#   scripts/fuzz.sh ini_pass 3600    the one pass over a file against the per-key reads, an hour
#   scripts/fuzz.sh all 30           all four, 30 seconds each
#   scripts/fuzz.sh build            only the build (CTest's fuzz_build; its fuzz_TARGET tests
#                                    then run each target with FUZZ_NO_BUILD=1)
#
# The corpus grows in build-fuzz/corpus/TARGET from tests/fuzz/seeds_TARGET when there is such
# a folder, else from tests/fuzz/seeds; an input that crashes or breaks an invariant is kept in
# build-fuzz/findings/ and the script fails.
#
# FUZZ_SEED=N makes a run repeatable, as CTest's are: that seed, a fresh corpus from the seeds
# alone, and at most FUZZ_RUNS inputs (the time still bounds it), so that a test fails only for
# a change of the code, not for where a random walk happened to go; longer runs without it
# explore.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-ini}
seconds=${2:-60}
out=$top/build-fuzz

case $target in
all | build) targets=(ini ini_write cmdline ini_pass) ;;
ini | ini_write | cmdline | ini_pass) targets=("$target") ;;
*)
    echo "usage: $0 ini|ini_write|cmdline|ini_pass|all SECONDS, or $0 build" >&2
    exit 2
    ;;
esac

if [ "${FUZZ_NO_BUILD:-}" != 1 ]; then
    cmake -S "$top/tests/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$out" -j"$(nproc)" >/dev/null
fi
if [ "$target" = build ]; then
    exit 0
fi

mkdir -p "$out/findings"
for t in "${targets[@]}"; do
    corpus=$out/corpus/$t
    repeat=()
    if [ -n "${FUZZ_SEED:-}" ]; then
        corpus=$out/repeat/$t
        rm -rf "$corpus"
        repeat=(-seed="$FUZZ_SEED" -runs="${FUZZ_RUNS:-40000}")
    fi
    mkdir -p "$corpus"
    seeds=$top/tests/fuzz/seeds
    if [ -d "$seeds"_"$t" ]; then
        seeds=$seeds"_$t"
    fi
    echo "fuzz_$t: $seconds s"
    "$out/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$t-" "${repeat[@]}" \
        "$corpus" "$seeds" 2>"$out/fuzz_$t.log" || {
        tail -n 60 "$out/fuzz_$t.log" >&2
        exit 1
    }
    grep -E '^stat::(number_of_executed_units|new_units_added)|^Done' "$out/fuzz_$t.log" || true
done
