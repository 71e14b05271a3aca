/*
 * Checks how period numbers become text and how stored texts become numbers: padding, the number
 * after the last one, the default for a year, and the span built from a first and last text. Each
 * slot ending in _data fills a table whose rows Qt Test feeds one at a time to the slot named
 * without the suffix. Several functions under test share a slot's name, so their calls need the
 * leading :: to reach past the member.
 */
#include "integerrule.h"
#include "periodtext.h"
#include "storeerror.h"

#include <QDate>
#include <QtTest>

#include <cstdint>
#include <limits>

class TestPeriodText : public QObject
{
    Q_OBJECT

private slots:
    void periodText_data();
    void periodText();
    void nextPeriodText_data();
    void nextPeriodText();
    void defaultPeriodText_data();
    void defaultPeriodText();
    void localYearTodayIsTheCalendarYear();
    void periodSpan_data();
    void periodSpan();
    void periodSpanOfANonNumericLastPeriod_data();
    void periodSpanOfANonNumericLastPeriod();
};

void TestPeriodText::periodText_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");

    // The LL suffix makes each value a qint64; Qt Test asserts that a streamed value has its
    // column's type, so a plain int would stop the run.
    QTest::newRow("7002") << 7002LL << "07002";
    QTest::newRow("24001") << 24001LL << "24001";
    QTest::newRow("8000") << 8000LL << "08000";
    QTest::newRow("1") << 1LL << "00001";
    QTest::newRow("0") << 0LL << "00000";
    QTest::newRow("99999") << 99999LL << "99999";
    // Outside five digits the number is written in full; the sign takes one of the five places.
    QTest::newRow("100000") << 100000LL << "100000";
    QTest::newRow("-1") << -1LL << "-0001";
    QTest::newRow("-9999") << -9999LL << "-9999";
    QTest::newRow("-12345") << -12345LL << "-12345";
    QTest::newRow("past int32") << 2147483648LL << "2147483648";
    QTest::newRow("int32 min") << -2147483648LL << "-2147483648";
}

void TestPeriodText::periodText()
{
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    const std::string text = ::periodText(n);
    QCOMPARE(QString::fromStdString(text), expected);
    // Every period text the program writes reads back as its number.
    int32_t back = 0;
    // back is an int32_t, so only numbers in its range, both ends included, make the round trip:
    // -2147483648 is read back, 2147483648 is checked as text alone.
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
        QVERIFY(tryParseInteger(text, back));
        QCOMPARE(qint64(back), n);
    }
}

void TestPeriodText::nextPeriodText_data()
{
    QTest::addColumn<int>("lastPeriodNo");
    QTest::addColumn<QString>("expected");

    QTest::newRow("07153") << 7153 << "07154";
    QTest::newRow("empty table in 2024") << 24000 << "24001";
    QTest::newRow("empty table in 2000") << 0 << "00001";
    // The year digits are not special: 7999 + 1 = 8000 carries into them and is padded to 08000.
    QTest::newRow("year end is plain arithmetic") << 7999 << "08000";
    QTest::newRow("stored -1") << -1 << "00000";
    QTest::newRow("stored -2") << -2 << "-0001";
    QTest::newRow("99999") << 99999 << "100000";
    // The sum is one past int32, so it has to be formed in a wider type than the argument's int.
    QTest::newRow("int32 max") << std::numeric_limits<int32_t>::max() << "2147483648";
}

void TestPeriodText::nextPeriodText()
{
    QFETCH(int, lastPeriodNo);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(::nextPeriodText(lastPeriodNo)), expected);
}

void TestPeriodText::defaultPeriodText_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("expected");

    // The year's last two digits times 1000, padded to five places: 2007 gives 7 * 1000 = 7000, so
    // 07000. The century drops out, which is why 2100 and 2000 agree.
    QTest::newRow("2024") << 2024 << "24000";
    QTest::newRow("2007") << 2007 << "07000";
    QTest::newRow("2000") << 2000 << "00000";
    QTest::newRow("1999") << 1999 << "99000";
    QTest::newRow("2100") << 2100 << "00000";
}

