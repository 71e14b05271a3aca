#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for SECONDS (default 60) on its seed corpus, then prints executions and findings per target.
# A finding (crash, broken property, leak, timeout) is saved in the build folder as crash-*,
# leak-* or timeout-*, and the script exits with 1.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 fuzz_import
#
# New inputs that reach further are kept in <build>/corpus/<target>, not in the committed seeds.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSALO_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
    targets=(fuzz_import fuzz_gbkwidth fuzz_integerrule fuzz_numbertext fuzz_periodtext fuzz_paradox
             fuzz_ticketparser)

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is missing; scripts/setup.sh installs it" >&2
    exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSALO_FUZZ=ON -DTESSALO_BUILD_TESTS=OFF -DTESSALO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

failed=0
summary=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    log=$build/$target.log
    # A slow input counts as a finding (timeout), so that a hang cannot pass for a quiet run.
    status=0
    (cd "$build" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "./fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" "$here/fuzz/corpus/$target") >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
        summary+=("$target: ${runs:-?} executions in ${seconds} s, no findings")
    else
        failed=1
        summary+=("$target: FINDING after ${runs:-?} executions (exit $status), see $log")
        grep -E "ERROR: |fuzz property broken|runtime error|Test unit written" "$log" | head -n 5 >&2 || true
    fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
