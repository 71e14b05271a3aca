/*
 * Feeds short texts to the parser and compares the draws and refused lines with expected strings,
 * then sets parsed draws against a stored list and sends exported CSV back through the parser. The
 * helpers turn records, rejections and conflicts into one-line texts, so a data row can state a
 * whole result and a failed comparison can be read. Data functions supply the rows, and Qt Test
 * runs the matching test function once for each row. Everything works on values in memory, with no
 * table file and no state kept between cases.
 */
#include "drawexport.h"
#include "drawimport.h"
#include "importplan.h"

#include <QtTest>

#include <string>
#include <vector>

// Reading draws from players' text files: every shape of line, every reason for rejecting one,
// the plan against the stored draws, and the CSV export read back.
class TestDrawImport : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void rejections_data();
    void rejections();
    void rowNumbersAfterAHeaderRejectAsBefore_data();
    void rowNumbersAfterAHeaderRejectAsBefore();
    void mixedFileKeepsLineNumbers();
    void plan_data();
    void plan();
    void conflictCarriesBothSides();
    void exportWritesHeaderAndDraws();
    void exportQuotesTextsThatNeedIt();
    void exportedFileReadsBack();
};

namespace {

// The view borrows the array's memory, so the bytes must live until the parse is over. The length
// is passed along, so nothing depends on a closing null byte.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Balls are written exactly as the record holds them, so a comparison shows whether the parser
// padded 1 to 01.
QString drawText(const DrawRecord &draw)
{
    QString text = QString::fromStdString(draw.bh);
    for (const std::string &ball : draw.h)
        text += ' ' + QString::fromStdString(ball);
    return text;
}

QStringList drawTexts(const ParsedDraws &parsed)
{
    QStringList texts;
    // The line number goes in front, as in "2: 07001 10 11 12 13 26 28 11", so a wrong count fails
    // the comparison as surely as a wrong ball.
    for (const ImportedDraw &imported : parsed.draws)
        texts << QString::number(imported.line) + ": " + drawText(imported.draw);
    return texts;
}

const char *reasonName(RejectReason reason)
{
    switch (reason) {
    case RejectReason::NoPeriod:
        return "NoPeriod";
    case RejectReason::BadPeriod:
        return "BadPeriod";
    case RejectReason::TooFewBalls:
        return "TooFewBalls";
    case RejectReason::RedOutOfRange:
        return "RedOutOfRange";
    case RejectReason::BlueOutOfRange:
        return "BlueOutOfRange";
    case RejectReason::RepeatedRed:
        return "RepeatedRed";
    }
    // The switch has no default label, so a compiler can warn about a reason added later. Until it
    // is named above, it comes out as a question mark, which no expected text contains.
    return "?";
}

QStringList rejectionTexts(const ParsedDraws &parsed)
{
    QStringList texts;
    for (const RejectedLine &line : parsed.rejected) {
        QString text = QString::number(line.line) + ": " + reasonName(line.reason);
        // The detail is optional: "1: BadPeriod 07000" has one, "1: NoPeriod" has none and must
        // not end in a blank.
        if (!line.detail.empty())
            text += ' ' + QString::fromStdString(line.detail);
        texts << text;
    }
    return texts;
}

// Fills a record without the parser, so the texts stay as written: 4 is not padded to 04, and a
// ball the parser would refuse can stand in for a stored one.
DrawRecord draw(const QString &text)
{
    const QStringList parts = text.split(' ');
    DrawRecord record;
    // value() gives an empty string past the end of the list, so a text with too few parts yields
    // empty balls instead of an assertion.
    record.bh = parts.value(0).toStdString();
    for (int i = 0; i < 7; ++i)
        record.h[static_cast<std::size_t>(i)] = parts.value(i + 1).toStdString();
    return record;
}

std::vector<DrawRecord> draws(const QStringList &texts)
{
    std::vector<DrawRecord> records;
    for (const QString &text : texts)
        records.push_back(draw(text));
    return records;
}

// The order is kept, so comparing the result also checks the order in which the plan lists its
// draws.
QStringList periods(const std::vector<DrawRecord> &records)
{
    QStringList texts;
    for (const DrawRecord &record : records)
        texts << QString::fromStdString(record.bh);
    return texts;
}

// "07002 stored 3" or "07003 1,4|2": the period, whether it is stored, and the lines of each
// distinct set of balls in the file.
QStringList conflictTexts(const ImportPlan &plan)
{
    QStringList texts;
    for (const ImportConflict &conflict : plan.conflicts) {
        QStringList versions;
        for (const FileVersion &version : conflict.versions) {
            QStringList lines;
            for (int line : version.lines)
                lines << QString::number(line);
            versions << lines.join(',');
        }
        texts << QString::fromStdString(conflict.period) + (conflict.stored ? " stored " : " ") +
                     versions.join('|');
    }
    return texts;
}

} // namespace

