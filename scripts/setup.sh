#!/usr/bin/env bash
# Installs the Debian packages Tessalo needs (only those missing), then configures and builds it.
# Safe to run again: with everything in place it only brings the build up to date.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# TESSALO_CHECKED=1: the strict and sanitizer build that CI tests, in build-checked/.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${TESSALO_CHECKED:-0}" = 1 ]; then
    build=${TESSALO_BUILD_DIR:-$here/build-checked}
    options+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTESSALO_STRICT=ON -DTESSALO_SANITIZE=ON)
else
    build=${TESSALO_BUILD_DIR:-$here/build}
fi

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    libsqlite3-dev sqlite3 libbenchmark-dev pxlib-dev clang-format
    fonts-arphic-uming fonts-wqy-zenhei fonts-liberation2 fonts-lato
    xvfb xauth openbox imagemagick x11-utils xdotool qt6-translations-l10n poppler-utils
    qt6-charts-dev libqt6opengl6-dev
    clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # sudo resets the environment, so DEBIAN_FRONTEND goes through env on its command line.
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
