/*
 * Offers one command on the grid and the ticket list and turns it into ticket lines and a period
 * for the prize check window. Each way in ends in showWith(), which finishes loading the table
 * before the window gets its input. An empty period means that no draw was chosen.
 */
#include "prizecheckopener.h"

#include "drawtable.h"
#include "guard.h"
#include "prizecheckwindow.h"
#include "tickettransfer.h"
#include "windowcommand.h"

#include <QListWidget>

PrizeCheckOpener::PrizeCheckOpener(DrawTable &table, QWidget &grid, QListWidget &tickets,
                                   QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_tickets(tickets), m_mainWindow(mainWindow)
{
    auto *command =
        new WindowCommand(*mainWindow, QStringLiteral("兑奖…"), QKeySequence(Qt::CTRL | Qt::Key_J),
                          QStringLiteral("prizeCheckShortcut"));
    command->addToMenu(grid, QStringLiteral("gridPrizeCheckAction"));
    command->addToMenu(tickets, QStringLiteral("listPrizeCheckAction"));
    // An owner other than the ticket list counts as the grid.
    connect(command, &WindowCommand::triggered, this,
            [this](QWidget *owner) { runGuarded([&] { open(owner != &m_tickets); }); });
}

QString PrizeCheckOpener::gridPeriod() const
{
    const int row = m_table.currentGridRow();
    // Without a current row, or while a new draw is being entered, there is no stored draw to
    // name.
    if (row < 0 || m_table.state() == TableState::Inserting)
        return QString();
    return QString::fromStdString(m_table.gridText(row, 0));
}

void PrizeCheckOpener::open(bool fromGrid)
{
    showWith(TicketTransfer::chosenLines(m_tickets), fromGrid ? gridPeriod() : QString());
}

void PrizeCheckOpener::openWithLines(const QStringList &lines)
{
    showWith(lines, QString());
}

void PrizeCheckOpener::showWith(const QStringList &lines, const QString &period)
{
    m_table.finishLoading();
    // The signal is connected only when the window is made; connecting at each opening would pass
    // one request on several times.
    if (!m_window) {
        m_window = new PrizeCheckWindow(m_table, m_mainWindow);
        connect(m_window, &PrizeCheckWindow::ledgerRequested, this,
                &PrizeCheckOpener::ledgerRequested);
    }
    m_window->openWith(lines, period);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
