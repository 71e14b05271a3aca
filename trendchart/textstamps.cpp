#include "textstamps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

void TextStamps::setFont(const QFont &font)
{
    m_font = font;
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
    return stamp;
}

void TextStamps::drawStamp(QPainter &painter, const QRect &cell, Stamp &stamp)
{
    // Where the text goes in a cell of this size, worked out as drawText works it out.
    if (stamp.cell != cell.size()) {
        const QRectF box = QFontMetricsF(m_font).boundingRect(QRectF(QPointF(0, 0), cell.size()),
                                                              Qt::AlignCenter, stamp.text.text());
        stamp.offset = box.topLeft();
        stamp.cell = cell.size();
    }
    // A text drawn in another font than it was laid out in is laid out again.
    if (painter.font() != m_font)
        painter.setFont(m_font);
    painter.drawStaticText(cell.topLeft() + stamp.offset, stamp.text);
}
