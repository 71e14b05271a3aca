#pragma once

#include <QString>

class DrawTable;

// The stored draws by their period text. Stored draws are in the byte order of their period
// texts, so a period is found by binary search in the table's memory.

// The index of the stored draw with this period, -1 when none is stored.
int findStoredPeriod(const DrawTable &table, const QString &period);
QString storedPeriod(const DrawTable &table, int index);
