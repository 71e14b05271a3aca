/*
 * Tests three free functions: ::percentText writes hits out of a divisor as a percentage with one
 * decimal, ::parseNumberText reads a number or throws, and ::cellColour compares a shown text with
 * a limit. QtTest runs each _data slot first and then its partner once per row; the rows name
 * their separators by a word that formatNamed turns into a NumberFormat. Behind the hand-picked
 * percentage rows stand two sweeps that compare ::percentText with extendedRuleText, a second
 * computation of the same rule in long double.
 */
#include "inputerror.h"
#include "numbertext.h"

#include <QtTest>

#include <cfloat>
#include <cstdio>
#include <string>

namespace {

// The first string is the decimal separator, the second the grouping one. A name that matches
// neither branch, as "point" does in the rows, gets the default NumberFormat, for which the rows
// expect a decimal point and grouping commas. A misspelt name therefore tests the default without
// any complaint.
NumberFormat formatNamed(const QString &name)
{
    if (name == "comma")
        return {",", "."};
    if (name == "nbsp")
        return {",", "\u00a0"};
    return {};
}

// The cells' rule taken literally: the quotient and the product in x86 extended precision, the
// result written with 18 significant digits, the second decimal deciding the rounding.
std::string extendedRuleText(int64_t hits, int64_t divisor)
{
    const long double value =
        static_cast<long double>(hits) / static_cast<long double>(divisor) * 100.0L;
    // Eighteen digits are slightly fewer than the 64-bit mantissa can carry, so an error in its
    // last bits is rounded away: 3 of 80 prints as 3.75000000000000000 even though 0.0375 has no
    // exact binary form.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    // buffer: d.ddddddddddddddddde[+-]XX
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 17);
    // The layout puts the e at index 19 and the signed exponent at 20. These offsets hold for
    // finite values of zero or more; a minus sign would shift everything by one, so callers must
    // pass hits >= 0 and divisor > 0.
    const int exponent = std::atoi(buffer + 20);
    // For 1 of 6 the value is 16.66..., the exponent 1 and the digits 1666...: the units are index
    // 1 and the tenths index 2. For 1 of 2000 the value is 0.05 and the exponent -2: the tenths
    // fall at index -1 and read as 0, the hundredths at index 0 and read as 5.
    const auto digitAt = [&](int place) { // place 0: units, -1: tenths, ...
        const int index = exponent - place;
        return index >= 0 && index < 18 ? digits[index] - '0' : 0;
    };
    long long integerPart = 0;
    for (int place = exponent; place >= 0; --place)
        integerPart = integerPart * 10 + digitAt(place);
    // Counting in whole tenths lets the carry run into the units: 99.95 gives 990 + 9 + 1 = 1000,
    // which is written as 100.0.
    long long tenths = integerPart * 10 + digitAt(-1) + (digitAt(-2) >= 5 ? 1 : 0);
    // No grouping separator is written, so the result can match ::percentText only below 1000
    // percent; both sweeps stay at 100 or less.
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

// Several slots share their name with the free function they exercise, and inside the class the
// member hides it. The leading :: in the calls is therefore needed; without it the name would find
// a slot that takes no arguments and the call would not compile.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void percentText_data();
    void percentText();
    void percentTextMatchesExtendedRuleOnSmallRanges();
    void percentTextMatchesExtendedRuleNearLargeDivisors_data();
    void percentTextMatchesExtendedRuleNearLargeDivisors();
    void parseNumberText_data();
    void parseNumberText();
    void parseNumberTextRefuses_data();
    void parseNumberTextRefuses();
    void cellColour_data();
    void cellColour();
};

