/*
 * Puts one shared command into the menus of two widgets and opens a single filter window from it.
 * The window is created at the first use and reused afterwards.
 */
#include "filteropener.h"

#include "drawtable.h"
#include "filterwindow.h"
#include "guard.h"
#include "windowcommand.h"

#include <QListWidget>

FilterOpener::FilterOpener(DrawTable &table, QWidget &grid, QListWidget &tickets,
                           QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_mainWindow(mainWindow)
{
    auto *command =
        new WindowCommand(*mainWindow, QStringLiteral("缩水…"), QKeySequence(Qt::CTRL | Qt::Key_F),
                          QStringLiteral("filterShortcut"));
    command->addToMenu(grid, QStringLiteral("gridFilterAction"));
    command->addToMenu(tickets, QStringLiteral("listFilterAction"));
    connect(command, &WindowCommand::triggered, this, guarded([this] { open(); }));
}

FilterWindow *FilterOpener::open()
{
    m_table.finishLoading();
    if (!m_window) {
        m_window = new FilterWindow(m_table, m_mainWindow);
        // Emitted before the first show and never again, so a receiver must be connected before
        // open is first called.
        emit windowMade(m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}
