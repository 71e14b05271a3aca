#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The separators of number texts, from the user's locale at start-up (UTF-8; a separator may take
// more than one byte).
struct NumberFormat
{
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
};

// The text of hits * 100 / divisor with one decimal, the integer digits grouped by three, at least
// one digit before the decimal separator. Rounding: the second decimal alone decides, 5..9 round
// away from zero. Exact integer arithmetic; see the .cpp for why it matches the extended-precision
// rule the cells follow. A zero result has no sign.
// Requires divisor != 0, |divisor| < 2^40 and |hits| <= |divisor| * 1000.
std::string percentText(int64_t hits, int64_t divisor, const NumberFormat &format);

// Converts a number text: blanks (U+0020) before and after, an optional "+" or "-", decimal
// digits with an optional fraction after the decimal separator, an optional exponent ("E" or "e",
// optional sign, at least one digit). At least one digit must stand before or after the decimal
// separator: "5." and ".5" convert, ".", "", "1e" and "1e+" do not. No thousands separators.
// Throws NumberTextError ("'<text>' is not a valid floating point value") for any other text and
// InputError ("Floating point overflow") when the value is beyond the range of a double; a value
// too small for a double becomes zero. The result is the correctly rounded double of the decimal
// value, whatever the process's C locale.
double parseNumberText(std::string_view text, const NumberFormat &format);

enum class CellColour { Red, Blue };

// A percentage cell's colour: red when the value its text shows reaches the limit, blue otherwise.
// The text is converted to a double exactly as the limit's own text was, so a cell that shows the
// limit's value is always red (0.1 shows as 0.1 and reaches a limit of 0.1). Throws as
// parseNumberText does.
CellColour cellColour(std::string_view cellText, double limit, const NumberFormat &format);
