#pragma once

#include "game.h"

#include <array>
#include <cstdint>
#include <string_view>

// One draw as the trend chart reads it: the reds as a set and the blue. A draw whose texts are
// not six distinct reds 1..33 and a blue 1..16 is invalid and holds no ball at all, so that it
// counts as a draw in which no ball appeared.
struct TrendDraw
{
    uint64_t reds = 0; // bit b - 1: red ball b
    int blue = 0;      // 1..16; 0 when the draw is invalid

    bool isValid() const { return blue != 0; }
    bool hasRed(int ball) const { return (reds >> (ball - 1)) & 1u; }
};

// Ball index in the trend's arrays: reds 1..33 at 0..32, blues 1..16 at 33..48.
constexpr int blueBallIndex(int blue)
{
    return RedBallCount + blue - 1;
}

// The texts of H1..H6 and H7.
using DrawBallTexts = std::array<std::string_view, BallsPerDraw>;

// Reads each text by the integer rule, as the ball statistics do.
TrendDraw readTrendDraw(const DrawBallTexts &texts);
// The same for the BallsPerDraw texts from texts on.
TrendDraw readTrendDraw(const std::string_view *texts);
