#include "percentagecell.h"

namespace {

// A line edit keeps 2 pixels between its frame and the text on each side, and scrolls once the
// text plus a 1-pixel cursor is wider than what is left. These margins hand those pixels back:
// the text starts against the frame, and "100.0" (33 pixels in the window's font) fits in the
// 33 pixels inside the frame.
constexpr QMargins InnerMarginsGivenBack(-2, 0, -3, 0);

} // namespace

PercentageCell::PercentageCell(const QString &objectName, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setTextMargins(InnerMarginsGivenBack);
    // A new text puts the cursor at its end, which would scroll a text too wide for the cell so
    // that its start is cut off; the old cells showed the start.
    connect(this, &QLineEdit::textChanged, this, [this] { setCursorPosition(0); });
}
