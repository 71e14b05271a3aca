/*
 * Ties one menu command to one chart window: the command's signal reaches open() through
 * guarded(), and open() finishes the table's loading, makes the window if there is none and shows
 * it. The history is built with the table in the constructor and lent to each window made later.
 */
#include "trendchartopener.h"

#include "guard.h"
#include "preparedtrendhistory.h"
#include "trendchartwindow.h"
#include "windowcommand.h"

#include <QWidget>

TrendChartOpener::TrendChartOpener(DrawTable &table, QWidget &grid, const double &redLimit,
                                   const double &blueLimit, QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_redLimit(redLimit), m_blueLimit(blueLimit),
      m_mainWindow(mainWindow), m_history(new PreparedTrendHistory(table, this))
{
    auto *command =
        new WindowCommand(*mainWindow, QStringLiteral("走势图…"),
                          QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("trendChartShortcut"));
    command->addToMenu(grid, QStringLiteral("trendChartAction"));
    connect(command, &WindowCommand::triggered, this, guarded([this] { open(); }));
}

TrendChartOpener::~TrendChartOpener()
{
    // The history is a child of this object and is deleted in ~QObject, after this body. m_window
    // is null when the window is already gone.
    delete m_window.data();
}

TrendChartWindow *TrendChartOpener::window() const
{
    return m_window.data();
}

void TrendChartOpener::open()
{
    m_table.finishLoading();
    if (!m_window) {
        m_window = new TrendChartWindow(m_table, m_history->history(), m_redLimit, m_blueLimit,
                                        m_mainWindow);
        connect(m_window, &TrendChartWindow::addToFilterPool, this,
                &TrendChartOpener::addToFilterPool);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
