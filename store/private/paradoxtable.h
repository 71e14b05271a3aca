#pragma once

#include "drawrecord.h"

#include <string>
#include <string_view>
#include <vector>

// The draw table as the old Windows program left it: a Paradox table file (DATA.db) with the
// Alpha fields BH (5) and H1..H7 (2) holding GBK text.

// True when the bytes are not an SQLite file and begin with a plausible Paradox table header
// (file type of a table, known version, block size and field count). Says nothing about whether
// the rest of the file is sound.
bool looksLikeParadoxTable(std::string_view fileBytes);

// Reads every record of the table. The bytes are the whole file, read before; nothing here
// touches the file. The text fields are cut at their NUL padding, trailing blanks removed, and
// decoded from GBK. Throws StoreError, with a message for the user naming path, when the table is
// damaged, protected by a password or not a draw table.
std::vector<DrawRecord> readParadoxDraws(std::string_view fileBytes, const std::string &path);
