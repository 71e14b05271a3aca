#pragma once

#include "wheeldesign.h"
#include "wheelsearch.h"

#include <string>
#include <string_view>
#include <vector>

// Wheels that a group of permutations of the places maps onto themselves: the tickets fall into
// orbits, and a search that picks whole orbits instead of single tickets has far fewer choices to
// make (most of the smallest known coverings are of this kind).

// image[p] is where place p goes.
using WheelPermutation = std::vector<int>;

struct WheelGroup
{
    int points = 0;
    std::vector<WheelPermutation> generators;
};

WheelBlock permuteBlock(const WheelPermutation &permutation, WheelBlock block);

// Every block the group maps block to, block itself first, each once.
WheelBlocks blockOrbit(const WheelGroup &group, WheelBlock block);

// The blocks of the orbits of the given representatives, each once, orbit after orbit.
WheelBlocks expandOrbits(const WheelGroup &group, const WheelBlocks &representatives);

// The groups by name, over points places (the places a group does not name stay fixed):
//   cyc:19      one cycle of places 0..18
//   cyc:10,10   two cycles, 0..9 and 10..19 (any lengths, one after the other)
//   aff:19:9    x -> ax + b mod 19 on places 0..18, a in the multiplicative subgroup of order 9
//   gf16:5      x -> ax + b over the field of 16 on places 0..15, a of order dividing 5
//   psl:19      PSL(2, 19) on the projective line, places 0..18 and 19 for infinity
//   perm:(0,1,2)(3,4);(5,6)   the group of the given permutations in cycles (places from 0),
//               the generators separated by ';'
// Throws std::invalid_argument for a name it does not know or that does not fit the places.
WheelGroup wheelGroup(std::string_view name, int points);

// The groups worth a search over points places: the cyclic ones (a cycle over all places or all
// but one or two, and equal cycles side by side), then with all, the affine and projective ones
// (with up to two places fixed).
std::vector<std::string> wheelGroupNames(int points, bool all);

// A local search over the orbits: a fixed number of tickets, a move brings in an orbit that meets
// a missed draw and takes out orbits until the count fits again; one ticket fewer each time every
// draw is met. The moves are annealed (temperature in draws gained or lost) or, with
// weightedDraws, led by weights on the missed draws. Uses the options' budget, seed, target,
// stall and progress. What it returns has passed proveWheel.
WheelSearchResult searchOrbitWheel(const WheelDesign &design, const WheelGroup &group,
                                   const WheelSearchOptions &options);
