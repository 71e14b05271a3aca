/*
 * Tests the ledger of bought tickets against a real draw table in the fixture's directory. Lines
 * go in through addLines for a period; once that period's draw is stored, syncChecks checks its
 * entries and returns the periods newly checked, and winnings then gives the winning bets of an
 * entry by prize tier. Amounts set for a period turn those counts into money, and totals sums it
 * over a span of periods. Checks stay unseen until markSeen, also across a restart, which the
 * tests imitate with a second Ledger opened on the same file.
 */
#include "compactdraw.h"
#include "drawsfixture.h"
#include "fixedclock.h"
#include "ledger.h"
#include "prizecounting.h"
#include "storeerror.h"
#include "ticketparser.h"

#include <QtTest>

#include <random>

// The ledger's checking against the draw table: entries of every ticket form and multiple are
// counted as the prize check counts their tickets; money follows only what the player entered;
// a draw stored, deleted or changed brings the checks up to date.
class TestLedger : public QObject
{
    Q_OBJECT

private slots:
    void checkedEntriesEqualThePrizeChecksCounting_data();
    void checkedEntriesEqualThePrizeChecksCounting();
    void floatingAndLuckyPrizesCountOnlyWhenEntered_data();
    void floatingAndLuckyPrizesCountOnlyWhenEntered();
    void deletedOrChangedDrawClearsOrRedoesTheCheck();
    void entriesOfDrawnPeriodsAreKeptAsBought();
    void refusedLinesAreListedAndValidOnesAdded();
    void totalsOverASpan();
    void unseenChecksOutliveARestart();
};

namespace {

// The period and then the balls, six reds and the blue, parted by "|" in the order in which store
// fills the table's fields.
const QString Draw07010 = QStringLiteral("07010|01|02|03|04|05|06|07");

// The ledger file beside the fixture's DATA.db.
std::string ledgerPath(const DrawsFixture &fixture)
{
    return fixture.dir.filePath("LEDGER.db").toStdString();
}

// Adds one draw: insert begins the row, the fields are set by position, and post ends it. value()
// gives an empty string for a position the text does not have, so a draw with only period and
// balls leaves the remaining fields empty.
void store(DrawTable &table, const QString &draw)
{
    const QStringList texts = draw.split('|');
    table.insert();
    for (int field = 0; field < FieldCount; ++field)
        table.setFieldText(FieldNames[field], texts.value(field).toStdString());
    table.post();
}

// Walks the table to the period and deletes the row it stands on. The period must be stored: if it
// is not, the walk ends behind the last row and deleteCurrent is still called.
void removeStored(DrawTable &table, const std::string &period)
{
    table.first();
    while (!table.eof() && table.fieldText("BH") != period)
        table.next();
    table.deleteCurrent();
}

} // namespace

void TestLedger::checkedEntriesEqualThePrizeChecksCounting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("multiple");
    QTest::newRow("single, first prize") << "01 02 03 04 05 06 + 07" << 1;
    QTest::newRow("single, nothing") << "20 21 22 23 24 25 + 16" << 5;
    QTest::newRow("single, commas, x99") << "01,02,03,10,11,12,07" << 99;
    // Nine reds make C(9,6) = 84 bets, each counted three times.
    QTest::newRow("multiple reds") << "01 02 03 04 05 06 07 08 09 + 07" << 3;
    QTest::newRow("multiple blues") << "01 02 03 04 30 31 + 07 08 09" << 2;
    // The largest row: C(12,6) = 924 choices of reds times 3 blues is 2772 bets, times 99 is
    // 274428.
    QTest::newRow("multiple both x99") << "01 02 03 04 05 06 07 08 09 10 11 12 + 01 07 16" << 99;
    QTest::newRow("banker") << "胆 01 02 拖 03 04 05 06 07 08 + 07" << 1;
    // One banker leaves five places for the seven other reds, C(7,5) = 21, times 2 blues is 42
    // bets, times 7 is 294.
    QTest::newRow("banker, blues x7") << "胆 01 拖 02 03 20 21 22 23 24 + 07 08" << 7;
    // Five bankers leave one place, so there are three bets: one with six reds right and two with
    // five. The blue misses in each.
    QTest::newRow("banker of five") << "胆 01 02 03 04 05 拖 06 30 31 + 06" << 10;
}

