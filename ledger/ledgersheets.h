#pragma once

#include "ledger.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the ledger window shows and writes out, as texts: the entries' rows, a period's summary,
// the totals, the CSV file and the bet list to print. Windows only place them.

enum LedgerColumn {
    LineColumn,
    KindColumn,
    MultipleColumn,
    BetsColumn,
    CostColumn,
    ResultColumn,
    PrizeColumn,
    SourceColumn,
    AddedColumn,
    NoteColumn,
    LedgerColumnCount
};

QStringList ledgerHeaders();
QStringList entryCells(const Ledger &ledger, const LedgerEntry &entry);

// "07010  已开奖  6 注 12 元  中奖 3000 元" and the like, for the period list.
QString periodListText(const Ledger &ledger, const QString &period);
// The draw line above the entries: the balls, or that the period is not drawn yet.
QString periodDrawText(const Ledger &ledger, const QString &period);
// The period's sum: bets, cost, winning bets per tier, prize.
QString periodSummaryText(const Ledger &ledger, const QString &period);
QString totalsText(const LedgerTotals &totals);

// Money won with what is still open: "3000", "浮动", "3000 + 浮动".
QString wonText(int64_t won, bool floatingOpen);

// The period's entries with a heading row, as the copy and the CSV hold them.
QList<QStringList> periodRows(const Ledger &ledger, const QString &period);
// The period's entries as CSV (UTF-8 with BOM) and as tab-separated lines for the clipboard.
QByteArray periodCsv(const Ledger &ledger, const QString &period);
QString periodClipboardText(const Ledger &ledger, const QString &period);

// The bet list of a period to take to the shop, as rich text for printing: period, lines,
// multiples, bets, cost.
QString betListHtml(const Ledger &ledger, const QString &period);
