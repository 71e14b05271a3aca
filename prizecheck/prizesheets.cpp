/*
 * Builds the result tables for a check against one draw and for a back-test over many. Both go
 * through the tickets once, turn each into a row of ticket cells, a count per prize tier and
 * amounts, and add the counts and costs up for the summary beneath. Cells are matched to headings
 * by position alone, so a column added to a header needs its cell at the same place in the row.
 * Draws are named by their stored index, which must still fit the table passed in.
 */
#include "prizesheets.h"

#include "ballmarkup.h"
#include "prizecounting.h"
#include "storedperiods.h"

namespace {

// A value outside the three kinds falls through the switch and gives an empty name.
QString kindName(TicketKind kind)
{
    switch (kind) {
    case TicketKind::Single:
        return QStringLiteral("单式");
    case TicketKind::Multiple:
        return QStringLiteral("复式");
    case TicketKind::Banker:
        return QStringLiteral("胆拖");
    }
    return {};
}

// The tier is an index into TierInfos and must lie from 0 to TierCount - 1; nothing here tests it.
QString tierLabel(int tier)
{
    return QString::fromUtf8(TierInfos[tier].label);
}

// Zero becomes an empty cell, so numbers stand just where a tier was won.
QString count(int64_t value)
{
    return value == 0 ? QString() : QString::number(value);
}

QStringList tierHeaders()
{
    QStringList header;
    for (int tier = 0; tier < TierCount; ++tier)
        header << tierLabel(tier);
    return header;
}

// Four cells in the order of the first four headings of both sheets. The line number is the one in
// the box, so it can skip where lines were rejected.
QStringList lineCells(const ParsedTicketLine &line)
{
    return {QString::number(line.lineNumber), ticketText(line.ticket), kindName(line.ticket.kind),
            QString::number(line.ticket.bets())};
}

// Walks the tiers in the same order as tierHeaders(), which keeps each count under its heading.
void appendCounts(QStringList &cells, const TierCounts &counts)
{
    for (int tier = 0; tier < TierCount; ++tier)
        cells << count(counts[tier]);
}

void addTo(TierCounts &total, const TierCounts &counts)
{
    for (int tier = 0; tier < TierCount; ++tier)
        total[tier] += counts[tier];
}

// The summary of winning bets: each tier that won, the fixed total, the floating tiers, the
// conditional tier apart, and what the bets cost.
QStringList totalsSummary(const TierCounts &total, int64_t cost)
{
    QStringList won;
    bool floating = false;
    for (int tier = 0; tier < TierCount; ++tier) {
        const TierInfo &info = TierInfos[tier];
        // A conditional tier is left out of the list of wins. If it is the sole tier won, the list
        // says that nothing was won, and the part on the lucky tier below tells the rest.
        if (total[tier] == 0 || info.conditional)
            continue;
        // A floating prize has no amount to multiply, so its tier shows the number of bets alone,
        // and this flag adds a note that the fixed total is not the whole sum.
        floating = floating || info.floating;
        won << (info.floating
                    ? QStringLiteral("%1 %2 注（浮动）").arg(tierLabel(tier)).arg(total[tier])
                    : QStringLiteral("%1 %2 注 × %3 元")
                          .arg(tierLabel(tier))
                          .arg(total[tier])
                          .arg(info.prize));
    }
    QStringList lines;
    lines << (won.isEmpty() ? QStringLiteral("中奖：无")
                            : QStringLiteral("中奖：") + won.join(QStringLiteral("；")));
    lines << QStringLiteral("固定奖金合计：%1 元%2")
                 .arg(fixedPrizeTotal(total))
                 .arg(floating ? QStringLiteral("，另有浮动奖金（一等奖、二等奖）") : QString());
    // Listed apart with its own product: 3 bets at a prize of 5 make 15, followed by the condition
    // under which they count.
    const int lucky = tierIndex(PrizeTier::Lucky);
    if (total[lucky] > 0) {
        lines << QStringLiteral("%1 %2 注，每注 %3 元，共 %4 元，未计入合计")
                     .arg(tierLabel(lucky))
                     .arg(total[lucky])
                     .arg(TierInfos[lucky].prize)
                     .arg(total[lucky] * TierInfos[lucky].prize);
        lines << luckyConditionText();
    }
    lines << QStringLiteral("投注成本：%1 元").arg(cost);
    return lines;
}

// Names at most three periods: five indexes give the first three and an ellipsis, while exactly
// three give no ellipsis. The full number stands in the caller's text.
QString periodList(const DrawTable &table, const std::vector<int> &indexes)
{
    QStringList periods;
    for (size_t i = 0; i < indexes.size() && i < 3; ++i)
        periods << storedPeriod(table, indexes[i]);
    if (indexes.size() > 3)
        periods << QStringLiteral("…");
    return periods.join(QStringLiteral("、"));
}

QString everDrawnText(const EverDrawn &drawn, const DrawTable &table)
{
    QString text = drawn.redsDrawn.empty() ? QStringLiteral("六红未出过")
                                           : QStringLiteral("六红出过 %1 次（%2）")
                                                 .arg(drawn.redsDrawn.size())
                                                 .arg(periodList(table, drawn.redsDrawn));
    if (!drawn.withBlue.empty())
        text += QStringLiteral("，连蓝球 %1 次（%2）")
                    .arg(drawn.withBlue.size())
                    .arg(periodList(table, drawn.withBlue));
    // A negative index means that there is no closest draw to name. Five matching reds with the
    // blue read as 5+1, without it as 5+0.
    if (drawn.closestIndex >= 0)
        text += QStringLiteral("；最接近：%1 期 %2+%3")
                    .arg(storedPeriod(table, drawn.closestIndex))
                    .arg(drawn.closestReds)
                    .arg(drawn.closestBlue ? 1 : 0);
    return text;
}

// Which lines of the box a result is for.
QString linesText(const std::vector<ParsedTicketLine> &tickets)
{
    int64_t bets = 0;
    for (const ParsedTicketLine &line : tickets)
        bets += line.ticket.bets();
    if (tickets.size() == 1)
        return QStringLiteral("号码：号码框第 %1 行，共 %2 注")
            .arg(tickets.front().lineNumber)
            .arg(bets);
    return QStringLiteral("号码：号码框中有效的 %1 行（第 %2 至 %3 行），共 %4 注")
        .arg(tickets.size())
        .arg(tickets.empty() ? 0 : tickets.front().lineNumber)
        .arg(tickets.empty() ? 0 : tickets.back().lineNumber)
        .arg(bets);
}

} // namespace

