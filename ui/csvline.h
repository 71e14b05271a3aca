#pragma once

#include <QString>
#include <QStringList>

// One line of a CSV file as the exports write it: the fields joined by commas, a field quoted
// (with its quotes doubled) when it holds a comma, a quote or a line break.
QString csvLine(const QStringList &fields);
