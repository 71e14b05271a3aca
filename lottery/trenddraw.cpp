#include "trenddraw.h"

#include "integerrule.h"

namespace {

bool readBall(std::string_view text, int32_t &value)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (text.size() == 1 && digit(text[0])) {
        value = text[0] - '0';
        return true;
    }
    return tryParseInteger(text, value);
}

// Any texts, each read by the integer rule.
TrendDraw readByRule(const std::string_view *texts)
{
    TrendDraw draw;
    for (int i = 0; i < RedsPerDraw; ++i) {
        int32_t red = 0;
        if (!readBall(texts[i], red) || red < 1 || red > RedBallCount)
            return {};
        const uint64_t bit = uint64_t(1) << (red - 1);
        if (draw.reds & bit)
            return {};
        draw.reds |= bit;
    }
    int32_t blue = 0;
    if (!readBall(texts[RedsPerDraw], blue) || blue < 1 || blue > BlueBallCount)
        return {};
    draw.blue = blue;
    return draw;
}

// A digit's worth as the tens and as the units of a two-digit number; any other character is
// worth 128, which puts the number out of the balls' range.
struct DigitValues
{
    std::array<uint8_t, 256> tens{};
    std::array<uint8_t, 256> units{};

    constexpr DigitValues()
    {
        for (int c = 0; c < 256; ++c) {
            const bool digit = c >= '0' && c <= '9';
            tens[c] = uint8_t(digit ? (c - '0') * 10 : 128);
            units[c] = uint8_t(digit ? c - '0' : 128);
        }
    }

    // The number two characters make, or 128 or more when they are not two digits.
    unsigned read(std::string_view text) const
    {
        return unsigned(tens[uint8_t(text[0])]) + units[uint8_t(text[1])];
    }
};

constexpr DigitValues Digits;

} // namespace

// Nearly every stored ball is two plain digits, which the integer rule reads as their decimal
// value: such draws are read here by table without a branch per ball. Any text that is not two
// digits, or a number out of its range, sends the draw to the rule.
TrendDraw readTrendDraw(const std::string_view *texts)
{
    unsigned notPlain = 0;
    uint64_t reds = 0;
    uint64_t repeated = 0;
    for (int i = 0; i < RedsPerDraw; ++i) {
        const std::string_view text = texts[i];
        if (text.size() != 2)
            return readByRule(texts);
        // 0 wraps round to a large number, and out of range it names no ball.
        const unsigned index = Digits.read(text) - 1;
        notPlain |= unsigned(index >= unsigned(RedBallCount));
        const uint64_t bit = uint64_t(1) << (index & 63);
        repeated |= reds & bit;
        reds |= bit;
    }
    const std::string_view blueText = texts[RedsPerDraw];
    if (blueText.size() != 2)
        return readByRule(texts);
    const unsigned blue = Digits.read(blueText);
    notPlain |= unsigned(blue - 1 >= unsigned(BlueBallCount));
    if (notPlain)
        return readByRule(texts);
    if (repeated)
        return {};
    TrendDraw draw;
    draw.reds = reds;
    draw.blue = int(blue);
    return draw;
}

TrendDraw readTrendDraw(const DrawBallTexts &texts)
{
    return readTrendDraw(texts.data());
}
