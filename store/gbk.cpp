#include "gbk.h"

#include <algorithm>
#include <cstddef>

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length in bytes of the character starting at utf8[pos].
std::size_t characterLength(std::string_view utf8, std::size_t pos)
{
    if (static_cast<unsigned char>(utf8[pos]) < 0x80)
        return 1;
    std::size_t length = 1;
    while (length < 4 && pos + length < utf8.size() &&
           isContinuation(static_cast<unsigned char>(utf8[pos + length])))
        ++length;
    return length;
}

constexpr std::string_view Euro = "\xE2\x82\xAC";

// Code page 936 holds ASCII and the euro sign (byte 0x80) in one byte, every other character in
// two.
int characterWidth(std::string_view utf8, std::size_t pos, std::size_t length)
{
    if (length == 1 && static_cast<unsigned char>(utf8[pos]) < 0x80)
        return 1;
    return utf8.substr(pos, length) == Euro ? 1 : 2;
}

} // namespace

int gbkWidth(std::string_view utf8)
{
    int width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t length = characterLength(utf8, pos);
        width += characterWidth(utf8, pos, length);
        pos += length;
    }
    return width;
}

std::string_view cutToGbkWidth(std::string_view utf8, int maxWidth)
{
    // Nearly every stored text is ASCII, one byte of width per byte: cut by counting.
    const std::size_t head = std::min(utf8.size(), static_cast<std::size_t>(std::max(maxWidth, 0)));
    std::size_t ascii = 0;
    while (ascii < head && static_cast<unsigned char>(utf8[ascii]) < 0x80)
        ++ascii;
    if (ascii == head)
        return utf8.substr(0, head);
    int width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t length = characterLength(utf8, pos);
        const int charWidth = characterWidth(utf8, pos, length);
        if (width + charWidth > maxWidth)
            break;
        width += charWidth;
        pos += length;
    }
    return utf8.substr(0, pos);
}
