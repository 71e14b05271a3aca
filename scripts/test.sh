#!/usr/bin/env bash
# Sets up and builds Tessalo, then runs the whole test suite on Qt's offscreen platform. When clang
# is there, each fuzz target then runs for a few seconds from its seed corpus: a smoke run that
# keeps the targets building and catches a crash on a known input (TESSALO_FUZZ_SECONDS=0 skips it).
#
# With TESSALO_CHECKED=1 (as CI runs it) the suite is then built again with the strict warnings
# as errors and under AddressSanitizer and UndefinedBehaviorSanitizer, benchmarks left out, and
# run once more there, so that neither variant can rot. That build is optimised less (-O1, line
# tables only), as the sanitizers' makers advise: it compiles faster and still names the line of
# every finding.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
(cd "${TESSALO_BUILD_DIR:-$here/build}" &&
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 "$@")
if [ "${TESSALO_CHECKED:-0}" = 1 ]; then
    checked=${TESSALO_CHECKED_BUILD_DIR:-$here/build-checked}
    cmake -S "$here" -B "$checked" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTESSALO_STRICT=ON -DTESSALO_SANITIZE=ON \
        -DTESSALO_BUILD_BENCH=OFF >/dev/null
    cmake --build "$checked" --parallel "$(nproc)"
    # The formatting check does not depend on the build; it ran above.
    (cd "$checked" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 \
        -E '^style/' "$@")
fi
seconds=${TESSALO_FUZZ_SECONDS:-3}
if [ "$seconds" != 0 ] && command -v clang++ >/dev/null; then
    "$here/scripts/fuzz.sh" "$seconds"
fi