void TestLedger::checkedEntriesEqualThePrizeChecksCounting()
{
    QFETCH(QString, line);
    QFETCH(int, multiple);
    // Only the period before is stored, so the entry for 07010 is still open when it is added.
    DrawsFixture fixture({QStringLiteral("07009|10|11|12|13|14|15|01")});
    QVERIFY(fixture.ready);
    FixedClock clock;
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    const Ledger::AddResult added =
        ledger.addLines({line.toStdString()}, "07010", multiple, LedgerSource::Typed, "");
    QCOMPARE(added.added.size(), size_t(1));
    // No value at all means "not drawn yet", which is different from counts that are all zero.
    QVERIFY(!ledger.winnings(*ledger.entry(added.added[0])));

    store(fixture.table, Draw07010);
    // Only the period that gained a draw is reported, not 07009, which has no entries.
    QCOMPARE(ledger.syncChecks(), std::vector<std::string>{"07010"});
    const LedgerEntry &entry = *ledger.entry(added.added[0]);
    const std::optional<TierCounts> counted = ledger.winnings(entry);
    QVERIFY(counted);

    // The prize check's way: its parser, the stored draw read for it, its counting.
    const TicketParseResult parsed = parseTicket(line.toStdString());
    QVERIFY(parsed.ok);
    const std::optional<CompactDraw> draw =
        compactDraw(fixture.table, fixture.table.findStored("07010"));
    QVERIFY(draw);
    // Must start at zero, because addWinningBets adds to the counts it is given.
    TierCounts expected{};
    addWinningBets(parsed.ticket, *draw, expected);
    // The parser knows nothing of the multiple, so it is applied here. The ledger's own counts,
    // bets and cost already contain it.
    for (int tier = 0; tier < TierCount; ++tier)
        QCOMPARE((*counted)[tier], expected[tier] * multiple);
    QCOMPARE(entry.bets(), parsed.ticket.bets() * multiple);
    QCOMPARE(entry.cost(), parsed.ticket.bets() * multiple * BetPrice);
}

void TestLedger::floatingAndLuckyPrizesCountOnlyWhenEntered_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("multiple");
    QTest::addColumn<qint64>("firstPrize");  // -1: not entered
    QTest::addColumn<qint64>("secondPrize"); // -1: not entered
    QTest::addColumn<bool>("lucky");
    QTest::addColumn<qint64>("won");
    QTest::addColumn<bool>("floatingOpen");
    QTest::addColumn<bool>("luckyLeftOut");

    // The draw is 01 02 03 04 05 06 + 07 in each period.
    const QString six = QStringLiteral("01 02 03 04 05 06 + 07");
    const QString threeNoBlue = QStringLiteral("01 02 03 20 21 22 + 16");
    // Without an amount the first prize adds nothing to the money won; floatingOpen tells that the
    // sum is therefore incomplete.
    QTest::newRow("first prize, no amount")
        << "07010" << six << 1 << qint64(-1) << qint64(-1) << false << qint64(0) << true << false;
    QTest::newRow("first prize, amount, x2") << "07010" << six << 2 << qint64(5000000) << qint64(-1)
                                             << false << qint64(10000000) << false << false;
    // One first prize and two second prizes; only the second's amount is entered.
    QTest::newRow("multiple blues, first open")
        << "07010"
        << "01 02 03 04 05 06 + 07 08 09" << 1 << qint64(-1) << qint64(100) << false << qint64(200)
        << true << false;
    // Five reds and the blue pay a fixed 3000, so nothing is left open although no amounts are
    // entered.
    QTest::newRow("fixed prizes alone") << "07010"
                                        << "01 02 03 04 05 20 + 07" << 1 << qint64(-1) << qint64(-1)
                                        << false << qint64(3000) << false << false;
    // The mark alone does not pay: in 07010 three reds without the blue win nothing, marked or
    // not.
    QTest::newRow("3+0 before its rule, marked")
        << "07010" << threeNoBlue << 1 << qint64(-1) << qint64(-1) << true << qint64(0) << false
        << false;
    // The same ticket in 26020 could win, but the period is not marked. It pays 0, and
    // luckyLeftOut reports that something was left out.
    QTest::newRow("3+0 under its rule, unmarked")
        << "26020" << threeNoBlue << 1 << qint64(-1) << qint64(-1) << false << qint64(0) << false
        << true;
    // 15 for a multiple of 3, so 5 for each bet.
    QTest::newRow("3+0 under its rule, marked, x3")
        << "26020" << threeNoBlue << 3 << qint64(-1) << qint64(-1) << true << qint64(15) << false
        << false;
}

