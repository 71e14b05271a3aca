/*
 * Checks that tickets depend on nothing but the UTC time of day, and that each is well formed. A
 * clock reading is cut down to hour, minute, second and millisecond, these give the seed, and the
 * seed fixes the whole series of lines. The tests pin known lines for known seeds, move the date
 * under a fixed time, and sweep seeds across a day. The last one passes a callback that throws
 * partway, to see which lines were already handed over.
 */
#include "fixedclock.h"
#include "randomtickets.h"

#include <QtTest>

#include <set>
#include <stdexcept>

namespace {

constexpr long long Hour = 3600 * 1000;
constexpr long long Day20240601 = 19875; // days from 1970-01-01 to 2024-06-01

QStringList toList(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// Takes the path from clock to lines in one step, so that a test changes only the clock. The date
// is dropped inside utcTimeOfDay, before any ticket is drawn.
QStringList ticketsAt(const Clock &clock, int count)
{
    return toList(randomTickets(count, utcTimeOfDay(clock.now())));
}

} // namespace

class TestRandomTickets : public QObject
{
    Q_OBJECT

private slots:
    void ticketsOfAClockReading_data();
    void ticketsOfAClockReading();
    void sameTimeOfDayOnOtherDatesGivesTheSameTickets();
    void utcTimeOfDay_data();
    void utcTimeOfDay();
    void drawBelowStaysBelow();
    void everyTicketIsWellFormed();
    void eachTicketIsHandedOverBeforeTheNext();
};

void TestRandomTickets::ticketsOfAClockReading_data()
{
    // QTest wants row values of exactly the column's type, so a millisecond value must be long
    // long to match qint64: a plain 0 would be an int and stop the test.
    QTest::addColumn<qint64>("millisecondOfDay");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("lines");

    // Seed 0: the first red draw gives 0 and is drawn again.
    QTest::newRow("midnight, five")
        << 0LL << 5
        << QStringList{"01,29,06,09,22,10,02", "12,14,02,16,28,09,15", "12,26,11,23,28,24,05",
                       "05,11,15,08,28,09,08", "05,29,09,26,33,16,15"};
    QTest::newRow("midnight, one") << 0LL << 1 << QStringList{"01,29,06,09,22,10,02"};
    QTest::newRow("noon, one") << 12 * Hour << 1 << QStringList{"12,14,26,08,23,17,02"};
}

void TestRandomTickets::ticketsOfAClockReading()
{
    QFETCH(qint64, millisecondOfDay);
    QFETCH(int, count);
    QFETCH(QStringList, lines);
    const FixedClock clock(FixedClock::utc(Day20240601, millisecondOfDay));
    QCOMPARE(ticketsAt(clock, count), lines);
}

void TestRandomTickets::sameTimeOfDayOnOtherDatesGivesTheSameTickets()
{
    // 17:23:45.678, or 62625678 ms after midnight; no part is zero, so a part lost on the way to
    // the seed would be more likely to show.
    const long long timeOfDay = 17 * Hour + 23 * 60000 + 45 * 1000 + 678;
    FixedClock clock(FixedClock::utc(Day20240601, timeOfDay));
    const QStringList five = ticketsAt(clock, 5);
    QCOMPARE(five.size(), 5);
    for (long long day : {0LL, 1LL, 10000LL, Day20240601 + 1, Day20240601 + 365}) {
        clock.set(FixedClock::utc(day, timeOfDay));
        QCOMPARE(ticketsAt(clock, 5), five);
        // Asking for one ticket must give the first of the five: the count says when to stop and
        // has no part in the seed.
        QCOMPARE(ticketsAt(clock, 1), five.mid(0, 1));
    }
    // One millisecond more is another seed. Without this check, a generator that ignored the time
    // altogether would pass the loop above.
    clock.set(FixedClock::utc(Day20240601, timeOfDay + 1));
    QVERIFY(ticketsAt(clock, 5) != five);
}

void TestRandomTickets::utcTimeOfDay_data()
{
    QTest::addColumn<qint64>("days");
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QList<int>>("hmsm");

    QTest::newRow("epoch") << 0LL << 0LL << QList<int>{0, 0, 0, 0};
    QTest::newRow("noon") << Day20240601 << 12 * Hour << QList<int>{12, 0, 0, 0};
    QTest::newRow("last millisecond")
        << Day20240601 << 24 * Hour - 1 << QList<int>{23, 59, 59, 999};
    QTest::newRow("mixed") << Day20240601 << 9 * Hour + 8 * 60000 + 7 * 1000 + 6
                           << QList<int>{9, 8, 7, 6};
    // One millisecond before the epoch is the end of the previous day, so the split must round
    // down. A plain % on -1 would leave a negative remainder instead of 23:59:59.999.
    QTest::newRow("before 1970") << 0LL << -1LL << QList<int>{23, 59, 59, 999};
}

void TestRandomTickets::utcTimeOfDay()
{
    QFETCH(qint64, days);
    QFETCH(qint64, milliseconds);
    QFETCH(QList<int>, hmsm);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    const TimeOfDay time = ::utcTimeOfDay(FixedClock::utc(days, milliseconds));
    QCOMPARE((QList<int>{time.hour, time.minute, time.second, time.millisecond}), hmsm);
    // The seed is the millisecond of the day: 09:08:07.006 gives ((9 * 60 + 8) * 60 + 7) * 1000 +
    // 6 = 32887006.
    const long long seed = ((hmsm[0] * 60LL + hmsm[1]) * 60 + hmsm[2]) * 1000 + hmsm[3];
    QCOMPARE(static_cast<long long>(RandomTickets::seedOf(time)), seed);
}

void TestRandomTickets::drawBelowStaysBelow()
{
    RandomTickets generator(TimeOfDay{});
    QCOMPARE(generator.drawBelow(34), 0u); // state 1: 34 * 1 >> 32
    // The bounds run from 1, where 0 is the sole legal result, to the largest 32-bit value, where
    // the product before the shift no longer fits in 32 bits.
    for (uint32_t n : {1u, 2u, 17u, 34u, 1000u, 4294967295u})
        for (int i = 0; i < 1000; ++i)
            QVERIFY(generator.drawBelow(n) < n);
}

void TestRandomTickets::everyTicketIsWellFormed()
{
    // Seeds spread over the whole day, five tickets each.
    for (long long ms = 0; ms < 24 * Hour; ms += 7919) {
        const TimeOfDay time = ::utcTimeOfDay(FixedClock::utc(0, ms));
        for (const std::string &line : randomTickets(5, time)) {
            // Seven two-digit numbers and six commas make 20 characters. Checking this first keeps
            // the substr and index calls below inside the line.
            QCOMPARE(line.size(), size_t(20));
            std::set<int> reds;
            for (int i = 0; i < 7; ++i) {
                const std::string item = line.substr(3 * i, 2);
                QVERIFY(isdigit(item[0]) && isdigit(item[1]));
                if (i < 6)
                    QCOMPARE(line[3 * i + 2], ',');
                const int number = std::stoi(item);
                QVERIFY(number >= 1 && number <= (i < 6 ? 33 : 16));
                if (i < 6)
                    reds.insert(number);
            }
            // The set swallows duplicates, so six entries mean six different reds. The blue is
            // left out because it may equal a red.
            QCOMPARE(reds.size(), size_t(6));
        }
    }
}

void TestRandomTickets::eachTicketIsHandedOverBeforeTheNext()
{
    // A list that refuses the third line ends the press: two lines stay, no more are made.
    QStringList appended;
    const auto append = [&](const std::string &line) {
        if (appended.size() == 2)
            throw std::runtime_error("Unable to insert a line");
        appended << QString::fromStdString(line);
    };
    // The exception must come through randomTickets to the caller unchanged. The two lines kept
    // are the first two of the midnight row, since TimeOfDay{} gives the same seed.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, randomTickets(5, TimeOfDay{}, append));
    QCOMPARE(appended, (QStringList{"01,29,06,09,22,10,02", "12,14,02,16,28,09,15"}));
}

QTEST_APPLESS_MAIN(TestRandomTickets)
#include "tst_randomtickets.moc"
