#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

class PrizeCheckOpener;
class QListWidget;
class QWidget;
class WheelWindow;

// The command "旋转矩阵…" (Ctrl+R, window-wide) on the grid and on the ticket list: opens the wheel
// window, made the first time and kept, or brings it to the front. The wheel's tickets go to the
// ticket list (appendTicket) and to the prize check; ticketsToLedger() hands them on to whoever
// keeps the bet ledger.
class WheelOpener : public QObject
{
    Q_OBJECT
public:
    WheelOpener(QWidget &grid, QListWidget &tickets, PrizeCheckOpener &prizeCheck,
                std::function<void(const std::string &)> appendTicket, QWidget *mainWindow);

    WheelWindow *window() const { return m_window; }
    // Opens the window with these reds chosen (the filter's result).
    void openWithReds(const QList<int> &reds);

signals:
    void ticketsToLedger(const QStringList &lines);

private:
    WheelWindow *open();

    PrizeCheckOpener &m_prizeCheck;
    std::function<void(const std::string &)> m_appendTicket;
    QWidget *m_mainWindow;
    WheelWindow *m_window = nullptr;
};
