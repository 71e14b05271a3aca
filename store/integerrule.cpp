/*
 * Turns text into a 32-bit integer, in decimal or hexadecimal. What follows the leading spaces
 * picks one of two parsers, which write the result only on success; the throwing variant wraps the
 * same path, so both accept exactly the same texts.
 */
#include "integerrule.h"

#include "storeerror.h"

#include <string>

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseHex(std::string_view digits, int32_t &value)
{
    if (digits.empty())
        return false;
    uint32_t result = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return false;
        // Leading zeros do not count, so "$0000000010" is 16; with eight significant digits at
        // most, the shift below cannot push out a set bit.
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return false;
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    value = static_cast<int32_t>(result);
    return true;
}

bool parseDecimal(std::string_view text, int32_t &value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    // The magnitude limit is 2^31 for negative values, 2^31 - 1 otherwise.
    const uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    uint64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        // Checking after each digit keeps magnitude at or below 2^31 before the next
        // multiplication, so the 64-bit value cannot wrap however long the text is.
        if (magnitude > limit)
            return false;
    }
    // Negates in 64 bits, because the 2147483648 of "-2147483648" does not fit int32 before the
    // sign is applied.
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return true;
}

} // namespace

bool tryParseInteger(std::string_view text, int32_t &value)
{
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    std::string_view rest = text.substr(start);
    if (rest.empty())
        return false;
    if (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')
        return parseHex(rest.substr(1), value);
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return parseHex(rest.substr(2), value);
    return parseDecimal(rest, value);
}

int32_t parseInteger(std::string_view text)
{
    int32_t value = 0;
    if (!tryParseInteger(text, value))
        throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}
