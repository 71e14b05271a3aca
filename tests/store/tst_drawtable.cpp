/*
 * Checks DrawTable against real table files: opening and key order, cursor moves, field lookup and
 * cutting, and how a new record is posted, refused or dropped. A typical test has TableFixture
 * write the file, opens a table on it, makes the calls, then compares the table's answers with
 * what the fixture reads back from the file. A record goes from insert through setFieldText to
 * post, and a call listed by restingOperations made in between posts or drops it first. The tests
 * of duplicates and of the closed table both run through that list.
 */
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <functional>

namespace {

using NamedOperation = std::pair<const char *, std::function<void()>>;

// The operations that bring the table to rest before they act.
std::vector<NamedOperation> restingOperations(DrawTable &table)
{
    std::vector<NamedOperation> operations;
    // Members without arguments share one pointer type and fit in one array; moveToGridRow needs a
    // row and is added separately below.
    const std::pair<const char *, void (DrawTable::*)()> plain[] = {
        {"first", &DrawTable::first},
        {"next", &DrawTable::next},
        {"last", &DrawTable::last},
        {"insert", &DrawTable::insert},
        {"post", &DrawTable::post},
        {"setRangeStart", &DrawTable::setRangeStart},
        {"setRangeEnd", &DrawTable::setRangeEnd},
        {"applyRange", &DrawTable::applyRange},
        {"cancelRange", &DrawTable::cancelRange},
    };
    // The member pointer is copied into the lambda because the array is gone once this function
    // returns. The table is held by reference, so it must outlive the returned list.
    for (const auto &[name, member] : plain)
        operations.emplace_back(name, [&table, member = member] { (table.*member)(); });
    // In the duplicate test the pending record shows at row 1, so row 0 is a different row and the
    // move has to rest the table first.
    operations.emplace_back("moveToGridRow", [&table] { table.moveToGridRow(0); });
    return operations;
}

} // namespace

// Cursor, field, insertion and deletion semantics of the draw table on a real file.
class TestDrawTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here and feeds a test from the slot of
    // the same name ending in _data.
    void emptyTable();
    void openOrdersByBytesAndStartsAtFirst();
    void cursorMoves();
    void fieldNames_data();
    void fieldNames();
    void writesAreCutToTheFieldWidth_data();
    void writesAreCutToTheFieldWidth();
    void postStoresAndMakesTheDrawCurrent();
    void postedDrawIsDurableAcrossReopen();
    void writeOutsideInsertingFails();
    void restDropsAnUnwrittenNewRecord();
    void restPostsAWrittenNewRecord();
    void duplicateStaysPendingUntilCancel();
    void duplicateFromAnotherConnectionIsRefused();
    void deleteCurrent_data();
    void deleteCurrent();
    void deleteWhileInsertingDropsTheNewRecord();
    void longTextsOfAForeignFileAreCutOnLoad();
    void euroSignTextsKeepTheirPlaceAndDeleteTheirOwnRow();
    void closedTableRefusesEveryOperation();
    void failuresNameTheTablesOwnFolder();
};

// With no records the table is still Browsing, eof holds from the start, and first, last and next
// leave it there without throwing.
void TestDrawTable::emptyTable()
{
    TableFixture fixture;
    fixture.createWith({});
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.fieldText("BH"), std::string());
    // A missing record has an empty text as its answer, but an empty text has no number, so the
    // integer reading throws.
    QVERIFY_THROWS_EXCEPTION(ConvertError, table.fieldInteger("BH"));
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(table.eof());
    table.first();
    QVERIFY(table.eof());
    table.last();
    table.next();
    QVERIFY(table.eof());
    QCOMPARE(table.fieldText("H1"), std::string());
}

