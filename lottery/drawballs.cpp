/*
 * The slower path for draws that the inline reader can't settle from two-digit texts alone. It
 * stops at the first bad or repeated ball and returns an empty draw.
 */
#include "drawballs.h"

#include "integerrule.h"

bool readBallTextByRule(std::string_view text, int32_t &value)
{
    return tryParseInteger(text, value);
}

DrawBalls readDrawBallsByRule(const std::string_view *texts)
{
    DrawBalls draw;
    for (int i = 0; i < RedsPerDraw; ++i) {
        int32_t red = 0;
        if (!readBallText(texts[i], red) || red < 1 || red > RedBallCount)
            return {};
        const uint64_t bit = uint64_t(1) << (red - 1);
        if (draw.reds & bit)
            return {};
        draw.reds |= bit;
    }
    int32_t blue = 0;
    if (!readBallText(texts[RedsPerDraw], blue) || blue < 1 || blue > BlueBallCount)
        return {};
    // Set last, since a nonzero blue is what marks the draw valid.
    draw.blue = blue;
    return draw;
}

DrawBalls readDrawBalls(const DrawBallTexts &texts)
{
    return readDrawBalls(texts.data());
}
