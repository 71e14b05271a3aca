/*
 * Checks the text form of a filter set, lines of the form "name = value". A full example is read
 * and compared field by field, and other texts are read, written and read again to show that
 * nothing is lost. Faulty texts must be refused with the right line number, reason and message.
 * The last test takes the ball lists by themselves, from text to mask and back to the shortest
 * text.
 */
#include "filtersetfile.h"

#include <QtTest>

// Lets a QVariant carry the enum, which the "reason" column of refusals_data relies on.
Q_DECLARE_METATYPE(FilterReadError)

class TestFilterSetFile : public QObject
{
    Q_OBJECT

private slots:
    void readsTheExample();
    void roundTrip_data();
    void roundTrip();
    void refusals_data();
    void refusals();
    void ballLists_data();
    void ballLists();
};

void TestFilterSetFile::readsTheExample()
{
    const FilterSetRead read = readFilterSet("红球 = 01-33\n"
                                             "蓝球 = 05 09\n"
                                             "胆码 = 07\n"
                                             "杀号 = 33\n"
                                             "和值 = 90-120\n"
                                             "奇偶比 = 2:4 3:3 4:2\n"
                                             "区间比 = 2:2:2 1:2:3 2:1:3\n"
                                             "AC值 = 7-10\n"
                                             "号码组 = 01 02 03 04 05 06 07 08 09 10 11 : 1-3\n"
                                             "容错 = 1\n");
    QVERIFY2(read.ok, read.message.c_str());
    const FilterSet &set = read.set;
    // Reds are bits, ball n at bit n-1; 1 << 33 less 1 sets the lowest 33 bits, balls 01 to 33.
    // The blues follow the same rule: 05 and 09 are bits 4 and 8.
    QCOMPARE(set.reds, (RedMask(1) << 33) - 1);
    QCOMPARE(set.blues, BlueMask((1u << 4) | (1u << 8)));
    QCOMPARE(set.bankers, RedMask(1) << 6);
    QCOMPARE(set.kills, RedMask(1) << 32);
    QVERIFY(set.condition(ConditionKind::Sum).on);
    QCOMPARE(set.condition(ConditionKind::Sum).range, (CountRange{90, 120}));
    // A ratio of two parts is kept under its first part: 2:4, 3:3 and 4:2 set bits 2, 3 and 4.
    QCOMPARE(set.condition(ConditionKind::OddEven).ratios,
             uint64_t((1u << 2) | (1u << 3) | (1u << 4)));
    // Two parts are enough to find the bit of a ratio of three, as the parts add up to six: 1:2
    // can only go on with 3.
    QCOMPARE(set.condition(ConditionKind::Zones).ratios, (uint64_t(1) << ratioIndex(2, 2)) |
                                                             (uint64_t(1) << ratioIndex(1, 2)) |
                                                             (uint64_t(1) << ratioIndex(2, 1)));
    QCOMPARE(set.condition(ConditionKind::Ac).range, (CountRange{7, 10}));
    QVERIFY(!set.condition(ConditionKind::Span).on);
    QCOMPARE(set.groups.size(), std::size_t(1));
    // 0x7FF has the lowest eleven bits set, balls 01 to 11.
    QCOMPARE(set.groups[0].balls, RedMask(0x7FF));
    QCOMPARE(set.groups[0].range, (CountRange{1, 3}));
    QCOMPARE(set.tolerance, 1);
    // Sum, odd to even, zones and AC are four, and the ball group is the fifth. Bankers, killed
    // balls and the tolerance add nothing to the count.
    QCOMPARE(set.switchedOnCount(), 5);
}