// The cursor starts on the smallest key, which here is the empty one, and the file's own order
// does not matter.
void TestDrawTable::openOrdersByBytesAndStartsAtFirst()
{
    TableFixture fixture;
    // Stored out of order; key order is the byte order of the UTF-8 texts.
    std::vector<DrawRecord> draws;
    // A prefix sorts before its extensions, so "07" < "0700" < "07001". Capital "A" (0x41) comes
    // before "a" (0x61), and "中" comes last because its first UTF-8 byte is 0xE4.
    for (const char *bh : {"08001", "中", "07001", "07", "A", "0700", "a", ""})
        draws.push_back(DrawRecord{bh, {"1", "2", "3", "4", "5", "6", "7"}});
    fixture.createWith(draws);
    DrawTable table;
    table.open(fixture.path());
    // An empty period is a real record here. Only eof tells it from an empty table, since the text
    // is the same in both cases.
    QCOMPARE(table.fieldText("bh"), std::string());
    QVERIFY(!table.eof());
    QCOMPARE(toQStringList(visibleKeys(table)),
             QStringList({"", "07", "0700", "07001", "08001", "A", "a", "中"}));
    QCOMPARE(table.recordCount(), 8);
}

// Pins down when eof turns true: at once after last(), but after next() only when there was no
// further record to move to. The cursor then stays on the last record, so its fields remain
// readable.
void TestDrawTable::cursorMoves()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.fieldText("BH"), std::string("07001"));
    table.next();
    // The number drops the leading zero: "07002" reads as 7002.
    QCOMPARE(table.fieldInteger("BH"), 7002);
    QVERIFY(!table.eof());
    table.last();
    QCOMPARE(table.fieldText("BH"), std::string("07003"));
    QVERIFY(table.eof());
    table.first();
    QVERIFY(!table.eof());
    table.last();
    table.next();
    QVERIFY(table.eof());
    QCOMPARE(table.fieldText("BH"), std::string("07003"));
    // Two moves from 07001 reach 07003 with eof still false; the third finds nothing further and
    // sets it. A loop that runs until eof therefore visits the last record too.
    table.first();
    table.next();
    table.next();
    QVERIFY(!table.eof());
    table.next();
    QVERIFY(table.eof());
    QCOMPARE(table.fieldText("BH"), std::string("07003"));
}

void TestDrawTable::fieldNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // empty: no such field

    // Names are matched without regard to case, for the period as well as for the balls.
    QTest::newRow("BH") << QString("BH") << QString("07001");
    QTest::newRow("bh") << QString("bh") << QString("07001");
    QTest::newRow("bH") << QString("bH") << QString("07001");
    QTest::newRow("H1") << QString("H1") << QString("r1");
    QTest::newRow("h7") << QString("h7") << QString("b7");
    // H0 and H8 lie just outside H1 to H7. The rows after them show that a prefix, a longer name,
    // an empty name or a trailing blank is not taken for a field.
    QTest::newRow("H0") << QString("H0") << QString("");
    QTest::newRow("H8") << QString("H8") << QString("");
    QTest::newRow("B") << QString("B") << QString("");
    QTest::newRow("BHX") << QString("BHX") << QString("");
    QTest::newRow("empty") << QString("") << QString("");
    QTest::newRow("H1 with blank") << QString("H1 ") << QString("");
}

void TestDrawTable::fieldNames()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    TableFixture fixture;
    fixture.createWith({DrawRecord{"07001", {"r1", "r2", "r3", "r4", "r5", "r6", "b7"}}});
    DrawTable table;
    table.open(fixture.path());
    const std::string field = name.toStdString();
    if (text.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(StoreError, table.fieldText(field));
        // The write is tried while inserting, because in Browsing it would be refused whatever the
        // name, and the exception would prove nothing about the lookup.
        table.insert();
        QVERIFY_THROWS_EXCEPTION(StoreError, table.setFieldText(field, "1"));
    } else {
        QCOMPARE(QString::fromStdString(table.fieldText(field)), text);
    }
}

