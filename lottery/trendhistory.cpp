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
    m_last.fill(0);
}

void TrendHistory::append(const TrendDraw &draw)
{
    if (size() % CheckpointSpacing == 0)
        m_checkpoints.push_back(m_last);
    m_lowReds.push_back(uint32_t(draw.reds));
    m_rest.push_back(uint8_t(((draw.reds >> 32) & 1u) | (draw.blue << 1)));
    advance(m_last, ballBits(draw));
}

void TrendHistory::load(const DrawTable &table)
{
    clear();
    const int count = table.storedCount();
    reserve(count);
    DrawBallTexts texts;
    for (int index = 0; index < count; ++index) {
        for (int ball = 0; ball < BallsPerDraw; ++ball)
            texts[ball] = table.storedText(index, ball + 1);
        append(readTrendDraw(texts));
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
        return m_last;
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
    Omissions omissions = omissionsBefore(first);
    std::array<int32_t, BallButtonCount> runs{};
    for (int d = first; d < last; ++d) {
        const uint64_t drawn = ballBits(draw(d));
        for (int i = 0; i < BallButtonCount; ++i) {
            BallSummary &s = summaries[i];
            if ((drawn >> i) & 1u) {
                omissions[i] = 0;
                ++s.appearances;
                s.longestRun = std::max(s.longestRun, ++runs[i]);
            } else {
                s.maxOmission = std::max(s.maxOmission, ++omissions[i]);
                runs[i] = 0;
            }
        }
    }
    for (int i = 0; i < BallButtonCount; ++i) {
        summaries[i].currentOmission = omissions[i];
        summaries[i].rows = last - first;
    }
    return summaries;
}

std::size_t TrendHistory::memoryBytes() const
{
    return m_lowReds.capacity() * sizeof(uint32_t) + m_rest.capacity() * sizeof(uint8_t) +
           m_checkpoints.capacity() * sizeof(Omissions);
}
