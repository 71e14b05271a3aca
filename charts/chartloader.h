#pragma once

#include "chartmaker.h"

#include <QString>

// The chart module, loaded the first time a window shows a chart and kept for the rest of the
// run. Returns nullptr and sets error (a message for the user) when it cannot be loaded; later
// calls try no more and give the same answer.
ChartMaker *chartMaker(QString *error);