// Rows that must parse without one rejection. The expected texts start with the line number,
// counted from 1 and including the lines that are skipped.
void TestDrawImport::shapes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("draws");

    // The shared result of the rows that write this one draw in different shapes.
    const QString first = "1: 07001 10 11 12 13 26 28 11";
    QTest::newRow("five-digit period, blanks")
        << QByteArray("07001 10 11 12 13 26 28 11") << QStringList{first};
    // The seven-digit period loses its century, 2007001 becoming 07001, and the single-digit balls
    // gain a leading zero.
    QTest::newRow("seven-digit period without leading zeros")
        << QByteArray("2007001 1 2 3 4 5 6 7") << QStringList{"1: 07001 01 02 03 04 05 06 07"};
    QTest::newRow("CSV with BOM, header and CR LF")
        << QByteArray(
               "\xEF\xBB\xBF期号,红1,红2,红3,红4,红5,红6,蓝\r\n07001,10,11,12,13,26,28,11\r\n"
               "07002,04,09,19,20,21,26,12\r\n")
        << QStringList{"2: 07001 10 11 12 13 26 28 11", "3: 07002 04 09 19 20 21 26 12"};
    // The commas break the sales figure into further numbers, but seven balls have been read by
    // then and the rest of the line no longer counts.
    QTest::newRow("date after the period, sales and pool after the balls")
        << QByteArray("2007001 2007-01-04 10 11 12 13 26 28 11 48,820,950 0.00")
        << QStringList{first};
    QTest::newRow("date with slashes before the period")
        << QByteArray("2007/01/04,07001,10,11,12,13,26,28,11") << QStringList{first};
    // Eight digits fit neither form of period, five or seven, and the field must not be taken for
    // the first ball either.
    QTest::newRow("eight-digit date after the period")
        << QByteArray("07001 20070104 10 11 12 13 26 28 11") << QStringList{first};
    QTest::newRow("blue after a plus")
        << QByteArray("07001 10 11 12 13 26 28+11") << QStringList{first};
    QTest::newRow("bars") << QByteArray("07001|10|11|12|13|26|28|11") << QStringList{first};
    // A word is passed over here because it stands before the first ball. Between two balls it
    // makes the line fail, as "balls broken by a word" in the rejections shows.
    QTest::newRow("tabs, weekday and time between period and balls")
        << QByteArray("07001\t2007-01-04\t星期四\t21:30\t10\t11\t12\t13\t26\t28\t11")
        << QStringList{first};
    QTest::newRow("quoted CSV fields")
        << QByteArray("\"07001\",\"2007-01-04\",\"10\",\"11\",\"12\",\"13\",\"26\",\"28\",\"11\"")
        << QStringList{first};
    // The full-width comma and blank take three bytes each in UTF-8, so they have to be recognised
    // as whole sequences, not byte by byte.
    QTest::newRow("full-width commas and blanks")
        << QByteArray("07001，10，11，12　13　26　28，11") << QStringList{first};
    // The value counts, not the number of digits: 1 becomes 01, 017 becomes 17 and 0005 becomes
    // 05. The reds are not sorted, so 33 stays in front.
    QTest::newRow("reds stay in the file's order, zeros padded or cut")
        << QByteArray("07001 33 1 017 0005 26 8 016")
        << QStringList{"1: 07001 33 01 17 05 26 08 16"};
    QTest::newRow("blank, comment and header lines skipped, numbers kept")
        << QByteArray(
               "\n# 双色球历史开奖\n  \t \n期号 开奖日期 红球 蓝球\n07001 10 11 12 13 26 28 11\n")
        << QStringList{"5: 07001 10 11 12 13 26 28 11"};
    // A lone CR ends a line just as LF does, and the last line is read although nothing ends it.
    QTest::newRow("CR line ends")
        << QByteArray("期号\r07001 10 11 12 13 26 28 11\r07002 4 9 19 20 21 26 12")
        << QStringList{"2: 07001 10 11 12 13 26 28 11", "3: 07002 04 09 19 20 21 26 12"};
    // The empty field before the period's column announces a row number, so the 0 and 1 are
    // dropped. Without such a header the same shape is refused as NoPeriod.
    QTest::newRow("saved with row numbers, header with an empty first field")
        << QByteArray(",期数,红球_1,红球_2,红球_3,红球_4,红球_5,红球_6,蓝球\n"
                      "0,26002,01,05,12,19,24,25,06\n1,26003,02,03,09,14,22,33,16\n")
        << QStringList{"2: 26002 01 05 12 19 24 25 06", "3: 26003 02 03 09 14 22 33 16"};
    // 12345 has the form of a five-digit period. The header and the period 26002 behind it decide
    // that it is a row number.
    QTest::newRow("row numbers up to five digits")
        << QByteArray(",期数,红球_1,红球_2,红球_3,红球_4,红球_5,红球_6,蓝球\n"
                      "12345,26002,01,05,12,19,24,25,06\n")
        << QStringList{"2: 26002 01 05 12 19 24 25 06"};
    QTest::newRow("row-number column named in the header")
        << QByteArray("序号 期号 红1 红2 红3 红4 红5 红6 蓝\n7 2007001 10 11 12 13 26 28 11\n")
        << QStringList{"2: 07001 10 11 12 13 26 28 11"};
    // The header allows a row number but does not demand one: 07001 is followed by 10, which is no
    // period, so 07001 is the period itself.
    QTest::newRow("lines without the row number after such a header")
        << QByteArray(",期数,红球_1,红球_2,红球_3,红球_4,红球_5,红球_6,蓝球\n"
                      "07001,10,11,12,13,26,28,11\n")
        << QStringList{"2: 07001 10 11 12 13 26 28 11"};
    QTest::newRow("a header with the period first ends row numbers")
        << QByteArray(",期数,红1,红2,红3,红4,红5,红6,蓝\n期号,红1,红2,红3,红4,红5,红6,蓝\n"
                      "07001,10,11,12,13,26,28,11\n")
        << QStringList{"3: 07001 10 11 12 13 26 28 11"};
    // The line is passed over in silence, giving neither a draw nor a rejection.
    QTest::newRow("a date alone is no data") << QByteArray("2007-01-04") << QStringList{};
    QTest::newRow("empty text") << QByteArray() << QStringList{};
}

