#include "ballstatistics.h"

#include "drawballs.h"
#include "drawtable.h"
#include "integerrule.h"
#include "refreshsuspension.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// Draws read from the table's memory at a time: a few kilobytes of views.
constexpr int ChunkDraws = 128;

// A stored ball as an integer. A text that does not convert makes its draw current and throws
// the rule's conversion error, as reading the field at the table's cursor would.
inline int32_t ballValue(DrawTable &table, std::string_view text, int gridRow)
{
    int32_t value = 0;
    if (readBallText(text, value))
        return value;
    const std::string failed(text);
    table.moveToGridRow(gridRow);
    return parseInteger(failed);
}

} // namespace

// Reads the visible draws in the table's memory rather than stepping its cursor through them;
// the cursor ends where the stepping would have left it: on the last draw after a complete run,
// on the failing draw otherwise.
void countBalls(DrawTable &table, RedHitCounts &redHits, BlueHitCounts &blueHits)
{
    redHits.fill(0);
    blueHits.fill(0);
    // Reads the rest of the table first when it is still being read, with the progress shown.
    table.finishLoading();
    table.first();
    const RefreshSuspension suspension(table);
    const auto [begin, end] = table.visibleSpan();
    std::array<DrawTable::StoredRow, ChunkDraws> rows;
    for (int chunk = begin; chunk < end; chunk += ChunkDraws) {
        const int count = std::min(ChunkDraws, end - chunk);
        table.storedRows(chunk, count, rows.data());
        for (int i = 0; i < count; ++i) {
            const DrawTable::StoredRow &row = rows[static_cast<std::size_t>(i)];
            const int gridRow = chunk + i - begin;
            for (std::size_t field = 1; field <= RedsPerDraw; ++field) {
                const int32_t red = ballValue(table, row[field], gridRow);
                if (red >= 1 && red <= RedBallCount)
                    ++redHits[static_cast<std::size_t>(red - 1)];
            }
            const int32_t blue = ballValue(table, row[BallsPerDraw], gridRow);
            if (blue >= 1 && blue <= BlueBallCount)
                ++blueHits[static_cast<std::size_t>(blue - 1)];
        }
    }
    if (end > begin)
        table.last();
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
