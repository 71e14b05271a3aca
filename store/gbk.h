#pragma once

#include <string_view>

// Widths of UTF-8 texts counted as the GBK code page (Windows' 936) would store them: an ASCII
// character and the euro sign take one byte, any other character two. Field widths and typing
// limits are GBK byte counts.
//
// A character is an ASCII byte, or any other byte with the continuation bytes (10xxxxxx) that
// follow it, four bytes at most. So a width of w never covers more than 2 * w UTF-8 bytes,
// malformed input included.

int gbkWidth(std::string_view utf8);

// The longest beginning of utf8 whose GBK width is at most maxWidth; never splits a character.
std::string_view cutToGbkWidth(std::string_view utf8, int maxWidth);
