#pragma once

#include <array>
#include <string>

// One draw as the user sees it: the period text and the seven balls, all stored as text (UTF-8).
struct DrawRecord
{
    std::string bh;
    std::array<std::string, 7> h; // H1..H6 the reds in entry order, H7 the blue

    bool operator==(const DrawRecord &other) const { return bh == other.bh && h == other.h; }
};

// Field numbers as the table knows them: 0 is BH, 1..7 are H1..H7.
constexpr int FieldCount = 8;
constexpr int FieldBH = 0;
// Their names in the file's table DATA, in that order.
inline constexpr const char *FieldNames[FieldCount] = {"BH", "H1", "H2", "H3",
                                                       "H4", "H5", "H6", "H7"};
