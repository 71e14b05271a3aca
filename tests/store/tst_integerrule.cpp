/*
 * Checks the rule by which text becomes a 32-bit integer, through both of its entry points:
 * tryParseInteger, which reports failure by its result, and parseInteger, which throws. One table
 * of texts must convert and another must be refused, and both functions have to agree on every
 * row. The last test fixes the wording of the error.
 */
#include "integerrule.h"
#include "storeerror.h"

#include <QtTest>

#include <cstdint>

class TestIntegerRule : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
    void refuses_data();
    void refuses();
    void refusalMessageQuotesTheWholeText();
};

void TestIntegerRule::converts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // A leading zero does not mean octal: the text is read as decimal 7001.
    QTest::newRow("period text") << "07001" << 7001;
    QTest::newRow("ball with zero") << "05" << 5;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("many leading zeros") << "0000000000000042" << 42;
    QTest::newRow("plus") << "+12" << 12;
    QTest::newRow("minus") << "-1" << -1;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("leading spaces") << "   33" << 33;
    QTest::newRow("spaces then sign") << "  -7" << -7;
    QTest::newRow("int32 max") << "2147483647" << 2147483647;
    QTest::newRow("int32 min") << "-2147483648" << int(INT32_MIN);
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x10" << 16;
    QTest::newRow("X hex") << "Xff" << 255;
    QTest::newRow("0x hex") << "0x7FFFFFFF" << 2147483647;
    QTest::newRow("0X hex") << "0Xa" << 10;
    // Eight hex digits fill all 32 bits and are taken as two's complement, so values from
    // $80000000 up come out negative.
    QTest::newRow("hex two's complement") << "$FFFFFFFF" << -1;
    QTest::newRow("hex high bit") << "$80000000" << int(INT32_MIN);
    // Twelve digits pass because leading zeros do not count towards the limit of eight; nine
    // significant digits are refused below.
    QTest::newRow("hex leading zeros beyond eight") << "$000000000001" << 1;
    QTest::newRow("hex zero") << "$0" << 0;
    QTest::newRow("spaces then hex") << " $10" << 16;
}

void TestIntegerRule::converts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::string utf8 = text.toStdString();
    // No row expects this start value, so a parse that returned true without storing a result
    // would be caught.
    int32_t parsed = -12345;
    QVERIFY(tryParseInteger(utf8, parsed));
    QCOMPARE(parsed, value);
    QCOMPARE(parseInteger(utf8), value);
}

void TestIntegerRule::refuses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("plus alone") << "+";
    QTest::newRow("minus alone") << "-";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("blank after sign") << "- 1";
    QTest::newRow("letter inside") << "07a01";
    // Leading spaces are skipped, but other white space is not.
    QTest::newRow("tab is not a blank") << "\t5";
    QTest::newRow("int32 max + 1") << "2147483648";
    QTest::newRow("int32 min - 1") << "-2147483649";
    QTest::newRow("far too long") << "99999999999999999999";
    QTest::newRow("double sign") << "--1";
    QTest::newRow("decimal point") << "1.0";
    QTest::newRow("dollar alone") << "$";
    QTest::newRow("x alone") << "x";
    QTest::newRow("0x alone") << "0x";
    QTest::newRow("nine significant hex digits") << "$100000000";
    QTest::newRow("bad hex digit") << "$1G";
    // A sign is accepted before decimal digits only; the three hex prefixes stand without one.
    QTest::newRow("minus before dollar") << "-$10";
    QTest::newRow("minus before 0x") << "-0x10";
    QTest::newRow("plus before x") << "+x10";
    QTest::newRow("0x after zeros") << "00x10";
    QTest::newRow("hex trailing blank") << "$10 ";
    QTest::newRow("fullwidth digit") << "１";
    QTest::newRow("Chinese") << "期";
}

void TestIntegerRule::refuses()
{
    QFETCH(QString, text);
    const std::string utf8 = text.toStdString();
    // The value must survive a refusal: callers may rely on their variable being unchanged when
    // the result is false.
    int32_t parsed = 77;
    QVERIFY(!tryParseInteger(utf8, parsed));
    QCOMPARE(parsed, 77);
    QVERIFY_THROWS_EXCEPTION(ConvertError, parseInteger(utf8));
}

void TestIntegerRule::refusalMessageQuotesTheWholeText()
{
    try {
        parseInteger("  07a01");
        QFAIL("no exception");
    } catch (const ConvertError &error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QString("'  07a01' is not a valid integer value"));
    }
    // The refusal is caught here as a StoreError, while refuses() expects a ConvertError for the
    // same empty text, so the second type has to derive from the first.
    try {
        parseInteger("");
        QFAIL("no exception");
    } catch (const StoreError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QString("'' is not a valid integer value"));
    }
}

QTEST_APPLESS_MAIN(TestIntegerRule)
#include "tst_integerrule.moc"
