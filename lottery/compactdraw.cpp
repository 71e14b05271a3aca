/*
 * Converts stored draws from text to the compact form, leaving out and counting those whose balls
 * are not valid. Each kept draw carries its index in the table, because after a gap its position
 * in the result no longer matches.
 */
#include "compactdraw.h"

#include "drawballs.h"
#include "drawtable.h"
#include "game.h"
#include "integerrule.h"
#include "prizerules.h"

std::optional<CompactDraw> compactDraw(const std::string_view *ballTexts, std::string_view period,
                                       int32_t index)
{
    const DrawBalls balls = readDrawBalls(ballTexts);
    if (!balls.isValid())
        return std::nullopt;
    CompactDraw draw{balls.reds, static_cast<uint16_t>(1u << (balls.blue - 1)), 0, index};
    // A period that doesn't parse leaves the era at 0.
    int32_t number = 0;
    if (tryParseInteger(period, number))
        draw.era = static_cast<uint16_t>(prizeEra(number));
    return draw;
}

std::optional<CompactDraw> compactDraw(const DrawTable &table, int index)
{
    DrawBallTexts texts;
    // Field 0 is the period, so the balls start at field 1.
    for (int field = 1; field <= BallsPerDraw; ++field)
        texts[std::size_t(field - 1)] = table.storedText(index, field);
    return compactDraw(texts.data(), table.storedText(index, 0), index);
}

CompactDraws readCompactDraws(const DrawTable &table, int first, int last)
{
    CompactDraws result;
    // A reversed range would otherwise become a huge unsigned size.
    result.draws.reserve(static_cast<size_t>(std::max(0, last - first)));
    for (int index = first; index < last; ++index) {
        if (const std::optional<CompactDraw> draw = compactDraw(table, index))
            result.draws.push_back(*draw);
        else
            ++result.invalidCount;
    }
    return result;
}
