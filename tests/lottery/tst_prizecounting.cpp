/*
 * Checks winningBets, which counts a ticket's winning bets per tier, against a slow expansion that
 * builds each single bet and asks prizeTier about it. Random tickets and draws go through both
 * paths and the two TierCounts must be equal; a few tickets with hand-computed counts and one
 * period boundary complete the test. Masks hold ball b at bit b - 1 throughout, for reds 1 to 33
 * and blues 1 to 16.
 */
#include "prizecounting.h"

#include <QtTest>

#include <random>
#include <vector>

namespace {

std::vector<int> balls(RedMask mask)
{
    std::vector<int> result;
    for (int ball = 1; ball <= 33; ++ball)
        if (mask & (RedMask(1) << (ball - 1)))
            result.push_back(ball);
    return result;
}

// Every six-red set of the ticket's bets, by brute force over the drags.
void expandReds(const std::vector<int> &drags, size_t from, int need, RedMask chosen,
                std::vector<RedMask> &sets)
{
    // chosen starts as the bankers, so need counts just the drags still to add. The drags must not
    // overlap the bankers, or the OR would merge two balls and leave a set with fewer than six.
    if (need == 0) {
        sets.push_back(chosen);
        return;
    }
    // Stops once fewer drags remain than are needed. Going on from i + 1 yields each combination
    // once, in ascending order: 14 drags with no banker give C(14,6) = 3003 sets.
    for (size_t i = from; i + size_t(need) <= drags.size(); ++i)
        expandReds(drags, i + 1, need - 1, chosen | (RedMask(1) << (drags[i] - 1)), sets);
}

// The tiers of the expanded single bets, read from the literal rule.
TierCounts expandedCounts(const Ticket &ticket, RedMask drawReds, int drawBlue, int32_t period)
{
    std::vector<RedMask> sets;
    expandReds(balls(ticket.drags), 0, 6 - ticket.bankerCount(), ticket.bankers, sets);
    TierCounts counts{};
    for (const RedMask reds : sets) {
        for (int blue = 1; blue <= 16; ++blue) {
            if (!(ticket.blues & (BlueMask(1) << (blue - 1))))
                continue;
            // The period goes straight to prizeTier here, while the counting side gets
            // prizeEra(period), so a wrong era mapping would show up as a difference too.
            const PrizeTier tier =
                prizeTier(__builtin_popcountll(reds & drawReds), blue == drawBlue, period);
            if (tier != PrizeTier::None)
                ++counts[tierIndex(tier)];
        }
    }
    return counts;
}

// A repeated or excluded ball leaves the popcount unchanged and is simply drawn again. The loop
// ends only if count balls are available outside excluded, and a count of 0 returns an empty mask
// at once.
RedMask randomReds(std::mt19937 &random, int count, RedMask excluded = 0)
{
    RedMask mask = 0;
    while (__builtin_popcountll(mask) < count) {
        const RedMask bit = RedMask(1) << std::uniform_int_distribution<int>(0, 32)(random);
        if (!(excluded & bit))
            mask |= bit;
    }
    return mask;
}

BlueMask randomBlues(std::mt19937 &random, int count)
{
    BlueMask mask = 0;
    while (__builtin_popcount(mask) < count)
        mask |= BlueMask(1) << std::uniform_int_distribution<int>(0, 15)(random);
    return mask;
}

Ticket randomTicket(std::mt19937 &random)
{
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Ticket ticket;
    // One ticket in four takes 2 to 16 blues, the others 1 to 3. Sixteen is the most randomBlues
    // can deliver; a larger count would loop forever.
    ticket.blues = randomBlues(random, pick(0, 3) == 0 ? pick(2, 16) : pick(1, 3));
    if (pick(0, 1) == 0) {
        ticket.kind = TicketKind::Multiple;
        ticket.drags = randomReds(random, pick(6, 14));
    } else {
        ticket.kind = TicketKind::Banker;
        const int bankers = pick(1, 5);
        ticket.bankers = randomReds(random, bankers);
        // The lower bound keeps bankers and drags at seven reds or more together: 5 bankers get at
        // least 2 drags, 1 banker at least 6. Passing the bankers as excluded keeps the two groups
        // apart.
        ticket.drags = randomReds(random, pick(std::max(1, 7 - bankers), 12), ticket.bankers);
    }
    return ticket;
}

} // namespace

class TestPrizeCounting : public QObject
{
    Q_OBJECT

private slots:
    void countingEqualsExpansion();
    void knownTickets_data();
    void knownTickets();
    void luckyOnlyFromItsPeriod();
};

