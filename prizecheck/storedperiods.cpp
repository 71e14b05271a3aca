#include "storedperiods.h"

#include "drawtable.h"

#include <string>
#include <string_view>

int findStoredPeriod(const DrawTable &table, const QString &period)
{
    const std::string key = period.trimmed().toStdString();
    int low = 0;
    int high = table.storedCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (table.storedText(middle, 0) < std::string_view(key))
            low = middle + 1;
        else
            high = middle;
    }
    return low < table.storedCount() && table.storedText(low, 0) == key ? low : -1;
}

QString storedPeriod(const DrawTable &table, int index)
{
    const std::string_view text = table.storedText(index, 0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
