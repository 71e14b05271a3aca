#pragma once

#include <QString>

class DrawTable;

// The stored draws by their period text.

// The index of the stored draw with this period, -1 when none is stored or the table is closed:
// the store's look-up.
int findStoredPeriod(const DrawTable &table, const QString &period);
QString storedPeriod(const DrawTable &table, int index);