void TestDrawImport::shapes()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, draws);
    const ParsedDraws parsed = parseDrawText(view(text));
    // Rejections are compared first, so a refused line fails with its reason and not merely with a
    // missing draw.
    QCOMPARE(rejectionTexts(parsed), QStringList{});
    QCOMPARE(drawTexts(parsed), draws);
}

void TestDrawImport::rejections_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("rejection");

    // No header has announced a row number, so the 1 is not dropped and the period behind it is
    // not searched for.
    QTest::newRow("index column before the period")
        << QByteArray("1,07001,10,11,12,13,26,28,11") << "1: NoPeriod";
    QTest::newRow("four-digit period") << QByteArray("0701 10 11 12 13 26 28 11") << "1: NoPeriod";
    QTest::newRow("six-digit period") << QByteArray("070001 10 11 12 13 26 28 11") << "1: NoPeriod";
    // Digits inside a word are no field of their own, so the period in it does not count.
    QTest::newRow("period inside words")
        << QByteArray("第07001期 10 11 12 13 26 28 11") << "1: NoPeriod";
    // Headers are skipped only when they hold no number of their own; this one does, so it is
    // reported rather than silently lost.
    QTest::newRow("header with a number") << QByteArray("双色球 2007 年开奖结果") << "1: NoPeriod";
    // The form is right but draw numbers start at 001, hence BadPeriod and not NoPeriod. The
    // detail repeats the period as written, so the next row expects 2007000, not 07000.
    QTest::newRow("draw number 000")
        << QByteArray("07000 10 11 12 13 26 28 11") << "1: BadPeriod 07000";
    QTest::newRow("draw number 000, full year")
        << QByteArray("2007000 10 11 12 13 26 28 11") << "1: BadPeriod 2007000";
    QTest::newRow("six balls") << QByteArray("07001 10 11 12 13 26 28") << "1: TooFewBalls";
    QTest::newRow("period alone") << QByteArray("07001") << "1: TooFewBalls";
    // Seven balls are present, but the word ends the run after 10 11 12, and the four behind it
    // are not added.
    QTest::newRow("balls broken by a word")
        << QByteArray("07001 10 11 12 x 13 26 28 11") << "1: TooFewBalls";
    QTest::newRow("red 0") << QByteArray("07001 00 11 12 13 26 28 11") << "1: RedOutOfRange 00";
    // 33 is the highest red, accepted in the shapes above, so 34 is the first value refused.
    QTest::newRow("red 34") << QByteArray("07001 10 11 12 13 26 34 11") << "1: RedOutOfRange 34";
    // Three digits alone are no reason to refuse, since 017 is read as 17; here the value 100 is
    // too high.
    QTest::newRow("red of three digits")
        << QByteArray("07001 10 11 12 13 26 100 11") << "1: RedOutOfRange 100";
    // 16 is the highest blue, half the red range roughly, so a number that is fine as a red can be
    // refused in last place.
    QTest::newRow("blue 17") << QByteArray("07001 10 11 12 13 26 28 17") << "1: BlueOutOfRange 17";
    QTest::newRow("blue 0") << QByteArray("07001 10 11 12 13 26 28 0") << "1: BlueOutOfRange 0";
    QTest::newRow("repeated red") << QByteArray("07001 10 11 12 13 26 10 11")
                                  << "1: RepeatedRed 10";
    // 5 and 05 are compared as numbers and so repeat each other. The detail shows the second one,
    // the way the line writes it.
    QTest::newRow("repeated red written differently")
        << QByteArray("07001 5 11 12 13 26 05 11") << "1: RepeatedRed 05";
}

