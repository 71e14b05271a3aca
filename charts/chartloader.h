#pragma once

#include "chartmaker.h"

#include <QString>

class QWidget;

// The chart module, loaded the first time a window shows a chart and kept for the rest of the
// run. Returns nullptr and sets error (a message for the user) when it cannot be loaded; later
// calls try no more and give the same answer.
ChartMaker *chartMaker(QString *error);

// What stands in place of a chart the module cannot draw: the error as a label in parent, also
// shown in the error box once the window has come up (the box is modal).
QWidget *chartFailureNotice(const QString &error, QWidget *parent);
