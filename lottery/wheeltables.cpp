/*
 * Converts wheel tables between text and bit masks, with place p held as bit p - 1. shippedWheel
 * looks a table's text up by name and hands it to the strict parser with the sizes taken from the
 * design. wheelTableText goes the other way, and parseWheelTable can read its output back when
 * given matching sizes.
 */
#include "wheeltables.h"

#include <stdexcept>

std::string wheelTableName(WheelGuarantee guarantee, int reds)
{
    return guaranteeCode(guarantee) + "-" + std::to_string(reds);
}

WheelBlocks shippedWheel(WheelGuarantee guarantee, int reds)
{
    const std::string_view text = shippedWheelText(wheelTableName(guarantee, reds));
    // A table that does not exist is an ordinary empty result, while a malformed one throws from
    // the parser.
    if (text.empty())
        return {};
    const WheelDesign design = wheelDesign(guarantee, reds);
    return parseWheelTable(text, design.points, design.block);
}

WheelBlocks parseWheelTable(std::string_view text, int points, int block)
{
    WheelBlocks blocks;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank lines are counted too, so the number in an error matches the line in the text.
        ++lineNumber;
        WheelBlock ticket = 0;
        int count = 0;
        bool bad = false;
        size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
                ++i;
                continue;
            }
            int value = 0;
            size_t digits = 0;
            // At most three digits are taken, so value cannot overflow; a fourth digit fails the
            // separator test below.
            while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 3) {
                value = value * 10 + (line[i] - '0');
                ++i;
                ++digits;
            }
            // The range is tested before the shift, so 0 or a place above points yields no bit and
            // the line is refused.
            const WheelBlock bit = value >= 1 && value <= points ? WheelBlock(1) << (value - 1) : 0;
            if (digits == 0 || bit == 0 || (ticket & bit) ||
                (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')) {
                bad = true;
                break;
            }
            ticket |= bit;
            ++count;
        }
        if (count == 0 && !bad)
            continue;
        if (bad || count != block)
            throw std::runtime_error("wheel table line " + std::to_string(lineNumber) + " is not " +
                                     std::to_string(block) + " distinct numbers 1.." +
                                     std::to_string(points));
        blocks.push_back(ticket);
    }
    return blocks;
}

std::string wheelTableText(const WheelBlocks &blocks)
{
    std::string text;
    for (WheelBlock block : blocks) {
        bool first = true;
        // Clearing the lowest bit each time gives increasing places: binary 100101 is written as 1
        // 3 6.
        for (WheelBlock m = block; m; m &= m - 1) {
            if (!first)
                text += ' ';
            text += std::to_string(__builtin_ctz(m) + 1);
            first = false;
        }
        text += '\n';
    }
    return text;
}
