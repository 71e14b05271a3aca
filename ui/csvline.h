#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One line of a CSV file as the exports write it: the fields joined by commas, a field quoted
// (with its quotes doubled) when it holds a comma, a quote or a line break.
QString csvLine(const QStringList &fields);

// A whole CSV file as the exports write it: UTF-8 with a byte order mark (so that spreadsheet
// programs read the Chinese texts right), one line per row, each ended by CR LF.
QByteArray csvFileBytes(const QList<QStringList> &rows);
