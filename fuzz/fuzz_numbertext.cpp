// The number-text conversion against a second, plain reading with strtod in the C locale. The
// first byte picks the decimal separator (one or more bytes, or none), the rest is the text.

#include "fuzzcheck.h"
#include "inputerror.h"
#include "numbertext.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr const char *Separators[] = {".", ",", "\xD9\xAB", "\xEF\xBC\x8E", ""};

enum class Outcome { Value, NotANumber, Overflow };

struct Reading
{
    Outcome outcome = Outcome::NotANumber;
    double value = 0;
};

// Blanks trimmed, the separator turned into ".", then strtod must take the whole rest. Only
// digits, signs and exponent letters may stand beside the separator, which keeps out what strtod
// reads beyond the rule: other white space, hexadecimal, "inf" and "nan".
Reading plainReading(std::string_view text, std::string_view separator)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        if (!separator.empty() && text.substr(i, separator.size()) == separator) {
            plain += '.';
            i += separator.size();
            continue;
        }
        const char c = text[i++];
        if ((c < '0' || c > '9') && c != '+' && c != '-' && c != 'e' && c != 'E')
            return {};
        plain += c;
    }
    char *end = nullptr;
    errno = 0;
    const double value = std::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size())
        return {};
    if (errno == ERANGE && std::isinf(value))
        return {Outcome::Overflow, 0};
    return {Outcome::Value, value};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    NumberFormat format;
    format.decimalSeparator = Separators[data[0] % std::size(Separators)];
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);

    const Reading expected = plainReading(text, format.decimalSeparator);
    try {
        const double value = parseNumberText(text, format);
        fuzzRequire(expected.outcome == Outcome::Value, "converts only when strtod does");
        fuzzRequire(value == expected.value && std::signbit(value) == std::signbit(expected.value),
                    "the value is strtod's, the sign of zero included");
        fuzzRequire(cellColour(text, value, format) == CellColour::Red,
                    "a cell showing the limit's value is red");
    } catch (const NumberTextError &error) {
        fuzzRequire(expected.outcome == Outcome::NotANumber, "refused only when strtod refuses");
        // what() is a C string: a NUL in the text ends the message there.
        const std::string message =
            "'" + std::string(text) + "' is not a valid floating point value";
        fuzzRequire(std::string(error.what()) == message.c_str(), "the refusal names the text");
    } catch (const InputError &error) {
        fuzzRequire(expected.outcome == Outcome::Overflow, "overflow only when strtod overflows");
        fuzzRequire(std::string(error.what()) == "Floating point overflow", "the overflow text");
    }
    return 0;
}
