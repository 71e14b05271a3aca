#pragma once

#include <QObject>
#include <QStringList>

class DrawTable;
class QListWidget;
class QWidget;
class PrizeCheckWindow;

// The command "兑奖…" (Ctrl+J anywhere in the main window) on the grid and on the ticket list:
// opens the prize check window, made the first time and kept, with the ticket list's checked lines
// (all lines when none is checked) and, from the grid, the grid's current draw.
class PrizeCheckOpener : public QObject
{
    Q_OBJECT
public:
    PrizeCheckOpener(DrawTable &table, QWidget &grid, QListWidget &tickets, QWidget *mainWindow);

    PrizeCheckWindow *window() const { return m_window; }
    // Opens the window with these ticket lines in its box (the filter's bets, the wheel's tickets).
    void openWithLines(const QStringList &lines);

signals:
    // The window's "记入投注记录…": its ticket lines, for the bet ledger.
    void ledgerRequested(const QStringList &lines);

private:
    void open(bool fromGrid);
    void showWith(const QStringList &lines, const QString &period);
    QString gridPeriod() const;

    DrawTable &m_table;
    QListWidget &m_tickets;
    QWidget *m_mainWindow;
    PrizeCheckWindow *m_window = nullptr;
};
