#pragma once

#include "wheeldesign.h"
#include "wheeltables.h"

#include <string>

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