void TestFilterSetFile::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    // An empty text is a valid file and leaves the set at its defaults.
    QTest::newRow("defaults") << "";
    // Single numbers such as "20" are ranges too, and the key for ball groups appears twice, which
    // other keys may not.
    QTest::newRow("every condition, two groups, full-width colons and equals")
        << "红球 = 01-10 12 14 20-33\n蓝球 = 01 16\n胆码 = 02 03\n杀号 = 11 13\n"
           "和值 ＝ 60-150\n跨度 = 20\n奇偶比 = 0:6 6:0\n大小比 = 3:3\n区间比 = 6:0:0 0:0:6\n"
           "连号 = 0-1\nAC值 = 4-10\n重号 = 0-1\n邻号 = 1-6\n质合比 = 1:5 2:4\n"
           "012路比 = 2:2:2 0:3:3\n同尾 = 0-2\n冷热 = 冷 5 100 ： 0-1\n遗漏 = 3-20 : 1-6\n"
           "号码组 = 01 02 : 1\n号码组 = 30-33 : 0-2\n容错 = 3\n";
    QTest::newRow("hot, comments and blank lines")
        << "# mine\n\n冷热 = 热 10 30 : 1-3\n\n容错 = 0\n";
}

// A set written and read again is the same set, and writing it again gives the same text.
void TestFilterSetFile::roundTrip()
{
    QFETCH(QString, text);
    const FilterSetRead first = readFilterSet(text.toStdString());
    QVERIFY2(first.ok, first.message.c_str());
    const std::string written = writeFilterSet(first.set);
    const FilterSetRead second = readFilterSet(written);
    QVERIFY2(second.ok, second.message.c_str());
    QVERIFY(second.set == first.set);
    // The comparison is with the first text written and not with the row's own, which may hold
    // comments, full-width signs or another spelling that writing does not keep.
    QCOMPARE(QString::fromStdString(writeFilterSet(second.set)), QString::fromStdString(written));
}

void TestFilterSetFile::refusals_data()
{
    QTest::addColumn<QByteArray>("text"); // bytes, so that the row that is not UTF-8 stays so
    QTest::addColumn<int>("line");
    QTest::addColumn<FilterReadError>("reason");
    QTest::addColumn<QString>("message");

    // The byte 0xFF never occurs in UTF-8. The refusal names the line it stands on, though the
    // line before it is good.
    QTest::newRow("not UTF-8") << QByteArray("和值 = 90\n\xff\xfe = 1") << 2
                               << FilterReadError::NotText << "第 2 行：不是 UTF-8 文本";
    QTest::newRow("no equals") << QByteArray("\n\n和值 90-120") << 3
                               << FilterReadError::MissingEquals
                               << "第 3 行：缺少“=”，每行应写成“名称 = 值”";
    QTest::newRow("unknown key") << QByteArray("和值 = 90\n均值 = 3") << 2
                                 << FilterReadError::UnknownKey << "第 2 行：“均值” 不是条件的名称";
    QTest::newRow("repeated key") << QByteArray("和值 = 90\n和值 = 91") << 2
                                  << FilterReadError::RepeatedKey << "第 2 行：“和值” 写了不止一次";
    QTest::newRow("range that is no range")
        << QByteArray("跨度 = 5到9") << 1 << FilterReadError::BadValue
        << "第 1 行：“5到9” 不是范围，应写成“最小-最大”或一个数，如 5-32";
    // The limits are the sums of the six lowest and the six highest reds: 1 + 2 + 3 + 4 + 5 + 6 =
    // 21 and 28 + 29 + 30 + 31 + 32 + 33 = 183.
    QTest::newRow("sum below its limits")
        << QByteArray("和值 = 10-100") << 1 << FilterReadError::OutOfRange
        << "第 1 行：“10-100” 超出范围，应在 21-183 之内";
    QTest::newRow("AC above 10") << QByteArray("容错 = 0\nAC值 = 11") << 2
                                 << FilterReadError::OutOfRange
                                 << "第 2 行：“11” 超出范围，应在 0-10 之内";
    QTest::newRow("min above max")
        << QByteArray("和值 = 120-90") << 1 << FilterReadError::MinAboveMax
        << "第 1 行：“120-90” 的最小值大于最大值";
    QTest::newRow("ratio of three parts for two")
        << QByteArray("奇偶比 = 3:3 2:2:2") << 1 << FilterReadError::BadValue
        << "第 1 行：“2:2:2” 不是比例，应写成如 3:3";
    // Each ratio in the list is checked by itself: 2:2:2 passes, 3:3:3 makes 9 and is the one
    // named.
    QTest::newRow("ratio not adding up to six")
        << QByteArray("区间比 = 2:2:2 3:3:3") << 1 << FilterReadError::RatioSum
        << "第 1 行：“3:3:3” 各项之和不是 6";
    QTest::newRow("red 34") << QByteArray("红球 = 01-34") << 1 << FilterReadError::OutOfRange
                            << "第 1 行：“01-34” 超出范围，号码应在 01-33 之内、由小到大";
    QTest::newRow("blue 17") << QByteArray("蓝球 = 17") << 1 << FilterReadError::OutOfRange
                             << "第 1 行：“17” 超出范围，号码应在 01-16 之内、由小到大";
    // 03 lies within 01-05 already. The message names the later item, the one that brought the
    // repeat.
    QTest::newRow("ball twice") << QByteArray("杀号 = 01-05 03") << 1
                                << FilterReadError::RepeatedBall << "第 1 行：“03” 中有号码重复";
    QTest::newRow("six bankers") << QByteArray("胆码 = 01-06") << 1
                                 << FilterReadError::TooManyBankers << "第 1 行：胆码最多 5 个";
    // Neither line is wrong alone; the clash is reported on the second of them, and only 07 is
    // named since 08 is no banker.
    QTest::newRow("banker killed")
        << QByteArray("胆码 = 07\n杀号 = 07 08") << 2 << FilterReadError::BankerKilled
        << "第 2 行：07 既是胆码又是杀号";
    QTest::newRow("group without count")
        << QByteArray("号码组 = 01 02 03") << 1 << FilterReadError::BadValue
        << "第 1 行：缺少“:”和个数范围，应写成如 “01 02 03 04 05 : 1-3”";
    QTest::newRow("hot/cold without its kind")
        << QByteArray("冷热 = 10 30 : 1-3") << 1 << FilterReadError::BadValue
        << "第 1 行：“10 30” 应写成“热 或 冷、个数 N、期数 M”，如 “热 10 30 : 1-3”";
    // The loop runs to MaxBallGroups inclusive and so writes one group too many; the refusal must
    // point at that last line.
    QByteArray groups;
    for (int g = 0; g <= MaxBallGroups; ++g)
        groups += "号码组 = 01 : 0-1\n";
    QTest::newRow("too many groups")
        << groups << MaxBallGroups + 1 << FilterReadError::TooManyGroups
        << "第 65 行：号码组最多 64 组";
}

