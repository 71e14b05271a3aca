#pragma once

#include "drawballs.h"
#include "drawtable.h"

#include <algorithm>
#include <array>

// Calls use(draw) with every stored draw of the table in key order, whatever range is in force,
// read from the table's memory a chunk of rows at a time through the one draw reader.
template <typename Use> void forEachStoredDraw(const DrawTable &table, Use &&use)
{
    const int count = table.storedCount();
    constexpr int ChunkDraws = 128;
    std::array<DrawTable::StoredRow, ChunkDraws> rows;
    for (int chunk = 0; chunk < count; chunk += ChunkDraws) {
        const int chunkCount = std::min(ChunkDraws, count - chunk);
        table.storedRows(chunk, chunkCount, rows.data());
        for (int i = 0; i < chunkCount; ++i)
            use(readDrawBalls(rows[std::size_t(i)].data() + 1));
    }
}
