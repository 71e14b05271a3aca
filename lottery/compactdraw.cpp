#include "compactdraw.h"

#include "drawtable.h"
#include "game.h"
#include "integerrule.h"
#include "prizerules.h"

bool readBall(std::string_view text, int &ball)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (text.size() == 1 && digit(text[0])) {
        ball = text[0] - '0';
        return true;
    }
    if (text.size() == 2 && digit(text[0]) && digit(text[1])) {
        ball = (text[0] - '0') * 10 + (text[1] - '0');
        return true;
    }
    int32_t value = 0;
    if (!tryParseInteger(text, value))
        return false;
    ball = value;
    return true;
}

std::optional<CompactDraw> compactDraw(const DrawTable &table, int index)
{
    CompactDraw draw{0, 0, 0, index};
    for (int field = 1; field <= RedsPerDraw; ++field) {
        int red = 0;
        if (!readBall(table.storedText(index, field), red) || red < 1 || red > RedBallCount)
            return std::nullopt;
        draw.reds |= RedMask(1) << (red - 1);
    }
    if (__builtin_popcountll(draw.reds) != RedsPerDraw)
        return std::nullopt;
    int blue = 0;
    if (!readBall(table.storedText(index, BallsPerDraw), blue) || blue < 1 || blue > BlueBallCount)
        return std::nullopt;
    draw.blue = static_cast<uint16_t>(1u << (blue - 1));
    int32_t period = 0;
    if (tryParseInteger(table.storedText(index, 0), period))
        draw.era = static_cast<uint16_t>(prizeEra(period));
    return draw;
}

CompactDraws readCompactDraws(const DrawTable &table, int first, int last)
{
    CompactDraws result;
    result.draws.reserve(static_cast<size_t>(std::max(0, last - first)));
    for (int index = first; index < last; ++index) {
        if (const std::optional<CompactDraw> draw = compactDraw(table, index))
            result.draws.push_back(*draw);
        else
            ++result.invalidCount;
    }
    return result;
}
