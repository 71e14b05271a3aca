#pragma once

#include "ballruns.h"
#include "ballsummary.h"
#include "drawballs.h"
#include "game.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class DrawTable;

// The stored draws as the trend chart reads them, in key order, with the omission of every ball
// at any draw. Memory per draw: the draw packed in five bytes, plus one checkpoint of all
// omissions every CheckpointSpacing draws (49 * 4 / 256 bytes per draw). Omissions of a screen of
// rows are computed from the nearest checkpoint before them. The footer figures of all draws are
// kept up to date as draws are appended, so the chart of every draw needs no second pass.
// follow() keeps the history in step with the table as it changes, reading only the draws a
// change touched: a draw stored after the others costs one append, not a million.
class TrendHistory
{
public:
    static constexpr int CheckpointSpacing = 256;
    using Omissions = BallRuns::Counts;
    using Summaries = std::array<BallSummary, BallButtonCount>;

    void clear();
    // Room for count draws, so that appending them takes no more than they need.
    void reserve(int count);
    void append(const DrawBalls &draw);
    // Every stored draw of the table, whatever range is in force.
    void load(const DrawTable &table);
    // The same a slice of at most count draws at a time, so that the history can be read ahead
    // between other work: returns whether draws are left to read. A change of the table between
    // two slices starts the reading again; follow() reads the draws left at once.
    bool loadSlice(const DrawTable &table, int count);
    // Brings the history in step with the table's stored draws. When it held the draws the
    // table held before its last change (load or follow since), it keeps the draws before the
    // first one the change touched and reads the table from there on; otherwise it loads.
    void follow(const DrawTable &table);
    // The history holds the draws of the table as they are now (see follow).
    bool inStepWith(const DrawTable &table) const;
    // The history holds the draws of the table as they were before its last change, so that
    // follow() reads only the draws that change touched.
    bool followsOneChange(const DrawTable &table) const;

    int size() const { return int(m_lowReds.size()); }
    // The draw at index; an invalid draw for an index before the first.
    DrawBalls draw(int index) const
    {
        if (index < 0 || index >= size())
            return {};
        const auto i = std::size_t(index);
        DrawBalls draw;
        draw.reds = m_lowReds[i] | (uint64_t(m_rest[i] & 1u) << 32);
        draw.blue = m_rest[i] >> 1;
        return draw;
    }

    // The omission of every ball at each draw first .. first + count - 1 (0 where it was drawn):
    // the number of consecutive draws up to and including that one without the ball, counted
    // from the first stored draw.
    std::vector<Omissions> omissionRows(int first, int count) const;
    // The footer figures of every ball over the draws [first, last).
    Summaries summarize(int first, int last) const;

    // Bytes held per draw and in all, capacity included.
    std::size_t memoryBytes() const;

private:
    // index < size()
    Omissions omissionsBefore(int index) const;
    uint64_t ballBits(int index) const;
    // Drops the draws from index on and brings the runs back to the draws before it.
    void truncate(int index);
    // Appends the table's stored draws from size() on, up to index last.
    void appendStored(const DrawTable &table, int last = std::numeric_limits<int>::max());
    // The slices read so far hold the first draws of the table as it is now.
    bool slicesInStepWith(const DrawTable &table) const;
    // Feeds the runs with the draw at index == the number fed so far.
    void feed(int index, uint64_t drawn)
    {
        if (index % CheckpointSpacing == 0) {
            m_lastCheckpointRuns = m_runs;
            m_lastCheckpointRunsAt = index;
        }
        m_runs.feed(drawn);
    }

    std::vector<uint32_t> m_lowReds; // reds 1..32
    std::vector<uint8_t> m_rest;     // bit 0: red 33; bits 1..5: the blue, 0 for an invalid draw
    // Entry c: the omissions after draw c * CheckpointSpacing - 1 (all 0 before the first draw).
    std::vector<Omissions> m_checkpoints;
    // The runs of every ball over all draws: the current omissions and the figures of all draws.
    BallRuns m_runs{Omissions{}};
    // The runs before the last checkpoint's draw, so that a change after it feeds only the
    // draws from there again.
    BallRuns m_lastCheckpointRuns{Omissions{}};
    int m_lastCheckpointRunsAt = 0;
    // The table's storedVersion() whose draws the history holds; none before a load. While it is
    // read in slices, the version whose first draws it holds.
    bool m_following = false;
    bool m_readingSlices = false;
    uint64_t m_tableVersion = 0;
};

static_assert(TrendHistory::CheckpointSpacing % BallRuns::WordRows == 0,
              "a checkpoint takes the omissions when the runs have measured every row");
static_assert(sizeof(uint32_t) + sizeof(uint8_t) +
                      sizeof(TrendHistory::Omissions) / TrendHistory::CheckpointSpacing <=
                  8,
              "the trend chart keeps at most 8 bytes per draw");
