/*
 * Counts a back-test in slices of draws on the event loop: a zero-interval timer calls turn(),
 * which runs countSlice() until the work is done or the time for a turn is used up. A slice
 * advances the prize counts and then scans the same draws for the reds of the tickets. cancel()
 * stops the timer but keeps the counts reached.
 */
#include "backtestrun.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

std::vector<Ticket> ticketsOf(const std::vector<ParsedTicketLine> &lines)
{
    std::vector<Ticket> tickets;
    tickets.reserve(lines.size());
    for (const ParsedTicketLine &line : lines)
        tickets.push_back(line.ticket);
    return tickets;
}

// Ticket-draw pairs per slice: about a millisecond of counting on a slow machine.
constexpr int64_t PairsPerSlice = 500000;
// A turn ends after this much counting, well inside a frame.
constexpr qint64 TurnMilliseconds = 8;

} // namespace

BacktestRun::BacktestRun(std::vector<ParsedTicketLine> tickets, CompactDraws draws, QObject *parent)
    : QObject(parent), m_tickets(std::move(tickets)),
      m_backtest(ticketsOf(m_tickets), std::move(draws.draws)), m_everDrawn(m_tickets.size()),
      m_invalidCount(draws.invalidCount)
{
    // Ten single tickets weigh 20 and get slices of 500000 / 20 = 25000 draws. The lower bound of
    // 1 keeps a slice moving forward however many tickets there are.
    int64_t weight = 0;
    for (const ParsedTicketLine &line : m_tickets)
        weight += line.ticket.kind == TicketKind::Single ? 2 : 8; // ever-drawn scan included
    m_slice = int(std::clamp<int64_t>(PairsPerSlice / std::max<int64_t>(1, weight), 1, 65536));
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &BacktestRun::turn);
}

void BacktestRun::start()
{
    m_timer.start();
}

void BacktestRun::cancel()
{
    m_timer.stop();
}

void BacktestRun::turn()
{
    QElapsedTimer clock;
    clock.start();
    do {
        countSlice();
    } while (!m_backtest.finished() && clock.elapsed() < TurnMilliseconds);
    emit progressed(m_backtest.drawsDone(), m_backtest.drawCount());
    if (m_backtest.finished()) {
        m_timer.stop();
        emit finished();
    }
}

void BacktestRun::countSlice()
{
    // Read before advance() moves it, so that the scan below covers exactly the draws just
    // counted.
    const int first = m_backtest.drawsDone();
    m_backtest.advance(m_slice);
    const CompactDraw *draws = m_backtest.draws().data();
    for (size_t t = 0; t < m_tickets.size(); ++t)
        scanEverDrawn(m_tickets[t].ticket, draws + first, draws + m_backtest.drawsDone(),
                      m_everDrawn[t]);
}
