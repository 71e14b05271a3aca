#pragma once

#include "wheeldesign.h"

#include <string>
#include <string_view>

// The shipped tables, lottery/wheels/<code>-<v>.txt (65-12.txt: 中6保5 over 12 reds): one ticket a
// line, six places 1..v separated by blanks. They are built into the program.

// "65-12"
std::string wheelTableName(WheelGuarantee guarantee, int reds);

// The shipped table for a guarantee and v chosen reds, or an empty list when there is none.
WheelBlocks shippedWheel(WheelGuarantee guarantee, int reds);

// A table's text into tickets; throws std::runtime_error naming the line that is not block
// distinct places 1..points.
WheelBlocks parseWheelTable(std::string_view text, int points, int block);
// The tickets as a table's text, places in increasing order, one ticket a line.
std::string wheelTableText(const WheelBlocks &blocks);

// The built-in text of a table by name, empty when there is none (generated from lottery/wheels).
std::string_view shippedWheelText(std::string_view name);
