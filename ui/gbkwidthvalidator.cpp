#include "gbkwidthvalidator.h"

#include "gbk.h"

#include <algorithm>

namespace {

int widthOf(const QString &text)
{
    return gbkWidth(text.toStdString());
}

QString cutTo(const QString &text, int maxWidth)
{
    const std::string utf8 = text.toStdString();
    const std::string_view kept = cutToGbkWidth(utf8, std::max(maxWidth, 0));
    return QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size()));
}

} // namespace

GbkWidthValidator::GbkWidthValidator(int maxWidth, QObject *parent)
    : QValidator(parent), m_maxWidth(maxWidth)
{
}

QValidator::State GbkWidthValidator::validate(QString &input, int &pos) const
{
    if (widthOf(input) <= m_maxWidth)
        return Acceptable;

    // The line edit calls this after each change with the cursor just after the inserted text,
    // and the text before the change was within the limit; so cutting the end of what lies
    // before the cursor removes exactly the overflow of the insertion.
    pos = std::clamp(pos, 0, static_cast<int>(input.size()));
    const QString after = input.mid(pos);
    const int afterWidth = widthOf(after);
    if (afterWidth > m_maxWidth) {
        // Not from typing (the text was set as a whole): keep its beginning.
        input = cutTo(input, m_maxWidth);
        pos = std::min(pos, static_cast<int>(input.size()));
        return Acceptable;
    }
    const QString before = cutTo(input.left(pos), m_maxWidth - afterWidth);
    input = before + after;
    pos = static_cast<int>(before.size());
    return Acceptable;
}
