/*
 * Converts between a typed ball choice and a bit set. parseBallChoice walks the text once,
 * skipping separators and reading a number or a range at each stop, and returns at the first piece
 * it can't accept with a message quoting it. Balls read before that piece stay in the result, so a
 * caller must look at the error before using them. ballChoiceText writes a set back as two-digit
 * numbers.
 */
#include "ballchoice.h"

#include "ballseparators.h"
#include "storetext.h"

#include <array>

namespace {

// Beside the separators of ball lines, a choice may be typed as a list: "、" and new lines.
constexpr std::string_view ListComma = "\xE3\x80\x81";
constexpr std::array<std::string_view, 5> RangeMarks = {"-", "~", "\xEF\xBD\x9E", "\xEF\xBC\x8D",
                                                        "\xE2\x80\x93"};

// Returns the byte length of the mark the text starts with, or 0; marks differ in length, so the
// caller needs it to step past.
size_t markLength(std::string_view text, const std::string_view *marks, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (text.substr(0, marks[i].size()) == marks[i])
            return marks[i].size();
    return 0;
}

// Reads text[0], so the text must not be empty; both callers check this first.
size_t separatorLength(std::string_view text)
{
    if (const size_t length = ballseparators::length(text))
        return length;
    if (text[0] == '\n')
        return 1;
    return text.substr(0, ListComma.size()) == ListComma ? ListComma.size() : 0;
}

// Reads a number at the start of text; its length, 0 when there is none.
size_t readNumber(std::string_view text, int &value)
{
    size_t length = 0;
    value = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
        // The cap keeps a long digit string from overflowing int while its digits are still
        // consumed: 99999 becomes 1000, which the range check then rejects.
        value = std::min(value * 10 + (text[length] - '0'), 1000);
        ++length;
    }
    return length;
}

// Quotes the input up to the next separator or 24 bytes, then steps back over UTF-8 continuation
// bytes if the cut split a character.
std::string shown(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && end < 24 && separatorLength(text.substr(end)) == 0)
        ++end;
    // Not in the middle of a character.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

} // namespace

BallChoice parseBallChoice(std::string_view text, int highest)
{
    BallChoice choice;
    const std::string range = "01–" + twoDigitText(highest);
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t skip = separatorLength(text.substr(i))) {
            i += skip;
            continue;
        }
        const std::string_view rest = text.substr(i);
        int first = 0;
        size_t length = readNumber(rest, first);
        if (length == 0) {
            choice.error = "看不懂“" + shown(rest) + "”：请输入号码或范围，例如 01-20 25 33";
            return choice;
        }
        // A lone number is a range of one. In "01-20" the lengths add up to 2 + 1 + 2 = 5; the
        // mark must touch both numbers, since a separator after it leaves no second number.
        int last = first;
        if (const size_t mark =
                markLength(rest.substr(length), RangeMarks.data(), RangeMarks.size())) {
            const size_t second = readNumber(rest.substr(length + mark), last);
            if (second == 0) {
                choice.error = "范围“" + shown(rest) + "”不完整：例如 01-20";
                return choice;
            }
            length += mark + second;
        }
        // A reversed range such as "20-01" gets this message too.
        if (first < 1 || last > highest || first > last) {
            choice.error = "“" + std::string(rest.substr(0, length)) + "”超出 " + range + " 的范围";
            return choice;
        }
        for (int ball = first; ball <= last; ++ball)
            choice.balls |= uint64_t(1) << (ball - 1);
        i += length;
    }
    return choice;
}

std::string ballChoiceText(uint64_t balls)
{
    std::string text;
    // Clears the lowest set bit each time, so the balls come out in increasing order.
    for (uint64_t m = balls; m; m &= m - 1) {
        if (!text.empty())
            text += ' ';
        text += twoDigitText(__builtin_ctzll(m) + 1);
    }
    return text;
}
