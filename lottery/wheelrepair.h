#pragma once

#include "wheeldesign.h"
#include "wheelsearch.h"

#include <cstdint>
#include <functional>

// The search by exact repair: from a proven wheel, one ticket fewer, and then, for a draw the
// tickets miss, a few tickets near it taken out and replaced, found exhaustively, by as many that
// meet it and every draw only they met. The missed draws never grow more; when that stands still,
// tickets are traded for others that meet the same draws, at random. Where the local searches
// stall a few draws short, this changes several tickets together.

struct WheelRepairOptions
{
    // How many tickets are taken out and replaced at a time, 1 to 4.
    int removed = 3;
    // Tries without a missed draw met before tickets are traded at random (0: never).
    uint64_t patience = 200;
    // When above zero, a missed draw may also be met by missing one other draw instead, as long
    // as no repair has met that one within the last tenure tries (0: never).
    uint64_t tenure = 0;
    // After this many tries without a smaller wheel, start again from the smallest one with
    // another ticket taken out (0: never).
    uint64_t restartTries = 0;
    double maxSeconds = 60;
    uint64_t seed = 1;
    // Stop as soon as a wheel of this many tickets or fewer is proven (0: search the budget out).
    int targetSize = 0;
    std::function<bool(const WheelSearchProgress &)> progress;
};

struct WheelRepairResult
{
    WheelBlocks blocks; // proven, never larger than the start
    // One ticket fewer than blocks: the tickets that missed the fewest draws (nearMissed of them)
    // since blocks was reached; empty when none were tried.
    WheelBlocks nearMiss;
    int nearMissed = 0;
    uint64_t tried = 0; // repairs tried
    double seconds = 0;
};

// The tickets (at most count) that meet every draw in draws, each in hits places or more, or
// none when there are none: an exhaustive search that branches over the tickets meeting the
// first draw still missed.
WheelBlocks coverDrawsExactly(const WheelDesign &design, const WheelBlocks &draws, int count);

// start must be proven; what is returned is proven.
WheelRepairResult repairWheel(const WheelDesign &design, const WheelBlocks &start,
                              const WheelRepairOptions &options);
