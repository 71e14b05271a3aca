#include "drawsfixture.h"
#include "trendfixture.h"

#include <QRandomGenerator>
#include <QtTest>

#include <bitset>
#include <set>
#include <string>
#include <vector>

namespace {

// Draws 2 and 3 hold red 1 in a row; red 20 never appears; draw 4 is invalid (a red twice); red 7
// and blue 3 are in the last draw only.
QStringList smallHistory()
{
    return {
        "01 02 03 04 05 06 01", // 0
        "07 08 09 10 11 12 02", // 1
        "01 13 14 15 16 17 01", // 2
        "01 02 03 04 05 33 16", // 3
        "01 01 03 04 05 06 01", // 4: invalid
        "02 03 04 05 06 07 03", // 5
    };
}

// The omission by its definition: consecutive draws up to and including index without the ball.
int plainOmission(const TrendHistory &history, int index, int ball)
{
    int omission = 0;
    for (int d = index; d >= 0; --d) {
        const DrawBalls draw = history.draw(d);
        const bool drawn =
            draw.isValid() &&
            (ball < RedBallCount ? draw.hasRed(ball + 1) : blueBallIndex(draw.blue) == ball);
        if (drawn)
            break;
        ++omission;
    }
    return omission;
}

BallSummary plainSummary(const TrendHistory &history, int first, int last, int ball)
{
    BallSummary summary;
    summary.rows = last - first;
    int run = 0;
    for (int d = first; d < last; ++d) {
        const int omission = plainOmission(history, d, ball);
        if (omission == 0) {
            ++summary.appearances;
            summary.longestRun = std::max(summary.longestRun, ++run);
        } else {
            run = 0;
            summary.maxOmission = std::max(summary.maxOmission, omission);
        }
        summary.currentOmission = omission;
    }
    return summary;
}

QString describe(const BallSummary &s)
{
    return QString("%1 %2 %3 %4 %5")
        .arg(s.appearances)
        .arg(s.currentOmission)
        .arg(s.maxOmission)
        .arg(QString::fromStdString(s.averageOmissionText()))
        .arg(s.longestRun);
}

// A random valid draw whose reds lie in 1..reds and whose blue in 1..blues.
DrawBalls randomDraw(QRandomGenerator &random, int reds, int blues)
{
    DrawBalls draw;
    while (std::bitset<64>(draw.reds).count() < RedsPerDraw)
        draw.reds |= uint64_t(1) << random.bounded(reds);
    draw.blue = 1 + int(random.bounded(blues));
    return draw;
}

// Stretches of up to 200 draws of one kind: any balls, few balls (long runs, and gaps of the
// other balls longer than many rows), one draw over and over (a run longer than 64 rows), or
// invalid draws only (a gap of every ball).
TrendHistory phasedHistory(QRandomGenerator &random, int count)
{
    TrendHistory history;
    while (history.size() < count) {
        const int kind = int(random.bounded(4));
        const int length = std::min(count - history.size(), 1 + int(random.bounded(200)));
        const DrawBalls repeated = randomDraw(random, 8, 2);
        for (int d = 0; d < length; ++d) {
            switch (kind) {
            case 0:
                history.append(randomDraw(random, RedBallCount, BlueBallCount));
                break;
            case 1:
                history.append(randomDraw(random, 7, 2));
                break;
            case 2:
                history.append(repeated);
                break;
            default:
                history.append(DrawBalls());
                break;
            }
        }
    }
    return history;
}

// Every omission and footer figure of the rows [first, last) as their definitions give them.
void compareWithPlainRecomputation(const TrendHistory &history, int first, int last)
{
    const auto rows = history.omissionRows(first, last - first);
    QCOMPARE(int(rows.size()), last - first);
    const auto summaries = history.summarize(first, last);
    for (int ball = 0; ball < BallButtonCount; ++ball) {
        for (int d = first; d < last; ++d)
            QCOMPARE(rows[d - first][ball], plainOmission(history, d, ball));
        QCOMPARE(describe(summaries[ball]), describe(plainSummary(history, first, last, ball)));
    }
}

TrendHistory randomHistory(QRandomGenerator &random, int count)
{
    TrendHistory history;
    for (int d = 0; d < count; ++d) {
        DrawBalls draw;
        // About one draw in ten is invalid; the balls are few so that runs and long gaps occur.
        if (random.bounded(10) != 0) {
            while (std::bitset<64>(draw.reds).count() < RedsPerDraw)
                draw.reds |= uint64_t(1) << random.bounded(random.bounded(2) ? 8 : RedBallCount);
            draw.blue = 1 + int(random.bounded(random.bounded(2) ? 3 : BlueBallCount));
        }
        history.append(draw);
    }
    return history;
}

// All rows, whose figures are kept as the draws are appended, then six windows at random.
void compareWholeAndWindows(const TrendHistory &history, QRandomGenerator &random)
{
    const int count = history.size();
    compareWithPlainRecomputation(history, 0, count);
    for (int window = 0; window < 6 && !QTest::currentTestFailed(); ++window) {
        const int first = int(random.bounded(count));
        const int last = first + int(random.bounded(count - first + 1));
        compareWithPlainRecomputation(history, first, last);
    }
}

// Stored draw n of the followed tables: period 10000 + 2 n, so that a period between two draws is
// free; six different reds and a blue drawn from n, now and then an invalid one.
DrawRecord followedDraw(int n, int period)
{
    DrawRecord draw;
    draw.bh = std::to_string(period);
    std::set<int> reds;
    for (int k = 0; reds.size() < std::size_t(RedsPerDraw); ++k)
        reds.insert((n * 7 + k * 5 + n / 3) % (n % 5 == 0 ? 9 : RedBallCount) + 1);
    int ball = 0;
    for (int red : reds)
        draw.h[std::size_t(ball++)] = std::to_string(red);
    draw.h[6] = n % 13 == 0 ? "00" : std::to_string(n % BlueBallCount + 1);
    return draw;
}

// The first count draws of the followed tables, stored in one go.
void storeFollowedDraws(DrawTable &table, int count)
{
    std::vector<DrawRecord> draws;
    for (int n = 0; n < count; ++n)
        draws.push_back(followedDraw(n, 10000 + 2 * n));
    table.storeDraws(draws);
}

// The history must hold what a load gives: the same draws, omissions of every row, and figures
// of all rows and of the rows from a few places on (from the nearest checkpoints).
void compareWithLoad(const TrendHistory &followed, const DrawTable &table)
{
    TrendHistory loaded;
    loaded.load(table);
    QCOMPARE(followed.size(), loaded.size());
    for (int d = 0; d < loaded.size(); ++d) {
        QCOMPARE(followed.draw(d).reds, loaded.draw(d).reds);
        QCOMPARE(followed.draw(d).blue, loaded.draw(d).blue);
    }
    QVERIFY(followed.omissionRows(0, loaded.size()) == loaded.omissionRows(0, loaded.size()));
    for (int first : {0, 1, loaded.size() / 2, loaded.size() - 1}) {
        const auto a = followed.summarize(first, loaded.size());
        const auto b = loaded.summarize(first, loaded.size());
        for (int ball = 0; ball < BallButtonCount; ++ball)
            QCOMPARE(describe(a[ball]), describe(b[ball]));
    }
}

} // namespace

