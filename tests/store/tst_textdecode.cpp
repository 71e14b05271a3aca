/*
 * Compares decoded text with the expected UTF-8 byte for byte. The decode rows run the whole path,
 * in which the encoding is picked from the bytes, while the other slots call the UTF-8 check, the
 * GBK conversion and the general conversion directly. Some literals are split in two because a hex
 * escape takes every hex digit that follows it.
 */
#include "storeerror.h"
#include "textdecode.h"

#include <QtTest>

// Decoding players' files: UTF-8 with or without a byte-order mark, UTF-16 with one, or GBK.
class TestTextDecode : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void validUtf8_data();
    void validUtf8();
    void gbkReportsBytesItCannotDecode();
    void conversionThatCannotBeDoneFails();
};

namespace {

// The view borrows the array's bytes, so the array must outlive it. The explicit size keeps zero
// bytes, which the UTF-16 rows contain.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

void TestTextDecode::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("ASCII") << QByteArray("07001 1 2 3 4 5 6 7\n")
                           << QByteArray("07001 1 2 3 4 5 6 7\n");
    QTest::newRow("UTF-8") << QByteArray("期号,红1\n") << QByteArray("期号,红1\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF期号") << QByteArray("期号");
    // 期号,红1 in GBK.
    QTest::newRow("GBK") << QByteArray("\xC6\xDA\xBA\xC5,\xBA\xEC"
                                       "1\r\n")
                         << QByteArray("期号,红1\r\n");
    // D6 opens a two-byte UTF-8 character, but D0 is not a continuation byte (80 to BF), so the
    // text is not UTF-8 and is read as GBK.
    QTest::newRow("GBK that happens to hold a UTF-8 lead byte")
        << QByteArray("\xD6\xD0\xB9\xFA") << QByteArray("中国");
    // B9 lacks its second byte and becomes U+FFFD, EF BF BD in UTF-8; the character before it is
    // kept.
    QTest::newRow("GBK with a stray byte at the end")
        << QByteArray("\xD6\xD0\xB9") << QByteArray("中\xEF\xBF\xBD");
    // The length is given because a zero byte would otherwise end the array. Low byte first, 1F 67
    // is U+671F.
    QTest::newRow("UTF-16LE with BOM")
        << QByteArray("\xFF\xFE\x1F\x67\xF7\x53\x31\x00", 8) << QByteArray("期号1");
    QTest::newRow("UTF-16BE with BOM")
        << QByteArray("\xFE\xFF\x67\x1F\x53\xF7\x00\x31", 8) << QByteArray("期号1");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Code page 936 holds the euro sign as the single byte 0x80.
    QTest::newRow("GBK euro sign") << QByteArray("\x80"
                                                 "5")
                                   << QByteArray("€5");
    QTest::newRow("GBK euro sign between characters")
        << QByteArray("\xD6\xD0\x80\xB9\xFA") << QByteArray("中€国");
    // Here 80 belongs to the lead byte 81, so the euro rule may apply only where a character
    // starts.
    QTest::newRow("GBK character whose second byte is 0x80")
        << QByteArray("\x81\x80") << QByteArray("亐");
    QTest::newRow("UTF-8 euro sign") << QByteArray("€") << QByteArray("€");
    // After a UTF-8 byte-order mark the text is judged like any other.
    QTest::newRow("BOM then GBK") << QByteArray("\xEF\xBB\xBF\xD6\xD0\xB9\xFA")
                                  << QByteArray("中国");
    QTest::newRow("BOM then a stray byte") << QByteArray("\xEF\xBB\xBF"
                                                         "a\xFF")
                                           << QByteArray("a\xEF\xBF\xBD");
}

void TestTextDecode::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, utf8);
    QCOMPARE(QByteArray::fromStdString(decodeTextFile(view(bytes))), utf8);
}

void TestTextDecode::validUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("Chinese") << QByteArray("期号") << true;
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << true;
    // E6 announces three bytes, but two are present.
    QTest::newRow("cut character") << QByteArray("\xE6\x9C") << false;
    // C0 AF would give 2F, which fits in one byte.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    // These bytes would give U+D800.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    // This would be U+110000, one past the last code point.
    QTest::newRow("beyond Unicode") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
}

void TestTextDecode::validUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(view(bytes)), valid);
}

void TestTextDecode::gbkReportsBytesItCannotDecode()
{
    // One flag serves all three calls, so each has to write it: true, then false for FF, then true
    // again.
    bool complete = false;
    QCOMPARE(QByteArray::fromStdString(gbkToUtf8("\xD6\xD0"
                                                 "5",
                                                 &complete)),
             QByteArray("中5"));
    QVERIFY(complete);
    QCOMPARE(QByteArray::fromStdString(gbkToUtf8("\xFF"
                                                 "5",
                                                 &complete)),
             QByteArray("\xEF\xBF\xBD"
                        "5"));
    QVERIFY(!complete);
    QCOMPARE(QByteArray::fromStdString(gbkToUtf8("\x80", &complete)), QByteArray("€"));
    QVERIFY(complete);
}

// Not the raw bytes passed off as converted text.
void TestTextDecode::conversionThatCannotBeDoneFails()
{
    try {
        convertToUtf8("\xD6\xD0", "NO-SUCH-ENCODING");
        QFAIL("a conversion that cannot be done returned a text");
    } catch (const StoreError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains("NO-SUCH-ENCODING"), error.what());
    }
    // An encoding that exists converts through the same function.
    QCOMPARE(QByteArray::fromStdString(convertToUtf8("\x1F\x67", "UTF-16LE")), QByteArray("期"));
}

QTEST_APPLESS_MAIN(TestTextDecode)
#include "tst_textdecode.moc"
