#pragma once

#include "drawtable.h"
#include "ledgermoney.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>

class Clock;
class Ledger;
class LedgerWindow;
class QListWidget;
class QWidget;

// The bet ledger of the main window: keeps the ledger beside DATA.db checked whenever the
// table's draws change (a draw added in the dialog, imported, pasted, deleted), without a box,
// and opens the ledger window: "投注记录…" (Ctrl+L) on the grid and the ticket list, and
// "记入投注记录…" on the ticket list, which offers the list's chosen lines to the window. A
// ledger file that cannot be read is named in the error box when the player asks for the
// ledger; the checking leaves it alone meanwhile.
class LedgerOpener : public QObject, private DrawTableWatcher
{
    Q_OBJECT
public:
    LedgerOpener(DrawTable &table, const std::string &ledgerPath, QWidget &grid,
                 QListWidget &tickets, QWidget *mainWindow);
    ~LedgerOpener() override;

    LedgerWindow *window() const { return m_window; }
    Ledger &ledger() const { return *m_ledger; }

public slots:
    // Opens the window with lines offered for adding, from the windows that make tickets.
    void addLines(const QStringList &lines, LedgerSource source);
    // Opens the window, on the first result not seen yet.
    void open();

private:
    void drawsChanged() override;
    void sync();
    void showWindow();

    DrawTable &m_table;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Ledger> m_ledger;
    QListWidget &m_tickets;
    QWidget *m_mainWindow;
    LedgerWindow *m_window = nullptr;
    // While the table is still being read, the check waits for the rest of it.
    QTimer m_waitForTable;
};
