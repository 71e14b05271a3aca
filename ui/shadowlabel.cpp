/*
 * Lays out and paints one line of text in two passes offset by a pixel, with the size hints and
 * resizing that go with it. The hint includes the offset, and a change of text, font or auto-size
 * resizes the label to the hint while auto-size is on.
 */
#include "shadowlabel.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int ShadowSize = 1;

} // namespace

ShadowLabel::ShadowLabel(const QString &objectName, const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QColor ShadowLabel::shadowColor() const
{
    return m_shadowColor.isValid() ? m_shadowColor : palette().color(QPalette::Light);
}

void ShadowLabel::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    update();
}

void ShadowLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

void ShadowLabel::setText(const QString &text)
{
    QLabel::setText(text);
    fitToText();
}

QSize ShadowLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + ShadowSize, metrics.height() + ShadowSize};
}

QSize ShadowLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setFont(font());

    const int flags = int(alignment()) | Qt::TextSingleLine;
    const QRect box = rect();
    painter.setPen(shadowColor());
    // Both boxes have the same size and differ by one pixel each way, so the offset holds for
    // every alignment.
    painter.drawText(box.adjusted(0, 0, -ShadowSize, -ShadowSize), flags, text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box.adjusted(ShadowSize, ShadowSize, 0, 0), flags, text());
}

void ShadowLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void ShadowLabel::fitToText()
{
    if (m_autoSize)
        resize(sizeHint());
}