// The width is counted in bytes of code page 936: five for the period, two for a ball. Characters
// are kept whole, so a text may end one byte short of the width.
void TestDrawTable::writesAreCutToTheFieldWidth_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");

    // Six digits take six bytes, so the last one goes. Nothing is trimmed or padded: the rows
    // below keep "05" and " 5" as they are.
    QTest::newRow("six-digit period") << QString("BH") << QString("070011") << QString("07001");
    QTest::newRow("ball 123") << QString("H1") << QString("123") << QString("12");
    QTest::newRow("ball 05 kept as written") << QString("H2") << QString("05") << QString("05");
    QTest::newRow("ball with blank kept") << QString("H3") << QString(" 5") << QString(" 5");
    QTest::newRow("Chinese ball") << QString("H7") << QString("中国") << QString("中");
    // "中" fills both bytes. In the next row "1" takes one byte and "中" would need two more, so
    // only "1" stays.
    QTest::newRow("digit then Chinese ball") << QString("H4") << QString("1中") << QString("1");
    // "ab中" takes 1 + 1 + 2 = 4 bytes, and "国" would make 6, so the fifth byte stays unused.
    QTest::newRow("Chinese period") << QString("BH") << QString("ab中国") << QString("ab中");
    QTest::newRow("two Chinese in period")
        << QString("bh") << QString("期号a5") << QString("期号a");
    // The euro sign is one byte in code page 936 and three in UTF-8.
    QTest::newRow("euro signs in a ball") << QString("H5") << QString("€€€") << QString("€€");
    QTest::newRow("euro signs in a period")
        << QString("BH") << QString("€€€€€€") << QString("€€€€€");
    // "€中€" takes 1 + 2 + 1 = 4 bytes, and the second "中" would make 6. Counting UTF-8 bytes
    // instead would already stop after the first euro sign, at 3 of 5.
    QTest::newRow("euro signs and Chinese")
        << QString("BH") << QString("€中€中") << QString("€中€");
}

// The cut text must be the same at three points: right after the write, after the post, and when
// read from the file by a second table.
void TestDrawTable::writesAreCutToTheFieldWidth()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    QFETCH(QString, stored);
    TableFixture fixture;
    fixture.createWith({});
    {
        // The inner scope destroys the first table, so the one opened afterwards can only show
        // what reached the file.
        DrawTable table;
        table.open(fixture.path());
        table.insert();
        // A row that tests a ball still needs a period to be posted under. Upper case is compared
        // because one row names the field "bh".
        if (field.toUpper() != "BH")
            table.setFieldText("BH", "07001");
        table.setFieldText(field.toStdString(), written.toStdString());
        QCOMPARE(QString::fromStdString(table.fieldText(field.toStdString())), stored);
        table.post();
        QCOMPARE(QString::fromStdString(table.fieldText(field.toStdString())), stored);
    }
    DrawTable reopened;
    reopened.open(fixture.path());
    QCOMPARE(QString::fromStdString(reopened.fieldText(field.toStdString())), stored);
}

// A posted draw becomes current at its place in key order rather than where the insertion began:
// 07100 falls between 07003 and 08001.
void TestDrawTable::postStoresAndMakesTheDrawCurrent()
{
    TableFixture fixture;
    fixture.createWith(joined(drawsOfYear("07", 3), drawsOfYear("08", 3)));
    DrawTable table;
    table.open(fixture.path());
    table.insert();
    QCOMPARE(table.state(), TableState::Inserting);
    QCOMPARE(table.fieldText("BH"), std::string()); // the new record starts empty
    table.setFieldText("BH", "07100");
    // The balls get 11 to 17, all different, so a value stored in the wrong slot would show in the
    // comparison with the file.
    for (int i = 1; i <= 7; ++i)
        table.setFieldText("H" + std::to_string(i), std::to_string(i + 10));
    table.post();
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.fieldInteger("bh"), 7100);
    QCOMPARE(table.fieldText("H7"), std::string("17"));
    QCOMPARE(table.recordCount(), 7);
    QVERIFY(!table.eof());
    // Moving on from the posted draw reaches 08001, which shows the cursor really stands at the
    // draw's sorted place.
    table.next();
    QCOMPARE(table.fieldText("BH"), std::string("08001"));
    // Three draws of year 07 come before it, so the new one is at index 3 in the file.
    QCOMPARE(fixture.fileDraws().at(3),
             (DrawRecord{"07100", {"11", "12", "13", "14", "15", "16", "17"}}));
}

