#include "textstamps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

#include <algorithm>

void TextStamps::setFont(const QFont &font)
{
    m_font = font;
    m_lineHeight = QFontMetricsF(font).height();
    m_texts.clear();
    m_numbers.clear();
}

void TextStamps::draw(QPainter &painter, const QRect &cell, const QString &text)
{
    auto found = m_texts.find(text);
    if (found == m_texts.end())
        found = m_texts.insert(text, stamp(text));
    drawStamp(painter, cell, *found);
}

void TextStamps::draw(QPainter &painter, const QRect &cell, int number)
{
    auto found = m_numbers.find(number);
    if (found == m_numbers.end())
        found = m_numbers.insert(number, stamp(QString::number(number)));
    drawStamp(painter, cell, *found);
}

TextStamps::Stamp TextStamps::stamp(const QString &text) const
{
    Stamp stamp;
    stamp.text = QStaticText(text);
    stamp.text.setTextFormat(Qt::PlainText);
    stamp.text.prepare(QTransform(), m_font);
    stamp.ascii = std::all_of(text.begin(), text.end(),
                              [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    return stamp;
}

void TextStamps::drawStamp(QPainter &painter, const QRect &cell, Stamp &stamp)
{
    // Where the text goes in a cell of this size, worked out as drawText works it out: its line
    // centred, as wide as laid out and, in the font's own glyphs, as high as the font. Other
    // scripts come from other fonts, whose lines are higher.
    if (stamp.cell != cell.size()) {
        if (stamp.ascii) {
            stamp.offset = QPointF((cell.width() - stamp.text.size().width()) / 2,
                                   (cell.height() - m_lineHeight) / 2);
        } else {
            const QRectF box = QFontMetricsF(m_font).boundingRect(
                QRectF(QPointF(0, 0), cell.size()), Qt::AlignCenter, stamp.text.text());
            stamp.offset = box.topLeft();
        }
        stamp.cell = cell.size();
    }
    // A text drawn in another font than it was laid out in is laid out again.
    if (painter.font() != m_font)
        painter.setFont(m_font);
    painter.drawStaticText(cell.topLeft() + stamp.offset, stamp.text);
}
