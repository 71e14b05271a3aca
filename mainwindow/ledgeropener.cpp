#include "ledgeropener.h"

#include "clock.h"
#include "guard.h"
#include "ledger.h"
#include "ledgerwindow.h"
#include "tickettransfer.h"
#include "windowcommand.h"

#include <QAction>
#include <QListWidget>

#include <stdexcept>

namespace {

// How often a check waiting for the table looks again.
constexpr int TableWaitMs = 250;

} // namespace

LedgerOpener::LedgerOpener(DrawTable &table, const std::string &ledgerPath, QWidget &grid,
                           QListWidget &tickets, QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_clock(std::make_unique<Clock>()),
      m_ledger(std::make_unique<Ledger>(table, ledgerPath, *m_clock)), m_tickets(tickets),
      m_mainWindow(mainWindow)
{
    auto *command =
        new WindowCommand(*mainWindow, QStringLiteral("投注记录…"),
                          QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("ledgerShortcut"));
    command->addToMenu(grid, QStringLiteral("gridLedgerAction"));
    command->addToMenu(tickets, QStringLiteral("listLedgerAction"));
    connect(command, &WindowCommand::triggered, this, guarded([this] { open(); }));
    auto *record = new QAction(QStringLiteral("记入投注记录…"), &tickets);
    record->setObjectName(QStringLiteral("listAddToLedgerAction"));
    tickets.addAction(record);
    connect(record, &QAction::triggered, this, guarded([this] {
                addLines(TicketTransfer::chosenLines(m_tickets), LedgerSource::TicketList);
            }));
    m_waitForTable.setSingleShot(true);
    m_waitForTable.setInterval(TableWaitMs);
    connect(&m_waitForTable, &QTimer::timeout, this, [this] { sync(); });
    m_table.addWatcher(this);
    if (m_table.isOpen())
        sync();
}

LedgerOpener::~LedgerOpener()
{
    m_table.removeWatcher(this);
}

void LedgerOpener::drawsChanged()
{
    sync();
}

// Runs from the table's notifications, in the middle of whatever stored the draw (the add
// dialog's typing included): it never shows a box. A ledger that cannot be opened or written
// is left as it is, and the player hears of it on opening the ledger.
void LedgerOpener::sync()
{
    if (!m_table.isOpen())
        return;
    if (m_table.loading()) {
        m_waitForTable.start();
        return;
    }
    try {
        if (!m_ledger->isOpen()) {
            if (!m_ledger->fileExists())
                return;
            m_ledger->open();
        }
        const std::vector<std::string> checked = m_ledger->syncChecks();
        if (m_window)
            m_window->refresh(checked);
    } catch (const std::exception &) {
        // Told on opening the window.
    }
}

void LedgerOpener::showWindow()
{
    m_table.finishLoading();
    if (!m_ledger->isOpen() && m_ledger->fileExists())
        m_ledger->open();
    else
        m_ledger->syncChecks();
    if (!m_window)
        m_window = new LedgerWindow(*m_ledger, m_mainWindow);
    m_window->refresh();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void LedgerOpener::open()
{
    showWindow();
    m_window->showStartPeriod();
}

void LedgerOpener::addLines(const QStringList &lines, LedgerSource source)
{
    runGuarded([&] {
        QStringList offered;
        for (const QString &line : lines)
            if (!line.trimmed().isEmpty())
                offered << line;
        if (offered.isEmpty())
            throw std::runtime_error("没有可以记入投注记录的号码。请先选出号码");
        showWindow();
        m_window->offerLines(offered, source);
    });
}
