/*
 * Loads and stores wheel tables and reads the command line of the programs that work on them. A
 * table is parsed and then proven against its design before a caller gets it, so an empty wheel
 * stands for a missing file as well as an unproven one. Flags are kept as text in the order given
 * and turned into numbers only when asked for.
 */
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
        // Buffered text may fail only when it reaches the disk, so it is flushed before the test.
        // The inner scope then closes the file before the rename.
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
    // Two tickets can become equal once the last place is swapped out; the set keeps one of them.
    std::set<WheelBlock> blocks;
    for (WheelBlock block : larger) {
        if (block & last) {
            block &= ~last;
            // The lowest set bit of ~block is the lowest place the ticket lacks. With points 6,
            // 1001011 loses bit 6 to become 1011, lacks place 2 and ends as 1111. ~block cannot be
            // zero, as a bit was just cleared.
            block |= WheelBlock(1) << __builtin_ctz(~block);
        }
        blocks.insert(block);
    }
    return WheelBlocks(blocks.begin(), blocks.end());
}

bool TableArguments::read(int argc, char **argv, const char *usage, int minReds, int maxReds)
{
    if (argc < 3) {
        std::cerr << usage << "\n";
        return false;
    }
    if (!guaranteeOf(argv[1], m_guarantee)) {
        std::cerr << "unknown guarantee " << argv[1] << "\n";
        return false;
    }
    m_reds = std::atoi(argv[2]);
    // design() is built from the two members just set, and only once v is within range.
    if (m_reds < minReds || m_reds > maxReds || !design().isValid()) {
        std::cerr << "v out of range\n";
        return false;
    }
    // Flags are taken in pairs, so a last flag without a value is dropped.
    for (int i = 3; i + 1 < argc; i += 2)
        m_flags.emplace_back(argv[i], argv[i + 1]);
    return true;
}

// Takes its own v, so a caller can also reach the tables next to the one asked for.
std::string TableArguments::tablePath(int reds) const
{
    return folder() + "/" + wheelTableName(m_guarantee, reds) + ".txt";
}

const std::string *TableArguments::last(const char *flag) const
{
    // Searched from the back, so "--seed 1 --seed 2" gives 2.
    for (auto it = m_flags.rbegin(); it != m_flags.rend(); ++it)
        if (it->first == flag)
            return &it->second;
    return nullptr;
}

double TableArguments::number(const char *flag, double fallback) const
{
    const std::string *value = last(flag);
    // The fallback is for an absent flag only; a value that is no number reads as 0.
    return value ? std::atof(value->c_str()) : fallback;
}

uint64_t TableArguments::count(const char *flag, uint64_t fallback) const
{
    const std::string *value = last(flag);
    return value ? std::strtoull(value->c_str(), nullptr, 10) : fallback;
}

bool TableArguments::yes(const char *flag, bool fallback) const
{
    const std::string *value = last(flag);
    return value ? std::atoi(value->c_str()) != 0 : fallback;
}

std::string TableArguments::text(const char *flag, const std::string &fallback) const
{
    const std::string *value = last(flag);
    return value ? *value : fallback;
}

std::vector<std::string> TableArguments::all(const char *flag) const
{
    std::vector<std::string> values;
    for (const auto &[name, value] : m_flags)
        if (name == flag)
            values.push_back(value);
    return values;
}
