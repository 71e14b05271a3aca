#include "trenddraw.h"

#include "integerrule.h"

namespace {

// One or two plain digits take the short way; anything else goes through the integer rule, which
// reads those the same.
bool readBall(std::string_view text, int32_t &value)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (text.size() == 1 && digit(text[0])) {
        value = text[0] - '0';
        return true;
    }
    if (text.size() == 2 && digit(text[0]) && digit(text[1])) {
        value = (text[0] - '0') * 10 + (text[1] - '0');
        return true;
    }
    return tryParseInteger(text, value);
}

} // namespace

TrendDraw readTrendDraw(const DrawBallTexts &texts)
{
    TrendDraw draw;
    for (int i = 0; i < RedsPerDraw; ++i) {
        int32_t red = 0;
        if (!readBall(texts[i], red) || red < 1 || red > RedBallCount)
            return {};
        const uint64_t bit = uint64_t(1) << (red - 1);
        if (draw.reds & bit)
            return {};
        draw.reds |= bit;
    }
    int32_t blue = 0;
    if (!readBall(texts[RedsPerDraw], blue) || blue < 1 || blue > BlueBallCount)
        return {};
    draw.blue = blue;
    return draw;
}