// QtTest checks the type of each streamed value against its column at run time, so the counts need
// the LL suffix to match qint64. Column names must equal the variable names in QFETCH.
void TestNumberText::percentText_data()
{
    QTest::addColumn<qint64>("hits");
    QTest::addColumn<qint64>("divisor");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0LL << 6LL << "point"
                          << "0.0";
    QTest::newRow("hundred") << 6LL << 6LL << "point"
                             << "100.0";
    QTest::newRow("12.5 exact") << 1LL << 8LL << "point"
                                << "12.5";
    QTest::newRow("16.666 up") << 1LL << 6LL << "point"
                               << "16.7";
    // An exact tie: the second decimal is 5 and goes up, where rounding half to even would give
    // 6.2.
    QTest::newRow("6.25 up") << 3LL << 48LL << "point"
                             << "6.3";
    QTest::newRow("3.75 up") << 3LL << 80LL << "point"
                             << "3.8";
    // The value is 3.4615..., yet the text is 3.5, which cellColour_data expects to be red at a
    // limit of 3.5. The colour follows the rounded text, not the exact share.
    QTest::newRow("3.46 shows 3.5") << 9LL << 260LL << "point"
                                    << "3.5";
    QTest::newRow("3.44 stays") << 86LL << 2500LL << "point"
                                << "3.4";
    QTest::newRow("0.05 up") << 1LL << 2000LL << "point"
                             << "0.1";
    // Rounding 0.04997... to two decimals first would give 0.05 and then 0.1. The second decimal
    // is taken as it stands, a 4, so the result is 0.0.
    QTest::newRow("0.04997 down") << 1LL << 2001LL << "point"
                                  << "0.0";
    QTest::newRow("99.95 up") << 1999LL << 2000LL << "point"
                              << "100.0";
    QTest::newRow("comma 12,5") << 1LL << 8LL << "comma"
                                << "12,5";
    QTest::newRow("grouping") << 123456789LL << 1LL << "point"
                              << "12,345,678,900.0";
    QTest::newRow("grouping comma") << 123456789LL << 1LL << "comma"
                                    << "12.345.678.900,0";
    QTest::newRow("grouping nbsp") << 12345LL << 1LL << "nbsp"
                                   << "1\u00a0234\u00a0500,0";
    QTest::newRow("four digits") << 10LL << 1LL << "point"
                                 << "1,000.0";
    QTest::newRow("three digits") << 9LL << 1LL << "point"
                                  << "900.0";
    QTest::newRow("negative") << -1LL << 8LL << "point"
                              << "-12.5";
    QTest::newRow("negative divisor") << 1LL << -6LL << "point"
                                      << "-16.7";
    QTest::newRow("negative rounds away") << -1LL << 16LL << "point"
                                          << "-6.3";
    QTest::newRow("negative zero unsigned") << 0LL << -6LL << "point"
                                            << "0.0";
    // The value is -0.001, which rounds to zero, so the sign has to depend on the rounded result
    // and not on the operands.
    QTest::newRow("tiny negative unsigned") << -1LL << 100000LL << "point"
                                            << "0.0";
    QTest::newRow("red divisor past 32 bits") << 2147483647LL << 12884901882LL << "point"
                                              << "16.7";
}

void TestNumberText::percentText()
{
    QFETCH(qint64, hits);
    QFETCH(qint64, divisor);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(::percentText(hits, divisor, formatNamed(format))), expected);
}

void TestNumberText::percentTextMatchesExtendedRuleOnSmallRanges()
{
    // extendedRuleText represents the rule only where long double has a 64-bit mantissa. Elsewhere
    // a difference would say nothing about ::percentText, so the slot is skipped instead of
    // failed.
    if (LDBL_MANT_DIG != 64)
        QSKIP("needs the 80-bit extended long double");
    const NumberFormat format;
    // Red cells: divisor 6N; blue cells: divisor N; every possible count.
    for (int64_t n = 1; n <= 200; ++n)
        for (int64_t hits = 0; hits <= 6 * n; ++hits)
            QCOMPARE(::percentText(hits, 6 * n, format), extendedRuleText(hits, 6 * n));
    // QFAIL names the count and the divisor, which QCOMPARE would not, as it shows just the two
    // texts. It also returns, so the first mismatch ends the slot.
    for (int64_t n = 201; n <= 1000; ++n)
        for (int64_t hits = 0; hits <= n; ++hits)
            if (::percentText(hits, n, format) != extendedRuleText(hits, n))
                QFAIL(qPrintable(QString("hits %1, divisor %2").arg(hits).arg(n)));
}

void TestNumberText::percentTextMatchesExtendedRuleNearLargeDivisors_data()
{
    QTest::addColumn<qint64>("divisor");
    QTest::newRow("2^31-1") << 2147483647LL;
    QTest::newRow("2^31-3") << 2147483645LL;
    QTest::newRow("prime below 2^31") << 2147483629LL;
    QTest::newRow("6 x largest 32-bit count") << 12884901882LL;
    QTest::newRow("6 x 357913941") << 2147483646LL;
    QTest::newRow("10^9+7") << 1000000007LL;
}

