/*
 * Reads the texts of one draw into a set of reds and a blue, refusing the whole draw at the first
 * text that fails.
 */
#include "trenddraw.h"

#include "integerrule.h"

namespace {

bool readBall(std::string_view text, int32_t &value)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    // A lone digit is converted here; any other text is left to tryParseInteger.
    if (text.size() == 1 && digit(text[0])) {
        value = text[0] - '0';
        return true;
    }
    return tryParseInteger(text, value);
}

} // namespace

TrendDraw readTrendDrawByRule(const std::string_view *texts)
{
    TrendDraw draw;
    for (int i = 0; i < RedsPerDraw; ++i) {
        int32_t red = 0;
        // Returns a fresh draw, so the reds gathered so far are dropped.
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

TrendDraw readTrendDraw(const DrawBallTexts &texts)
{
    return readTrendDraw(texts.data());
}
