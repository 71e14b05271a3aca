#include "wheeltablefiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

bool guaranteeOf(const std::string &code, WheelGuarantee &guarantee)
{
    for (WheelGuarantee g : AllWheelGuarantees) {
        if (guaranteeCode(g) == code) {
            guarantee = g;
            return true;
        }
    }
    return false;
}

WheelBlocks readTable(const std::string &path, const WheelDesign &design)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    WheelBlocks blocks = parseWheelTable(text.str(), design.points, design.block);
    return proveWheel(design, blocks).holds ? blocks : WheelBlocks();
}

void writeTable(const std::string &path, const WheelBlocks &blocks)
{
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << wheelTableText(blocks);
        out.flush();
        if (!out) {
            std::cerr << "cannot write " << temporary << "\n";
            std::exit(1);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "cannot replace " << path << "\n";
        std::exit(1);
    }
}

WheelBlocks withoutLastPlace(const WheelBlocks &larger, int points)
{
    const WheelBlock last = WheelBlock(1) << points;
    std::set<WheelBlock> blocks;
    for (WheelBlock block : larger) {
        if (block & last) {
            block &= ~last;
            block |= WheelBlock(1) << __builtin_ctz(~block);
        }
        blocks.insert(block);
    }
    return WheelBlocks(blocks.begin(), blocks.end());
}
