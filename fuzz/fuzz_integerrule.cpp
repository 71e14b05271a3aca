// The integer rule against a second, plain reading of it with strtoll and strtoul.

#include "fuzzcheck.h"
#include "integerrule.h"
#include "storeerror.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// An empty text fails although no character in it does, so a lone "$", "0x" or "-" is refused by
// the readers that pass their digits here.
bool allOf(std::string_view text, bool (*test)(char))
{
    for (char c : text)
        if (!test(c))
            return false;
    return !text.empty();
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads the digits after a hexadecimal prefix as a 32-bit pattern, not as a signed amount, so no
// sign is accepted.
std::optional<int32_t> plainHex(std::string_view digits)
{
    if (!allOf(digits, isHexDigit))
        return std::nullopt;
    // Leading zeros must go before the length is judged: "0000000001" is still 1. The last digit
    // stays, so "000" becomes "0" and not an empty text.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    // Eight digits fill 32 bits exactly, so strtoul cannot overflow below.
    if (digits.size() > 8)
        return std::nullopt;
    const unsigned long value = std::strtoul(std::string(digits).c_str(), nullptr, 16);
    // The upper half of the range comes out negative: "FFFFFFFF" gives -1 and "80000000" gives
    // INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> plainDecimal(std::string_view text)
{
    // One sign is set aside for the digit check only; strtoll later gets the text with it. "+-5"
    // leaves "-5" and is refused, as is "- 5".
    const std::string_view digits =
        !text.empty() && (text.front() == '+' || text.front() == '-') ? text.substr(1) : text;
    if (!allOf(digits, isDecimalDigit))
        return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Skips leading spaces only; a trailing one, as in "12 ", fails the digit check. The prefix must
// come first, so "-$5" reaches the decimal reading and is refused at the "$".
std::optional<int32_t> plainReading(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(start);
    if (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')
        return plainHex(rest.substr(1));
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return plainHex(rest.substr(2));
    return plainDecimal(rest);
}

// A number's decimal and hexadecimal texts convert exactly when the number fits the form.
void checkNumber(int64_t n)
{
    int32_t value = 0;
    const bool fits = n >= INT32_MIN && n <= INT32_MAX;
    fuzzRequire(tryParseInteger(std::to_string(n), value) == fits && (!fits || value == n),
                "a number's decimal text converts within int32");
    // Room for "$", at most sixteen digits and the closing NUL.
    char hex[24];
    std::snprintf(hex, sizeof hex, "$%llX", static_cast<unsigned long long>(n));
    // As unsigned, a negative number is huge and does not fit: -1 prints as sixteen F digits, too
    // many for 32 bits.
    const bool fitsHex = static_cast<uint64_t>(n) <= UINT32_MAX;
    fuzzRequire(tryParseInteger(hex, value) == fitsHex &&
                    (!fitsHex || value == static_cast<int32_t>(static_cast<uint32_t>(n))),
                "a number's hexadecimal text converts within 32 bits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<int32_t> expected = plainReading(text);
    int32_t value = 0;
    const bool converts = tryParseInteger(text, value);
    fuzzRequire(converts == expected.has_value(), "converts exactly when the plain reading does");
    fuzzRequire(!converts || value == *expected, "the value of the plain reading");
    try {
        // The value is compared as well as the success, so a parseInteger that returns for a
        // refused text is caught too.
        fuzzRequire(parseInteger(text) == value && converts, "parseInteger agrees");
    } catch (const ConvertError &error) {
        fuzzRequire(!converts, "parseInteger throws only when the text does not convert");
        // what() is a C string: a NUL in the text ends the message there.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        fuzzRequire(std::string(error.what()) == message.c_str(),
                    "the conversion message names the text");
    }
    if (size >= sizeof(int64_t)) {
        int64_t n = 0;
        // Copied bytewise because the input need not be aligned for an int64_t.
        std::memcpy(&n, data, sizeof n);
        checkNumber(n);
        // Near the ends of the range, where the limits are.
        const int64_t near = static_cast<int8_t>(data[0]);
        // The sums are 64-bit, so they pass the limits without overflow. 2147483648 must fail as
        // decimal, yet its hexadecimal text "$80000000" converts.
        checkNumber(INT32_MAX + near);
        checkNumber(INT32_MIN + near);
        checkNumber(UINT32_MAX + near);
    }
    return 0;
}
