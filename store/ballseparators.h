#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// What separates the balls of a line, for every reader of ball lines (the history import and the
// ticket parser): blanks, commas, semicolons, bars and quotes, and the full-width comma,
// semicolon, blank and bar that Chinese sites and editors produce. Each reader adds the marks it
// also passes over: the import "+", the ticket parser (for which "+" parts reds from blues) the
// colon after 胆 and 拖.
namespace ballseparators {

inline constexpr std::array<std::string_view, 4> Wide = {"\xEF\xBC\x8C", "\xEF\xBC\x9B",
                                                         "\xE3\x80\x80", "\xEF\xBD\x9C"};
inline constexpr std::string_view WidePlus = "\xEF\xBC\x8B";
inline constexpr std::string_view WideColon = "\xEF\xBC\x9A";

inline bool isAscii(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\v':
    case '\f':
    case '\r':
    case ',':
    case ';':
    case '|':
    case '"':
        return true;
    default:
        return false;
    }
}

// Length of the separator at the start of text (not empty), 0 when there is none.
inline std::size_t length(std::string_view text)
{
    if (isAscii(text[0]))
        return 1;
    for (std::string_view wide : Wide)
        if (text.substr(0, wide.size()) == wide)
            return wide.size();
    return 0;
}

} // namespace ballseparators
