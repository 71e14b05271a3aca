#!/bin/sh
# Searches every wheel table again and keeps each one that comes out proven and smaller:
#   scripts/rebuild-wheels.sh [seconds per table] [guarantee codes...]
# (default 60 seconds; codes 65 64 54 55 44). Each v starts from the best of its own table, the
# table for v + 1 without its last place, and the known constructions, so the tables are searched
# from 20 reds down. Needs the build (cmake --build build --target wheelsearch).
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
codes=${*:-"65 64 54 55 44"}
program=build/tools/wheelsearch/wheelsearch
[ -x "$program" ] || cmake --build build --target wheelsearch
for code in $codes; do
    v=20
    while [ $v -ge 7 ]; do
        "$program" "$code" "$v" --seconds "$seconds" --dir lottery/wheels
        v=$((v - 1))
    done
done