void TestNumberText::percentTextMatchesExtendedRuleNearLargeDivisors()
{
    if (LDBL_MANT_DIG != 64)
        QSKIP("needs the 80-bit extended long double");
    QFETCH(qint64, divisor);
    const NumberFormat format;
    // The counts whose percentage lies next to a multiple of 0.01 are the ones where extended
    // rounding could go astray: the nearest below, on and above every hundredth.
    for (int64_t k = 0; k <= 10000; ++k) {
        // The division rounds down, so the exact hundredth lies on nearest or between it and
        // nearest + 1. For divisor 1000000007 and k = 625, nearest is 62500000, just under 6.25
        // percent and shown as 6.2, while 62500001 is just over and shown as 6.3. The product
        // stays below 1.3e14, well within int64_t.
        const int64_t nearest = (k * divisor) / 10000;
        for (int64_t hits = nearest - 1; hits <= nearest + 1; ++hits) {
            // At k = 0 nearest - 1 is negative, and at k = 10000 nearest equals the divisor, so
            // nearest + 1 would pass 100 percent.
            if (hits < 0 || hits > divisor)
                continue;
            if (::percentText(hits, divisor, format) != extendedRuleText(hits, divisor))
                QFAIL(qPrintable(QString("hits %1, divisor %2").arg(hits).arg(divisor)));
        }
    }
}

void TestNumberText::parseNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << "10"
                             << "point" << 10.0;
    QTest::newRow("fraction") << "3.5"
                              << "point" << 3.5;
    QTest::newRow("correctly rounded") << "0.1"
                                       << "point" << 0.1;
    QTest::newRow("8.8") << "8.8"
                         << "point" << 8.8;
    // Spaces around the number are skipped, but a tab is among the refused texts of
    // parseNumberTextRefuses_data.
    QTest::newRow("blanks around") << "  12.5  "
                                   << "point" << 12.5;
    QTest::newRow("plus") << "+4"
                          << "point" << 4.0;
    QTest::newRow("minus") << "-4.25"
                           << "point" << -4.25;
    QTest::newRow("no fraction digits") << "5."
                                        << "point" << 5.0;
    QTest::newRow("no integer digits") << ".5"
                                       << "point" << 0.5;
    QTest::newRow("minus no integer digits") << "-.5"
                                             << "point" << -0.5;
    QTest::newRow("exponent") << "1e2"
                              << "point" << 100.0;
    QTest::newRow("exponent upper signed") << "2.5E+1"
                                           << "point" << 25.0;
    QTest::newRow("negative exponent") << "35e-1"
                                       << "point" << 3.5;
    QTest::newRow("point then exponent") << "5.e1"
                                         << "point" << 50.0;
    QTest::newRow("leading zeros") << "0003.50"
                                   << "point" << 3.5;
    QTest::newRow("comma locale") << "3,5"
                                  << "comma" << 3.5;
    QTest::newRow("comma locale cell") << "12,5"
                                       << "comma" << 12.5;
    QTest::newRow("largest double") << "1.7976931348623157e308"
                                    << "point" << DBL_MAX;
    QTest::newRow("underflow is zero") << "1e-400"
                                       << "point" << 0.0;
    // This exponent does not fit a 64-bit integer, yet the answer must still be 0 and not an
    // error.
    QTest::newRow("huge exponent underflow") << "1e-99999999999999999999"
                                             << "point" << 0.0;
    // A zero mantissa outweighs the exponent: the value is 0 and no overflow may be reported.
    QTest::newRow("zero with huge exponent") << "0e99999999999"
                                             << "point" << 0.0;
    QTest::newRow("subnormal") << "5e-324"
                               << "point" << 4.9406564584124654e-324;
    // The 1 stands at the 400th decimal place, so 1e-400 times 1e400 gives 1. Neither the fraction
    // nor the exponent may be judged out of range on its own.
    QTest::newRow("long fraction back in range") << "0." + QString(399, '0') + "1e400"
                                                 << "point" << 1.0;
}

void TestNumberText::parseNumberText()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(double, expected);
    const double value = ::parseNumberText(text.toStdString(), formatNamed(format));
    QCOMPARE(value, expected); // exact: both sides are the correctly rounded double
}

void TestNumberText::parseNumberTextRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("message");

    const auto invalid = [](const QString &text) {
        return "'" + text + "' is not a valid floating point value";
    };
    // Some of these are accepted by strtod, such as 0x10, inf and nan, or read in part, such as
    // the 1 of 1x. The entries 1,5 and 1,000 show that the grouping separator is refused on input
    // although ::percentText writes it.
    for (const char *text :
         {"",    " ",     ".",   "+",   "-",     "1e",   "1e+", "e5",  ".e1", "x",   "1x",  "1 2",
          "1,5", "1,000", "--1", "+-1", "1e2.5", "0x10", "inf", "nan", "\t1", "1\t", "１２"})
        QTest::newRow(qPrintable("invalid '" + QString(text) + "'"))
            << QString(text) << "point" << invalid(text);
    QTest::newRow("point in comma locale") << "3.5"
                                           << "comma" << invalid("3.5");
    QTest::newRow("grouping in comma locale") << "1.000,5"
                                              << "comma" << invalid("1.000,5");
    QTest::newRow("overflow") << "1e400"
                              << "point"
                              << "Floating point overflow";
    QTest::newRow("negative overflow") << " -1E+309 "
                                       << "point"
                                       << "Floating point overflow";
    // The largest double, 1.7976931348623157e308, is accepted in parseNumberText_data. This text
    // lies beyond the midpoint between it and 2^1024, so rounding to nearest cannot bring it back
    // into range.
    QTest::newRow("just past the largest") << "1.7976931348623159e308"
                                           << "point"
                                           << "Floating point overflow";
    QTest::newRow("many digits") << "1" + QString(400, '0') << "point"
                                 << "Floating point overflow";
    QTest::newRow("huge exponent") << "1e99999999999999999999"
                                   << "point"
                                   << "Floating point overflow";
}

