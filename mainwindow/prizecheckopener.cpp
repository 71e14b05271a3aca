#include "prizecheckopener.h"

#include "drawtable.h"
#include "guard.h"
#include "prizecheckwindow.h"
#include "tickettransfer.h"

#include <QAction>
#include <QListWidget>

PrizeCheckOpener::PrizeCheckOpener(DrawTable &table, QWidget &grid, QListWidget &tickets,
                                   QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_tickets(tickets), m_mainWindow(mainWindow)
{
    QAction *fromGrid = addAction(grid, QStringLiteral("gridPrizeCheckAction"));
    QAction *fromList = addAction(tickets, QStringLiteral("listPrizeCheckAction"));
    connect(fromGrid, &QAction::triggered, this, guarded([this] { open(true); }));
    connect(fromList, &QAction::triggered, this, guarded([this] { open(false); }));
}

QAction *PrizeCheckOpener::addAction(QWidget &widget, const QString &name)
{
    auto *separator = new QAction(&widget);
    separator->setSeparator(true);
    widget.addAction(separator);
    auto *action = new QAction(QStringLiteral("兑奖…"), &widget);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    widget.addAction(action);
    widget.setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

QString PrizeCheckOpener::gridPeriod() const
{
    const int row = m_table.currentGridRow();
    if (row < 0 || m_table.state() == TableState::Inserting)
        return QString();
    return QString::fromStdString(m_table.gridText(row, 0));
}

void PrizeCheckOpener::open(bool fromGrid)
{
    m_table.finishLoading();
    if (!m_window)
        m_window = new PrizeCheckWindow(m_table, m_mainWindow);
    m_window->openWith(TicketTransfer::chosenLines(m_tickets), fromGrid ? gridPeriod() : QString());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