class TestTrendHistory : public QObject
{
    Q_OBJECT

private slots:
    void omission_data();
    void omission();
    void summary_data();
    void summary();
    void matchesPlainRecomputationOnRandomHistories();
    void matchesPlainRecomputationOverLongRunsAndGaps();
    void loadsEveryStoredDrawWhateverTheRange();
    void followsTheTableAsAFreshLoadReadsIt_data();
    void followsTheTableAsAFreshLoadReadsIt();
    void readsInSlicesAsALoadReads_data();
    void readsInSlicesAsALoadReads();
    void keepsAtMostEightBytesPerDraw();
};

void TestTrendHistory::omission_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("ball");
    QTest::addColumn<int>("omission");

    QTest::newRow("drawn") << 2 << "R1" << 0;
    QTest::newRow("the draw after one with it shows 1") << 1 << "R1" << 1;
    QTest::newRow("an invalid draw counts as one without it") << 4 << "R1" << 1;
    QTest::newRow("and so does the one after") << 5 << "R1" << 2;
    QTest::newRow("never appeared: draws so far, first") << 0 << "R20" << 1;
    QTest::newRow("never appeared: draws so far, last") << 5 << "R20" << 6;
    QTest::newRow("ball 33 before it appears") << 2 << "R33" << 3;
    QTest::newRow("ball 33 drawn") << 3 << "R33" << 0;
    QTest::newRow("in the last row only") << 5 << "R7" << 0;
    QTest::newRow("before the last row") << 4 << "R7" << 3;
    QTest::newRow("blue 16 before it appears") << 2 << "B16" << 3;
    QTest::newRow("blue 16 drawn") << 3 << "B16" << 0;
    QTest::newRow("blue 1 through the invalid draw") << 4 << "B1" << 2;
    QTest::newRow("a red number is not the blue") << 1 << "B7" << 2;
}

