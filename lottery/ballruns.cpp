#include "ballruns.h"

#include <algorithm>
#include <cassert>

namespace {

// Counted in parallel within the word: the library's count is a call on processors without a
// count instruction, which the build does not assume.
int bitCount(uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((bits * 0x0101010101010101u) >> 56);
}

int highestBit(uint64_t bits) // bits != 0
{
#if defined(__GNUC__)
    return 63 - __builtin_clzll(bits);
#else
    int bit = 63;
    for (; (bits >> bit) == 0; --bit) {
    }
    return bit;
#endif
}

// Whether bits holds more than length consecutive ones among its low rows bits. Each step keeps
// the bits that start a run of ones at least twice as long as before: after the steps, a bit
// starts a run of the largest power of two a <= length + 1, and one more step of length + 1 - a
// (<= a) keeps those starting a run of length + 1.
bool holdsRunLongerThan(uint64_t bits, int length, int rows)
{
    if (length >= rows)
        return false;
    const int wanted = length + 1;
    int reached = 1;
    for (; reached * 2 <= wanted; reached *= 2)
        bits &= bits >> reached;
    if (wanted > reached)
        bits &= bits >> (wanted - reached);
    return bits != 0;
}

int longestRunOfOnes(uint64_t bits)
{
    int length = 0;
    for (; bits != 0; bits &= bits << 1)
        ++length;
    return length;
}

} // namespace

BallRuns::BallRuns(const Counts &before)
{
    for (int i = 0; i < BallButtonCount; ++i)
        m_balls[i].omission = before[i];
}

void BallRuns::measureWords()
{
    for (int i = 0; i < BallButtonCount; ++i) {
        measure(m_balls[i], m_words[i], m_pending);
        m_words[i] = 0;
    }
    m_measured += m_pending;
    m_pending = 0;
}

// word: bit r set when row r of the rows measured now (1..64) holds the ball.
void BallRuns::measure(Ball &ball, uint64_t word, int rows)
{
    const uint64_t inRows = rows == WordRows ? ~uint64_t(0) : (uint64_t(1) << rows) - 1;
    const uint64_t omitted = ~word & inRows;
    const int drawn = bitCount(word);
    ball.appearances += drawn;
    if (word == 0) {
        ball.omission += rows;
        ball.maxOmission = std::max(ball.maxOmission, ball.omission);
        ball.drawnRun = 0;
        return;
    }
    if (omitted == 0) {
        ball.drawnRun += rows;
        ball.longestRun = std::max(ball.longestRun, ball.drawnRun);
        ball.omission = 0;
        return;
    }
    // The runs that went on into this word end in it. The omission carried in counts only when
    // a row of this word adds to it: the rows before the first were not measured.
    const int leadingDrawn = lowestBit(omitted);
    const int leadingOmitted = lowestBit(word);
    ball.longestRun = std::max(ball.longestRun, ball.drawnRun + leadingDrawn);
    if (leadingOmitted > 0)
        ball.maxOmission = std::max(ball.maxOmission, ball.omission + leadingOmitted);
    // A run is no longer than the rows of its kind in the word.
    if (drawn > ball.longestRun && holdsRunLongerThan(word, ball.longestRun, rows))
        ball.longestRun = longestRunOfOnes(word);
    if (rows - drawn > ball.maxOmission && holdsRunLongerThan(omitted, ball.maxOmission, rows))
        ball.maxOmission = longestRunOfOnes(omitted);
    ball.drawnRun = rows - 1 - highestBit(omitted);
    ball.omission = rows - 1 - highestBit(word);
}

BallRuns::Counts BallRuns::omissions() const
{
    assert(m_pending == 0);
    Counts omissions;
    for (int i = 0; i < BallButtonCount; ++i)
        omissions[i] = m_balls[i].omission;
    return omissions;
}

std::array<BallSummary, BallButtonCount> BallRuns::summaries() const
{
    BallRuns all = *this;
    if (all.m_pending > 0)
        all.measureWords();
    std::array<BallSummary, BallButtonCount> summaries{};
    for (int i = 0; i < BallButtonCount; ++i) {
        const Ball &ball = all.m_balls[i];
        BallSummary &s = summaries[i];
        s.rows = all.m_measured;
        s.appearances = ball.appearances;
        s.longestRun = ball.longestRun;
        s.currentOmission = ball.omission;
        s.maxOmission = ball.maxOmission;
    }
    return summaries;
}
