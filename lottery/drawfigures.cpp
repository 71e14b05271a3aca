/*
 * Turns the red masks of a draw and its predecessor into the seven texts of a chart row. Texts and
 * titles are matched by position alone, so both lists must keep the same order.
 */
#include "drawfigures.h"

DrawFigures drawFigures(const DrawBalls &draw, const DrawBalls &previous)
{
    return redFigures(draw.reds, previous.reds);
}

std::array<std::string, DrawFigureCount> drawFigureTexts(const DrawBalls &draw,
                                                         const DrawBalls &previous)
{
    if (!draw.isValid())
        return {};
    const DrawFigures f = drawFigures(draw, previous);
    const auto ratio = [](int a, int b) {
        return std::to_string(a) + ":" + std::to_string(b);
    };
    // Reds 1, 2, 3, 12, 20, 33 give "71", "32", "3:3", "2:4", "3-2-1" and one run.
    return {std::to_string(f.sum),
            std::to_string(f.span),
            ratio(f.odd, f.even),
            ratio(f.big, f.small),
            std::to_string(f.zones[0]) + "-" + std::to_string(f.zones[1]) + "-" +
                std::to_string(f.zones[2]),
            std::to_string(f.runs),
            std::to_string(f.repeats)};
}

const std::array<const char *, DrawFigureCount> &drawFigureTitles()
{
    static const std::array<const char *, DrawFigureCount> titles = {
        "和值", "跨度", "奇偶比", "大小比", "区间比", "连号", "重号"};
    return titles;
}
