#pragma once

#include <cstdint>
#include <string_view>

// The integer rule by which stored and typed texts are read as numbers.
//
// Leading spaces are skipped (spaces only, no tabs). Then one of two forms, and nothing after it:
// - decimal: an optional "+" or "-" and one or more decimal digits, value within int32;
// - hexadecimal: "$", "x", "X", "0x" or "0X" and one or more hexadecimal digits with at most eight
//   significant ones (leading zeros are free), read as a 32-bit two's-complement value, so
//   "$FFFFFFFF" is -1.
// The sign belongs to the decimal form only: "-$10" and "+0x10" do not convert. An introducer
// without digits ("$", "x", "0x") does not convert either; "0" alone is the decimal zero.
// Leading zeros are allowed in both forms ("07001" is 7001). The empty text, blanks only, a sign
// alone, a trailing blank and a value out of range do not convert.

bool tryParseInteger(std::string_view text, int32_t &value);

// Throws ConvertError("'<text>' is not a valid integer value") when text does not convert.
int32_t parseInteger(std::string_view text);
