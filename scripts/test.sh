#!/usr/bin/env bash
# Sets up and builds Tessalo, then runs the whole test suite on Qt's offscreen platform. When clang
# is there, each fuzz target then runs for a few seconds from its seed corpus: a smoke run that
# keeps the targets building and catches a crash on a known input (TESSALO_FUZZ_SECONDS=0 skips it).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
(cd "${TESSALO_BUILD_DIR:-$here/build}" &&
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 "$@")
seconds=${TESSALO_FUZZ_SECONDS:-3}
if [ "$seconds" != 0 ] && command -v clang++ >/dev/null; then
    "$here/scripts/fuzz.sh" "$seconds"
fi
