#pragma once

#include "wheeldesign.h"
#include "wheelorbits.h"

#include <cstdint>
#include <functional>

// A second search for small wheels, for the larger tables where annealing stalls: a fixed number
// of tickets, each missed draw weighed by how often the search has stood still while missing it.
// Each move picks a missed draw and makes, among the swaps of one place of one ticket that meet
// it, the one that leaves the lightest weight of draws missed (a swap just undone is barred for a
// while); when no swap lightens it, every missed draw grows heavier, so that the search is pushed
// off the draws it keeps missing. When every draw is met, the ticket that alone meets the fewest
// draws is dropped and the search goes on one ticket smaller. When the budget is spent, the
// wheel below the best size that missed the fewest draws gets tickets added greedily until every
// draw is met, and is kept if that makes it smaller. What it returns has passed proveWheel.

// The most places it searches over: it keeps a few bytes for every mask of the places.
constexpr int MaxWeightedWheelPoints = 22;

struct WeightedWheelOptions
{
    // Stop as soon as a wheel of this many tickets or fewer is proven (0: search the budget out).
    int targetSize = 0;
    double maxSeconds = 10.0;
    uint64_t maxMoves = ~uint64_t(0);
    // How many moves a place taken out of a ticket may not come back into it.
    int tenure = 10;
    // How many of the tickets one place short of the draw, picked at random, have their swaps
    // weighed each move (0: all of them).
    int ticketsPerMove = 0;
    // Make only the swaps that lighten the missed draws' weight; otherwise weigh them and pick
    // another.
    bool onlyLighter = false;
    // With onlyLighter: make the swaps that leave the weight as it is too.
    bool evenSwaps = false;
    // Exchange whole tickets instead of swapping places: each move takes out the ticket whose
    // draws met by it alone weigh least and puts in, of every possible ticket that meets a missed
    // draw, the one that meets the heaviest missed draws.
    bool exchangeTickets = false;
    // With generators (and not exchangeTickets): search only wheels this group maps onto
    // themselves, from a start it maps onto itself. A move then swaps a place of a ticket and of
    // every image of it, and whole orbits of tickets are dropped.
    WheelGroup group;
    uint64_t seed = 1;
    // Called every 1024 or 4096 moves with the smallest proven size so far, the size being searched
    // and the draws it misses; returning false stops the search (the best wheel is kept).
    std::function<bool(int best, int trying, int missed)> progress;
};

struct WeightedWheelResult
{
    WheelBlocks blocks; // proven; the start when nothing smaller was found
    uint64_t moves = 0;
    double seconds = 0;
};

// start: a proven wheel to shrink (throws std::invalid_argument when it does not hold, is empty,
// the design has more than MaxWeightedWheelPoints places, or a group is given that does not map
// it onto itself).
WeightedWheelResult searchWeightedWheel(const WheelDesign &design,
                                        const WeightedWheelOptions &options,
                                        const WheelBlocks &start);
