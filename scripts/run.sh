#!/usr/bin/env bash
# Sets up and builds Tessalo, then starts it. DATA.db lives beside the executable.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
exec "${TESSALO_BUILD_DIR:-$here/build}/shell/tessalo"
