#pragma once

#include "storeerror.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class DrawTable;

// The eight texts of the dialog as typed: the period (BH), then H1..H7.
using DrawTexts = std::array<std::string, 8>;

// The box of a rejected submit, owned by the dialog, with the error icon.
inline constexpr const char *RejectedCaption = "错误";
inline constexpr const char *RejectedText = "输入数据有错误,请检查.";

struct SubmitResult
{
    enum class Outcome { Rejected, Stored };
    Outcome outcome = Outcome::Rejected;

    // Stored, and the stored period reads as an integer: the new LastPeriodNo, the dialog's next
    // proposal and the main window's end-period text.
    int32_t lastPeriodNo = 0;
    std::string proposalText;
    std::string endPeriodText;

    // Stored, but the stored period is no integer: the draw is in the table, the three values
    // above are not set and LastPeriodNo must stay as it was. The dialog empties its fields
    // first, then reports this failure.
    std::optional<ConvertError> conversionFailure;
};

// The dialog's submit without the window. Rejected, with nothing done, when one of the texts is
// empty (a text of blanks is not empty). Otherwise begins an insertion, writes the texts as typed
// (the table cuts them to its widths), posts, and reads the stored period back as an integer.
// A failure of the table, such as a duplicate period, propagates from insert or post; nothing
// after it is done.
SubmitResult submitDraw(DrawTable &table, const DrawTexts &texts);
