#pragma once

#include "wheeldesign.h"

#include <cstdint>
#include <functional>

// The search for small wheels: a greedy start, then simulated annealing over a fixed number of
// tickets (a move swaps one place of one ticket so that it meets a missed draw), one ticket fewer
// each time every draw is met. What it returns has passed proveWheel.

struct WheelSearchProgress
{
    int bestSize = 0;    // the smallest proven wheel so far (0: none yet)
    int trying = 0;      // the size being searched
    int missed = 0;      // draws the current tickets miss
    double fraction = 0; // of the budget spent, 0..1
};

struct WheelSearchOptions
{
    // Stop as soon as a wheel of this many tickets or fewer is proven (0: search the budget out).
    int targetSize = 0;
    // Without a wheel to start from: this many random tickets instead of the greedy start (0:
    // greedy). The result stays empty until they meet every draw.
    int randomStart = 0;
    // While no wheel is proven: one ticket more after this many moves without one (0: never).
    uint64_t growMoves = 0;
    // Moves and time granted; the search stops at whichever ends first.
    uint64_t maxMoves = 2'000'000;
    double maxSeconds = 1.0;
    // Stop when this many moves in a row found no smaller wheel (0: never).
    uint64_t stallMoves = 0;
    double temperature = 0.45;
    // When above zero, the temperature falls from temperature to this one over cycleMoves moves,
    // then starts again from the top: the search settles, then is shaken loose.
    double finalTemperature = 0;
    uint64_t cycleMoves = 1'000'000;
    // Try every swap of the chosen ticket that meets the missed draw and take the best one, rather
    // than one at random.
    bool bestSwap = false;
    // When above zero, a tabu search instead of annealing: every ticket one place short of the
    // missed draw is tried with every swap that meets it, and the best swap is made even when it
    // misses more draws; a place taken out of a ticket may not come back into it for this many
    // moves (unless that meets every draw).
    int tabuTenure = 0;
    uint64_t seed = 1;
    // The orbit search only: instead of annealing, weigh each draw by how long it has been missed
    // and always make the move that meets the heaviest missed draws.
    bool weightedDraws = false;
    // Called now and then; returning false cancels the search (the best proven wheel is kept).
    std::function<bool(const WheelSearchProgress &)> progress;
};

struct WheelSearchResult
{
    WheelBlocks blocks; // proven; empty only when cancelled before the greedy start was complete
    bool cancelled = false;
    uint64_t moves = 0;
    double seconds = 0;
};

// start: a proven wheel to improve on (empty: the greedy start makes one).
WheelSearchResult searchWheel(const WheelDesign &design, const WheelSearchOptions &options,
                              const WheelBlocks &start = {});

// The greedy start alone: ticket by ticket, the one among a few candidates that meets the most
// missed draws. Proven.
WheelBlocks greedyWheel(const WheelDesign &design, uint64_t seed);

// The same after the given tickets (e.g. the wheel for one place fewer): they are kept, and the
// greedy tickets meet the draws they miss. Proven.
WheelBlocks completeWheel(const WheelDesign &design, const WheelBlocks &tickets, uint64_t seed);

// The budget of a search the wheel window runs while the player waits: within a second for up to
// 14 places, a few seconds beyond.
WheelSearchOptions liveSearchOptions(const WheelDesign &design);
