#!/usr/bin/env bash
# Takes a screenshot of Tessalo (or another program) on a private X server with a window manager.
#
# Usage: scripts/screenshot.sh [-o OUT.png] [-p PROGRAM] [-d DATA_FOLDER] [-w WINDOW_NAME]
#                              [-t SECONDS] [-s WxH] [-- ACTION ...]
#   -o  the PNG to write (default: screenshot.png in the current directory)
#   -p  the program to run (default: build/shell/tessalo of this repository)
#   -d  a folder whose DATA.db (and LEDGER.db, the bet ledger, when there is one) is copied
#       beside the program; without it the program starts with no DATA.db and creates a fresh one
#   -w  the window title to wait for (default: "双色球"); empty: just wait 2 seconds
#   -t  how long to wait for the window (default: 20 seconds)
#   -s  screen size (default: 1024x768)
#   ACTION  each one an xdotool command line, run in order after the window is mapped, e.g.
#           "key alt+a" "sleep 1" "mousemove 100 120 click --repeat 2 1" "type 07001"
#
# The program is copied into a temporary folder and run there with another working directory,
# so no DATA.db is left in the build tree or in the data folder given. Everything the script
# starts (X server, window manager, program) is stopped when it ends.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=screenshot.png
program="$here/build/shell/tessalo"
data_folder=
window_name="双色球"
timeout=20
size=1024x768

while getopts "o:p:d:w:t:s:h" option; do
    case $option in
    o) out=$OPTARG ;;
    p) program=$OPTARG ;;
    d) data_folder=$OPTARG ;;
    w) window_name=$OPTARG ;;
    t) timeout=$OPTARG ;;
    s) size=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift

[[ -x $program ]] || { echo "screenshot.sh: no program at $program" >&2; exit 1; }
out=$(realpath -m "$out")

work=$(mktemp -d /tmp/tessalo-shot.XXXXXX)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

cp "$program" "$work/"
run="$work/$(basename "$program")"
if [[ -n $data_folder ]]; then
    cp "$data_folder/DATA.db" "$work/DATA.db"
    if [[ -f $data_folder/LEDGER.db ]]; then
        cp "$data_folder/LEDGER.db" "$work/LEDGER.db"
    fi
fi

# The first display number without an X server on it.
display=99
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
    display=$((display + 1))
done
export DISPLAY=:$display

Xvfb "$DISPLAY" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
# Up to 10 seconds for the X server to answer.
xserver_up=
for _ in $(seq 100); do
    if xdpyinfo >/dev/null 2>&1; then
        xserver_up=1
        break
    fi
    sleep 0.1
done
if [[ -z $xserver_up ]]; then
    echo "screenshot.sh: the X server Xvfb did not start on $DISPLAY within 10s" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec env -u QT_QPA_PLATFORM "$run") >"$work/program.log" 2>&1 &
pids+=($!)

if [[ -n $window_name ]]; then
    if ! timeout "$timeout" xdotool search --sync --onlyvisible --name "$window_name" >/dev/null; then
        echo "screenshot.sh: no window named '$window_name' within ${timeout}s" >&2
        cat "$work/program.log" >&2
        exit 1
    fi
    sleep 0.5 # let the first paint finish
else
    sleep 2
fi

for action in "$@"; do
    # Each action is one xdotool command line; word splitting is wanted here.
    # shellcheck disable=SC2086
    xdotool $action
    sleep 0.3
done

import -window root "$out"
echo "$out"