void TestLedger::floatingAndLuckyPrizesCountOnlyWhenEntered()
{
    QFETCH(QString, period);
    QFETCH(QString, line);
    QFETCH(int, multiple);
    QFETCH(qint64, firstPrize);
    QFETCH(qint64, secondPrize);
    QFETCH(bool, lucky);
    QFETCH(qint64, won);
    QFETCH(bool, floatingOpen);
    QFETCH(bool, luckyLeftOut);
    // The draw is stored before the ticket is added, so winnings has its value below without a
    // call of syncChecks.
    DrawsFixture fixture({period + "|01|02|03|04|05|06|07"});
    QVERIFY(fixture.ready);
    FixedClock clock;
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    ledger.addLines({line.toStdString()}, period.toStdString(), multiple, LedgerSource::Typed, "");
    LedgerPeriodRecord settings;
    settings.period = period.toStdString();
    // A negative number in the row leaves the amount unset, which the ledger tells apart from an
    // amount entered. 0 would count as entered.
    if (firstPrize >= 0)
        settings.firstPrize = firstPrize;
    if (secondPrize >= 0)
        settings.secondPrize = secondPrize;
    settings.lucky = lucky;
    ledger.setPeriodSettings(settings);
    const std::optional<TierCounts> counts = ledger.winnings(ledger.entries().front());
    QVERIFY(counts);
    const LedgerMoney money = ledgerMoney(*counts, ledger.periodSettings(period.toStdString()));
    QCOMPARE(money.won, won);
    QCOMPARE(money.floatingOpen, floatingOpen);
    QCOMPARE(money.luckyLeftOut, luckyLeftOut);
    // The totals of the span tell the same.
    const LedgerTotals totals = ledger.totals("", "");
    QCOMPARE(totals.won, won);
    QCOMPARE(totals.floatingOpen, floatingOpen);
}

void TestLedger::deletedOrChangedDrawClearsOrRedoesTheCheck()
{
    DrawsFixture fixture({Draw07010});
    QVERIFY(fixture.ready);
    FixedClock clock;
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    ledger.addLines({"01 02 03 04 05 06 + 07"}, "07010", 2, LedgerSource::Typed, "");
    // Opening checks at once: the draw is there already.
    const LedgerEntry &entry = ledger.entries().front();
    QVERIFY(ledger.check("07010"));
    QCOMPARE((*ledger.winnings(entry))[tierIndex(PrizeTier::First)], 2);

    removeStored(fixture.table, "07010");
    // A check that is dropped is not reported: the returned list names only periods checked anew.
    QVERIFY(ledger.syncChecks().empty());
    QVERIFY(!ledger.check("07010"));
    QVERIFY(!ledger.winnings(ledger.entries().front()));

    // Stored again with other balls: checked anew, with what the new draw gives.
    store(fixture.table, QStringLiteral("07010|01|02|03|04|05|20|07"));
    QCOMPARE(ledger.syncChecks(), std::vector<std::string>{"07010"});
    const TierCounts counts = *ledger.winnings(ledger.entries().front());
    QCOMPARE(counts[tierIndex(PrizeTier::First)], 0);
    QCOMPARE(counts[tierIndex(PrizeTier::Third)], 2);
    // The new result is news to the player, so it starts as unseen.
    QVERIFY(!ledger.check("07010")->seen);
    // Nothing changed: nothing to do.
    QVERIFY(ledger.syncChecks().empty());
}

void TestLedger::entriesOfDrawnPeriodsAreKeptAsBought()
{
    DrawsFixture fixture({Draw07010});
    QVERIFY(fixture.ready);
    FixedClock clock;
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    // Two equal tickets, one for a period already drawn and one for the next, so that only the
    // draw makes the difference in what may be changed.
    const int64_t drawn =
        ledger.addLines({"01 02 03 04 05 06 + 07"}, "07010", 1, LedgerSource::Typed, "").added[0];
    const int64_t open =
        ledger.addLines({"01 02 03 04 05 06 + 07"}, "07011", 1, LedgerSource::Typed, "").added[0];
    // Once the draw is known, an entry can be neither altered nor removed. The line is read again
    // below to show that the refused calls left it as it was.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ledger.updateEntry(drawn, "02 03 04 05 06 07 + 01", 1, ""));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ledger.removeEntry(drawn));
    QCOMPARE(ledger.entry(drawn)->record.line, std::string("01 02 03 04 05 06 + 07"));

    // The line is stored without the blanks around it. One banker and five of the six other reds
    // make 6 bets, times the multiple 4.
    ledger.updateEntry(open, " 胆 01 拖 02 03 04 05 06 07 + 09 ", 4, "改过");
    QCOMPARE(ledger.entry(open)->record.line, std::string("胆 01 拖 02 03 04 05 06 07 + 09"));
    QCOMPARE(ledger.entry(open)->bets(), 6 * 4);
    // An update is held to the same rules as a new entry: the line must be a whole ticket, and the
    // multiple may not reach 100, while 99 is accepted in the counting test above.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ledger.updateEntry(open, "01 02", 1, ""));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ledger.updateEntry(open, "01 02 03 04 05 06 + 07", 100, ""));
    ledger.removeEntry(open);
    QVERIFY(!ledger.entry(open));

    // What is in the file is what memory shows.
    Ledger again(fixture.table, ledgerPath(fixture), clock);
    again.open();
    QCOMPARE(again.entries().size(), size_t(1));
    QCOMPARE(again.entries()[0].record, ledger.entries()[0].record);
}

