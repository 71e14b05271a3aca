#pragma once

#include <QObject>

class DrawTable;
class FilterWindow;
class QListWidget;
class QWidget;

// The command "缩水…" (Ctrl+F) on the grid and on the ticket list: opens the filter window, made
// the first time and kept, or brings it to the front. The window's bets go to the ticket list
// and, through the prize check's opener, to the prize check; a red from the trend chart's header
// goes into its pool.
class FilterOpener : public QObject
{
    Q_OBJECT
public:
    FilterOpener(DrawTable &table, QWidget &grid, QListWidget &tickets, QWidget *mainWindow);

    FilterWindow *window() const { return m_window; }
    // Makes the window when there is none yet, and shows it.
    FilterWindow *open();

signals:
    // Made here once; the main window connects its outputs to it.
    void windowMade(FilterWindow *window);

private:
    DrawTable &m_table;
    QWidget *m_mainWindow;
    FilterWindow *m_window = nullptr;
};
