#pragma once

#include "backtest.h"
#include "compactdraw.h"
#include "everdrawn.h"
#include "resultsheet.h"
#include "ticketparser.h"

#include <vector>

class DrawTable;

// The result sheets of a check against one draw and of a back-test, and their summaries: the
// winning bets per tier, the fixed total, the floating tiers as "浮动", the conditional tier apart.

ResultSheet checkSheet(const std::vector<ParsedTicketLine> &tickets, const CompactDraw &draw,
                       const QString &period);

struct BacktestReport
{
    const Backtest &backtest;
    const std::vector<ParsedTicketLine> &tickets;
    const std::vector<EverDrawn> &everDrawn;
    const DrawTable &table; // for the periods of the stored indexes in the results
    QString scope;
    int invalidCount;
};
ResultSheet backtestSheet(const BacktestReport &report);

// The one line that says when the conditional tier pays.
QString luckyConditionText();
QString invalidDrawsText(int count);
