#include "ballstatistics.h"

#include "drawtable.h"
#include "refreshsuspension.h"

#include <string_view>

void countBalls(DrawTable &table, RedHitCounts &redHits, BlueHitCounts &blueHits)
{
    static constexpr std::string_view RedFields[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
    redHits.fill(0);
    blueHits.fill(0);
    table.first();
    const RefreshSuspension suspension(table);
    while (!table.eof()) {
        for (const std::string_view field : RedFields) {
            const int32_t red = table.fieldInteger(field);
            if (red >= 1 && red <= RedBallCount)
                ++redHits[red - 1];
        }
        const int32_t blue = table.fieldInteger("h7");
        if (blue >= 1 && blue <= BlueBallCount)
            ++blueHits[blue - 1];
        table.next();
    }
}

CellTexts cellTexts(const RedHitCounts &redHits, const BlueHitCounts &blueHits, int64_t n,
                    const NumberFormat &format)
{
    CellTexts texts;
    // Six reds per draw; in 64 bits, since 6 * n passes 2^31 long before n does.
    const int64_t redBalls = n * RedsPerDraw;
    for (size_t i = 0; i < redHits.size(); ++i)
        texts[i] = percentText(redHits[i], redBalls, format);
    for (size_t j = 0; j < blueHits.size(); ++j)
        texts[redHits.size() + j] = percentText(blueHits[j], n, format);
    return texts;
}