// The prize is written out in this text, while the summary takes it from TierInfos, so a change of
// the amount has to be made in both.
QString luckyConditionText()
{
    return QStringLiteral("福运奖（3+0，每注 5 元）自 26014 期起，只在销售机构宣布的特别规定期间"
                          "开奖时才有（奖池达 15 亿元起，至某期开奖后低于 3 亿元止）。本程序没有"
                          "奖池数据，无法判断某期是否在特别规定期间，所以福运奖另列，不计入合计。");
}

QString invalidDrawsText(int count)
{
    return QStringLiteral("%1 期数据无效，已跳过").arg(count);
}

ResultSheet checkSheet(const std::vector<ParsedTicketLine> &tickets, const CompactDraw &draw,
                       const QString &period)
{
    ResultSheet sheet;
    sheet.title = QStringLiteral("兑奖：第 %1 期 %2").arg(period, drawText(draw));
    sheet.header = QStringList{QStringLiteral("行"), QStringLiteral("号码"), QStringLiteral("类型"),
                               QStringLiteral("注数")} +
                   tierHeaders() + QStringList{QStringLiteral("固定奖金（元）")};
    // The braces set all tiers to zero, which addTo() needs to start from.
    TierCounts total{};
    int64_t cost = 0;
    for (const ParsedTicketLine &line : tickets) {
        // The draw's era is passed along with its balls, so the counts depend on when the draw
        // took place and not just on its numbers.
        const TierCounts counts = winningBets(line.ticket, draw.reds, draw.blue, draw.era);
        QStringList cells = lineCells(line);
        appendCounts(cells, counts);
        cells << QString::number(fixedPrizeTotal(counts));
        sheet.rows << cells;
        // One entry per row in the same order as the rows, since the window takes the markup of a
        // row by its index.
        sheet.ticketMarkup << ticketMarkup(line.ticket, draw);
        addTo(total, counts);
        cost += line.ticket.bets() * BetPrice;
    }
    sheet.summary = QStringList{linesText(tickets)} + totalsSummary(total, cost);
    return sheet;
}

ResultSheet backtestSheet(const BacktestReport &report)
{
    const Backtest &backtest = report.backtest;
    ResultSheet sheet;
    sheet.title = QStringLiteral("回测：%1，%2 期").arg(report.scope).arg(backtest.drawCount());
    sheet.header = QStringList{QStringLiteral("行"), QStringLiteral("号码"), QStringLiteral("类型"),
                               QStringLiteral("注数")} +
                   tierHeaders() +
                   QStringList{QStringLiteral("固定奖金（元）"), QStringLiteral("成本（元）"),
                               QStringLiteral("最佳"), QStringLiteral("查重")};
    TierCounts total{};
    int64_t cost = 0;
    // Tickets, back-test lines and ever-drawn results are three lists in the same order, joined by
    // this index; they must have the same length.
    for (size_t t = 0; t < report.tickets.size(); ++t) {
        const ParsedTicketLine &line = report.tickets[t];
        const BacktestLine &result = backtest.lines()[t];
        // A ticket is paid for in each counted draw: 28 bets over 100 draws cost as much as 2800
        // bets. Skipped invalid draws are not in drawCount() and cost nothing.
        const int64_t lineCost = line.ticket.bets() * BetPrice * backtest.drawCount();
        QStringList cells = lineCells(line);
        appendCounts(cells, result.counts);
        cells << QString::number(fixedPrizeTotal(result.counts)) << QString::number(lineCost);
        // A negative index marks a ticket that won nothing in the whole range, and result.best is
        // not read then.
        cells << (result.bestIndex < 0 ? QStringLiteral("未中奖")
                                       : QStringLiteral("%1（%2 期）")
                                             .arg(tierLabel(tierIndex(result.best)),
                                                  storedPeriod(report.table, result.bestIndex)));
        cells << everDrawnText(report.everDrawn[t], report.table);
        sheet.rows << cells;
        addTo(total, result.counts);
        cost += lineCost;
    }
    sheet.summary = QStringList{linesText(report.tickets)} + totalsSummary(total, cost);
    if (report.invalidCount > 0)
        sheet.summary << invalidDrawsText(report.invalidCount);
    return sheet;
}
