/*
 * Pins down how UTF-8 text is measured and cut by the bytes it takes in code page 936. Qt Test
 * runs each test once per row that its _data function adds, so a new case is just a new row. The
 * width rows include malformed UTF-8, which must still give a definite width; the cut rows show
 * that a character is kept whole or dropped.
 */
#include "gbk.h"

#include <QtTest>

#include <string>

class TestGbk : public QObject
{
    Q_OBJECT

private slots:
    void width_data();
    void width();
    void cut_data();
    void cut();
};

void TestGbk::width_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("width");

    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("digits") << QByteArray("07001") << 5;
    QTest::newRow("Chinese") << QByteArray("期号") << 4;
    // One for a, two for the Chinese character, one for the digit: 1 + 2 + 1 = 4.
    QTest::newRow("mixed") << QByteArray("a期1") << 4;
    QTest::newRow("two-byte UTF-8") << QByteArray("é") << 2;
    QTest::newRow("four-byte UTF-8") << QByteArray("😀") << 2;
    QTest::newRow("stray continuation bytes") << QByteArray("\x80\x80") << 2;
    // E4 80 80 is a complete three-byte character and counts 2; the two continuation bytes after
    // it add one each, 4 in all.
    QTest::newRow("overlong run of continuations") << QByteArray("\xE4\x80\x80\x80\x80") << 4;
    // The lead byte lacks its continuation bytes but still counts 2, and the a after it is not
    // swallowed: 2 + 1 = 3.
    QTest::newRow("lead byte then ASCII") << QByteArray::fromHex("e461") << 3;
    // Code page 936 holds the euro sign in one byte (0x80).
    QTest::newRow("euro sign") << QByteArray("€") << 1;
    QTest::newRow("euro signs and digits") << QByteArray("€5€") << 3;
    QTest::newRow("other currency sign") << QByteArray("£") << 2;
}

void TestGbk::width()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, width);
    QCOMPARE(gbkWidth(std::string_view(utf8.constData(), std::size_t(utf8.size()))), width);
}

void TestGbk::cut_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QByteArray>("cut");

    QTest::newRow("ball 123") << QByteArray("123") << 2 << QByteArray("12");
    QTest::newRow("six-digit period") << QByteArray("070011") << 5 << QByteArray("07001");
    QTest::newRow("fits") << QByteArray("07") << 5 << QByteArray("07");
    QTest::newRow("Chinese in a ball") << QByteArray("中国") << 2 << QByteArray("中");
    QTest::newRow("Chinese not split") << QByteArray("1中") << 2 << QByteArray("1");
    // ab and the first Chinese character take 4; the second would make 6, so the result stays one
    // short of the limit.
    QTest::newRow("period with Chinese") << QByteArray("ab中国") << 5 << QByteArray("ab中");
    QTest::newRow("two Chinese and one ASCII") << QByteArray("中国a人") << 5 << QByteArray("中国a");
    QTest::newRow("four-byte characters") << QByteArray("😀😀a😀") << 5 << QByteArray("😀😀a");
    QTest::newRow("width zero") << QByteArray("1") << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 5 << QByteArray();
    QTest::newRow("ball of two euro signs") << QByteArray("€€€") << 2 << QByteArray("€€");
    // The widths are 1 + 1 + 2 + 1 = 5, so the last euro sign still fits and the 2 is cut.
    QTest::newRow("period with euro signs") << QByteArray("€1中€2") << 5 << QByteArray("€1中€");
    // ASCII is cut by counting bytes; where the width ends decides whether the rest counts.
    QTest::newRow("ASCII filling the width, then Chinese")
        << QByteArray("12345中") << 5 << QByteArray("12345");
    QTest::newRow("ASCII short of the width, then Chinese")
        << QByteArray("1234中") << 5 << QByteArray("1234");
    QTest::newRow("ASCII, then a euro sign that fits")
        << QByteArray("1234€") << 5 << QByteArray("1234€");
    QTest::newRow("negative width") << QByteArray("12") << -1 << QByteArray();
}

void TestGbk::cut()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, maxWidth);
    QFETCH(QByteArray, cut);
    const std::string_view result =
        cutToGbkWidth(std::string_view(utf8.constData(), std::size_t(utf8.size())), maxWidth);
    // A string_view has no terminating zero, so its size must go along with its pointer.
    QCOMPARE(QByteArray(result.data(), int(result.size())), cut);
}

QTEST_APPLESS_MAIN(TestGbk)
#include "tst_gbk.moc"
