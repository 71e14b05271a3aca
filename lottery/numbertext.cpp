#include "numbertext.h"

#include "inputerror.h"

#include <charconv>
#include <stdexcept>

// Why exact integer arithmetic gives the cells' text.
//
// The cells' rule for v = hits * 100 / divisor: compute v in x86 extended precision (64-bit
// mantissa: hits / divisor, then * 100), round that to 18 significant decimal digits, and let the
// digit in the second decimal place decide the rounding to one decimal. The rule therefore only
// needs q = floor(v * 100) = floor(hits * 10000 / divisor), which integers give exactly, provided
// the rule's decimal form has the same hundredths as v. It does, for 0 <= hits <= divisor < 2^40:
//
// - The two extended operations err by at most 2^-64 each, relatively, so the computed value is
//   within 1.1e-19 * v of v. Rounding to 18 significant digits moves it by at most half a unit of
//   the 18th digit, at most 5e-18 * v. Together less than 5.2e-18 * v <= 5.2e-16, as v <= 100.
// - When hits * 10000 is a multiple of divisor, v has at most five significant digits, so it is a
//   point of the 18-digit grid, and the computed value lies well within half a grid step of it
//   (1.1e-19 * v against 5e-18 * 10^floor(log10 v), 5e-19 * v just below a power of ten): the
//   rounding gives v exactly.
// - Otherwise v * 100 lies strictly between q and q + 1, at least 1 / divisor from both, so v
//   lies at least 1 / (100 * divisor) > 9e-15 from every multiple of 0.01 (divisor < 2^40; the
//   statistics never come near it: their divisors are below 6 * 2^31 and the margin there is at
//   least 7.7e-13). The perturbation of at most 5.2e-16 cannot cross one, and the hundredths stay.
//
// tst_numbertext compares this function with the literal rule in long double for every divisor of
// small ranges and for the hits next to the hundredths of divisors close to 2^31.

namespace {

uint64_t magnitude(int64_t value)
{
    return value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
}

std::string groupedDigits(uint64_t value, const std::string &separator)
{
    const std::string digits = std::to_string(value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

[[noreturn]] void failConversion(std::string_view text)
{
    throw NumberTextError("'" + std::string(text) + "' is not a valid floating point value");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string percentText(int64_t hits, int64_t divisor, const NumberFormat &format)
{
    if (divisor == 0)
        throw std::invalid_argument("percentText: divisor 0");
    const uint64_t h = magnitude(hits);
    const uint64_t d = magnitude(divisor);
    // floor(h * 10000 / d), split so that no product exceeds 64 bits within the stated bounds.
    const uint64_t hundredths = h / d * 10000 + h % d * 10000 / d;
    const uint64_t tenths = hundredths / 10 + (hundredths % 10 >= 5 ? 1 : 0);

    std::string text;
    if (tenths != 0 && (hits < 0) != (divisor < 0))
        text += '-';
    text += groupedDigits(tenths / 10, format.thousandSeparator);
    text += format.decimalSeparator;
    text += char('0' + tenths % 10);
    return text;
}

double parseNumberText(std::string_view text, const NumberFormat &format)
{
    // The text is checked here and copied in the one form std::from_chars reads, which is
    // locale-independent and rounds correctly: [-]digits[.digits][e[-]digits].
    std::string plain;
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    const auto copyDigits = [&] {
        const size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            plain += text[i++];
        return i - start;
    };

    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        if (negative)
            plain += '-';
        ++i;
    }
    const size_t mantissaStart = plain.size();
    const size_t integerDigits = copyDigits();
    size_t fractionDigits = 0;
    const std::string &separator = format.decimalSeparator;
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
        i += separator.size();
        plain += '.';
        fractionDigits = copyDigits();
    }
    if (integerDigits + fractionDigits == 0)
        failConversion(text);
    const std::string mantissa = plain.substr(mantissaStart);

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        plain += 'e';
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            if (negativeExponent)
                plain += '-';
            ++i;
        }
        const size_t exponentStart = i;
        if (copyDigits() == 0)
            failConversion(text);
        for (size_t k = exponentStart; k < i && exponent < 1000000000; ++k)
            exponent = exponent * 10 + (text[k] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    skipBlanks();
    if (i != text.size())
        failConversion(text);

    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double on one side or the other: the power of ten of the leading
        // non-zero digit tells which (a zero mantissa is never out of range).
        const size_t leading = mantissa.find_first_not_of("0.");
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const long long power =
            leading < point ? static_cast<long long>(point - leading) - 1
                            : static_cast<long long>(point) - static_cast<long long>(leading);
        if (power + exponent >= 0)
            throw InputError("Floating point overflow");
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size())
        failConversion(text);
    return value;
}

CellColour cellColour(std::string_view cellText, double limit, const NumberFormat &format)
{
    return parseNumberText(cellText, format) >= limit ? CellColour::Red : CellColour::Blue;
}
