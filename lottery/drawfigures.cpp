#include "drawfigures.h"

#include <bitset>

namespace {

int popCount(uint64_t bits)
{
    return int(std::bitset<64>(bits).count());
}

// Bits b - 1 for the balls first..last.
constexpr uint64_t ballBits(int first, int last)
{
    return ((uint64_t(1) << last) - 1) & ~((uint64_t(1) << (first - 1)) - 1);
}

} // namespace

DrawFigures drawFigures(const DrawBalls &draw, const DrawBalls &previous)
{
    DrawFigures figures;
    const uint64_t reds = draw.reds;
    int smallest = 0;
    int largest = 0;
    for (int ball = 1; ball <= RedBallCount; ++ball) {
        if (!draw.hasRed(ball))
            continue;
        figures.sum += ball;
        if (smallest == 0)
            smallest = ball;
        largest = ball;
    }
    figures.span = largest - smallest;
    // Bit b - 1 holds ball b, so the odd balls are the even bits.
    constexpr uint64_t oddBalls = 0x155555555ull;
    figures.odd = popCount(reds & oddBalls);
    figures.even = popCount(reds) - figures.odd;
    figures.big = popCount(reds & ballBits(17, 33));
    figures.small = popCount(reds & ballBits(1, 16));
    figures.zones = {popCount(reds & ballBits(1, 11)), popCount(reds & ballBits(12, 22)),
                     popCount(reds & ballBits(23, 33))};
    // A bit of pairs marks a ball whose successor is drawn too; every run of two or more balls
    // is one unbroken stretch of such bits, counted by its first bit.
    const uint64_t pairs = reds & (reds >> 1);
    figures.runs = popCount(pairs & ~(pairs << 1));
    figures.repeats = popCount(reds & previous.reds);
    return figures;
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
