#pragma once

#include "drawrecord.h"

#include <string>
#include <vector>

// The draws as a CSV file: UTF-8 with a byte-order mark (so that spreadsheet programs on Chinese
// Windows read it as UTF-8), the header 期号,红1,红2,红3,红4,红5,红6,蓝, one draw per line in the
// order given, texts as stored, lines ended by CR LF. A text holding a comma, a double quote or a
// line end is quoted. The importer reads the file back.
std::string exportCsv(const std::vector<DrawRecord> &draws);
