#pragma once

#include "ballsummary.h"
#include "game.h"
#include "trenddraw.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class DrawTable;

// Ball index in the trend's arrays: reds 1..33 at 0..32, blues 1..16 at 33..48.
constexpr int blueBallIndex(int blue)
{
    return RedBallCount + blue - 1;
}

// The stored draws as the trend chart reads them, in key order, with the omission of every ball
// at any draw. Memory per draw: the draw packed in five bytes, plus one checkpoint of all
// omissions every CheckpointSpacing draws (49 * 4 / 256 bytes per draw). Omissions of a screen of
// rows are computed from the nearest checkpoint before them.
class TrendHistory
{
public:
    static constexpr int CheckpointSpacing = 256;
    using Omissions = std::array<int32_t, BallButtonCount>;
    using Summaries = std::array<BallSummary, BallButtonCount>;

    void clear();
    // Room for count draws, so that appending them takes no more than they need.
    void reserve(int count);
    void append(const TrendDraw &draw);
    // Every stored draw of the table, whatever range is in force.
    void load(const DrawTable &table);

    int size() const { return int(m_lowReds.size()); }
    // The draw at index; an invalid draw for an index before the first.
    TrendDraw draw(int index) const;

    // The omission of every ball at each draw first .. first + count - 1 (0 where it was drawn):
    // the number of consecutive draws up to and including that one without the ball, counted
    // from the first stored draw.
    std::vector<Omissions> omissionRows(int first, int count) const;
    // The footer figures of every ball over the draws [first, last).
    Summaries summarize(int first, int last) const;

    // Bytes held per draw and in all, capacity included.
    std::size_t memoryBytes() const;

private:
    Omissions omissionsBefore(int index) const;
    Omissions currentOmissions() const;
    static Omissions noneSeen();

    std::vector<uint32_t> m_lowReds; // reds 1..32
    std::vector<uint8_t> m_rest;     // bit 0: red 33; bits 1..5: the blue, 0 for an invalid draw
    // Entry c: the omissions after draw c * CheckpointSpacing - 1 (all 0 before the first draw).
    std::vector<Omissions> m_checkpoints;
    // Where each ball was drawn last: the draw's index, -1 when it never was. A ball's omission
    // after draw d is d minus that index, so only the drawn balls change with each draw.
    Omissions m_lastSeen = noneSeen();
};

static_assert(sizeof(uint32_t) + sizeof(uint8_t) +
                      sizeof(TrendHistory::Omissions) / TrendHistory::CheckpointSpacing <=
                  8,
              "the trend chart keeps at most 8 bytes per draw");
