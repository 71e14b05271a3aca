#pragma once

#include "filterconditions.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The loops of the filter that run by the million, built twice: once for processors with the
// popcount instruction (nearly all), once for the oldest 64-bit ones, which the program still
// runs on. The one the processor supports is chosen once.

namespace redfilter {

constexpr int Reverse = 40;  // bit Reverse - b of State::reversed: ball b
constexpr int FieldBits = 3; // a count of up to 6 balls
constexpr int FieldsPerWord = 21;
constexpr int MaxWords = 4; // the fixed counts and MaxBallGroups groups
constexpr int MaxCounts = 12 + MaxBallGroups;
constexpr uint64_t Everything = ~uint64_t(0);
constexpr int PairWords = 9; // a mask of the 528 pairs of last balls
using PairMask = std::array<uint64_t, PairWords>;

// Inside the enumeration a red set is a mask with bit b for ball b, so that a ball's own number
// is its shift and ball - 2 never shifts by a negative amount.
inline uint64_t kernelBits(RedMask reds)
{
    return reds << 1;
}

// The balls chosen so far and what the checks need of them, brought up to date ball by ball.
struct State
{
    uint64_t mask = 0;
    uint64_t differences = 0; // bit d: two chosen balls lie d apart
    uint64_t reversed = 0;
    uint64_t tailOnce = 0; // the balls whose last digit exactly one chosen ball has
    std::array<uint64_t, MaxWords> counts{};
    int sum = 0;
    int min = 64;
    int max = 0;
    int runs = 0;
    int tailGroups = 0;
};

// A count of the chosen balls in a set and, for each count among the five balls of a prefix,
// the last balls that make the combination fail.
struct CountCheck
{
    int word = 0;
    int shift = 0;
    std::array<uint64_t, RedsPerDraw + 1> fails{};
};

// Two counts of a three-way split (区间比, 012路比); the third is what is left of five.
struct SplitCheck
{
    CountCheck first;
    CountCheck second;
    std::array<uint64_t, 7 * 7> fails{};
};

// A check read by pairs: its tables of the failing last pairs for each figure of the four balls
// before them.
struct PairCheck
{
    enum Figure { Sum, Smallest, Count, Split };
    Figure figure = Count;
    CountCheck first;
    CountCheck second;
    int table = 0; // in Tables::pairTables, the table of figure 0, then 1, ...
};

// The tables of one filter set.
struct Tables
{
    bool possible = true; // the pool holds the bankers and enough balls
    int tolerance = 0;
    int words = 0;
    uint64_t free = 0; // the candidates other than the bankers
    std::array<int, RedBallCount> freeBalls{};
    int freeCount = 0;
    int prefixFree = 0; // free balls of a five-ball prefix
    State start;        // the bankers
    std::array<uint64_t, RedBallCount + 1> freeAbove{};
    std::array<std::array<uint64_t, MaxWords>, RedBallCount + 2> ballCounts{};
    std::array<uint64_t, 10> tails{};
    std::array<CountCheck, MaxCounts> counts{};
    int countChecks = 0;
    std::array<SplitCheck, 2> splits{};
    int splitChecks = 0;
    bool sumOn = false;
    std::array<uint64_t, 6 * RedBallCount> sumFails{};
    bool spanOn = false;
    std::array<std::array<uint64_t, RedBallCount + 1>, RedBallCount + 1> spanFails{};
    bool runsOn = false;
    std::array<uint64_t, RedsPerDraw + 3> runFails{}; // index runs + 1
    bool tailsOn = false;
    std::array<uint64_t, RedsPerDraw + 2> tailFails{};
    bool acOn = false;
    uint64_t acAllowed = 0; // bit d: d distinct differences pass
    // The ranges of 连号, AC值 and 同尾, which the enumeration by pairs reads from the figures of
    // every six-set.
    CountRange runs;
    CountRange ac;
    CountRange tailGroupRange;

    // With no bankers the combinations are enumerated by their first four balls, and the last
    // two as pairs, all pairs after the fourth ball at once, as masks in the order of
    // sixsets::pairIndex. The checks that add up ball by ball read the failing pairs from tables
    // by the four balls' figure; AC值, 连号 and 同尾 come from the figures of every six-set.
    bool byPairs = false;
    std::vector<PairCheck> pairChecks;
    std::vector<PairMask> pairTables;
    PairMask freePairs{}; // the pairs of two candidates

    __attribute__((always_inline)) void addBall(State &s, int ball) const
    {
        const uint64_t m = s.mask;
        if (runsOn) {
            const int left = int((m >> (ball - 1)) & 1u);
            const int right = int((m >> (ball + 1)) & 1u);
            const int left2 = int(((m << 2) >> ball) & 1u);
            const int right2 = int((m >> (ball + 2)) & 1u);
            // A ball next to none starts no run, next to a single ball starts one, next to a
            // run lengthens it, and between two runs joins them.
            s.runs += (left | right) - (left & left2) - (right & right2);
        }
        if (tailsOn) {
            const uint64_t tail = tails[std::size_t(ball % 10)];
            const bool once = (s.tailOnce & tail) != 0;
            s.tailGroups += once;
            // A first ball of the digit marks it once, a second unmarks it.
            s.tailOnce ^= (m & tail) == 0 || once ? tail : 0;
        }
        if (acOn) {
            s.differences |= (s.reversed >> (Reverse - ball)) | (m >> ball);
            s.reversed |= uint64_t(1) << (Reverse - ball);
        }
        addCounted(s, ball);
    }

    // What the checks that add up ball by ball need of a ball, and the ball itself.
    __attribute__((always_inline)) void addCounted(State &s, int ball) const
    {
        s.mask |= uint64_t(1) << ball;
        for (int w = 0; w < words; ++w)
            s.counts[std::size_t(w)] += ballCounts[std::size_t(ball)][std::size_t(w)];
        s.sum += ball;
        s.min = std::min(s.min, ball);
        s.max = std::max(s.max, ball);
    }
};

// Whether the processor has the popcount instruction.
bool processorCountsBits();

} // namespace redfilter

#define TESSALO_FILTER_KERNELS(space)                                                              \
    namespace space {                                                                              \
    int64_t count(const redfilter::Tables &tables, const std::atomic<bool> *cancel);               \
    bool list(const redfilter::Tables &tables, std::vector<RedMask> &reds,                         \
              const std::atomic<bool> *cancel);                                                    \
    HistoryShares historyShares(const FilterSet &set, const std::vector<RedMask> &draws,           \
                                int first, int last, const std::atomic<bool> *cancel);             \
    void packSixSetFigures(std::vector<uint8_t> &figures);                                         \
    }
TESSALO_FILTER_KERNELS(popcountkernels)
TESSALO_FILTER_KERNELS(plainkernels)
#undef TESSALO_FILTER_KERNELS

using redfilter::processorCountsBits;
