/*
 * Finds stored draws by their trimmed period text, and reads a period back as field 0 of a stored
 * index.
 */
#include "storedperiods.h"

#include "drawtable.h"

#include <string>
#include <string_view>

int findStoredPeriod(const DrawTable &table, const QString &period)
{
    return table.findStored(period.trimmed().toStdString());
}

QString storedPeriod(const DrawTable &table, int index)
{
    const std::string_view text = table.storedText(index, 0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
