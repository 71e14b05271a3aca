/*
 * Runs submitDraw() against tables that DrawsFixture fills and checks both the returned
 * SubmitResult and the state the table is left in. A draw is written as one text with eight parts
 * split by '|', which texts() turns into the submit call's input and which the fixture also uses
 * to report what is stored. The data functions supply rows, and QFETCH reads them by column name,
 * so names must match in both. Three endings are covered: stored, with or without a readable
 * period number; rejected for an empty text; and StoreError thrown for a period already present.
 */
#include "drawsfixture.h"
#include "drawtable.h"
#include "storeerror.h"
#include "submitlogic.h"

#include <QtTest>

namespace {

// The dialog's eight texts from "BH|H1|H2|H3|H4|H5|H6|H7".
DrawTexts texts(const QString &draw)
{
    // split() keeps empty parts, so "07154||02" yields an empty second text; the rejection rows
    // depend on that.
    const QStringList fields = draw.split('|');
    DrawTexts result;
    // value() gives an empty string past the end, so a draw with too few parts yields empty texts
    // and no bad index.
    for (int i = 0; i < 8; ++i)
        result[i] = fields.value(i).toStdString();
    return result;
}

// The gap between 07002 and 07153 is used: 07100 is an older period that is still free, 07002 a
// duplicate, 07154 the one after the last.
const QStringList Season = {"07001|01|02|03|04|05|06|07", "07002|08|09|10|11|12|13|14",
                            "07153|15|16|17|18|19|20|15"};

} // namespace

// Every test function, and every data row, builds its own DrawsFixture, so no case sees a draw
// stored by another.
class TestSubmitLogic : public QObject
{
    Q_OBJECT

private slots:
    void stored_data();
    void stored();
    void emptyTextIsRejected_data();
    void emptyTextIsRejected();
    void duplicatePeriodFailsUntilThePendingDrawIsDropped();
};

void TestSubmitLogic::stored_data()
{
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // the draw as it is in the table afterwards
    QTest::addColumn<QString>("failure"); // the conversion message; empty when it converts
    // Compared only when failure is empty; the 0 in the failing rows is filler.
    QTest::addColumn<int>("lastPeriodNo");
    // The stored period plus one, padded to five characters: 7154 gives "07155".
    QTest::addColumn<QString>("proposal");
    // The stored period itself, written from its number and not copied from the typed text.
    QTest::addColumn<QString>("endPeriod");

    QTest::newRow("next period") << Season << "07154|01|02|03|04|05|06|07"
                                 << "07154|01|02|03|04|05|06|07"
                                 << "" << 7154 << "07155"
                                 << "07154";
    // The number comes from the draw just typed, so an empty table needs no earlier draw to count
    // from.
    QTest::newRow("first draw of an empty table") << QStringList() << "24001|01|02|03|04|05|06|07"
                                                  << "24001|01|02|03|04|05|06|07"
                                                  << "" << 24001 << "24002"
                                                  << "24001";
    // The result follows the draw just stored and not the highest period: 7100 leads to 07101
    // although 07153 is in the table.
    QTest::newRow("older missing period") << Season << "07100|21|22|23|24|25|26|01"
                                          << "07100|21|22|23|24|25|26|01"
                                          << "" << 7100 << "07101"
                                          << "07100";
    // Only five characters of the period are kept, and the number is read from those: 7154, not
    // 71549.
    QTest::newRow("six-digit period cut to five") << Season << "071549|01|02|03|04|05|06|07"
                                                  << "07154|01|02|03|04|05|06|07"
                                                  << "" << 7154 << "07155"
                                                  << "07154";
    // Balls are not checked for range, form or repeats; 99, ab and a doubled 05 are all stored
    // unchanged.
    QTest::newRow("balls exactly as typed") << Season << "07154|7|07|99|ab|05|05| 3"
                                            << "07154|7|07|99|ab|05|05| 3"
                                            << "" << 7154 << "07155"
                                            << "07154";
    QTest::newRow("Chinese balls") << Season << "07154|中|红|01|02|03|04|蓝"
                                   << "07154|中|红|01|02|03|04|蓝"
                                   << "" << 7154 << "07155"
                                   << "07154";
    // Only a text of length zero counts as missing, so blanks get through the check that
    // emptyTextIsRejected() covers.
    QTest::newRow("blanks are text") << Season << "07154| |  |01|02|03|04| "
                                     << "07154| |  |01|02|03|04| "
                                     << "" << 7154 << "07155"
                                     << "07154";
    // The blank stays in the table but does not hinder reading the number, so the two new texts
    // are padded with 0 instead.
    QTest::newRow("period with a leading blank") << Season << " 7154|01|02|03|04|05|06|07"
                                                 << " 7154|01|02|03|04|05|06|07"
                                                 << "" << 7154 << "07155"
                                                 << "07154";
    // The sign takes one of the five places: -1 becomes "-0001", and one more than -1 becomes
    // "00000".
    QTest::newRow("negative period") << Season << "-1|01|02|03|04|05|06|07"
                                     << "-1|01|02|03|04|05|06|07"
                                     << "" << -1 << "00000"
                                     << "-0001";
    // Storing comes before the conversion, so the draw stays in the table even though its period
    // is no number.
    QTest::newRow("non-numeric period") << Season << "ab|01|02|03|04|05|06|07"
                                        << "ab|01|02|03|04|05|06|07"
                                        << "'ab' is not a valid integer value" << 0 << ""
                                        << "";
    QTest::newRow("Chinese period") << Season << "期号|01|02|03|04|05|06|07"
                                    << "期号|01|02|03|04|05|06|07"
                                    << "'期号' is not a valid integer value" << 0 << ""
                                    << "";
    QTest::newRow("blank period") << Season << "  |01|02|03|04|05|06|07"
                                  << "  |01|02|03|04|05|06|07"
                                  << "'  ' is not a valid integer value" << 0 << ""
                                  << "";
    // The message quotes the cut text 07a01, which shows that the number is read after the cut.
    QTest::newRow("long non-numeric period cut before reading")
        << Season << "07a015|01|02|03|04|05|06|07"
        << "07a01|01|02|03|04|05|06|07"
        << "'07a01' is not a valid integer value" << 0 << ""
        << "";
}

