#pragma once

#include "game.h"
#include "numbertext.h"

#include <array>
#include <cstdint>
#include <string>

class DrawTable;

using RedHitCounts = std::array<int32_t, RedBallCount>;   // [i - 1]: hits of red ball i
using BlueHitCounts = std::array<int32_t, BlueBallCount>; // [j - 1]: hits of blue ball j
// The texts of the percentage cells, reds first, in ball order.
using CellTexts = std::array<std::string, BallButtonCount>;

// Counts the balls of every draw of the table's visible set: zeroes the counters, moves to the
// first draw, suspends the grid's refresh, reads H1..H6 and H7 of each draw as integers (a red
// outside 1..33 or a blue outside 1..16 is passed over), and resumes the refresh, also when a
// field does not convert. A failure propagates with the counts so far; the failing draw is then
// current. After a complete scan of a non-empty set its last draw is current.
void countBalls(DrawTable &table, RedHitCounts &redHits, BlueHitCounts &blueHits);

// The 49 percentage cells in ball order: red i shows redHits[i - 1] / (n * 6) * 100, blue j shows
// blueHits[j - 1] / n * 100. n is the number of draws counted, not 0.
CellTexts cellTexts(const RedHitCounts &redHits, const BlueHitCounts &blueHits, int64_t n,
                    const NumberFormat &format);
