#pragma once

#include <utility>

// Which draws the trend chart shows: the range in force in the main window, the last few
// stored draws, or all of them.
enum class RowChoice { Range, Last30, Last50, Last100, All };
constexpr int RowChoiceCount = 5;

// The chosen draws as indexes [first, last) into the stored ones.
std::pair<int, int> chosenRows(RowChoice choice, int storedCount, std::pair<int, int> visibleSpan);

// The choice's text in the chart's list (UTF-8).
const char *rowChoiceText(RowChoice choice);