void TestSubmitLogic::stored()
{
    QFETCH(QStringList, draws);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, failure);
    QFETCH(int, lastPeriodNo);
    QFETCH(QString, proposal);
    QFETCH(QString, endPeriod);

    DrawsFixture fixture(draws);
    QVERIFY(fixture.ready);

    const SubmitResult result = submitDraw(fixture.table, texts(typed));

    // This holds for the failing rows too: a conversion failure is reported beside the Stored
    // outcome, not in place of it.
    QCOMPARE(result.outcome, SubmitResult::Outcome::Stored);
    QCOMPARE(fixture.table.state(), TableState::Browsing);
    // contains() leaves open where the new draw lands; the size check after it shows that exactly
    // one was added.
    QVERIFY(fixture.stored().contains(stored));
    QCOMPARE(fixture.stored().size(), draws.size() + 1);
    // The table must stand on the new draw afterwards.
    QCOMPARE(QString::fromStdString(fixture.table.fieldText("BH")), stored.section('|', 0, 0));
    if (failure.isEmpty()) {
        QVERIFY(!result.conversionFailure);
        QCOMPARE(result.lastPeriodNo, lastPeriodNo);
        QCOMPARE(QString::fromStdString(result.proposalText), proposal);
        QCOMPARE(QString::fromStdString(result.endPeriodText), endPeriod);
    } else {
        QVERIFY(result.conversionFailure);
        // The message quotes the typed period, which may be Chinese, so it has to be decoded as
        // UTF-8.
        QCOMPARE(QString::fromUtf8(result.conversionFailure->what()), failure);
        QVERIFY(result.proposalText.empty());
        QVERIFY(result.endPeriodText.empty());
    }
}

void TestSubmitLogic::emptyTextIsRejected_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("period") << "|01|02|03|04|05|06|07";
    QTest::newRow("first red") << "07154||02|03|04|05|06|07";
    QTest::newRow("sixth red") << "07154|01|02|03|04|05||07";
    // The closing '|' makes an empty eighth part; without it the result would be the same, through
    // value() in texts().
    QTest::newRow("blue") << "07154|01|02|03|04|05|06|";
    QTest::newRow("all") << "|||||||";
}

void TestSubmitLogic::emptyTextIsRejected()
{
    QFETCH(QString, typed);
    DrawsFixture fixture(Season);
    QVERIFY(fixture.ready);
    // Puts the table on 07153, so that the check on BH below can show that a rejected submit does
    // not move it.
    fixture.table.last();

    const SubmitResult result = submitDraw(fixture.table, texts(typed));
    QCOMPARE(result.outcome, SubmitResult::Outcome::Rejected);
    QVERIFY(!result.conversionFailure);
    QCOMPARE(fixture.table.state(), TableState::Browsing);
    QCOMPARE(fixture.stored(), Season);
    QCOMPARE(QString::fromStdString(fixture.table.fieldText("BH")), QString("07153"));
    QCOMPARE(QString(RejectedCaption), QString("错误"));
    QCOMPARE(QString(RejectedText), QString("输入数据有错误,请检查."));
}

// A duplicate is found only on storing, after the insert has begun, so the exception leaves the
// table in Inserting with the draw still pending.
void TestSubmitLogic::duplicatePeriodFailsUntilThePendingDrawIsDropped()
{
    DrawsFixture fixture(Season);
    QVERIFY(fixture.ready);
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             submitDraw(fixture.table, texts("07002|21|22|23|24|25|26|16")));
    QCOMPARE(fixture.table.state(), TableState::Inserting);
    // The pending draw is not counted as a record.
    QCOMPARE(fixture.table.recordCount(), Season.size());

    // While the rejected draw is pending, the next submit fails whatever it holds.
    const DrawTexts next = texts("07154|01|02|03|04|05|06|07");
    QVERIFY_THROWS_EXCEPTION(StoreError, submitDraw(fixture.table, next));
    QCOMPARE(fixture.table.recordCount(), Season.size());

    fixture.table.cancel(); // Esc in the grid
    const SubmitResult result = submitDraw(fixture.table, next);
    QCOMPARE(result.outcome, SubmitResult::Outcome::Stored);
    QCOMPARE(result.lastPeriodNo, 7154);
    // This is the same draw that failed a moment ago, so that failure came from the pending draw
    // and not from its own content.
    QCOMPARE(fixture.stored(), Season + QStringList{"07154|01|02|03|04|05|06|07"});
}

QTEST_GUILESS_MAIN(TestSubmitLogic)
#include "tst_submitlogic.moc"