// What post stored is in the file at once, while the table is still open, and not just after it
// closes.
void TestDrawTable::postedDrawIsDurableAcrossReopen()
{
    TableFixture fixture;
    fixture.createWith({});
    {
        DrawTable table;
        table.open(fixture.path());
        // The later period is posted first; the keys are expected in ascending order all the same.
        for (const char *bh : {"07002", "07001"}) {
            table.insert();
            table.setFieldText("BH", bh);
            table.setFieldText("H1", "5");
            table.post();
        }
        // A partly written record that never got posted stays out of the file.
        table.insert();
        table.setFieldText("H1", "9");
        QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"07001", "07002"}));
    }
    // Destroying the table with a record pending does not post it, although H1 had been written.
    // This differs from a resting operation, which would try to.
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"07001", "07002"}));
    const std::vector<DrawRecord> stored = fixture.fileDraws();
    QCOMPARE(stored[0].h[0], std::string("5"));
    QCOMPARE(stored[0].h[1], std::string()); // unwritten balls hold no value
}

// Fields can be written only between insert and the post or cancel that ends it. Neither browsing
// nor the start of a range allows it, and a refused write leaves the file as it was.
void TestDrawTable::writeOutsideInsertingFails()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 2));
    DrawTable table;
    table.open(fixture.path());
    QVERIFY_THROWS_EXCEPTION(StoreError, table.setFieldText("BH", "07009"));
    table.setRangeStart();
    QVERIFY_THROWS_EXCEPTION(StoreError, table.setFieldText("H1", "1"));
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"07001", "07002"}));
}

// insert alone creates nothing lasting: if no field was written, the next resting operation
// discards the record instead of posting one with an empty period.
void TestDrawTable::restDropsAnUnwrittenNewRecord()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 2));
    DrawTable table;
    table.open(fixture.path());
    // Moving to 07002 first makes the later first() a real move, visible in the period it lands
    // on.
    table.next();
    table.insert();
    table.first();
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(table.fieldText("BH"), std::string("07001"));
    QCOMPARE(fixture.fileKeys().size(), std::size_t(2));
}

// Resting posts before the move is carried out. If last() moved first, it would stop at 07002
// instead of the record just posted.
void TestDrawTable::restPostsAWrittenNewRecord()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 2));
    DrawTable table;
    table.open(fixture.path());
    table.insert();
    table.setFieldText("BH", "07003");
    table.last();
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.fieldText("BH"), std::string("07003"));
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"07001", "07002", "07003"}));
}