void TestTrendHistory::omission()
{
    QFETCH(int, index);
    QFETCH(QString, ball);
    QFETCH(int, omission);
    const TrendHistory history = trendHistory(smallHistory());
    QVERIFY(!history.draw(4).isValid());
    // A window of one row, and the same row seen from a screen starting at the first draw.
    QCOMPARE(history.omissionRows(index, 1).at(0)[trendBall(ball)], omission);
    QCOMPARE(history.omissionRows(0, 6).at(index)[trendBall(ball)], omission);
}

void TestTrendHistory::summary_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("ball");
    // 出现次数, 当前遗漏, 最大遗漏, 平均遗漏, 最大连出
    QTest::addColumn<QString>("figures");

    QTest::newRow("mid-history window, a run of two") << 2 << 6 << "R1"
                                                      << "2 2 2 0.7 2";
    QTest::newRow("never appears: omissions from the first draw") << 2 << 6 << "R20"
                                                                  << "0 6 6 4.0 0";
    QTest::newRow("in the last row") << 2 << 6 << "R7"
                                     << "1 0 3 1.5 1";
    QTest::newRow("a blue through the invalid row") << 2 << 6 << "B1"
                                                    << "1 3 3 1.5 1";
    QTest::newRow("all rows, a half rounds up") << 0 << 6 << "R2"
                                                << "3 0 2 0.8 1";
    QTest::newRow("a third") << 3 << 6 << "R3"
                             << "2 0 1 0.3 1";
    QTest::newRow("the invalid row alone") << 4 << 5 << "R1"
                                           << "0 1 1 1.0 0";
    QTest::newRow("no rows") << 3 << 3 << "R1"
                             << "0 0 0 0.0 0";
}

void TestTrendHistory::summary()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, ball);
    QFETCH(QString, figures);
    const TrendHistory history = trendHistory(smallHistory());
    const BallSummary summary = history.summarize(first, last)[trendBall(ball)];
    QCOMPARE(describe(summary), figures);
    QCOMPARE(summary.rows, last - first);
}

