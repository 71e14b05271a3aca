#pragma once

#include "drawballs.h"
#include "drawtable.h"

#include <algorithm>
#include <array>
#include <utility>

// Calls use(draw) with the stored draws [first, last) of the table in key order, whatever range is
// in force, read from the table's memory a chunk of rows at a time through the one draw reader.
template <typename Use>
void forEachStoredDraw(const DrawTable &table, int first, int last, Use &&use)
{
    const int count = std::min(last, table.storedCount());
    constexpr int ChunkDraws = 128;
    std::array<DrawTable::StoredRow, ChunkDraws> rows;
    for (int chunk = std::max(first, 0); chunk < count; chunk += ChunkDraws) {
        const int chunkCount = std::min(ChunkDraws, count - chunk);
        table.storedRows(chunk, chunkCount, rows.data());
        for (int i = 0; i < chunkCount; ++i)
            use(readDrawBalls(rows[std::size_t(i)].data() + 1));
    }
}

// The same with every stored draw from index first on.
template <typename Use> void forEachStoredDraw(const DrawTable &table, int first, Use &&use)
{
    forEachStoredDraw(table, first, table.storedCount(), std::forward<Use>(use));
}

template <typename Use> void forEachStoredDraw(const DrawTable &table, Use &&use)
{
    forEachStoredDraw(table, 0, std::forward<Use>(use));
}