void TestDrawImport::rejections()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, rejection);
    const ParsedDraws parsed = parseDrawText(view(line));
    QCOMPARE(drawTexts(parsed), QStringList{});
    QCOMPARE(rejectionTexts(parsed), QStringList{rejection});
    // The refused line is kept unchanged, so it can be shown as it stands in the file.
    QCOMPARE(QByteArray::fromStdString(parsed.rejected.at(0).text), line);
    // The rows reach all six reasons named in reasonName, so rejectionText must have words for
    // each of them.
    QVERIFY(!rejectionText(parsed.rejected.at(0)).empty());
}

// What a header with a row-number column lets through is a draw after the row number; anything
// else is refused as it would be without the header.
void TestDrawImport::rowNumbersAfterAHeaderRejectAsBefore_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("rejection");
    QTest::newRow("no period after the row number")
        << QByteArray("0,01,05,12,19,24,25,06") << "2: NoPeriod";
    // Only one number may be dropped; the 1 behind it is then no period.
    QTest::newRow("two row numbers")
        << QByteArray("0,1,26002,01,05,12,19,24,25,06") << "2: NoPeriod";
    // Five digits are accepted as a row number in the shapes above, eight are not.
    QTest::newRow("row number of eight digits")
        << QByteArray("12345678,26002,01,05,12,19,24,25,06") << "2: NoPeriod";
    QTest::newRow("word for a row number")
        << QByteArray("a,26002,01,05,12,19,24,25,06") << "2: NoPeriod";
    QTest::newRow("too few balls") << QByteArray("0,26002,01,05,12") << "2: TooFewBalls";
    // Behind an accepted row number the usual checks apply, and the detail names the period, not
    // the row number.
    QTest::newRow("draw number 000")
        << QByteArray("0,26000,01,05,12,19,24,25,06") << "2: BadPeriod 26000";
    QTest::newRow("red out of range")
        << QByteArray("0,26002,01,05,12,19,24,34,06") << "2: RedOutOfRange 34";
}

void TestDrawImport::rowNumbersAfterAHeaderRejectAsBefore()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, rejection);
    // The joined bytes are a temporary that lives until the end of this statement, so the view
    // stays valid while the parser reads it.
    const ParsedDraws parsed =
        parseDrawText(view(",期数,红球_1,红球_2,红球_3,红球_4,红球_5,红球_6,蓝球\n" + line));
    QCOMPARE(drawTexts(parsed), QStringList{});
    QCOMPARE(rejectionTexts(parsed), QStringList{rejection});
}

