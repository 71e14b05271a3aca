#pragma once

#include "game.h"

#include <array>
#include <cstdint>
#include <string_view>

// A stored draw's balls: the reds as a set and the blue. A draw whose texts are not six distinct
// reds 1..33 and a blue 1..16 is invalid and holds no ball at all, so that it counts as a draw in
// which no ball appeared. This is the one reading of a stored draw: the statistics, the trend
// chart, the prize check and the filter agree on what a valid draw is because they all read here.
struct DrawBalls
{
    uint64_t reds = 0; // bit b - 1: red ball b
    int blue = 0;      // 1..16; 0 when the draw is invalid

    bool isValid() const { return blue != 0; }
    bool hasRed(int ball) const { return (reds >> (ball - 1)) & 1u; }
};

// Ball index in the trend's arrays: reds 1..33 at 0..32, blues 1..16 at 33..48.
constexpr int blueBallIndex(int blue)
{
    return RedBallCount + blue - 1;
}

// The integer rule's reading of a ball text that is not one or two plain digits.
bool readBallTextByRule(std::string_view text, int32_t &value);

// The texts of H1..H6 and H7.
using DrawBallTexts = std::array<std::string_view, BallsPerDraw>;

// A ball text as an integer: one or two plain digits, else the integer rule. False when the text
// is no integer at all; the value is not checked against the balls' range.
inline bool readBallText(std::string_view text, int32_t &value)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (text.size() == 2 && digit(text[0]) && digit(text[1])) {
        value = (text[0] - '0') * 10 + (text[1] - '0');
        return true;
    }
    if (text.size() == 1 && digit(text[0])) {
        value = text[0] - '0';
        return true;
    }
    return readBallTextByRule(text, value);
}

// Reads each text by the integer rule, as the ball statistics do.
DrawBalls readDrawBalls(const DrawBallTexts &texts);
// The texts read by the integer rule itself, for texts that are not all two plain digits.
DrawBalls readDrawBallsByRule(const std::string_view *texts);

namespace drawballs {

// A digit's worth as the tens and as the units of a two-digit number; any other character is
// worth 128, which puts the number out of the balls' range.
inline constexpr std::array<uint8_t, 256> DigitTens = [] {
    std::array<uint8_t, 256> worth{};
    for (int c = 0; c < 256; ++c)
        worth[std::size_t(c)] = uint8_t(c >= '0' && c <= '9' ? (c - '0') * 10 : 128);
    return worth;
}();
inline constexpr std::array<uint8_t, 256> DigitUnits = [] {
    std::array<uint8_t, 256> worth{};
    for (int c = 0; c < 256; ++c)
        worth[std::size_t(c)] = uint8_t(c >= '0' && c <= '9' ? c - '0' : 128);
    return worth;
}();

// The number two characters make, or 128 or more when they are not two digits.
inline unsigned twoDigits(std::string_view text)
{
    return unsigned(DigitTens[uint8_t(text[0])]) + DigitUnits[uint8_t(text[1])];
}

} // namespace drawballs

// The same for the BallsPerDraw texts from texts on. Nearly every stored ball is two plain
// digits, which the integer rule reads as their decimal value: such draws are read here by table
// without a branch per ball, inline in the loop that reads a million of them. Any text that is
// not two digits, or a number out of its range, sends the draw to the rule.
inline DrawBalls readDrawBalls(const std::string_view *texts)
{
    unsigned notPlain = 0;
    uint64_t reds = 0;
    uint64_t repeated = 0;
    for (int i = 0; i < RedsPerDraw; ++i) {
        const std::string_view text = texts[i];
        if (text.size() != 2)
            return readDrawBallsByRule(texts);
        // 0 wraps round to a large number, and out of range it names no ball.
        const unsigned index = drawballs::twoDigits(text) - 1;
        notPlain |= unsigned(index >= unsigned(RedBallCount));
        const uint64_t bit = uint64_t(1) << (index & 63);
        repeated |= reds & bit;
        reds |= bit;
    }
    const std::string_view blueText = texts[RedsPerDraw];
    if (blueText.size() != 2)
        return readDrawBallsByRule(texts);
    const unsigned blue = drawballs::twoDigits(blueText);
    notPlain |= unsigned(blue - 1 >= unsigned(BlueBallCount));
    if (notPlain)
        return readDrawBallsByRule(texts);
    if (repeated)
        return {};
    DrawBalls draw;
    draw.reds = reds;
    draw.blue = int(blue);
    return draw;
}
