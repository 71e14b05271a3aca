/*
 * Turns one ball's figures into footer texts. Title and definition come from a table indexed by
 * the row, while footerRowText picks the figure in a switch, so a new row needs an entry in both.
 * Only the average is computed here; the other figures are printed as stored.
 */
#include "ballsummary.h"

std::string BallSummary::averageOmissionText() const
{
    // Ten times the quotient, rounded half up in integers: (20 (N - k) + (k + 1)) / (2 (k + 1)).
    const int64_t divisor = 2 * (int64_t(appearances) + 1);
    // For N = 10 and k = 2 this is (160 + 3) / 6 = 27, shown as 2.7. A ball never drawn divides by
    // 2, not 0, and gives N itself.
    const int64_t tenths = (20 * (int64_t(rows) - appearances) + appearances + 1) / divisor;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

namespace {

struct FooterRowTexts
{
    const char *title;
    const char *definition;
};

const FooterRowTexts &texts(FooterRow row)
{
    // The entries must stay in the order of the FooterRow values, which index them.
    static const FooterRowTexts rows[FooterRowCount] = {
        {"出现次数", "出现次数：所显示的各期中，这个球开出的期数。"},
        {"平均遗漏", "平均遗漏：（显示的期数 − 出现次数）÷（出现次数 + 1），保留一位小数。"},
        {"最大遗漏", "最大遗漏：所显示的各期中，这个球所在列里最大的遗漏数。"},
        {"最大连出", "最大连出：所显示的各期中，连续几期都开出这个球的最长期数。"},
        {"当前遗漏", "当前遗漏：这个球在所显示的最后一期的遗漏；最后一期开出了它时为 0。"},
    };
    return rows[int(row)];
}

} // namespace

const char *footerRowTitle(FooterRow row)
{
    return texts(row).title;
}

const char *footerRowDefinition(FooterRow row)
{
    return texts(row).definition;
}

std::string footerRowText(FooterRow row, const BallSummary &summary)
{
    switch (row) {
    case FooterRow::Appearances:
        return std::to_string(summary.appearances);
    case FooterRow::AverageOmission:
        return summary.averageOmissionText();
    case FooterRow::MaxOmission:
        return std::to_string(summary.maxOmission);
    case FooterRow::LongestRun:
        return std::to_string(summary.longestRun);
    case FooterRow::CurrentOmission:
        return std::to_string(summary.currentOmission);
    }
    return {};
}

const char *omissionDefinition()
{
    return "遗漏：到这一期为止（含这一期）这个球连续没有开出的期数，按全部已存的各期计算，"
           "不只是显示的各期；上一期开出时这一期为 1，从未开出时为到这一期为止的已存期数。";
}

const char *invalidDrawDefinition()
{
    return "号码不是六个不同的红球 1–33 加一个蓝球 1–16 的一期以灰色显示，算作没有开出任何球。";
}
