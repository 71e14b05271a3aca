#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QSize>
#include <QStaticText>
#include <QString>

class QPainter;
class QRect;

// Texts of one font drawn centred in cells, each laid out once and kept for the next paints: a
// screen of the trend chart shows the same few hundred numbers over and over, and laying a text
// out costs far more than drawing it.
class TextStamps
{
public:
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }

    // Draws with the painter's pen, in this font, where QPainter::drawText(cell,
    // Qt::AlignCenter, text) would.
    void draw(QPainter &painter, const QRect &cell, const QString &text);
    void draw(QPainter &painter, const QRect &cell, int number);

private:
    struct Stamp
    {
        QStaticText text;
        QSize cell;     // the size of cell the offset is for
        QPointF offset; // from the cell's top left corner to the text's
        bool ascii = false;
    };

    Stamp stamp(const QString &text) const;
    void drawStamp(QPainter &painter, const QRect &cell, Stamp &stamp);

    QFont m_font;
    qreal m_lineHeight = 0;
    QHash<QString, Stamp> m_texts;
    QHash<int, Stamp> m_numbers;
};