// A refused post loses nothing: the state stays Inserting and the typed values remain until cancel
// drops them.
void TestDrawTable::duplicateStaysPendingUntilCancel()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    DrawTable table;
    table.open(fixture.path());
    // The insertion starts from 07002, so that the return after cancel can be told from a jump to
    // the first record.
    table.next();
    table.insert();
    table.setFieldText("BH", "07001");
    table.setFieldText("H1", "33");

    const QString message = failureOf([&] { table.post(); });
    QVERIFY2(message.contains("07001") && message.contains("已经存在") && message.contains("Esc"),
             qPrintable(message));
    // The advice is what works: drop the refused draw first, then submit again. Correcting the
    // period cannot work, as the pending record is what the next submit retries.
    QVERIFY2(message.contains("按 Esc 放弃它，然后再提交") && !message.contains("改正"),
             qPrintable(message));
    QCOMPARE(table.state(), TableState::Inserting);
    QCOMPARE(table.fieldText("H1"), std::string("33"));

    // Every operation that rests first tries the pending record again and fails the same way.
    for (const auto &[name, operation] : restingOperations(table)) {
        QVERIFY2(failureOf(operation) == message, name);
        QCOMPARE(table.state(), TableState::Inserting);
    }
    // The pending record is not counted, and the refused applyRange in the loop above left no
    // range behind.
    QCOMPARE(table.recordCount(), 3);
    QVERIFY(!table.hasRange());

    table.cancel();
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.fieldText("BH"), std::string("07002")); // the record current before insert
    table.first();
    QCOMPARE(toQStringList(visibleKeys(table)), QStringList({"07001", "07002", "07003"}));
    const std::vector<DrawRecord> stored = fixture.fileDraws();
    QCOMPARE(stored.size(), std::size_t(3));
    // The stored 07001 still has its own balls; the refused H1 of 33 did not overwrite them.
    QCOMPARE(stored[0], drawsOfYear("07", 1)[0]);
}

// The period is missing from what the table loaded at open, so a check in memory alone would let
// it through. The refusal has to come from the file.
void TestDrawTable::duplicateFromAnotherConnectionIsRefused()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 1));
    DrawTable table;
    table.open(fixture.path());
    // Another program stores 07002 behind the table's back.
    fixture.insertRaw(DrawRecord{"07002", {"1", "1", "1", "1", "1", "1", "1"}});
    table.insert();
    table.setFieldText("BH", "07002");
    QVERIFY_THROWS_EXCEPTION(StoreError, table.post());
    QCOMPARE(table.state(), TableState::Inserting);
    // The refused post read the file again: the table now shows the other program's draw.
    QCOMPARE(table.recordCount(), 2);
    table.cancel();
    // The cursor returns to the record current before insert, even though the rows were read again
    // in between.
    QCOMPARE(table.fieldText("BH"), std::string("07001"));
}

void TestDrawTable::deleteCurrent_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("moves"); // next() calls before the delete
    QTest::addColumn<QString>("nowCurrent");

    // The draw after the deleted one becomes current. At the end there is none, so the one before
    // it does: of three draws, deleting 07003 leaves 07002 current.
    QTest::newRow("first") << 3 << 0 << QString("07002");
    QTest::newRow("middle") << 3 << 1 << QString("07003");
    QTest::newRow("last takes the one before") << 3 << 2 << QString("07002");
    QTest::newRow("only") << 1 << 0 << QString("");
}

void TestDrawTable::deleteCurrent()
{
    QFETCH(int, count);
    QFETCH(int, moves);
    QFETCH(QString, nowCurrent);
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", count));
    DrawTable table;
    table.open(fixture.path());
    for (int i = 0; i < moves; ++i)
        table.next();
    // The period is read before the delete, because afterwards the cursor stands on another draw.
    const std::string deleted = table.fieldText("BH");
    table.deleteCurrent();
    QCOMPARE(QString::fromStdString(table.fieldText("BH")), nowCurrent);
    QCOMPARE(table.recordCount(), count - 1);
    // eof is expected only when the table became empty. After the last of three is deleted it
    // stays false, although the current draw is then the last one.
    QCOMPARE(table.eof(), count == 1);
    const std::vector<std::string> keys = fixture.fileKeys();
    QCOMPARE(keys.size(), std::size_t(count - 1));
    QVERIFY(std::find(keys.begin(), keys.end(), deleted) == keys.end());
    // With nothing left to delete, a further call throws rather than doing nothing.
    if (count == 1)
        QVERIFY_THROWS_EXCEPTION(StoreError, table.deleteCurrent());
}