void TestLedger::refusedLinesAreListedAndValidOnesAdded()
{
    DrawsFixture fixture({Draw07010});
    QVERIFY(fixture.ready);
    // Day 20000 at second 0, so that the time stored with the entries can be worked out below as
    // 20000 * 86400.
    FixedClock clock(FixedClock::utc(20000, 0));
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    // Making a Ledger creates no file; the first entries added do.
    QVERIFY(!ledger.fileExists());
    // The proposed period is the one after the last draw stored.
    QCOMPARE(ledger.defaultPeriod(), std::string("07011"));
    const Ledger::AddResult result =
        ledger.addLines({"01 02 03 04 05 06 + 07", "", "01 02 03 04 05 34 + 07", "bad",
                         "01 02 03 04 05 06 07 + 08"},
                        "07011", 5, LedgerSource::TicketList, "周五买的");
    QVERIFY(ledger.fileExists());
    QCOMPARE(result.added.size(), size_t(2));
    QCOMPARE(result.rejects.size(), size_t(2));
    QCOMPARE(result.rejects[0].lineNumber, 3);
    QCOMPARE(result.rejects[1].lineNumber, 4);
    const LedgerEntry &second = *ledger.entry(result.added[1]);
    QCOMPARE(second.record.source, int(LedgerSource::TicketList));
    QCOMPARE(second.record.note, std::string("周五买的"));
    QCOMPARE(second.record.added, int64_t(20000) * 86400);
    // Seven reds make C(7,6) = 7 bets, times 5.
    QCOMPARE(second.bets(), 7 * 5);

    // Nothing valid, a bad period or multiple: nothing is added.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ledger.addLines({"bad"}, "07011", 1, LedgerSource::Typed, ""));
    // A period needs its five digits: "7011" is refused although 07011 would be valid.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ledger.addLines({"01 02 03 04 05 06 + 07"}, "7011",
                                                                 1, LedgerSource::Typed, ""));
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        ledger.addLines({"01 02 03 04 05 06 + 07"}, "07011", 0, LedgerSource::Typed, ""));
    QCOMPARE(ledger.entries().size(), size_t(2));
}

