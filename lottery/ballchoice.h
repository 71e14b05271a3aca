#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A choice of balls as players type it: numbers and ranges, "01-20 25 33" (also "1～5", "3－9"),
// separated by blanks, commas, semicolons or 、 (half- or full-width).
struct BallChoice
{
    uint64_t balls = 0; // bit n - 1 for ball n
    std::string error;  // UTF-8 for the user; empty when the text is good
};

// highest: 33 for reds, 16 for blues. An empty text is the empty choice.
BallChoice parseBallChoice(std::string_view text, int highest);

// The choice as "01 02 05", increasing.
std::string ballChoiceText(uint64_t balls);
