/*
 * Keeps one wheel window and joins its three outgoing signals to the rest of the program. The
 * command and openWithReds() both go through open(), which makes the window and its connections
 * together and only once, so repeated openings do not deliver a ticket line twice.
 */
#include "wheelopener.h"

#include "guard.h"
#include "prizecheckopener.h"
#include "wheelwindow.h"
#include "windowcommand.h"

#include <QListWidget>
#include <QMetaMethod>
#include <QWidget>

WheelOpener::WheelOpener(QWidget &grid, QListWidget &tickets, PrizeCheckOpener &prizeCheck,
                         std::function<void(const std::string &)> appendTicket, QWidget *mainWindow)
    : QObject(mainWindow), m_prizeCheck(prizeCheck), m_appendTicket(std::move(appendTicket)),
      m_mainWindow(mainWindow)
{
    auto *command =
        new WindowCommand(*mainWindow, QStringLiteral("旋转矩阵…"),
                          QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("wheelShortcut"));
    command->addToMenu(grid, QStringLiteral("gridWheelAction"));
    command->addToMenu(tickets, QStringLiteral("listWheelAction"));
    connect(command, &WindowCommand::triggered, this, guarded([this] { open(); }));
}

void WheelOpener::openWithReds(const QList<int> &reds)
{
    open()->setChosenReds(reds);
}

WheelWindow *WheelOpener::open()
{
    if (!m_window) {
        m_window = new WheelWindow(m_mainWindow);
        connect(m_window, &WheelWindow::ticketsToList, this, [this](const QStringList &lines) {
            runGuarded([&] {
                // A throw from m_appendTicket ends the loop: lines already handed over are not
                // taken back, and the rest are not sent.
                for (const QString &line : lines)
                    m_appendTicket(line.toStdString());
            });
        });
        connect(m_window, &WheelWindow::ticketsToPrizeCheck, this,
                [this](const QStringList &lines) {
                    runGuarded([&] { m_prizeCheck.openWithLines(lines); });
                });
        connect(m_window, &WheelWindow::ticketsToLedger, this, &WheelOpener::ticketsToLedger);
    }
    // Asked at each opening, not just when the window is made, as a receiver may connect to
    // ticketsToLedger() later.
    m_window->setLedgerAvailable(
        isSignalConnected(QMetaMethod::fromSignal(&WheelOpener::ticketsToLedger)));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}