void TestLedger::totalsOverASpan()
{
    DrawsFixture fixture({QStringLiteral("07001|01|02|03|04|05|06|07"),
                          QStringLiteral("07002|01|02|03|04|05|06|07"),
                          QStringLiteral("07003|01|02|03|04|05|06|07")});
    QVERIFY(fixture.ready);
    FixedClock clock;
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    // 07001: 10 bets (20 yuan), a 5+1 (3000). 07002: 2 bets x 2 (8 yuan), nothing.
    // 07003: 1 bet (2 yuan), a 6+0 with no amount. 07004: not drawn, 4 yuan.
    ledger.addLines({"01 02 03 04 05 20 + 07"}, "07001", 10, LedgerSource::Typed, "");
    ledger.addLines({"10 11 12 13 14 15 + 01", "10 11 12 13 14 16 + 01"}, "07002", 2,
                    LedgerSource::Typed, "");
    ledger.addLines({"01 02 03 04 05 06 + 08"}, "07003", 1, LedgerSource::Typed, "");
    ledger.addLines({"01 02 03 04 05 06 + 08"}, "07004", 2, LedgerSource::Typed, "");
    const LedgerTotals all = ledger.totals("", "");
    // Only drawn periods count as spent. The 4 yuan for 07004 stay apart as pending, or the net
    // result would show a loss that is not yet known.
    QCOMPARE(all.spent, 20 + 8 + 2);
    QCOMPARE(all.won, 10 * 3000);
    QCOMPARE(all.net(), 30000 - 30);
    // The rate is in tenths of a percent: 30000 won for 30 spent is 1000 times the stake, 100000
    // percent, 1000000 tenths.
    QCOMPARE(all.returnRateTenths(), std::optional<int64_t>(1000000));
    // The 6+0 of 07003 has no amount entered, so the sum won may still grow.
    QVERIFY(all.floatingOpen);
    QCOMPARE(all.pendingCost, 4);
    QCOMPARE(all.pendingPeriods, 1);
    QCOMPARE(all.periods.size(), size_t(3));
    // Each period carries on from the one before: less 20, then 8 more, then 2 more.
    QCOMPARE(all.periods[0].runningNet, 30000 - 20);
    QCOMPARE(all.periods[1].runningNet, 30000 - 28);
    QCOMPARE(all.periods[2].runningNet, 30000 - 30);

    // Both ends belong to the span: 8 + 2 = 10 spent.
    const LedgerTotals later = ledger.totals("07002", "07003");
    QCOMPARE(later.spent, 10);
    QCOMPARE(later.won, 0);
    QCOMPARE(later.returnRateTenths(), std::optional<int64_t>(0));
    // The running net starts from zero at the span's first period; the winnings of 07001 are not
    // carried in.
    QCOMPARE(later.periods.front().runningNet, -8);
    // Nothing is spent on drawn periods in this span, so there is no rate at all, whereas a span
    // with stakes and no winnings has the rate 0.
    QCOMPARE(ledger.totals("07004", "").returnRateTenths(), std::optional<int64_t>());
}

void TestLedger::unseenChecksOutliveARestart()
{
    DrawsFixture fixture({QStringLiteral("07009|10|11|12|13|14|15|01")});
    QVERIFY(fixture.ready);
    FixedClock clock;
    {
        // The block ends this ledger's life before the next one opens the file, which stands for
        // closing and starting the program again.
        Ledger ledger(fixture.table, ledgerPath(fixture), clock);
        ledger.addLines({"01 02 03 04 05 06 + 07"}, "07010", 1, LedgerSource::Typed, "");
        ledger.addLines({"01 02 03 04 05 06 + 07"}, "07011", 1, LedgerSource::Typed, "");
        store(fixture.table, Draw07010);
        store(fixture.table, QStringLiteral("07011|01|02|03|04|05|06|07"));
        ledger.syncChecks();
        // Both periods are checked by now and only one is marked, so 07010 alone must still be
        // unseen after the restart.
        ledger.markSeen({"07011"});
    }
    {
        Ledger ledger(fixture.table, ledgerPath(fixture), clock);
        ledger.open();
        QCOMPARE(ledger.unseenPeriods(), std::vector<std::string>{"07010"});
        QCOMPARE((*ledger.winnings(*ledger.entriesOf("07011")[0]))[tierIndex(PrizeTier::First)], 1);
        // A seen draw deleted and stored again, while this copy runs or while it is closed, is
        // news again; one seen and left alone stays seen.
        ledger.markSeen({"07010"});
        removeStored(fixture.table, "07010");
        // Takes note that the draw is gone. It then comes back with the very same balls and must
        // still be reported as newly checked.
        ledger.syncChecks();
        store(fixture.table, Draw07010);
        QCOMPARE(ledger.syncChecks(), std::vector<std::string>{"07010"});
        QCOMPARE(ledger.unseenPeriods(), std::vector<std::string>{"07010"});
        ledger.markSeen({"07010"});
    }
    // No ledger exists at this moment, so the next one can learn of the deletion only by comparing
    // its file with the table when it opens.
    removeStored(fixture.table, "07011");
    {
        Ledger ledger(fixture.table, ledgerPath(fixture), clock);
        ledger.open();
        // Dropping the check has to reach the file too, since the last ledger below finds the same
        // balls stored as before.
        QVERIFY(!ledger.check("07011"));
    }
    store(fixture.table, QStringLiteral("07011|01|02|03|04|05|06|07"));
    Ledger ledger(fixture.table, ledgerPath(fixture), clock);
    ledger.open();
    // 07010 was seen and left alone, so it is not in the list; 07011 was deleted and stored again
    // and is news once more.
    QCOMPARE(ledger.unseenPeriods(), std::vector<std::string>{"07011"});
}

// Runs with a core application object but without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"
