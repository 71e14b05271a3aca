#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds Tessalo (as scripts/setup.sh does)
# and packs tessalo_<version>_amd64.deb into the build folder, whose path it prints.
# Install it with: sudo apt-get install ./build/tessalo_<version>_amd64.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TESSALO_BUILD_DIR:-$here/build}

TESSALO_BUILD_DIR=$build "$here/scripts/setup.sh"
cd "$build"
cpack -G DEB
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
echo "$build/tessalo_${version}_$(dpkg --print-architecture).deb"