void TestPeriodText::defaultPeriodText()
{
    QFETCH(int, year);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(::defaultPeriodText(year)), expected);
}

void TestPeriodText::localYearTodayIsTheCalendarYear()
{
    // Reading the year on both sides of the call keeps the test from failing when New Year falls
    // between two readings.
    const int before = QDate::currentDate().year();
    const int year = localYearToday();
    const int after = QDate::currentDate().year();
    QVERIFY(year == before || year == after);
}

void TestPeriodText::periodSpan_data()
{
    QTest::addColumn<QString>("firstBh");
    QTest::addColumn<QString>("lastBh");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<int>("lastPeriodNo");

    // With no texts the start is the year's default and the number is its value, 24 * 1000 =
    // 24000, while the end stays empty.
    QTest::newRow("empty table 2024") << ""
                                      << "" << 2024 << "24000"
                                      << "" << 24000;
    QTest::newRow("empty table 2000") << ""
                                      << "" << 2000 << "00000"
                                      << "" << 0;
    QTest::newRow("2007 season") << "07001"
                                 << "07153" << 2024 << "07001"
                                 << "07153" << 7153;
    QTest::newRow("one draw") << "24001"
                              << "24001" << 2024 << "24001"
                              << "24001" << 24001;
    QTest::newRow("texts kept as stored") << "7"
                                          << "-1" << 2024 << "7"
                                          << "-1" << -1;
    // Blanks in front are skipped and the leading zero does not mean octal, so the number is 702.
    QTest::newRow("leading blank") << " 0701"
                                   << " 0702" << 2024 << " 0701"
                                   << " 0702" << 702;
    // A $ prefix marks base 16: 1 * 16 + 0 = 16.
    QTest::newRow("hexadecimal") << "$10"
                                 << "$10" << 2024 << "$10"
                                 << "$10" << 16;
    // Only the last text is converted, so a first text that is no number passes through.
    QTest::newRow("first not a number") << "ab"
                                        << "07001" << 2024 << "ab"
                                        << "07001" << 7001;
}

void TestPeriodText::periodSpan()
{
    QFETCH(QString, firstBh);
    QFETCH(QString, lastBh);
    QFETCH(int, year);
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    QFETCH(int, lastPeriodNo);

    const PeriodSpan span = ::periodSpan(firstBh.toStdString(), lastBh.toStdString(), year);
    QCOMPARE(QString::fromStdString(span.startText), startText);
    QCOMPARE(QString::fromStdString(span.endText), endText);
    QCOMPARE(span.lastPeriodNo, lastPeriodNo);
    QCOMPARE(QString::fromStdString(startPeriodText(firstBh.toStdString(), year)), startText);
    QCOMPARE(lastPeriodValue(lastBh.toStdString(), year), lastPeriodNo);
}

void TestPeriodText::periodSpanOfANonNumericLastPeriod_data()
{
    QTest::addColumn<QString>("lastBh");
    QTest::newRow("letters") << "ab";
    QTest::newRow("letter inside") << "07a01";
    // Unlike a blank in front, one behind the digits makes the text invalid.
    QTest::newRow("trailing blank") << "0701 ";
    QTest::newRow("blanks") << "     ";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("Chinese") << "期号";
}

void TestPeriodText::periodSpanOfANonNumericLastPeriod()
{
    QFETCH(QString, lastBh);
    const QString message = "'" + lastBh + "' is not a valid integer value";
    try {
        ::periodSpan("07001", lastBh.toStdString(), 2024);
        // Reached only when nothing was thrown; without it such a row would pass.
        QFAIL("converted");
    } catch (const ConvertError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

QTEST_APPLESS_MAIN(TestPeriodText)
#include "tst_periodtext.moc"
