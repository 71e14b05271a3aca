#pragma once

#include <array>
#include <cstdint>
#include <string>

// One ball's footer figures over the rows a trend chart shows (N rows, the ball drawn in k).
struct BallSummary
{
    int32_t appearances = 0;     // 出现次数: k
    int32_t currentOmission = 0; // 当前遗漏: the omission at the last row shown, 0 when drawn there
    int32_t maxOmission = 0;     // 最大遗漏: the largest omission among the rows shown
    int32_t longestRun = 0; // 最大连出: the most consecutive rows shown that all hold the ball
    int32_t rows = 0;       // N

    // 平均遗漏: (N - k) / (k + 1) with one decimal, halves rounded up.
    std::string averageOmissionText() const;
};

// The footer rows in the order the chart shows them.
enum class FooterRow { Appearances, AverageOmission, MaxOmission, LongestRun, CurrentOmission };
constexpr int FooterRowCount = 5;

// UTF-8 texts: the row's title, its definition (the row's tooltip), and a ball's figure in it.
const char *footerRowTitle(FooterRow row);
const char *footerRowDefinition(FooterRow row);
std::string footerRowText(FooterRow row, const BallSummary &summary);

// What the number in a cell of a ball column means, and how an invalid draw counts (UTF-8).
const char *omissionDefinition();
const char *invalidDrawDefinition();