void TestDrawImport::mixedFileKeepsLineNumbers()
{
    const QByteArray text = "期号,红1,红2,红3,红4,红5,红6,蓝\n"
                            "07001,10,11,12,13,26,28,11\n"
                            "\n"
                            "07002,04,09,19,20,21,26\n"
                            "07003,01,07,10,23,28,32,16\r\n"
                            "合计 3 期\n"
                            "07004,04,06,07,10,13,25,03\n";
    const ParsedDraws parsed = parseDrawText(view(text));
    // The outer parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    QCOMPARE(drawTexts(parsed),
             (QStringList{"2: 07001 10 11 12 13 26 28 11", "5: 07003 01 07 10 23 28 32 16",
                          "7: 07004 04 06 07 10 13 25 03"}));
    QCOMPARE(rejectionTexts(parsed), (QStringList{"4: TooFewBalls", "6: NoPeriod"}));
    QCOMPARE(parsed.rejected.at(0).text, std::string("07002,04,09,19,20,21,26"));
    QCOMPARE(parsed.rejected.at(1).text, std::string("合计 3 期"));
}

// The first three result columns hold periods only; conflicts are written in the form of
// conflictTexts, with the line numbers of the text.
void TestDrawImport::plan_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("newPeriods");
    QTest::addColumn<QStringList>("samePeriods");
    QTest::addColumn<QStringList>("conflicts");

    // 07002 is stored without leading zeros, so a comparison by text instead of by number would
    // show in the rows below.
    const QStringList stored{"07001 10 11 12 13 26 28 11", "07002 4 9 19 20 21 26 12"};
    QTest::newRow("new draws in key order whatever the file's order")
        << stored << QByteArray("07004 1 2 3 4 5 6 7\n07003 1 2 3 4 5 6 7")
        << QStringList{"07003", "07004"} << QStringList{} << QStringList{};
    QTest::newRow("stored with the same balls, written without zeros")
        << stored << QByteArray("07002 04 09 19 20 21 26 12") << QStringList{}
        << QStringList{"07002"} << QStringList{};
    // The six reds are compared without regard to order, while the blue keeps its place at the
    // end.
    QTest::newRow("reds in another order are the same draw")
        << stored << QByteArray("07001 28 26 13 12 11 10 11") << QStringList{}
        << QStringList{"07001"} << QStringList{};
    QTest::newRow("stored with other reds")
        << stored << QByteArray("07001 10 11 12 13 26 29 11") << QStringList{} << QStringList{}
        << QStringList{"07001 stored 1"};
    QTest::newRow("stored with another blue")
        << stored << QByteArray("x\n07002 4 9 19 20 21 26 13") << QStringList{} << QStringList{}
        << QStringList{"07002 stored 2"};
    QTest::newRow("the same draw twice in the file counts once")
        << stored << QByteArray("07003 1 2 3 4 5 6 7\n07003 01 02 03 04 05 06 07")
        << QStringList{"07003"} << QStringList{} << QStringList{};
    QTest::newRow("twice in the file with other balls")
        << stored << QByteArray("07003 1 2 3 4 5 6 7\n07004 1 2 3 4 5 6 7\n07003 1 2 3 4 5 6 8")
        << QStringList{"07004"} << QStringList{} << QStringList{"07003 1|3"};
    QTest::newRow("twice in the file, one of them as stored")
        << stored
        << QByteArray("07001 10 11 12 13 26 28 11\n07001 10 11 12 13 26 28 12\n"
                      "07001 10 11 12 13 26 28 11")
        << QStringList{} << QStringList{} << QStringList{"07001 stored 1,3|2"};
    QTest::newRow("empty table") << QStringList{} << QByteArray("07001 10 11 12 13 26 28 11")
                                 << QStringList{"07001"} << QStringList{} << QStringList{};
    // The stored text cannot be read as a number, so it equals no ball of the file. That has to
    // end in a conflict, not in an error or a match.
    QTest::newRow("a stored ball that is no number matches only itself")
        << QStringList{"07001 中 11 12 13 26 28 11"} << QByteArray("07001 10 11 12 13 26 28 11")
        << QStringList{} << QStringList{} << QStringList{"07001 stored 1"};
}