void TestPrizeCounting::countingEqualsExpansion()
{
    // The fixed seed repeats the same rounds on each run, so a reported round number can be
    // replayed. The distributions are not fully specified by the C++ standard, so another standard
    // library may produce other tickets.
    std::mt19937 random(20260114);
    for (int round = 0; round < 3000; ++round) {
        const Ticket ticket = randomTicket(random);
        // Draws near the ticket as well as anywhere, so that the high tiers come up too.
        RedMask drawReds = randomReds(random, 6);
        if (round % 2 == 0) {
            const std::vector<int> own = balls(ticket.bankers | ticket.drags);
            drawReds = 0;
            // Stepping by 7 modulo the ticket's size spreads the picks: ten reds give indices 0,
            // 7, 4, 1, 8, 5. Indices can repeat, as with seven reds, where each is 0, so the mask
            // may hold fewer than fromTicket balls.
            const int fromTicket = std::uniform_int_distribution<int>(3, 6)(random);
            for (int i = 0; i < fromTicket; ++i)
                drawReds |= RedMask(1) << (own[size_t(i) * 7 % own.size()] - 1);
            // Fills the draw up to exactly six reds. Excluding those already drawn is what makes
            // each added ball a new one; with six present, nothing is added.
            drawReds |= randomReds(random, 6 - __builtin_popcountll(drawReds), drawReds);
        }
        const int drawBlue = std::uniform_int_distribution<int>(1, 16)(random);
        // The two periods lie on either side of the change at 26014, so both eras are compared.
        const int32_t period = round % 3 == 0 ? 26013 : 26020;
        const TierCounts counted =
            winningBets(ticket, drawReds, BlueMask(1) << (drawBlue - 1), prizeEra(period));
        const TierCounts expanded = expandedCounts(ticket, drawReds, drawBlue, period);
        if (counted != expanded) {
            QString shown;
            for (int i = 0; i < TierCount; ++i)
                shown += QString(" %1/%2").arg(counted[i]).arg(expanded[i]);
            QFAIL(qPrintable(QString("round %1: counted/expanded%2").arg(round).arg(shown)));
        }
    }
}

void TestPrizeCounting::knownTickets_data()
{
    QTest::addColumn<QList<int>>("drags");
    QTest::addColumn<QList<int>>("bankers");
    QTest::addColumn<QList<int>>("blues");
    QTest::addColumn<QList<qint64>>("counts"); // First..Lucky

    // Draw: 01 02 03 04 05 06 + 07, period 26001.
    QTest::newRow("single 6+1") << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{} << QList<int>{7}
                                << QList<qint64>{1, 0, 0, 0, 0, 0, 0};
    // Seven reds hold the draw's six: one 6+1 bet, six 5+1 bets.
    QTest::newRow("7 reds") << QList<int>{1, 2, 3, 4, 5, 6, 8} << QList<int>{} << QList<int>{7}
                            << QList<qint64>{1, 0, 6, 0, 0, 0, 0};
    // With a second blue each red set wins once more without the blue.
    QTest::newRow("7 reds 2 blues") << QList<int>{1, 2, 3, 4, 5, 6, 8} << QList<int>{}
                                    << QList<int>{7, 9} << QList<qint64>{1, 1, 6, 6, 0, 0, 0};
    // Bankers 01 02 hit, drags 03 04 hit and 20 21 22 missed: C(2,2)C(3,2)=3 bets 4+1,
    // C(2,1)C(3,3)=2 bets 3+1, and C(2,0)C(3,4)=0.
    QTest::newRow("banker") << QList<int>{3, 4, 20, 21, 22} << QList<int>{1, 2} << QList<int>{7}
                            << QList<qint64>{0, 0, 0, 3, 2, 0, 0};
}

void TestPrizeCounting::knownTickets()
{
    QFETCH(QList<int>, drags);
    QFETCH(QList<int>, bankers);
    QFETCH(QList<int>, blues);
    QFETCH(QList<qint64>, counts);
    Ticket ticket;
    ticket.kind = bankers.isEmpty() ? TicketKind::Multiple : TicketKind::Banker;
    for (int ball : drags)
        ticket.drags |= RedMask(1) << (ball - 1);
    for (int ball : bankers)
        ticket.bankers |= RedMask(1) << (ball - 1);
    for (int ball : blues)
        ticket.blues |= BlueMask(1) << (ball - 1);
    // 0x3F sets bits 0 to 5, reds 01 to 06, and bit 6 of the blue mask is ball 07, the draw that
    // the rows assume.
    const TierCounts counted = winningBets(ticket, 0x3F, BlueMask(1) << 6, prizeEra(26001));
    for (int i = 0; i < TierCount; ++i)
        QCOMPARE(counted[i], counts[i]);
}

void TestPrizeCounting::luckyOnlyFromItsPeriod()
{
    Ticket ticket; // 01 02 03 10 11 12 + 01 against 01 02 03 04 05 06 + 07: 3+0
    // 0x7 gives reds 01 to 03, and the same three bits shifted by 9 give 10 to 12.
    ticket.drags = 0x7 | (RedMask(0x7) << 9);
    ticket.blues = 1;
    const TierCounts before = winningBets(ticket, 0x3F, BlueMask(1) << 6, prizeEra(26013));
    const TierCounts from = winningBets(ticket, 0x3F, BlueMask(1) << 6, prizeEra(26014));
    QCOMPARE(bestTier(before), PrizeTier::None);
    QCOMPARE(bestTier(from), PrizeTier::Lucky);
    // The Lucky bet is counted but adds nothing to the fixed total, because that tier is
    // conditional.
    QCOMPARE(fixedPrizeTotal(from), int64_t(0));
}

QTEST_GUILESS_MAIN(TestPrizeCounting)
#include "tst_prizecounting.moc"