void TestFilterSetFile::refusals()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(FilterReadError, reason);
    QFETCH(QString, message);
    const FilterSetRead read = readFilterSet(text.toStdString());
    QVERIFY(!read.ok);
    QCOMPARE(read.lineNumber, line);
    QCOMPARE(read.reason, reason);
    // The whole message is compared, so a change of wording in the reader has to be made in the
    // rows as well.
    QCOMPARE(QString::fromStdString(read.message), message);
}

void TestFilterSetFile::ballLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("ranges and singles") << "01-20 25 33"
                                        << "01-20 25 33";
    // A range is written from three balls in a row upwards; two stay single numbers.
    QTest::newRow("two in a row stay two") << "05 06 09"
                                           << "05 06 09";
    // Commas, full-width commas and blanks all part the numbers, and order is free: 3, 1, 2 and 7
    // become 01-03 and 07.
    QTest::newRow("commas and one digit") << "3,1，2 7"
                                          << "01-03 07";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFilterSetFile::ballLists()
{
    QFETCH(QString, text);
    uint64_t balls = 0;
    ValueError error;
    // The second argument is the highest ball allowed, so the same parser can serve reds and
    // blues.
    QVERIFY(parseBallList(text.toStdString(), RedBallCount, balls, error));
    // QTEST fetches the row's "written" column itself and compares with it.
    QTEST(QString::fromStdString(ballListText(balls)), "written");
}

QTEST_GUILESS_MAIN(TestFilterSetFile)
#include "tst_filtersetfile.moc"