void TestNumberText::parseNumberTextRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, message);
    // The end of the message tells the two failures apart: the invalid-text message ends in
    // "value", the overflow message does not. Rows with new wording must keep to this split.
    const bool expectConvert = message.endsWith("value");
    // Handlers are tried in order, so a NumberTextError always lands in the first one. Overflow
    // must reach the second as an InputError of another type; thrown as a NumberTextError it would
    // fail the QVERIFY there.
    try {
        ::parseNumberText(text.toStdString(), formatNamed(format));
        QFAIL("converted");
    } catch (const NumberTextError &e) {
        QVERIFY(expectConvert);
        QCOMPARE(QString::fromUtf8(e.what()), message);
    } catch (const InputError &e) {
        QVERIFY(!expectConvert);
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

// A cell is expected to be red when its shown number is at or above the limit, so equality counts
// as red.
void TestNumberText::cellColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("limitText");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("red");

    QTest::newRow("3.5 at 3.5") << "3.5"
                                << "3.5"
                                << "point" << true;
    QTest::newRow("3.4 at 3.5") << "3.4"
                                << "3.5"
                                << "point" << false;
    QTest::newRow("3.6 at 3.5") << "3.6"
                                << "3.5"
                                << "point" << true;
    QTest::newRow("10.0 at 10") << "10.0"
                                << "10"
                                << "point" << true;
    // As strings, 9.9 sorts after 10, so this row would come out red if the texts were compared
    // instead of the numbers.
    QTest::newRow("9.9 at 10") << "9.9"
                               << "10"
                               << "point" << false;
    QTest::newRow("100.0 at 10") << "100.0"
                                 << "10"
                                 << "point" << true;
    QTest::newRow("0.0 at 0") << "0.0"
                              << "0"
                              << "point" << true;
    // Limits a double does not hold exactly: the cell showing the limit is red all the same.
    QTest::newRow("0.1 at 0.1") << "0.1"
                                << "0.1"
                                << "point" << true;
    QTest::newRow("0.0 at 0.1") << "0.0"
                                << "0.1"
                                << "point" << false;
    QTest::newRow("8.8 at 8.8") << "8.8"
                                << "8.8"
                                << "point" << true;
    QTest::newRow("8.7 at 8.8") << "8.7"
                                << "8.8"
                                << "point" << false;
    QTest::newRow("16.7 at 16.7") << "16.7"
                                  << "16.7"
                                  << "point" << true;
    // The limit may be spelt differently from the cell, here with a trailing zero and in the next
    // row with an exponent; both spellings stand for 8.8.
    QTest::newRow("8.8 at 8.80") << "8.8"
                                 << "8.80"
                                 << "point" << true;
    QTest::newRow("8.8 at 88e-1") << "8.8"
                                  << "88e-1"
                                  << "point" << true;
    QTest::newRow("comma 3,5 at 3,5") << "3,5"
                                      << "3,5"
                                      << "comma" << true;
    QTest::newRow("comma 3,4 at 3,5") << "3,4"
                                      << "3,5"
                                      << "comma" << false;
    QTest::newRow("comma 0,1 at 0,1") << "0,1"
                                      << "0,1"
                                      << "comma" << true;
    QTest::newRow("negative limit") << "0.0"
                                    << "-1"
                                    << "point" << true;
}

void TestNumberText::cellColour()
{
    QFETCH(QString, text);
    QFETCH(QString, limitText);
    QFETCH(QString, format);
    QFETCH(bool, red);
    const NumberFormat numberFormat = formatNamed(format);
    // The limit is read with the cell's own format. Under the default one, 3,5 would be refused
    // and the exception would leave the slot before any comparison.
    const double limit = ::parseNumberText(limitText.toStdString(), numberFormat);
    QCOMPARE(::cellColour(text.toStdString(), limit, numberFormat) == CellColour::Red, red);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it;
// without that the meta-object that lists the slots would be missing at link time.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
