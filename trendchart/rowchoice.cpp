/*
 * Turns a choice of draws into a half-open range of stored indexes, and into its text.
 */
#include "rowchoice.h"

#include <algorithm>

namespace {

std::pair<int, int> lastDraws(int count, int storedCount)
{
    // Asking for 30 of 20 stored draws would start at -10; the clamp gives all 20.
    return {std::max(0, storedCount - count), storedCount};
}

} // namespace

std::pair<int, int> chosenRows(RowChoice choice, int storedCount, std::pair<int, int> visibleSpan)
{
    switch (choice) {
    case RowChoice::Range:
        return visibleSpan;
    case RowChoice::Last30:
        return lastDraws(30, storedCount);
    case RowChoice::Last50:
        return lastDraws(50, storedCount);
    case RowChoice::Last100:
        return lastDraws(100, storedCount);
    case RowChoice::All:
        break;
    }
    return {0, storedCount};
}

const char *rowChoiceText(RowChoice choice)
{
    // Indexed by the enum's value, so the order must follow RowChoice.
    static const char *const texts[RowChoiceCount] = {"当前范围", "最近 30 期", "最近 50 期",
                                                      "最近 100 期", "全部"};
    return texts[int(choice)];
}
