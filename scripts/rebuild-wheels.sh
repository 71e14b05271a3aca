#!/bin/sh
# Searches every wheel table again and keeps each one that comes out proven and smaller:
#   scripts/rebuild-wheels.sh [seconds per table] [guarantee codes...]
# (default 60 seconds; codes 65 64 54 55 44; WHEEL_REDS="20 19 18" searches only those v). Each
# table is first searched over the orbits of the cyclic groups of its places (for 中5保5 the
# affine and projective ones too, e.g. x -> ax + b mod 19 with a of order 3 for 19 and 20 reds;
# the seconds shared among the groups), then place by place for the seconds again, from the best
# of its own table, the orbit searches' wheels, the table for v + 1 without its last place, and
# the known constructions, so the tables are searched from 20 reds down. The temperature of the place by
# place search suits each guarantee: a swap of one place changes how many draws are met by a few
# for 中5保5 and 中4保4, by hundreds for 中6保4. Then a tabu search goes on from the table for the
# seconds once more (where annealing stalls, it moved 中6保5 and 中4保4 on most); for 中5保5 the
# orbits of the whole cycle of the v places are searched alone for the seconds (the 14, 17 and 18
# red tables came from that group, searched for 600 to 900 s), 中4保4 over 19 and 20 reds is
# searched once more from S(4,7,23) (wheelsearch --from-heptads 1), and the 中6保4
# tables are searched for the seconds once more by tools/wheelweighted, which weighs the draws it
# keeps missing (swaps only when they lighten the missed weight). Last, from 8 reds up, a tabu
# search for the seconds from the table for v - 1 with greedy tickets added for the draws it
# misses (a start unlike the others, however large), and then tools/wheelrepair for the seconds:
# a few tickets at a time replaced by as many found exhaustively.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
codes=${*:-"65 64 54 55 44"}
reds=${WHEEL_REDS:-"20 19 18 17 16 15 14 13 12 11 10 9 8 7"}
program=build/tools/wheelsearch/wheelsearch
weighted=build/tools/wheelweighted/wheelweighted
repair=build/tools/wheelrepair/wheelrepair
[ -x "$program" ] || cmake --build build --target wheelsearch
[ -x "$weighted" ] || cmake --build build --target wheelweighted
[ -x "$repair" ] || cmake --build build --target wheelrepair
for code in $codes; do
    case $code in
    64) temperature=1 ;;
    65 | 54) temperature=0.5 ;;
    *) temperature=0.3 ;;
    esac
    groups=cyclic
    [ "$code" = 55 ] && groups=all
    for v in $reds; do
        "$program" "$code" "$v" --seconds "$seconds" --temperature "$temperature" \
            --group "$groups" --orbit-seconds "$seconds" --dir lottery/wheels
        "$program" "$code" "$v" --seconds "$seconds" --tabu 10 --dir lottery/wheels
        if [ "$code" = 55 ]; then
            "$program" "$code" "$v" --seconds "$seconds" --tabu 5 --group "cyc:$v" \
                --orbit-seconds "$seconds" --dir lottery/wheels
        fi
        if [ "$code" = 44 ] && [ "$v" -ge 19 ]; then
            "$program" "$code" "$v" --seconds "$seconds" --tabu 5 --from-heptads 1 \
                --dir lottery/wheels
        fi
        if [ "$code" = 64 ]; then
            "$weighted" "$code" "$v" --seconds "$seconds" --lighter 1 --dir lottery/wheels
        fi
    done
    for v in $(printf '%s\n' $reds | sort -n); do
        [ "$v" -gt 7 ] || continue
        "$program" "$code" "$v" --seconds "$seconds" --tabu 10 --from-smaller 1 \
            --dir lottery/wheels
        "$repair" "$code" "$v" --seconds "$seconds" --restart 1000 --dir lottery/wheels
    done
done