// While inserting, a delete acts on the pending record and on no stored draw. Even a written
// record is dropped and not posted, which is why deleteCurrent is not among the resting
// operations.
void TestDrawTable::deleteWhileInsertingDropsTheNewRecord()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 2));
    DrawTable table;
    table.open(fixture.path());
    table.insert();
    table.setFieldText("BH", "07009");
    table.deleteCurrent();
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"07001", "07002"}));
}

// Texts of euro signs are longer in UTF-8 than a draw's slots; they still sort, show and delete
// as any other.
void TestDrawTable::euroSignTextsKeepTheirPlaceAndDeleteTheirOwnRow()
{
    TableFixture fixture;
    // Five euro signs take 15 bytes in UTF-8, yet just 5 in code page 936, so none of these texts
    // is cut. "€€€€" is stored last but sorts before "€€€€€" as its prefix.
    const std::vector<DrawRecord> stored = {{"07001", {"€€", "02", "03", "04", "05", "06", "07"}},
                                            {"€€€€€", {"01", "02", "03", "04", "05", "€€", "€"}},
                                            {"€€€€", {"01", "02", "03", "04", "05", "06", "07"}}};
    fixture.createWith(stored);
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(toQStringList(visibleKeys(table)), QStringList({"07001", "€€€€", "€€€€€"}));
    // Column 0 of the grid is the period and columns 1 to 7 are the balls.
    QCOMPARE(table.gridText(0, 1), std::string("€€"));
    QCOMPARE(table.gridText(2, 6), std::string("€€"));
    QCOMPARE(table.gridText(2, 7), std::string("€"));

    table.insert();
    // The fourth character decides the place: "1" is byte 0x31 and the euro sign starts with 0xE2,
    // so this key goes before "€€€€".
    table.setFieldText("BH", "€€€1");
    table.setFieldText("H1", "€€");
    table.post();
    QCOMPARE(table.fieldText("H1"), std::string("€€"));
    QCOMPARE(toQStringList(visibleKeys(table)), QStringList({"07001", "€€€1", "€€€€", "€€€€€"}));

    // Row 2 is "€€€€" now. Once it is deleted, "€€€€€" moves up to row 2, so the second delete
    // uses the same number.
    table.moveToGridRow(2);
    table.deleteCurrent();
    QCOMPARE(fixture.fileKeys(), (std::vector<std::string>{"07001", "€€€1", "€€€€€"}));
    table.moveToGridRow(2);
    QCOMPARE(table.fieldText("H6"), std::string("€€"));
    table.deleteCurrent();
    QCOMPARE(fixture.fileKeys(), (std::vector<std::string>{"07001", "€€€1"}));
    // The slots of the deleted draws are used again.
    table.insert();
    table.setFieldText("BH", "€€€€2");
    table.setFieldText("H7", "€€");
    table.post();
    QCOMPARE(toQStringList(visibleKeys(table)), QStringList({"07001", "€€€1", "€€€€2"}));
    // The remaining draw must keep its long text while the new draw takes over freed space.
    QCOMPARE(table.gridText(1, 1), std::string("€€"));
    QCOMPARE(table.gridText(2, 7), std::string("€€"));
}

