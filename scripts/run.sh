#!/usr/bin/env bash
# Sets up and builds Tessalo, then starts it. DATA.db lives beside the executable.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The program as users get it, whatever TESSALO_CHECKED says.
TESSALO_CHECKED=0 "$here/scripts/setup.sh"
exec "${TESSALO_BUILD_DIR:-$here/build}/shell/tessalo"