void TestDrawImport::plan()
{
    QFETCH(QStringList, stored);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, newPeriods);
    QFETCH(QStringList, samePeriods);
    QFETCH(QStringList, conflicts);
    const ParsedDraws parsed = parseDrawText(view(text));
    const ImportPlan result = planImport(parsed, draws(stored));
    QCOMPARE(periods(result.newDraws), newPeriods);
    QCOMPARE(periods(result.alreadyStored), samePeriods);
    QCOMPARE(conflictTexts(result), conflicts);
    // The plan carries the parser's refused lines along, so none is lost between reading and
    // planning.
    QCOMPARE(result.rejected.size(), parsed.rejected.size());
}

void TestDrawImport::conflictCarriesBothSides()
{
    const ImportPlan result = planImport(parseDrawText("07001 1 2 3 4 5 6 7\n07001 1 2 3 4 5 6 8"),
                                         draws({"07001 1 2 3 4 5 6 9"}));
    // The size is checked before the index is used, because operator[] does not check it and a
    // failed QCOMPARE leaves the function.
    QCOMPARE(result.conflicts.size(), std::size_t(1));
    const ImportConflict &conflict = result.conflicts[0];
    QVERIFY(conflict.stored);
    // The stored side keeps its texts as the table has them, without zeros; the file's versions
    // below come padded from the parser.
    QCOMPARE(drawText(conflict.storedDraw), QString("07001 1 2 3 4 5 6 9"));
    QCOMPARE(conflict.versions.size(), std::size_t(2));
    QCOMPARE(drawText(conflict.versions[0].draw), QString("07001 01 02 03 04 05 06 07"));
    QCOMPARE(drawText(conflict.versions[1].draw), QString("07001 01 02 03 04 05 06 08"));
}

void TestDrawImport::exportWritesHeaderAndDraws()
{
    const std::string csv =
        exportCsv(draws({"07001 10 11 12 13 26 28 11", "07002 4 9 19 20 21 26 12"}));
    // The export writes balls as they are held: the 4 and 9 of 07002 are not padded.
    QCOMPARE(QByteArray::fromStdString(csv),
             QByteArray("\xEF\xBB\xBF期号,红1,红2,红3,红4,红5,红6,蓝\r\n"
                        "07001,10,11,12,13,26,28,11\r\n"
                        "07002,4,9,19,20,21,26,12\r\n"));
    // Without draws the header is still written, so the result is never an empty text.
    QCOMPARE(QByteArray::fromStdString(exportCsv({})),
             QByteArray("\xEF\xBB\xBF期号,红1,红2,红3,红4,红5,红6,蓝\r\n"));
}

void TestDrawImport::exportQuotesTextsThatNeedIt()
{
    DrawRecord odd = draw("07001 1 2 3 4 5 6 7");
    // The comma forces quotes round the field, and the quote inside is doubled: 0,7"1 is written
    // as "0,7""1".
    odd.bh = "0,7\"1";
    odd.h[6] = "";
    // Splitting at LF leaves the header at index 0 and the draw at index 1, still with its CR. The
    // empty last ball leaves nothing between the final comma and that CR.
    QCOMPARE(QByteArray::fromStdString(exportCsv({odd})).split('\n').value(1),
             QByteArray("\"0,7\"\"1\",1,2,3,4,5,6,\r"));
}

void TestDrawImport::exportedFileReadsBack()
{
    // The balls are written with two digits because the parser pads them and the last comparison
    // is by text; a 4 would come back as 04.
    const std::vector<DrawRecord> original = draws(
        {"07001 10 11 12 13 26 28 11", "07002 04 09 19 20 21 26 12", "08001 33 01 17 05 26 08 16"});
    const ParsedDraws parsed = parseDrawText(exportCsv(original));
    QCOMPARE(rejectionTexts(parsed), QStringList{});
    // Against an empty list every draw is new, and the plan lists them in key order. The original
    // is in that order too, so the two can be compared directly.
    const ImportPlan result = planImport(parsed, {});
    QVERIFY(result.newDraws == original);
}

// Runs without an application object, as nothing here uses events or qApp; a case that does would
// need another main macro.
QTEST_APPLESS_MAIN(TestDrawImport)
#include "tst_drawimport.moc"
