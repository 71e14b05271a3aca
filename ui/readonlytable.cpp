/*
 * Gives tables a common look: whole rows selected, alternating colours, no row header and no
 * editing by the user. makeReadOnlyTable applies it to a new table; compactRows is a separate step
 * for the caller.
 */
#include "readonlytable.h"

#include <QHeaderView>
#include <QTableWidget>

void setUpReadOnlyView(QTableView *view, const QString &objectName)
{
    view->setObjectName(objectName);
    // This stops the user's editing only; code can still change the cells.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QTableWidget *makeReadOnlyTable(const QString &objectName, const QStringList &headers,
                                QWidget *parent)
{
    // Starts without rows, with one column per header.
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    setUpReadOnlyView(table, objectName);
    if (!headers.isEmpty())
        table->setHorizontalHeaderLabels(headers);
    return table;
}

void compactRows(QTableView *table)
{
    // Leaves six pixels beyond one line of text: a font 15 high gives rows of 21. The font is read
    // now, so a later font change needs another call.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}
