#include "compactdraw.h"

#include "drawballs.h"
#include "drawtable.h"
#include "game.h"
#include "integerrule.h"
#include "prizerules.h"

std::optional<CompactDraw> compactDraw(const DrawTable &table, int index)
{
    DrawBallTexts texts;
    for (int field = 1; field <= BallsPerDraw; ++field)
        texts[std::size_t(field - 1)] = table.storedText(index, field);
    const DrawBalls balls = readDrawBalls(texts);
    if (!balls.isValid())
        return std::nullopt;
    CompactDraw draw{balls.reds, static_cast<uint16_t>(1u << (balls.blue - 1)), 0, index};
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
