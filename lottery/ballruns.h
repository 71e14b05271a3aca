#pragma once

#include "ballsummary.h"
#include "game.h"

#include <array>
#include <cstdint>

// The runs of consecutive rows that hold each ball, over rows fed one at a time, and the footer
// figures they give. Rows are gathered 64 at a time into one bit per row in a
// word per ball; each full word is then measured with word-wide operations: its bits counted for
// the appearances, and its runs of ones (the ball drawn) and of zeros (the ball omitted) joined to
// the runs that end where it starts. A run inside a word is measured only when it may be longer
// than the longest so far, which is seldom once a few thousand rows are in.
class BallRuns
{
public:
    using Counts = std::array<int32_t, BallButtonCount>;
    static constexpr int WordRows = 64;

    // before: each ball's omission at the row before the first fed (all 0 when that is the first
    // stored draw).
    explicit BallRuns(const Counts &before);

    // The next row: bit i set when the ball at trend index i was drawn in it.
    void feed(uint64_t drawn)
    {
        const uint64_t rowBit = uint64_t(1) << m_pending;
        for (; drawn != 0; drawn &= drawn - 1)
            m_words[lowestBit(drawn)] |= rowBit;
        if (++m_pending == WordRows)
            measureWords();
    }

    // Each ball's omission at the last row fed (0 where it was drawn), or before the first row
    // when none was fed; asked only when the rows fed fill whole words.
    Counts omissions() const;
    // The figures of every ball over the rows fed.
    std::array<BallSummary, BallButtonCount> summaries() const;

private:
    // One ball's runs over the rows measured.
    struct Ball
    {
        int32_t drawnRun = 0; // rows at the end that hold the ball
        int32_t omission = 0; // rows at the end without it, counted from before the first row
        int32_t longestRun = 0;
        int32_t maxOmission = 0; // among the rows measured only
        int32_t appearances = 0;
    };

    // Measures the pending rows and starts an empty word.
    void measureWords();
    static void measure(Ball &ball, uint64_t word, int rows);

    // The number of the lowest bit set; bits != 0.
    static int lowestBit(uint64_t bits)
    {
#if defined(__GNUC__)
        return __builtin_ctzll(bits);
#else
        int bit = 0;
        for (; (bits & 1u) == 0; bits >>= 1)
            ++bit;
        return bit;
#endif
    }

    int m_measured = 0; // rows measured into m_balls
    int m_pending = 0;  // rows in m_words, bit r for the row after m_measured + r rows
    std::array<uint64_t, BallButtonCount> m_words{};
    std::array<Ball, BallButtonCount> m_balls{};
};
