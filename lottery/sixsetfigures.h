#pragma once

#include "drawballs.h"
#include "ticket.h"

#include <array>
#include <cstdint>

// The six-sets of the 33 reds in blocks by their first four balls, the blocks in the order of
// those balls (01 02 03 04 first, 28 29 30 31 last), and the figures of every six-set that do not
// add up ball by ball, so that the filter reads them rather than works them out a million times.
//
// Within a block the last two balls e < f go by pairs: e from 32 down, f up from e + 1, so that
// the pairs after a fourth ball d are the block's first pairsAfter(d), whatever d is.
namespace sixsets {

constexpr int Count = 1107568; // C(33, 6)
constexpr int PairCount = RedBallCount * (RedBallCount - 1) / 2;

// The pairs e < f with e > d.
constexpr int pairsAfter(int d)
{
    return (RedBallCount - d) * (RedBallCount - d - 1) / 2;
}

// The place of the pair e < f among the pairs.
constexpr int pairIndex(int e, int f)
{
    return pairsAfter(e) + f - e - 1;
}

namespace detail {

// offsets[place][ball]: the six-sets whose ball at place (0-based) is below ball, counted among
// those that agree on the balls before that place, as if the ball there could be 1.
constexpr auto offsets = [] {
    std::array<std::array<int, RedBallCount + 2>, RedsPerDraw> t{};
    for (int place = 0; place < RedsPerDraw; ++place)
        for (int ball = 2; ball <= RedBallCount + 1; ++ball)
            t[std::size_t(place)][std::size_t(ball)] =
                t[std::size_t(place)][std::size_t(ball - 1)] +
                int(binomial(RedBallCount - (ball - 1), RedsPerDraw - 1 - place));
    return t;
}();
} // namespace detail

// Where ball follows after at place (0-based; after is 0 for the first place), the six-sets that
// agree on the balls before place and come before this one there number
// offset(place, ball) - offset(place, after + 1). The start of a block is the sum of those terms
// over its four balls.
constexpr int offset(int place, int ball)
{
    return detail::offsets[std::size_t(place)][std::size_t(ball)];
}

static_assert(offset(0, RedBallCount - RedsPerDraw + 2) == Count, "the six-sets, counted");

// The start of the block of the four balls a < b < c < d.
constexpr int blockStart(int a, int b, int c, int d)
{
    return offset(0, a) + offset(1, b) - offset(1, a + 1) + offset(2, c) - offset(2, b + 1) +
           offset(3, d) - offset(3, c + 1);
}

// A six-set's figures in one byte: AC值 in the low four bits, 同尾 in the next two, 连号 in the
// top two.
constexpr int TailsShift = 4;
constexpr int RunsShift = 6;
constexpr uint8_t packFigures(int ac, int tails, int runs)
{
    return uint8_t(ac | (tails << TailsShift) | (runs << RunsShift));
}

// The figures of every six-set by its place, with 64 bytes after the last so that a block can
// be read 16 bytes at a time. Made on first use (some milliseconds), then shared.
const uint8_t *packedFigures();

} // namespace sixsets
