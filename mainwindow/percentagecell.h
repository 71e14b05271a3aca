#pragma once

#include <QLineEdit>

// A read-only percentage cell under a ball button. Its 35 pixels hold "100.0" whole: the
// inner margins a line edit keeps beside its frame are given to the text, and whatever text it
// gets is shown from its first character.
class PercentageCell : public QLineEdit
{
    Q_OBJECT
public:
    PercentageCell(const QString &objectName, QWidget *parent);
};
