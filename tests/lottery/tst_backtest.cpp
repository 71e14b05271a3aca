/*
 * Checks prize counting over past draws. Draw texts go from a table into bit masks, tickets are
 * run against them in slices, and a separate search finds where a ticket's reds came up. Two tests
 * build random draws directly, without the table, so that slicing and the two ticket kinds can be
 * compared over thousands of draws. A draw read from the table keeps its table position as its
 * index, so skipped rows leave gaps in the numbering.
 */
#include "backtest.h"
#include "compactdraw.h"
#include "drawsfixture.h"
#include "everdrawn.h"
#include "prizecounting.h"
#include "ticketparser.h"

#include <QtTest>

#include <random>

namespace {

// A malformed ticket literal aborts the whole run through qFatal, so callers can use the result
// without a check.
Ticket ticket(const char *line)
{
    const TicketParseResult parsed = parseTicket(line);
    if (!parsed.ok)
        qFatal("bad ticket %s", line);
    return parsed.ticket;
}

// Draws in key order; the odd ones are stored texts the counting must skip.
const QStringList Draws = {
    "26010|01|02|03|04|05|06|07",
    "26011|01|02|03|04|05|33|07", // 5+1
    "26012|1|2|3|10|11|12|16",    // one-digit texts
    "26013|01|02|03|20|21|22|16", // 3+0 before the lucky rule
    "26014|01|02|03|20|21|22|16", // 3+0 from it
    "26015|01|01|03|04|05|06|07", // repeated red
    "26016|01|02|03|04|05|34|07", // red out of range
    "26017|01|02|03|04|05|06|17", // blue out of range
    "26018|01|02|03|04|05|06|",   // no blue
    "26019|01|02|03|04|05|6x|07", // not a number
    "26020|$1|02|03|04|05|06|07", // the integer rule reads "$1" as 1
};

} // namespace

class TestBacktest : public QObject
{
    Q_OBJECT

private slots:
    void skipsInvalidDraws();
    void countsTiersAndBestDraw();
    void slicesAddUpToOneRun();
    void singleTicketsCountAsMultipleOnes();
    void everDrawnFindsTheSixReds();
    void everDrawnOfAMultipleTicketUsesItsBestBet();
};

void TestBacktest::skipsInvalidDraws()
{
    // Rows 5 to 9 are the invalid ones. Rows 0 to 4 and row 10 remain, so the sixth valid draw
    // carries index 10, not 5.
    DrawsFixture fixture(Draws);
    const CompactDraws read = readCompactDraws(fixture.table, 0, fixture.table.storedCount());
    QCOMPARE(read.invalidCount, 5);
    QCOMPARE(read.draws.size(), size_t(6));
    // Ball n is bit n - 1: reds 1 to 3 fill the lowest three bits, reds 10 to 12 the three from
    // bit 9, and blue 16 is bit 15.
    QCOMPARE(read.draws[2].reds, RedMask(0x7 | (0x7 << 9)));
    QCOMPARE(read.draws[2].blue, BlueMask(1) << 15);
    // These two draws have the same balls, so the era can only come from the key.
    QCOMPARE(read.draws[3].era, 0);
    QCOMPARE(read.draws[4].era, 1);
    QCOMPARE(read.draws[5].index, 10);
    QCOMPARE(read.draws[5].reds, RedMask(0x3F));
    // The end is exclusive: rows 1 to 5 give four valid draws and one invalid. Row 6 would add a
    // second invalid one.
    const CompactDraws part = readCompactDraws(fixture.table, 1, 6);
    QCOMPARE(part.draws.size(), size_t(4));
    QCOMPARE(part.invalidCount, 1);
}

void TestBacktest::countsTiersAndBestDraw()
{
    DrawsFixture fixture(Draws);
    CompactDraws read = readCompactDraws(fixture.table, 0, fixture.table.storedCount());
    Backtest backtest({ticket("01,02,03,20,21,22,16"), ticket("01,02,03,04,05,33,07")}, read.draws);
    // Six draws are fewer than the 1000 allowed, so one call finishes and returns true.
    QVERIFY(backtest.advance(1000));
    const BacktestLine &first = backtest.lines()[0];
    // 26010: 3+0 nothing; 26011: 3+0; 26012: 3+1; 26013: 6+1; 26014: 6+1; 26020: 3+0 lucky.
    QCOMPARE(first.counts[tierIndex(PrizeTier::First)], int64_t(2));
    QCOMPARE(first.counts[tierIndex(PrizeTier::Fifth)], int64_t(1));
    QCOMPARE(first.counts[tierIndex(PrizeTier::Lucky)], int64_t(1));
    QCOMPARE(first.best, PrizeTier::First);
    // Rows 3 and 4 both win the first tier; the earlier one is kept.
    QCOMPARE(first.bestIndex, 3);
    const BacktestLine &second = backtest.lines()[1];
    QCOMPARE(second.best, PrizeTier::First);
    QCOMPARE(second.bestIndex, 1);
    QCOMPARE(second.counts[tierIndex(PrizeTier::Third)], int64_t(2)); // 26010 and 26020
}

