#pragma once

#include <QColor>
#include <QLabel>

// A label that draws its text twice: once in the shadow colour one pixel up and to the left, then
// in the text colour on top. The background is filled with the window colour. The box keeps one
// pixel of room above and left of the text for the shadow.
class ShadowLabel : public QLabel
{
    Q_OBJECT
public:
    ShadowLabel(const QString &objectName, const QString &text, QWidget *parent);

    // An invalid colour (the default) means the palette's light colour, the system's button
    // highlight.
    QColor shadowColor() const;
    void setShadowColor(const QColor &color);

    // When on, the label's size follows its text and font; its top-left corner stays.
    void setAutoSize(bool on);

    // Hides QLabel::setText so that an auto-sized label follows its new text; call it through a
    // ShadowLabel pointer.
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToText();

    QColor m_shadowColor;
    bool m_autoSize = false;
};
