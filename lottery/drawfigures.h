#pragma once

#include "drawballs.h"

#include <array>
#include <cstdint>
#include <string>

// The rules of the figures of a draw's reds, one place for the trend chart and the filter (缩水).
// Red sets are masks with bit b - 1 for ball b, as DrawBalls::reds.
namespace redsets {

// Bits b - 1 for the balls first..last.
constexpr uint64_t ballBits(int first, int last)
{
    return ((uint64_t(1) << last) - 1) & ~((uint64_t(1) << (first - 1)) - 1);
}

constexpr uint64_t AllReds = ballBits(1, RedBallCount);
// Bit b - 1 holds ball b, so the odd balls are the even bits.
constexpr uint64_t OddBalls = 0x155555555ull;
// 大: 17..33.
constexpr uint64_t BigBalls = ballBits(17, 33);
// 区间: 1..11, 12..22, 23..33.
constexpr std::array<uint64_t, 3> ZoneBalls = {ballBits(1, 11), ballBits(12, 22), ballBits(23, 33)};
// 质: the primes and 01, which the lottery's convention counts among them.
constexpr uint64_t PrimeBalls = [] {
    uint64_t bits = 0;
    for (int ball : {1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31})
        bits |= uint64_t(1) << (ball - 1);
    return bits;
}();
// 012路: the balls ≡ 0, 1, 2 (mod 3).
constexpr std::array<uint64_t, 3> ResidueBalls = [] {
    std::array<uint64_t, 3> bits{};
    for (int ball = 1; ball <= RedBallCount; ++ball)
        bits[std::size_t(ball % 3)] |= uint64_t(1) << (ball - 1);
    return bits;
}();
// 同尾: the balls of each last digit 0..9.
constexpr std::array<uint64_t, 10> TailBalls = [] {
    std::array<uint64_t, 10> bits{};
    for (int ball = 1; ball <= RedBallCount; ++ball)
        bits[std::size_t(ball % 10)] |= uint64_t(1) << (ball - 1);
    return bits;
}();

// 邻号: the reds one away from a red of previous.
constexpr uint64_t neighbourBalls(uint64_t previous)
{
    return ((previous << 1) | (previous >> 1)) & AllReds;
}

inline int popCount(uint64_t bits)
{
    return __builtin_popcountll(bits);
}

// 连号: runs of two or more consecutive reds.
inline int runCount(uint64_t reds)
{
    // A bit of pairs marks a ball whose successor is drawn too; every run of two or more balls
    // is one unbroken stretch of such bits, counted by its first bit.
    const uint64_t pairs = reds & (reds >> 1);
    return popCount(pairs & ~(pairs << 1));
}

// Bit d: two of the reds lie d apart.
inline uint64_t differenceBits(uint64_t reds)
{
    // Each red's successors shifted down onto it give their differences from it.
    uint64_t differences = 0;
    for (uint64_t rest = reds; rest != 0; rest &= rest - 1)
        differences |= (rest & (rest - 1)) >> __builtin_ctzll(rest);
    return differences;
}

// AC值: the distinct positive differences among the reds, minus (reds - 1); 0..10 for six reds.
inline int acValue(uint64_t reds)
{
    return reds == 0 ? 0 : popCount(differenceBits(reds)) - (popCount(reds) - 1);
}

// 同尾: groups of two or more reds sharing a last digit.
inline int sameTailGroups(uint64_t reds)
{
    int groups = 0;
    for (uint64_t tail : TailBalls)
        groups += popCount(reds & tail) >= 2;
    return groups;
}

} // namespace redsets

// The figures of one draw's reds shown beside its row of the trend chart, and those the filter
// adds.
struct DrawFigures
{
    int sum = 0;                   // 和值: the six reds added up
    int span = 0;                  // 跨度: largest red - smallest red
    int odd = 0;                   // 奇偶比: odd reds : even reds
    int even = 0;                  //
    int big = 0;                   // 大小比: reds 17..33 : reds 1..16
    int small = 0;                 //
    std::array<int, 3> zones{};    // 区间比: reds in 1..11, 12..22, 23..33
    int runs = 0;                  // 连号: runs of two or more consecutive reds
    int repeats = 0;               // 重号: reds that were reds of the draw before too
    int neighbours = 0;            // 邻号: reds one away from a red of the draw before
    int ac = 0;                    // AC值
    int primes = 0;                // 质合比: prime reds (01 included) : the others
    std::array<int, 3> residues{}; // 012路比: reds ≡ 0, 1, 2 (mod 3)
    int tails = 0;                 // 同尾: groups of reds sharing a last digit
};

constexpr int DrawFigureCount = 7;

// The figures of the reds, where previous holds the reds of the draw before (0 when there is none
// or it is invalid). Inline, for the loops over the whole history.
inline DrawFigures redFigures(uint64_t reds, uint64_t previous)
{
    using namespace redsets;
    DrawFigures figures;
    for (uint64_t rest = reds; rest != 0; rest &= rest - 1)
        figures.sum += __builtin_ctzll(rest) + 1;
    if (reds != 0)
        figures.span = (63 - __builtin_clzll(reds)) - __builtin_ctzll(reds);
    figures.odd = popCount(reds & OddBalls);
    figures.even = popCount(reds) - figures.odd;
    figures.big = popCount(reds & BigBalls);
    figures.small = popCount(reds) - figures.big;
    for (std::size_t z = 0; z < 3; ++z) {
        figures.zones[z] = popCount(reds & ZoneBalls[z]);
        figures.residues[z] = popCount(reds & ResidueBalls[z]);
    }
    figures.runs = runCount(reds);
    figures.repeats = popCount(reds & previous);
    figures.neighbours = popCount(reds & neighbourBalls(previous));
    figures.ac = acValue(reds);
    figures.primes = popCount(reds & PrimeBalls);
    figures.tails = sameTailGroups(reds);
    return figures;
}

// The figures of draw, whose stored predecessor is previous (an invalid draw, or none, has no
// reds to repeat). Meaningless for an invalid draw.
DrawFigures drawFigures(const DrawBalls &draw, const DrawBalls &previous);

// The texts of the figure columns in their order: "和值" ... "重号"; all empty for an invalid draw.
std::array<std::string, DrawFigureCount> drawFigureTexts(const DrawBalls &draw,
                                                         const DrawBalls &previous);
// The column titles, UTF-8.
const std::array<const char *, DrawFigureCount> &drawFigureTitles();
