#!/bin/sh
# Searches every wheel table again and keeps each one that comes out proven and smaller:
#   scripts/rebuild-wheels.sh [seconds per table] [guarantee codes...]
# (default 60 seconds; codes 65 64 54 55 44). Each v starts from the best of its own table, the
# table for v + 1 without its last place, and the known constructions, so the tables are searched
# from 20 reds down. The temperature suits each guarantee: a swap of one place changes how many
# draws are met by a few for 中5保5 and 中4保4, by hundreds for 中6保4.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
codes=${*:-"65 64 54 55 44"}
program=build/tools/wheelsearch/wheelsearch
[ -x "$program" ] || cmake --build build --target wheelsearch
for code in $codes; do
    case $code in
    64) temperature=1 ;;
    65 | 54) temperature=0.5 ;;
    *) temperature=0.3 ;;
    esac
    v=20
    while [ $v -ge 7 ]; do
        "$program" "$code" "$v" --seconds "$seconds" --temperature "$temperature" \
            --dir lottery/wheels
        v=$((v - 1))
    done
done
