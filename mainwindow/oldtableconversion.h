#pragma once

#include <string>

// Start-up: when the table file at dbPath is the old program's Paradox table, converts it and
// says so in an information box. Throws when it cannot be converted; the old files are then as
// they were, and the table must not be opened.
void convertOldTable(const std::string &dbPath);
