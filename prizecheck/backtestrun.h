#pragma once

#include "backtest.h"
#include "everdrawn.h"
#include "ticketparser.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// A back-test counted on the event loop a slice at a time, so that the window keeps painting and
// the cancel button is heard: each turn counts slices for at most a few milliseconds.
class BacktestRun : public QObject
{
    Q_OBJECT
public:
    BacktestRun(std::vector<ParsedTicketLine> tickets, CompactDraws draws, QObject *parent);

    void start();
    void cancel();
    bool running() const { return m_timer.isActive(); }

    const Backtest &backtest() const { return m_backtest; }
    const std::vector<ParsedTicketLine> &tickets() const { return m_tickets; }
    const std::vector<EverDrawn> &everDrawn() const { return m_everDrawn; }
    int invalidCount() const { return m_invalidCount; }

signals:
    void progressed(int done, int total);
    void finished();

private:
    void turn();
    void countSlice();

    std::vector<ParsedTicketLine> m_tickets;
    Backtest m_backtest;
    std::vector<EverDrawn> m_everDrawn;
    int m_invalidCount;
    int m_slice;
    QTimer m_timer;
};