void TestDrawTable::longTextsOfAForeignFileAreCutOnLoad()
{
    TableFixture fixture;
    fixture.createWith({});
    // Another program wrote texts longer than the fields; two periods share their first five
    // characters, and the order of the cut keys differs from that of the full ones.
    fixture.insertRaw(DrawRecord{"070011", {"123", "中国", "1", "2", "3", "4", "5"}});
    // This period and the one before it are both cut to "07001", so the loaded key no longer
    // identifies a row in the file.
    fixture.insertRaw(DrawRecord{"070012", {"1", "2", "3", "4", "5", "6", "7"}});
    fixture.insertRaw(DrawRecord{"ab中", {"1", "2", "3", "4", "5", "6", "7"}});
    fixture.insertRaw(DrawRecord{"abcdA", {"1", "2", "3", "4", "5", "6", "7"}});
    fixture.insertRaw(DrawRecord{"abcd中", {"1", "2", "3", "4", "5", "6", "7"}});
    // The bytes are kept to show that opening cuts the texts in memory only and writes nothing
    // back.
    const QByteArray before = fixture.fileBytes();

    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.fieldText("BH"), std::string("07001"));
    QCOMPARE(table.fieldText("H1"), std::string("12"));
    QCOMPARE(table.fieldText("H2"), std::string("中"));
    // In full, "abcdA" sorts before "abcd中". Cut, the latter is "abcd" and comes first, so the
    // rows must be sorted by the cut keys.
    QCOMPARE(toQStringList(visibleKeys(table)),
             QStringList({"07001", "07001", "abcd", "abcdA", "ab中"}));
    QCOMPARE(fixture.fileBytes(), before);

    // Deleting a cut draw deletes the right one from the file.
    table.first();
    table.next();
    // The second "07001" came from "070012". The file has no row with the cut text, so the delete
    // must find the draw by something other than its visible period.
    table.deleteCurrent();
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"070011", "abcdA", "abcd中", "ab中"}));
    table.first();
    table.next();
    table.deleteCurrent(); // "abcd", from "abcd中"
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>({"070011", "abcdA", "ab中"}));
}

// Reading, moving and editing throw on a table that was never opened, with a message saying so.
// The calls the grid uses for painting, and cancel, must not throw.
void TestDrawTable::closedTableRefusesEveryOperation()
{
    DrawTable table;
    QVERIFY(!table.isOpen());
    QCOMPARE(table.state(), TableState::Closed);
    std::vector<NamedOperation> operations = restingOperations(table);
    operations.emplace_back("fieldText", [&] { table.fieldText("BH"); });
    operations.emplace_back("fieldInteger", [&] { table.fieldInteger("BH"); });
    operations.emplace_back("setFieldText", [&] { table.setFieldText("BH", "07001"); });
    operations.emplace_back("eof", [&] { table.eof(); });
    operations.emplace_back("deleteCurrent", [&] { table.deleteCurrent(); });
    operations.emplace_back("recordCount", [&] { table.recordCount(); });
    for (const auto &[name, operation] : operations)
        QVERIFY2(failureOf(operation).contains("数据表没有打开"), name);
    // What the grid asks of a closed table is answered, not thrown.
    QCOMPARE(table.gridRowCount(), 0);
    QCOMPARE(table.gridText(0, 0), std::string());
    QCOMPARE(table.currentGridRow(), -1);
    table.cancel();
}

// The table may live in the user's data folder rather than beside the program: the messages
// name the file and its folder, never "the program's folder".
void TestDrawTable::failuresNameTheTablesOwnFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is never created, so the open below has to fail.
    const QString folder = dir.filePath(".local/share/Tessalo");
    const std::string path = (folder + "/DATA.db").toStdString();
    DrawTable table;
    const QString missing = failureOf([&] { table.open(path); });
    QVERIFY2(missing.contains("“" + folder + "”"), qPrintable(missing));
    QVERIFY2(missing.contains("DATA.db"), qPrintable(missing));

    // The failed open leaves the table closed, but the path is remembered: this later refusal
    // still names the file in full.
    const QString refused = failureOf([&] { table.first(); });
    QVERIFY2(refused.contains("数据表没有打开"), qPrintable(refused));
    QVERIFY2(refused.contains(QString::fromStdString("“" + path + "”")), qPrintable(refused));
    for (const QString &message : {missing, refused})
        QVERIFY2(!message.contains("程序所在") && !message.contains("程序文件夹"),
                 qPrintable(message));
}

// These tests run without an application object. The moc output is included here because the class
// with Q_OBJECT is declared in this source file.
QTEST_APPLESS_MAIN(TestDrawTable)
#include "tst_drawtable.moc"
