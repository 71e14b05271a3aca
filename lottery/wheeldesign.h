#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Wheels (旋转矩阵): a few tickets of six over v chosen reds that keep a guarantee whatever the
// draw. The reds are addressed by their places 0..v-1 in the chosen list, a ticket is a mask of
// places (bit p for place p), so that one table serves every choice of v reds.

using WheelBlock = uint32_t;
using WheelBlocks = std::vector<WheelBlock>;

// The most places a wheel is made over: the chosen reds without the bankers.
constexpr int MaxWheelPoints = 24;
// The chosen reds a wheel is offered for, and the shipped tables' range.
constexpr int MinWheelReds = 7;
constexpr int MaxWheelReds = 20;
constexpr int MaxWheelBankers = 2;

// The guarantees, named as players name them: 中 condition 保 hits.
enum class WheelGuarantee { Six5, Six4, Five4, Five5, Four4 };
constexpr WheelGuarantee AllWheelGuarantees[] = {WheelGuarantee::Six5, WheelGuarantee::Six4,
                                                 WheelGuarantee::Five4, WheelGuarantee::Five5,
                                                 WheelGuarantee::Four4};

// How many drawn reds must be among the chosen ones, and how many of them some ticket then holds.
int guaranteeCondition(WheelGuarantee guarantee);
int guaranteeHits(WheelGuarantee guarantee);
// "中6保5"
std::string guaranteeName(WheelGuarantee guarantee);
// "65", the tables' file name part.
std::string guaranteeCode(WheelGuarantee guarantee);

// A lotto design L(points, block, condition, hits): every set of condition places meets some
// block in at least hits places. A covering design C(v, k, t) is L(v, k, t, t).
struct WheelDesign
{
    int points = 0;
    int block = 6;
    int condition = 6;
    int hits = 5;

    bool operator==(const WheelDesign &other) const
    {
        return points == other.points && block == other.block && condition == other.condition &&
               hits == other.hits;
    }
    bool isValid() const;
};

// The design behind a guarantee over v chosen reds of which bankers go into every ticket: the
// rest is wheeled with tickets of 6 - bankers and the condition and the hits lowered by the
// bankers (when the bankers are drawn, each ticket holds them all).
WheelDesign wheelDesign(WheelGuarantee guarantee, int reds, int bankers = 0);

// The proof: the first set of condition places (as a mask) that no block meets in hits places,
// or 0 when every such set is met, i.e. the guarantee holds for every possible draw. Blocks must
// each hold exactly design.block places below design.points (otherwise the first block's mask
// that does not is reported through badBlock and the result is 0 with badBlock set).
struct WheelProof
{
    bool holds = false;
    WheelBlock uncovered = 0; // a draw's places the wheel misses, when it does not hold
    WheelBlock badBlock = 0;  // a block of the wrong size or beyond the places
};
WheelProof proveWheel(const WheelDesign &design, const WheelBlocks &blocks);

// r-subsets of 0..n-1 as masks, numbered in colex order: the rank of {c0 < c1 < ...} is
// C(c0, 1) + C(c1, 2) + ...
class SubsetRanks
{
public:
    SubsetRanks(int n, int r);

    int count() const { return static_cast<int>(m_masks.size()); }
    WheelBlock mask(int rank) const { return m_masks[rank]; }
    int rank(WheelBlock mask) const
    {
        int rank = 0;
        for (int i = 1; mask; ++i, mask &= mask - 1)
            rank += m_binomials[__builtin_ctz(mask)][i];
        return rank;
    }

private:
    int m_binomials[MaxWheelPoints + 1][8] = {};
    std::vector<WheelBlock> m_masks;
};

// Calls f(sub) for every r-subset of the places in mask.
template <typename F> void forEachSubset(WheelBlock mask, int r, F &&f)
{
    int bits[32];
    int n = 0;
    for (WheelBlock m = mask; m; m &= m - 1)
        bits[n++] = __builtin_ctz(m);
    if (r > n || r < 0)
        return;
    if (r == 0) {
        f(WheelBlock(0));
        return;
    }
    int index[32];
    for (int i = 0; i < r; ++i)
        index[i] = i;
    for (;;) {
        WheelBlock sub = 0;
        for (int i = 0; i < r; ++i)
            sub |= WheelBlock(1) << bits[index[i]];
        f(sub);
        int i = r - 1;
        while (i >= 0 && index[i] == n - r + i)
            --i;
        if (i < 0)
            return;
        ++index[i];
        for (int j = i + 1; j < r; ++j)
            index[j] = index[j - 1] + 1;
    }
}

// Calls f(set) for every set of size places out of all that holds at least least of the places
// of given: with given a block and size the condition, the draws the block meets; with given a
// draw and size the block, the tickets that meet it.
template <typename F>
void forEachSetMeeting(WheelBlock given, WheelBlock all, int size, int least, F &&f)
{
    const int top = std::min(size, __builtin_popcount(given));
    for (int i = least; i <= top; ++i) {
        forEachSubset(given, i, [&](WheelBlock inside) {
            forEachSubset(all & ~given, size - i, [&](WheelBlock outside) { f(inside | outside); });
        });
    }
}

// Replacing place x of block by place y changes exactly the draws that hold hits - 1 other
// places of the block, condition - hits places outside the block and y, and x or y: calls
// f(lost, gained) for each such pair, the draw with x losing the block, the one with y gaining it.
template <typename F>
void forEachSwapPair(const WheelDesign &design, WheelBlock all, WheelBlock block, int x, int y,
                     F &&f)
{
    const WheelBlock bx = WheelBlock(1) << x;
    const WheelBlock by = WheelBlock(1) << y;
    const WheelBlock outside = all & ~block & ~by;
    forEachSubset(block & ~bx, design.hits - 1, [&](WheelBlock inside) {
        forEachSubset(outside, design.condition - design.hits,
                      [&](WheelBlock out) { f(inside | out | bx, inside | out | by); });
    });
}

// Every r-subset of 0..n-1 in increasing mask order (colex).
inline WheelBlock nextSubset(WheelBlock s)
{
    const WheelBlock c = s & (~s + 1);
    const WheelBlock r = s + c;
    return (((r ^ s) >> 2) / c) | r;
}
