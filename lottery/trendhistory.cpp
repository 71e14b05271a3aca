#include "trendhistory.h"

#include "drawtable.h"

#include <algorithm>

namespace {

// Bit i set: the ball at trend index i was drawn.
uint64_t ballBits(const TrendDraw &draw)
{
    if (!draw.isValid())
        return 0;
    return draw.reds | (uint64_t(1) << blueBallIndex(draw.blue));
}

int lowestBit(uint64_t bits)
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

void advance(TrendHistory::Omissions &omissions, uint64_t drawn)
{
    for (int i = 0; i < BallButtonCount; ++i)
        omissions[i] = ((drawn >> i) & 1u) ? 0 : omissions[i] + 1;
}

} // namespace

void TrendHistory::clear()
{
    m_lowReds.clear();
    m_rest.clear();
    m_checkpoints.clear();
    m_lastSeen = noneSeen();
}

TrendHistory::Omissions TrendHistory::noneSeen()
{
    Omissions none;
    none.fill(-1);
    return none;
}

void TrendHistory::append(const TrendDraw &draw)
{
    const int index = size();
    if (index % CheckpointSpacing == 0)
        m_checkpoints.push_back(currentOmissions());
    m_lowReds.push_back(uint32_t(draw.reds));
    m_rest.push_back(uint8_t(((draw.reds >> 32) & 1u) | (draw.blue << 1)));
    for (uint64_t drawn = ballBits(draw); drawn != 0; drawn &= drawn - 1)
        m_lastSeen[std::size_t(lowestBit(drawn))] = index;
}

TrendHistory::Omissions TrendHistory::currentOmissions() const
{
    Omissions omissions;
    const int count = size();
    for (int i = 0; i < BallButtonCount; ++i)
        omissions[i] = m_lastSeen[i] < 0 ? count : count - 1 - m_lastSeen[i];
    return omissions;
}

void TrendHistory::load(const DrawTable &table)
{
    clear();
    const int count = table.storedCount();
    reserve(count);
    // A chunk of rows at a time, as the statistics read them.
    constexpr int ChunkDraws = 128;
    std::array<DrawTable::StoredRow, ChunkDraws> rows;
    DrawBallTexts texts;
    for (int chunk = 0; chunk < count; chunk += ChunkDraws) {
        const int chunkCount = std::min(ChunkDraws, count - chunk);
        table.storedRows(chunk, chunkCount, rows.data());
        for (int i = 0; i < chunkCount; ++i) {
            for (int ball = 0; ball < BallsPerDraw; ++ball)
                texts[ball] = rows[std::size_t(i)][std::size_t(ball + 1)];
            append(readTrendDraw(texts));
        }
    }
}

void TrendHistory::reserve(int count)
{
    m_lowReds.reserve(count);
    m_rest.reserve(count);
    m_checkpoints.reserve(count / CheckpointSpacing + 1);
}

TrendDraw TrendHistory::draw(int index) const
{
    if (index < 0 || index >= size())
        return {};
    TrendDraw draw;
    draw.reds = m_lowReds[index] | (uint64_t(m_rest[index] & 1u) << 32);
    draw.blue = m_rest[index] >> 1;
    return draw;
}

TrendHistory::Omissions TrendHistory::omissionsBefore(int index) const
{
    if (index >= size())
        return currentOmissions();
    const int checkpoint = index / CheckpointSpacing;
    Omissions omissions = m_checkpoints[checkpoint];
    for (int d = checkpoint * CheckpointSpacing; d < index; ++d)
        advance(omissions, ballBits(draw(d)));
    return omissions;
}

std::vector<TrendHistory::Omissions> TrendHistory::omissionRows(int first, int count) const
{
    std::vector<Omissions> rows;
    if (count <= 0 || first < 0 || first >= size())
        return rows;
    count = std::min(count, size() - first);
    rows.reserve(count);
    Omissions omissions = omissionsBefore(first);
    for (int d = first; d < first + count; ++d) {
        advance(omissions, ballBits(draw(d)));
        rows.push_back(omissions);
    }
    return rows;
}

TrendHistory::Summaries TrendHistory::summarize(int first, int last) const
{
    Summaries summaries{};
    first = std::max(first, 0);
    last = std::min(last, size());
    if (first >= last)
        return summaries;
    // Only the drawn balls are visited per row. seen[i] is the row where ball i was drawn last,
    // worked out from its omission before the window (-1 when it never was), so its omission at
    // row d is d - seen[i]; within a gap the largest is at the row before the next appearance,
    // or at the last row.
    const Omissions before = omissionsBefore(first);
    std::array<int32_t, BallButtonCount> seen;
    for (int i = 0; i < BallButtonCount; ++i)
        seen[i] = first - 1 - before[i];
    std::array<int32_t, BallButtonCount> runs{};
    for (int d = first; d < last; ++d) {
        for (uint64_t drawn = ballBits(draw(d)); drawn != 0; drawn &= drawn - 1) {
            const int i = lowestBit(drawn);
            BallSummary &s = summaries[i];
            const bool afterGap = seen[i] < d - 1;
            if (d > first && afterGap)
                s.maxOmission = std::max(s.maxOmission, d - 1 - seen[i]);
            runs[i] = d > first && !afterGap ? runs[i] + 1 : 1;
            s.longestRun = std::max(s.longestRun, runs[i]);
            ++s.appearances;
            seen[i] = d;
        }
    }
    for (int i = 0; i < BallButtonCount; ++i) {
        BallSummary &s = summaries[i];
        s.currentOmission = last - 1 - seen[i];
        s.maxOmission = std::max(s.maxOmission, s.currentOmission);
        s.rows = last - first;
    }
    return summaries;
}

std::size_t TrendHistory::memoryBytes() const
{
    return m_lowReds.capacity() * sizeof(uint32_t) + m_rest.capacity() * sizeof(uint8_t) +
           m_checkpoints.capacity() * sizeof(Omissions);
}
