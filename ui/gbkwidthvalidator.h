#pragma once

#include <QValidator>

// Keeps a line edit's text within a width counted in GBK bytes (ASCII 1, any other character 2),
// the way the old ANSI edit limited its text. What overflows is cut from the text just typed,
// pasted or committed by an input method (the part before the cursor), keeping its beginning:
// a key that does not fit is dropped, a long paste keeps what fits.
class GbkWidthValidator : public QValidator
{
    Q_OBJECT
public:
    GbkWidthValidator(int maxWidth, QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    int m_maxWidth;
};
