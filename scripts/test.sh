#!/usr/bin/env bash
# Sets up and builds Tessalo, then runs the whole test suite on Qt's offscreen platform. When clang
# is there, each fuzz target then runs for a few seconds from its seed corpus: a smoke run that
# keeps the targets building and catches a crash on a known input (TESSALO_FUZZ_SECONDS=0 skips it).
#
# With TESSALO_CHECKED=1 (as CI runs it) the program, its tests and benchmarks are built instead
# in build-checked/ with the strict warnings as errors for the program's own code and under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the suite runs there: one build that keeps
# both variants from rotting. It is optimised less (-O1, line tables only), as the sanitizers'
# makers advise: it compiles faster and still names the line of every finding.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
if [ "${TESSALO_CHECKED:-0}" = 1 ]; then
    build=${TESSALO_BUILD_DIR:-$here/build-checked}
    jobs=(--parallel "$(nproc)")
else
    build=${TESSALO_BUILD_DIR:-$here/build}
    jobs=()
fi
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest "${jobs[@]}" --output-on-failure --timeout 600 "$@")
seconds=${TESSALO_FUZZ_SECONDS:-3}
if [ "$seconds" != 0 ] && command -v clang++ >/dev/null; then
    "$here/scripts/fuzz.sh" "$seconds"
fi
