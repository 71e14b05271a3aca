/*
 * Turns a ledger's entries, draw checks and money into display texts, table rows, CSV, clipboard
 * text and printable HTML. The functions only read the ledger and keep no state of their own.
 * Texts about a whole period first sum its entries into tier counts and cost, then price those
 * counts with the period's settings. The CSV and the clipboard share one row builder, so they
 * carry the same cells.
 */
#include "ledgersheets.h"

#include "balltext.h"
#include "csvline.h"
#include "game.h"

#include <QDateTime>

namespace {

QString utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string key(const QString &period)
{
    return period.toStdString();
}

// Sums the winning bets per tier over the period's entries and sets cost, whatever it held before.
// The cost takes in every entry, but an entry without winnings to report adds nothing to the
// tiers, so all-zero counts can mean either no prize or no usable draw. Callers tell these apart
// through the ledger's check.
TierCounts periodCounts(const Ledger &ledger, const QString &period, int64_t &cost)
{
    TierCounts total{};
    cost = 0;
    for (const LedgerEntry *entry : ledger.entriesOf(key(period))) {
        cost += entry->cost();
        if (const std::optional<TierCounts> counts = ledger.winnings(*entry))
            for (int tier = 0; tier < TierCount; ++tier)
                total[tier] += (*counts)[tier];
    }
    return total;
}

// Lists only the tiers that were won, in tier order, each with its number of bets; all zeros give
// the text for no prize.
QString tiersText(const TierCounts &counts)
{
    QStringList won;
    for (int tier = 0; tier < TierCount; ++tier)
        if (counts[tier] > 0)
            won << QStringLiteral("%1 %2 注").arg(utf8(TierInfos[tier].name)).arg(counts[tier]);
    return won.isEmpty() ? QStringLiteral("未中奖") : won.join(QStringLiteral("，"));
}

QString moneyText(const LedgerMoney &money)
{
    QString text = wonText(money.won, money.floatingOpen);
    if (money.luckyLeftOut)
        text += QStringLiteral("（福运奖未计）");
    return text;
}

// Money in sentences: "3000 元", "浮动奖金", "3000 元 + 浮动奖金".
QString yuanText(int64_t won, bool floatingOpen)
{
    if (floatingOpen && won == 0)
        return QStringLiteral("浮动奖金");
    return QStringLiteral("%1 元%2").arg(won).arg(floatingOpen ? QStringLiteral(" + 浮动奖金")
                                                               : QString());
}

// The reds in order, then the blue: "03 05 12 19 26 31 + 07".
QString drawBallsText(const CompactDraw &draw)
{
    // Ball n is bit n - 1 of the mask, so walking the balls upward gives the reds in ascending
    // order whatever order they were drawn in.
    QStringList reds;
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((draw.reds >> (ball - 1)) & 1u)
            reds << ballText(ball);
    // The blue is a mask too: 0x40 has six trailing zeros and gives ball 7. A blue bit must be
    // set, because the count is undefined for zero.
    return reds.join(QLatin1Char(' ')) + QStringLiteral(" + ") +
           ballText(__builtin_ctz(unsigned(draw.blue)) + 1);
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The order must match the cells built by entryCells, since headers and cells are paired by
// position alone.
QStringList ledgerHeaders()
{
    return {QStringLiteral("号码"),       QStringLiteral("类型"),       QStringLiteral("倍数"),
            QStringLiteral("注数"),       QStringLiteral("金额（元）"), QStringLiteral("中奖"),
            QStringLiteral("奖金（元）"), QStringLiteral("来源"),       QStringLiteral("添加时间"),
            QStringLiteral("备注")};
}

// The result cell has three cases: not drawn, drawn with winnings known, and drawn with numbers
// that cannot be checked. The prize cell stays empty except in the second.
QStringList entryCells(const Ledger &ledger, const LedgerEntry &entry)
{
    const LedgerEntryRecord &record = entry.record;
    QString result = QStringLiteral("未开奖");
    QString prize;
    if (const std::optional<TierCounts> counts = ledger.winnings(entry)) {
        result = tiersText(*counts);
        prize = moneyText(ledgerMoney(*counts, ledger.periodSettings(record.period)));
    } else if (ledger.check(record.period)) {
        result = QStringLiteral("开奖号码无效，未兑奖");
    }
    // The record holds seconds since the epoch, so the time shown follows the local time zone of
    // the machine.
    const QDateTime added = QDateTime::fromSecsSinceEpoch(record.added).toLocalTime();
    return {utf8(record.line),
            utf8(ticketKindName(entry.ticket.kind)),
            QString::number(record.multiple),
            QString::number(entry.bets()),
            QString::number(entry.cost()),
            result,
            prize,
            utf8(ledgerSourceName(ledgerSourceOf(record.source))),
            added.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            utf8(record.note)};
}

// With 3000 won, an open floating prize gives "3000 + 浮动" and a closed one "3000". With nothing
// else won, the open prize stands alone, so that no misleading 0 appears.
QString wonText(int64_t won, bool floatingOpen)
{
    if (!floatingOpen)
        return QString::number(won);
    return won == 0 ? QStringLiteral("浮动") : QStringLiteral("%1 + 浮动").arg(won);
}

QString periodListText(const Ledger &ledger, const QString &period)
{
    int64_t cost = 0;
    // This call also fills cost; the bets need their own pass below because periodCounts does not
    // sum them.
    const TierCounts counts = periodCounts(ledger, period, cost);
    int64_t bets = 0;
    for (const LedgerEntry *entry : ledger.entriesOf(key(period)))
        bets += entry->bets();
    QString text = QStringLiteral("%1  %2 注 %3 元").arg(period).arg(bets).arg(cost);
    const LedgerCheckRecord *check = ledger.check(key(period));
    if (!check)
        return text + QStringLiteral("  未开奖");
    const LedgerMoney money = ledgerMoney(counts, ledger.periodSettings(key(period)));
    // Zero money is not enough to say nothing was won: a floating prize whose amount is still open
    // also leaves won at 0.
    text += money.won == 0 && !money.floatingOpen
                ? QStringLiteral("  未中奖")
                : QStringLiteral("  中奖 ") + yuanText(money.won, money.floatingOpen);
    // The mark for a new result stays until the check is recorded as seen.
    if (!check->seen)
        text += QStringLiteral("  【新】");
    return text;
}

QString periodDrawText(const Ledger &ledger, const QString &period)
{
    const LedgerCheckRecord *check = ledger.check(key(period));
    if (!check)
        return QStringLiteral("第 %1 期还没有开奖；开奖号码保存后自动兑奖。").arg(period);
    // A check can exist without a usable draw. The stored text is then quoted as it is, so the
    // user can see what was saved.
    const std::optional<CompactDraw> draw = ledger.checkedDraw(key(period));
    if (!draw)
        return QStringLiteral("第 %1 期的开奖号码“%2”不是六个不同的红球加一个蓝球，无法兑奖。")
            .arg(period, utf8(check->draw));
    // Both values go in through one arg call, so a percent sign in one is not taken for a place
    // marker.
    return QStringLiteral("第 %1 期开奖号码：%2").arg(period, drawBallsText(*draw));
}

QString periodSummaryText(const Ledger &ledger, const QString &period)
{
    int64_t cost = 0;
    const TierCounts counts = periodCounts(ledger, period, cost);
    int64_t bets = 0;
    for (const LedgerEntry *entry : ledger.entriesOf(key(period)))
        bets += entry->bets();
    QString text = QStringLiteral("本期 %1 注，%2 元").arg(bets).arg(cost);
    // Without a check there is no result to price, so the text ends after bets and cost.
    if (!ledger.check(key(period)))
        return text + QStringLiteral("。");
    const LedgerMoney money = ledgerMoney(counts, ledger.periodSettings(key(period)));
    text += QStringLiteral("；%1；奖金 %2")
                .arg(tiersText(counts), yuanText(money.won, money.floatingOpen));
    // These notes explain why the prize shown may be incomplete and what the user can enter or
    // tick to complete it.
    if (money.floatingOpen)
        text += QStringLiteral("（一等奖、二等奖是浮动奖金：在下面填入公布的每注奖金后计入）");
    if (money.luckyLeftOut)
        text += QStringLiteral("（福运奖只在特别规定期间才有：本期属于时请勾选）");
    return text + QStringLiteral("。");
}

QString totalsText(const LedgerTotals &totals)
{
    // The rate counts tenths of a percent, which keeps the formatting in integers: 853 is split
    // into 85 and 3 and shown as "85.3%". Without a rate a dash is shown.
    const std::optional<int64_t> rate = totals.returnRateTenths();
    QString text = QStringLiteral("已开奖 %1 期：投入 %2 元，奖金 %3，净收益 %4 元，回报率 %5")
                       .arg(totals.periods.size())
                       .arg(totals.spent)
                       .arg(yuanText(totals.won, totals.floatingOpen))
                       .arg(totals.net())
                       .arg(rate ? QStringLiteral("%1.%2%").arg(*rate / 10).arg(*rate % 10)
                                 : QStringLiteral("—"));
    if (totals.floatingOpen)
        text += QStringLiteral("（浮动奖金没有填入公布的金额，未计入净收益和回报率）");
    // Periods not drawn yet are reported apart, with their own cost, and only when there are some.
    if (totals.pendingPeriods > 0)
        text += QStringLiteral("；未开奖 %1 期，%2 元")
                    .arg(totals.pendingPeriods)
                    .arg(totals.pendingCost);
    return text + QStringLiteral("。");
}

// The header row always comes first, so a period without entries still gives one row. The period
// is put before both headers and cells, which keeps the columns aligned.
QList<QStringList> periodRows(const Ledger &ledger, const QString &period)
{
    QList<QStringList> rows;
    rows << (QStringList{QStringLiteral("期号")} + ledgerHeaders());
    for (const LedgerEntry *entry : ledger.entriesOf(key(period)))
        rows << (QStringList{period} + entryCells(ledger, *entry));
    return rows;
}

QByteArray periodCsv(const Ledger &ledger, const QString &period)
{
    return csvFileBytes(periodRows(ledger, period));
}

// Cells are parted by tabs and each row, the last included, ends in a newline, the form
// spreadsheets take when pasting.
QString periodClipboardText(const Ledger &ledger, const QString &period)
{
    QString text;
    for (const QStringList &row : periodRows(ledger, period))
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

// Builds the sheet to print, with only what is needed to place the bets: winnings, source and note
// are left out. Period and line are escaped, since a "<" or "&" in them would otherwise be read as
// markup.
QString betListHtml(const Ledger &ledger, const QString &period)
{
    QString html = QStringLiteral("<html><body style=\"font-size:12pt\">"
                                  "<h2 align=\"center\">双色球 第 %1 期 投注单</h2>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" "
                                  "width=\"100%\">"
                                  "<tr><th>序号</th><th>号码</th><th>倍数</th><th>注数</th>"
                                  "<th>金额（元）</th></tr>")
                       .arg(escaped(period));
    int number = 0;
    int64_t bets = 0;
    int64_t cost = 0;
    for (const LedgerEntry *entry : ledger.entriesOf(key(period))) {
        bets += entry->bets();
        cost += entry->cost();
        html += QStringLiteral("<tr><td align=\"center\">%1</td><td>%2</td>"
                               "<td align=\"center\">%3</td><td align=\"right\">%4</td>"
                               "<td align=\"right\">%5</td></tr>")
                    .arg(++number)
                    .arg(escaped(utf8(entry->record.line)))
                    .arg(entry->record.multiple)
                    .arg(entry->bets())
                    .arg(entry->cost());
    }
    // The label spans the first three columns, so the two sums stand under bets and cost. A period
    // without entries prints this row with zeros.
    html += QStringLiteral("<tr><td colspan=\"3\" align=\"right\"><b>合计</b></td>"
                           "<td align=\"right\"><b>%1</b></td><td align=\"right\"><b>%2</b></td>"
                           "</tr></table></body></html>")
                .arg(bets)
                .arg(cost);
    return html;
}
