/*
 * Keeps the stored draws packed, together with what is needed to give omissions and footer figures
 * without reading them all again. load, loadSlice and follow all bring draws in through append,
 * which saves a checkpoint when one is due, packs the draw and feeds the runs. The table version,
 * with the two flags that say how it is to be read, decides whether the history is current, partly
 * read or has to start over.
 */
#include "trendhistory.h"

#include "storeddraws.h"

#include <algorithm>

namespace {

// Bit i set: the ball at trend index i was drawn.
uint64_t drawnBits(const DrawBalls &draw)
{
    if (!draw.isValid())
        return 0;
    // Red 1 is bit 0, red 33 bit 32, blue 1 bit 33 and blue 16 bit 48.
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
    // m_tableVersion may stay as it is: with both flags down it is not compared as a match.
    m_lowReds.clear();
    m_rest.clear();
    m_checkpoints.clear();
    m_runs = BallRuns(Omissions{});
    m_lastCheckpointRuns = m_runs;
    m_lastCheckpointRunsAt = 0;
    m_following = false;
    m_readingSlices = false;
}

void TrendHistory::append(const DrawBalls &draw)
{
    const int index = size();
    // Must come before the feed below: the entry saved at draw 256 holds the omissions after draw
    // 255.
    if (index % CheckpointSpacing == 0)
        m_checkpoints.push_back(m_runs.omissions());
    m_lowReds.push_back(uint32_t(draw.reds));
    // The cast above drops red 33, so it goes into bit 0 here. Blue 16 with red 33 gives 33, well
    // within a byte.
    m_rest.push_back(uint8_t(((draw.reds >> 32) & 1u) | (draw.blue << 1)));
    feed(index, drawnBits(draw));
}

void TrendHistory::load(const DrawTable &table)
{
    clear();
    reserve(table.storedCount());
    appendStored(table);
    m_tableVersion = table.storedVersion();
    m_following = true;
}

bool TrendHistory::loadSlice(const DrawTable &table, int count)
{
    if (inStepWith(table))
        return false;
    // First slice, or the table changed since the last one: the draws read so far may no longer
    // match, so reading starts from nothing.
    if (!slicesInStepWith(table)) {
        clear();
        reserve(table.storedCount());
        m_readingSlices = true;
        m_tableVersion = table.storedVersion();
    }
    appendStored(table, size() + count);
    if (size() < table.storedCount())
        return true;
    // Only a complete history counts as following; until then inStepWith stays false.
    m_readingSlices = false;
    m_following = true;
    return false;
}

void TrendHistory::appendStored(const DrawTable &table, int last)
{
    forEachStoredDraw(table, size(), last, [this](const DrawBalls &draw) { append(draw); });
}

bool TrendHistory::inStepWith(const DrawTable &table) const
{
    return m_following && m_tableVersion == table.storedVersion();
}

bool TrendHistory::slicesInStepWith(const DrawTable &table) const
{
    return m_readingSlices && m_tableVersion == table.storedVersion();
}

bool TrendHistory::followsOneChange(const DrawTable &table) const
{
    // Exactly one version behind: storedChangeStart() is used for the last change alone, so a
    // history further behind is loaded anew.
    return m_following && table.storedVersion() == m_tableVersion + 1;
}

void TrendHistory::follow(const DrawTable &table)
{
    if (inStepWith(table))
        return;
    if (slicesInStepWith(table)) {
        appendStored(table);
        m_readingSlices = false;
        m_following = true;
        return;
    }
    if (!followsOneChange(table)) {
        load(table);
        return;
    }
    // The clamp keeps the cut within the draws held; a change at or past the end drops none.
    truncate(std::clamp(table.storedChangeStart(), 0, size()));
    // Grows by a sixteenth at a time rather than doubling, as the table's own list does.
    const std::size_t count = std::size_t(table.storedCount());
    // 1600 draws, for example, get room for 1600 + 100 + 64 = 1764.
    if (count > m_lowReds.capacity())
        reserve(int(count + count / 16 + 64));
    appendStored(table);
    m_tableVersion = table.storedVersion();
}

void TrendHistory::truncate(int index)
{
    if (index >= size())
        return;
    m_lowReds.resize(std::size_t(index));
    m_rest.resize(std::size_t(index));
    // Checkpoint c was taken before draw c * CheckpointSpacing, which stays when it is below
    // index.
    m_checkpoints.resize(std::size_t((index + CheckpointSpacing - 1) / CheckpointSpacing));
    int from = 0;
    // The saved runs help only if they were taken at or before the cut. Otherwise they already
    // include dropped draws, and the runs are fed again from the first draw.
    if (m_lastCheckpointRunsAt <= index) {
        m_runs = m_lastCheckpointRuns;
        from = m_lastCheckpointRunsAt;
    } else {
        m_runs = BallRuns(Omissions{});
    }
    for (int d = from; d < index; ++d)
        feed(d, ballBits(d));
}

void TrendHistory::reserve(int count)
{
    m_lowReds.reserve(count);
    m_rest.reserve(count);
    m_checkpoints.reserve(count / CheckpointSpacing + 1);
}

uint64_t TrendHistory::ballBits(int index) const
{
    return drawnBits(draw(index));
}

TrendHistory::Omissions TrendHistory::omissionsBefore(int index) const
{
    const int checkpoint = index / CheckpointSpacing;
    // At most 255 draws are walked from here: index 600 starts at checkpoint 2 and advances over
    // draws 512 to 599.
    Omissions omissions = m_checkpoints[checkpoint];
    for (int d = checkpoint * CheckpointSpacing; d < index; ++d)
        advance(omissions, ballBits(d));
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
        // Advanced before the row is stored, since a row includes its own draw.
        advance(omissions, ballBits(d));
        rows.push_back(omissions);
    }
    return rows;
}

TrendHistory::Summaries TrendHistory::summarize(int first, int last) const
{
    first = std::max(first, 0);
    last = std::min(last, size());
    if (first >= last)
        return {};
    if (first == 0 && last == size())
        return m_runs.summaries();
    // Starting from the omissions before first, not from zero, carries over the gaps already open
    // when the range begins.
    BallRuns runs(omissionsBefore(first));
    for (int d = first; d < last; ++d)
        runs.feed(ballBits(d));
    return runs.summaries();
}

std::size_t TrendHistory::memoryBytes() const
{
    return m_lowReds.capacity() * sizeof(uint32_t) + m_rest.capacity() * sizeof(uint8_t) +
           m_checkpoints.capacity() * sizeof(Omissions);
}
