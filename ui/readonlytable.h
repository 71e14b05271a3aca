#pragma once

#include <QString>
#include <QStringList>

class QTableView;
class QTableWidget;
class QWidget;

// A table that shows results: read-only, chosen by rows, no row numbers, no word wrap, rows in
// alternating colours, the last column stretched.
QTableWidget *makeReadOnlyTable(const QString &objectName, const QStringList &headers = {},
                                QWidget *parent = nullptr);
// The same settings for a view of a model of its own.
void setUpReadOnlyView(QTableView *view, const QString &objectName);
// Rows one line high, not the style's roomier default: more of them in sight.
void compactRows(QTableView *table);
