// The integer rule against a second, plain reading of it with strtoll and strtoul.

#include "fuzzcheck.h"
#include "integerrule.h"
#include "storeerror.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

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

std::optional<int32_t> plainHex(std::string_view digits)
{
    if (!allOf(digits, isHexDigit))
        return std::nullopt;
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.size() > 8)
        return std::nullopt;
    const unsigned long value = std::strtoul(std::string(digits).c_str(), nullptr, 16);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> plainDecimal(std::string_view text)
{
    const std::string_view digits =
        !text.empty() && (text.front() == '+' || text.front() == '-') ? text.substr(1) : text;
    if (!allOf(digits, isDecimalDigit))
        return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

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
        fuzzRequire(parseInteger(text) == value && converts, "parseInteger agrees");
    } catch (const ConvertError &error) {
        fuzzRequire(!converts, "parseInteger throws only when the text does not convert");
        // what() is a C string: a NUL in the text ends the message there.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        fuzzRequire(std::string(error.what()) == message.c_str(),
                    "the conversion message names the text");
    }
    return 0;
}
