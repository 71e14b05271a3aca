#pragma once

#include "wheeldesign.h"
#include "wheeltables.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the wheel search programs share: the guarantee of a code, and the table files of a folder,
// read only when proven and written whole or not at all.

// The guarantee whose code (65, 64, 54, 55, 44) is code; false when there is none.
bool guaranteeOf(const std::string &code, WheelGuarantee &guarantee);

// The wheel in the file at path, when it reads and keeps its guarantee; else none.
WheelBlocks readTable(const std::string &path, const WheelDesign &design);

// Writes the wheel to path through a new file renamed over it; a failure ends the program with a
// message.
void writeTable(const std::string &path, const WheelBlocks &blocks);

// The wheel for points + 1 places without the last one: a ticket that holds it takes the lowest
// place it lacks instead, which meets every draw over the first points places at least as well.
WheelBlocks withoutLastPlace(const WheelBlocks &larger, int points);

// What a table program is asked: the guarantee's code and v, then flags each with a value
// ("--seconds 60"), read in one place. A flag given twice keeps both values (see all).
class TableArguments
{
public:
    // False, after saying why on the error stream (the usage when too few arguments), when the
    // code does not read or v is not a number from minReds to maxReds.
    bool read(int argc, char **argv, const char *usage, int minReds = MinWheelReds,
              int maxReds = MaxWheelReds);

    WheelGuarantee guarantee() const { return m_guarantee; }
    int reds() const { return m_reds; }
    WheelDesign design() const { return wheelDesign(m_guarantee, m_reds); }
    // The folder of the tables (--dir, default lottery/wheels) and a table's file in it.
    std::string folder() const { return text("--dir", "lottery/wheels"); }
    std::string tablePath(int reds) const;

    double number(const char *flag, double fallback) const;
    uint64_t count(const char *flag, uint64_t fallback) const;
    bool yes(const char *flag, bool fallback) const;
    std::string text(const char *flag, const std::string &fallback) const;
    std::vector<std::string> all(const char *flag) const;

private:
    const std::string *last(const char *flag) const;

    WheelGuarantee m_guarantee = WheelGuarantee::Six5;
    int m_reds = 0;
    std::vector<std::pair<std::string, std::string>> m_flags;
};