void TestTrendHistory::matchesPlainRecomputationOnRandomHistories()
{
    QRandomGenerator random(20240613);
    for (int round = 0; round < 12; ++round) {
        // Past a few checkpoints, and sometimes ending just at one.
        const int count = round == 0 ? TrendHistory::CheckpointSpacing * 2
                                     : 1 + int(random.bounded(TrendHistory::CheckpointSpacing * 3));
        compareWholeAndWindows(randomHistory(random, count), random);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestTrendHistory::matchesPlainRecomputationOverLongRunsAndGaps()
{
    QRandomGenerator random(20250101);
    for (int round = 0; round < 12; ++round) {
        const int count = 1 + int(random.bounded(TrendHistory::CheckpointSpacing * 4));
        compareWholeAndWindows(phasedHistory(random, count), random);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestTrendHistory::loadsEveryStoredDrawWhateverTheRange()
{
    DrawsFixture fixture({"07001|01|02|03|04|05|06|07", "07002|1|33|$A| 7|12|13|16",
                          "07003|01|02|03|04|05|06|17", "07004|01|02|03|04|05|05|01",
                          "07005|00|02|03|04|05|06|01", "07006|01|02|03|04|05|7 |01",
                          "07007|02|04|06|08|10|12|01"});
    fixture.table.first();
    fixture.table.next();
    fixture.table.setRangeStart();
    fixture.table.next();
    fixture.table.setRangeEnd();
    fixture.table.applyRange();
    TrendHistory history;
    history.load(fixture.table);
    QCOMPARE(history.size(), 7);
    const QList<bool> valid = {true, true, false, false, false, false, true};
    for (int d = 0; d < 7; ++d)
        QCOMPARE(history.draw(d).isValid(), valid[d]);
    // " 7" and "$A" read by the integer rule, as the ball statistics read them.
    QCOMPARE(history.draw(1).reds, trendDraw("01 33 10 07 12 13 16").reds);
    QCOMPARE(history.draw(1).blue, 16);
    QCOMPARE(history.draw(2).reds, uint64_t(0));
    QCOMPARE(history.omissionRows(6, 1).at(0)[trendBall("B7")], 6);
}

// A change of the table: "post P" stores a draw of period P, "delete N" deletes stored draw N
// (counted from the end when negative), "import P..." stores draws of those periods at once,
// "range" applies a range, which changes no stored draw.
void TestTrendHistory::followsTheTableAsAFreshLoadReadsIt_data()
{
    QTest::addColumn<QStringList>("changes");
    // Followed after each change, or only after the last, when the history is more than one
    // change behind and must read everything.
    QTest::addColumn<bool>("eachChange");

    const auto row = [](const char *name, const QStringList &changes, bool each = true) {
        QTest::newRow(name) << changes << each;
    };
    // 700 draws: periods 10000 .. 11398, checkpoints before draws 256 and 512.
    row("a draw after all the others", {"post 11400", "post 11402"});
    row("a draw just after a checkpoint", {"post 10513"});
    row("a draw between the first two", {"post 10001"});
    row("the last draw deleted, twice", {"delete -1", "delete -1"});
    row("the draw at a checkpoint deleted", {"delete 512"});
    row("a draw before the last checkpoint deleted", {"delete 300"});
    row("the first draw deleted", {"delete 0"});
    row("an import after the others and between them",
        {"import 11404 11406 11408", "import 10003 10005 11410"});
    row("a range applied", {"range"});
    row("a post, a delete and a post", {"post 10601", "delete 5", "post 11500"});
    row("three changes behind", {"post 10601", "delete 5", "post 11500"}, false);
}

void TestTrendHistory::followsTheTableAsAFreshLoadReadsIt()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, eachChange);
    DrawsFixture fixture({});
    QVERIFY(fixture.ready);
    DrawTable &table = fixture.table;
    storeFollowedDraws(table, 700);
    TrendHistory history;
    history.follow(table);
    compareWithLoad(history, table);

    int made = 700;
    for (const QString &change : changes) {
        const QStringList words = change.split(' ');
        if (words[0] == "post") {
            const DrawRecord draw = followedDraw(made++, words[1].toInt());
            table.insert();
            table.setFieldText("BH", draw.bh);
            for (int ball = 0; ball < BallsPerDraw; ++ball)
                table.setFieldText(FieldNames[ball + 1], draw.h[std::size_t(ball)]);
            table.post();
        } else if (words[0] == "delete") {
            const int n = words[1].toInt();
            table.moveToGridRow(n < 0 ? table.storedCount() + n : n);
            table.deleteCurrent();
        } else if (words[0] == "import") {
            std::vector<DrawRecord> added;
            for (int i = 1; i < words.size(); ++i)
                added.push_back(followedDraw(made++, words[i].toInt()));
            table.storeDraws(added);
        } else {
            table.moveToGridRow(10);
            table.setRangeStart();
            table.setFieldText("BH", "10100");
            table.setRangeEnd();
            table.setFieldText("BH", "10900");
            table.applyRange();
        }
        if (eachChange) {
            history.follow(table);
            QVERIFY(history.inStepWith(table));
            compareWithLoad(history, table);
        }
    }
    history.follow(table);
    QVERIFY(history.inStepWith(table));
    compareWithLoad(history, table);
}

// The history read a slice at a time, as the main window reads it ahead: after changeAfter slices
// a draw is stored (-1: none), after followAfter slices follow() reads the rest at once (-1:
// never), and once the slices are done, postAfter draws are stored and followed.
void TestTrendHistory::readsInSlicesAsALoadReads_data()
{
    QTest::addColumn<int>("slice");
    QTest::addColumn<int>("changeAfter");
    QTest::addColumn<int>("followAfter");
    QTest::addColumn<int>("postAfter");
    QTest::addColumn<int>("slices");

    // 700 draws, checkpoints before draws 256 and 512.
    QTest::newRow("slices of 100") << 100 << -1 << -1 << 0 << 7;
    QTest::newRow("slices of a checkpoint's spacing") << 256 << -1 << -1 << 0 << 3;
    QTest::newRow("one slice for all") << 1000 << -1 << -1 << 0 << 1;
    QTest::newRow("a draw stored between slices starts again") << 100 << 3 << -1 << 0 << 3 + 8;
    QTest::newRow("a draw stored before the first slice") << 300 << 0 << -1 << 0 << 3;
    QTest::newRow("follow reads the rest") << 100 << -1 << 2 << 0 << 2;
    QTest::newRow("follow after a change between slices") << 100 << 2 << 4 << 0 << 4;
    QTest::newRow("draws stored once the slices are done") << 300 << -1 << -1 << 2 << 3;
}

void TestTrendHistory::readsInSlicesAsALoadReads()
{
    QFETCH(int, slice);
    QFETCH(int, changeAfter);
    QFETCH(int, followAfter);
    QFETCH(int, postAfter);
    QFETCH(int, slices);
    DrawsFixture fixture({});
    QVERIFY(fixture.ready);
    DrawTable &table = fixture.table;
    storeFollowedDraws(table, 700);
    int made = 700;
    const auto post = [&] {
        const DrawRecord draw = followedDraw(made, 10001 + 2 * made);
        ++made;
        table.insert();
        table.setFieldText("BH", draw.bh);
        for (int ball = 0; ball < BallsPerDraw; ++ball)
            table.setFieldText(FieldNames[ball + 1], draw.h[std::size_t(ball)]);
        table.post();
    };

    TrendHistory history;
    int read = 0;
    for (;;) {
        if (read == changeAfter)
            post();
        if (read == followAfter) {
            history.follow(table);
            break;
        }
        const bool more = history.loadSlice(table, slice);
        ++read;
        if (!more)
            break;
        QVERIFY(!history.inStepWith(table));
        QVERIFY(read < 100);
    }
    QCOMPARE(read, slices);
    QVERIFY(history.inStepWith(table));
    compareWithLoad(history, table);
    // Done: a further slice reads nothing.
    QVERIFY(!history.loadSlice(table, slice));
    for (int n = 0; n < postAfter; ++n) {
        post();
        QVERIFY(history.followsOneChange(table));
        history.follow(table);
    }
    compareWithLoad(history, table);
}

void TestTrendHistory::keepsAtMostEightBytesPerDraw()
{
    const int count = 100000;
    TrendHistory history;
    history.reserve(count);
    for (int d = 0; d < count; ++d)
        history.append(trendDraw("01 02 03 04 05 33 16"));
    QVERIFY2(history.memoryBytes() <= std::size_t(count) * 8,
             qPrintable(QString::number(double(history.memoryBytes()) / count)));
}

QTEST_GUILESS_MAIN(TestTrendHistory)
#include "tst_trendhistory.moc"
