// Period texts: number -> text -> number and text -> number -> text under the integer rule. The
// input is read both as a text and, from its first eight bytes, as a number.

#include "fuzzcheck.h"
#include "integerrule.h"
#include "periodtext.h"
#include "storeerror.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The decimal digits of n after its sign, zero-padded so that sign and digits take five.
std::string plainPeriodText(int64_t n)
{
    std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    if (digits.size() < 5)
        digits.insert(sign, 5 - digits.size(), '0');
    return digits;
}

void checkNumber(int64_t n)
{
    const std::string text = periodText(n);
    fuzzRequire(text == plainPeriodText(n), "a period text is the padded decimal number");
    int32_t back = 0;
    const bool inRange = n >= INT32_MIN && n <= INT32_MAX;
    fuzzRequire(tryParseInteger(text, back) == inRange, "a period text converts within int32");
    fuzzRequire(!inRange || back == n, "a period text reads back as its number");

    const auto last = static_cast<int32_t>(n);
    fuzzRequire(nextPeriodText(last) == periodText(int64_t(last) + 1), "the next period's text");
    const auto year = static_cast<int>(n);
    const std::string byDefault = defaultPeriodText(year);
    fuzzRequire(byDefault.size() == 5 && byDefault.substr(2) == "000" &&
                    parseInteger(byDefault) == (year % 100 + 100) % 100 * 1000,
                "the default text is the two-digit year and 000");
}

void checkText(const std::string &text)
{
    int32_t value = 0;
    if (tryParseInteger(text, value)) {
        const std::string again = periodText(value);
        fuzzRequire(parseInteger(again) == value,
                    "a text's number reads back from its period text");
        bool digitsOnly = !text.empty();
        for (char c : text)
            digitsOnly = digitsOnly && c >= '0' && c <= '9';
        if (digitsOnly)
            fuzzRequire((again == text) ==
                            (text.size() == 5 || (text.size() > 5 && text[0] != '0')),
                        "a five-digit text, or a longer one without leading zeros, comes back");
    }
    try {
        const PeriodSpan span = periodSpan(text, text, 2024);
        fuzzRequire(text.empty() || span.lastPeriodNo == value, "the span's last value");
        fuzzRequire(span.startText == (text.empty() ? "24000" : text), "the span's start text");
    } catch (const ConvertError &) {
        fuzzRequire(!text.empty() && !tryParseInteger(text, value), "the span refuses no number");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    checkText(std::string(reinterpret_cast<const char *>(data), size));
    if (size >= sizeof(int64_t)) {
        int64_t n = 0;
        std::memcpy(&n, data, sizeof n);
        checkNumber(n);
        // Small numbers as well, where the padding is.
        checkNumber(n % 200000);
    }
    return 0;
}
