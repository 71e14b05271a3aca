#pragma once

#include "drawballs.h"

#include <array>
#include <string>

// The figures of one draw's reds shown beside its row of the trend chart.
struct DrawFigures
{
    int sum = 0;                // 和值: the six reds added up
    int span = 0;               // 跨度: largest red - smallest red
    int odd = 0;                // 奇偶比: odd reds : even reds
    int even = 0;               //
    int big = 0;                // 大小比: reds 17..33 : reds 1..16
    int small = 0;              //
    std::array<int, 3> zones{}; // 区间比: reds in 1..11, 12..22, 23..33
    int runs = 0;               // 连号: runs of two or more consecutive reds
    int repeats = 0;            // 重号: reds that were reds of the draw before too
};

constexpr int DrawFigureCount = 7;

// The figures of draw, whose stored predecessor is previous (an invalid draw, or none, has no
// reds to repeat). Meaningless for an invalid draw.
DrawFigures drawFigures(const DrawBalls &draw, const DrawBalls &previous);

// The texts of the figure columns in their order: "和值" ... "重号"; all empty for an invalid draw.
std::array<std::string, DrawFigureCount> drawFigureTexts(const DrawBalls &draw,
                                                         const DrawBalls &previous);
// The column titles, UTF-8.
const std::array<const char *, DrawFigureCount> &drawFigureTitles();
