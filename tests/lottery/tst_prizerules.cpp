/*
 * Pins the prize rules from several sides: prizeTier for each match of reds and blue, the per-era
 * lookup tables that must repeat its answers, the fixed prize total, and the flags in TierInfos.
 * The rules change at period 26014, so the periods tested lie on both sides of it and directly at
 * it.
 */
#include "prizerules.h"

#include <QtTest>

// Lets PrizeTier be used as a QtTest column type; it has to stand at global scope, before the
// first addColumn<PrizeTier>.
Q_DECLARE_METATYPE(PrizeTier)

class TestPrizeRules : public QObject
{
    Q_OBJECT

private slots:
    void tierOfEveryMatch_data();
    void tierOfEveryMatch();
    void eraTablesAgreeWithTheRules();
    void fixedTotalLeavesOutFloatingAndConditionalTiers();
    void floatingTiersHaveNoAmount();
};

void TestPrizeRules::tierOfEveryMatch_data()
{
    QTest::addColumn<int>("reds");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<PrizeTier>("before");
    QTest::addColumn<PrizeTier>("from");

    using T = PrizeTier;
    // The two tier columns differ in one match, 3+0, which wins nothing before the change and
    // Lucky from it on.
    const struct
    {
        int reds;
        bool blue;
        PrizeTier before;
        PrizeTier from;
    } rows[] = {
        {0, false, T::None, T::None},     {0, true, T::Sixth, T::Sixth},
        {1, false, T::None, T::None},     {1, true, T::Sixth, T::Sixth},
        {2, false, T::None, T::None},     {2, true, T::Sixth, T::Sixth},
        {3, false, T::None, T::Lucky},    {3, true, T::Fifth, T::Fifth},
        {4, false, T::Fifth, T::Fifth},   {4, true, T::Fourth, T::Fourth},
        {5, false, T::Fourth, T::Fourth}, {5, true, T::Third, T::Third},
        {6, false, T::Second, T::Second}, {6, true, T::First, T::First},
    };
    for (const auto &row : rows)
        QTest::addRow("%d+%d", row.reds, row.blue ? 1 : 0)
            << row.reds << row.blue << row.before << row.from;
}

void TestPrizeRules::tierOfEveryMatch()
{
    QFETCH(int, reds);
    QFETCH(bool, blue);
    QFETCH(PrizeTier, before);
    QFETCH(PrizeTier, from);
    QCOMPARE(prizeTier(reds, blue, 3001), before);
    QCOMPARE(prizeTier(reds, blue, 26013), before);
    QCOMPARE(prizeTier(reds, blue, 26014), from);
    QCOMPARE(prizeTier(reds, blue, 26015), from);
    QCOMPARE(prizeTier(reds, blue, 99999), from);
}

void TestPrizeRules::eraTablesAgreeWithTheRules()
{
    QCOMPARE(prizeEraCount(), 2);
    for (const int32_t period : {0, 26013, 26014, 30000}) {
        // A table is indexed by reds * 2 + blue, giving 14 entries: 3+0 is at 6 and 6+1 at 13.
        const EraTierTable &table = eraTierTable(prizeEra(period));
        for (int reds = 0; reds <= 6; ++reds)
            for (int blue = 0; blue <= 1; ++blue)
                QCOMPARE(table[reds * 2 + blue], prizeTier(reds, blue == 1, period));
    }
    QCOMPARE(prizeEra(26013), 0);
    QCOMPARE(prizeEra(26014), 1);
}

void TestPrizeRules::fixedTotalLeavesOutFloatingAndConditionalTiers()
{
    // First, Second and Lucky get nonzero counts on purpose, so that including any of them could
    // show up. The expected sum is 3000 + 400 + 30 + 20 = 3450.
    TierCounts counts{};
    counts[tierIndex(PrizeTier::First)] = 1;
    counts[tierIndex(PrizeTier::Second)] = 2;
    counts[tierIndex(PrizeTier::Third)] = 1;
    counts[tierIndex(PrizeTier::Fourth)] = 2;
    counts[tierIndex(PrizeTier::Fifth)] = 3;
    counts[tierIndex(PrizeTier::Sixth)] = 4;
    counts[tierIndex(PrizeTier::Lucky)] = 100;
    QCOMPARE(fixedPrizeTotal(counts), int64_t(3000 + 2 * 200 + 3 * 10 + 4 * 5));
}

void TestPrizeRules::floatingTiersHaveNoAmount()
{
    // This relies on tier indices running from First at 0 to Lucky. Lucky has a positive prize
    // although it is conditional, so a total must skip it by its flag; a zero amount does not do
    // it.
    for (int i = 0; i < TierCount; ++i) {
        const TierInfo &info = TierInfos[i];
        QVERIFY(info.floating == (i <= tierIndex(PrizeTier::Second)));
        QVERIFY(info.conditional == (i == tierIndex(PrizeTier::Lucky)));
        QVERIFY(info.floating ? info.prize == 0 : info.prize > 0);
    }
}

QTEST_GUILESS_MAIN(TestPrizeRules)
#include "tst_prizerules.moc"
