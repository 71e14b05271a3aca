#include "trendchartopener.h"

#include "guard.h"
#include "trendchartwindow.h"

#include <QAction>
#include <QWidget>

TrendChartOpener::TrendChartOpener(DrawTable &table, QWidget &grid, const double &redLimit,
                                   const double &blueLimit, QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_redLimit(redLimit), m_blueLimit(blueLimit),
      m_mainWindow(mainWindow)
{
    auto *separator = new QAction(&grid);
    separator->setSeparator(true);
    grid.addAction(separator);
    auto *action = new QAction(QStringLiteral("走势图…"), &grid);
    action->setObjectName(QStringLiteral("trendChartAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    grid.addAction(action);
    connect(action, &QAction::triggered, this, guarded([this] { open(); }));
}

void TrendChartOpener::open()
{
    m_table.finishLoading();
    if (!m_window)
        m_window = new TrendChartWindow(m_table, m_redLimit, m_blueLimit, m_mainWindow);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