void TestBacktest::slicesAddUpToOneRun()
{
    std::mt19937 random(7);
    std::vector<CompactDraw> draws;
    for (int i = 0; i < 5000; ++i) {
        RedMask reds = 0;
        // A repeated ball sets a bit that is already set, so the loop ends only with six different
        // reds.
        while (__builtin_popcountll(reds) < 6)
            reds |= RedMask(1) << std::uniform_int_distribution<int>(0, 32)(random);
        const BlueMask blue = BlueMask(1) << std::uniform_int_distribution<int>(0, 15)(random);
        // The era changes at draw 4001, inside the thirteenth slice of 333 (3996 to 4328), so a
        // slice must handle both rules.
        draws.push_back({reds, uint16_t(blue), uint16_t(i > 4000 ? 1 : 0), i});
    }
    const std::vector<Ticket> tickets = {ticket("01 02 03 04 05 06 07 08 09 + 01 02"),
                                         ticket("胆 05 拖 01 02 03 04 06 07 + 03"),
                                         ticket("01,02,03,04,05,06,07")};
    Backtest whole(tickets, draws);
    QVERIFY(whole.advance(int(draws.size())));
    Backtest sliced(tickets, draws);
    int steps = 0;
    while (!sliced.advance(333))
        ++steps;
    // Fifteen slices cover 4995 draws and return false. The sixteenth takes the last 5 and returns
    // true, which ends the loop without being counted.
    QCOMPARE(steps, 15);
    QCOMPARE(sliced.drawsDone(), 5000);
    for (size_t t = 0; t < tickets.size(); ++t) {
        QCOMPARE(sliced.lines()[t].counts, whole.lines()[t].counts);
        QCOMPARE(sliced.lines()[t].bestIndex, whole.lines()[t].bestIndex);
        // The direct sum over the draws is a second reference, since two runs could agree on a
        // wrong count. addWinningBets adds to what it is given, so the sum starts at zero.
        TierCounts sum{};
        for (const CompactDraw &draw : draws)
            addWinningBets(tickets[t], draw, sum);
        QCOMPARE(whole.lines()[t].counts, sum);
    }
}

void TestBacktest::singleTicketsCountAsMultipleOnes()
{
    std::mt19937 random(11);
    std::vector<CompactDraw> draws;
    for (int i = 0; i < 20000; ++i) {
        RedMask reds = 0;
        // A small pool of reds, so every tier comes up.
        while (__builtin_popcountll(reds) < 6)
            reds |= RedMask(1) << std::uniform_int_distribution<int>(0, 9)(random);
        // Six of ten reds with one of two blues make 420 possible draws, so the ticket's own comes
        // up about 48 times in 20000.
        const BlueMask blue = BlueMask(1) << std::uniform_int_distribution<int>(0, 1)(random);
        // Eras alternate because 3+0 wins the lucky tier only in era 1.
        draws.push_back({reds, uint16_t(blue), uint16_t(i % 2), i});
    }
    Ticket single = ticket("01,02,03,04,05,06,01");
    Ticket general = single;
    // Only the kind differs, so both tickets stand for the same bet and must give equal lines.
    general.kind = TicketKind::Multiple;
    Backtest backtest({single, general}, draws);
    QVERIFY(backtest.advance(int(draws.size())));
    QCOMPARE(backtest.lines()[0].counts, backtest.lines()[1].counts);
    QCOMPARE(backtest.lines()[0].bestIndex, backtest.lines()[1].bestIndex);
    for (int i = 0; i < TierCount; ++i)
        QVERIFY2(backtest.lines()[0].counts[i] > 0, TierInfos[i].name);
}

void TestBacktest::everDrawnFindsTheSixReds()
{
    DrawsFixture fixture(Draws);
    const CompactDraws read = readCompactDraws(fixture.table, 0, fixture.table.storedCount());
    // Rows 0 and 10 hold all six reds but blue 07, so neither enters withBlue. The earlier one is
    // the closest.
    const EverDrawn drawn = everDrawn(ticket("01,02,03,04,05,06,16"), read.draws);
    QCOMPARE(drawn.redsDrawn, (std::vector<int>{0, 10}));
    QVERIFY(drawn.withBlue.empty());
    QCOMPARE(drawn.closestIndex, 0);
    QCOMPARE(drawn.closestReds, 6);
    QVERIFY(!drawn.closestBlue);

    // Row 4 has the same five matching reds as row 3, so this also checks that a tie goes to the
    // earlier draw.
    const EverDrawn near = everDrawn(ticket("01,02,03,20,21,30,07"), read.draws);
    QVERIFY(near.redsDrawn.empty());
    QCOMPARE(near.closestIndex, 3); // 5 reds, 16 not 07; 26010 has 3 reds and the blue
    QCOMPARE(near.closestReds, 5);
    QVERIFY(!near.closestBlue);
}

void TestBacktest::everDrawnOfAMultipleTicketUsesItsBestBet()
{
    DrawsFixture fixture(Draws);
    const CompactDraws read = readCompactDraws(fixture.table, 0, fixture.table.storedCount());
    // Each bet takes 01 and 02 plus four of the other seven reds, with either blue. Row 1 matches
    // with blue 07, rows 3 and 4 with blue 16, so both lists are equal.
    const EverDrawn drawn =
        everDrawn(ticket("胆 01 02 拖 03 04 05 20 21 22 33 + 07 16"), read.draws);
    // 26011 (01..05 33) and 26013/26014 (01 02 03 20 21 22) are bets; 26010 and 26020 need 06.
    QCOMPARE(drawn.redsDrawn, (std::vector<int>{1, 3, 4}));
    QCOMPARE(drawn.withBlue, (std::vector<int>{1, 3, 4}));
    QCOMPARE(drawn.closestIndex, 1);
    QCOMPARE(drawn.closestReds, 6);
    QVERIFY(drawn.closestBlue);
}

QTEST_GUILESS_MAIN(TestBacktest)
#include "tst_backtest.moc"
