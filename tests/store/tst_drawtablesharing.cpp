/*
 * Opens a DrawTable on a file, changes that file behind its back, and checks what the table does
 * next. The change comes from a second DrawTable or from raw writes through the fixture. A write
 * has to be judged by the file's present content, and memory, grid and file must agree afterwards,
 * even when the write was refused. refreshFromFile() does the same reading without a write and
 * must not disturb the user's range, position or unfinished edit.
 */
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <functional>

namespace {

// Only the last of the seven values varies. The tests compare periods, so the values just fill the
// record.
DrawRecord draw(const std::string &bh, const std::string &blue)
{
    return DrawRecord{bh, {"01", "02", "03", "04", "05", "06", blue}};
}

// Counts calls so that a test can tell whether the table announced a change. The table keeps a
// pointer to it, so it has to be removed before it goes out of scope.
struct Counter : DrawTableWatcher
{
    int told = 0;
    void drawsChanged() override { ++told; }
};

// The periods in the table's memory and in its grid rows (the pending row left out).
std::vector<std::string> memoryKeys(const DrawTable &table)
{
    // Goes through every stored draw, including those a range hides; the strings are copies and
    // stay valid when the table reads again.
    std::vector<std::string> keys;
    for (int index = 0; index < table.storedCount(); ++index)
        keys.emplace_back(table.storedText(index, FieldBH));
    return keys;
}

std::vector<std::string> gridKeys(const DrawTable &table)
{
    std::vector<std::string> keys;
    // While a record is being added, its row sits in the grid at currentGridRow() but is not in
    // the file, so comparing it with the file's keys would fail. Otherwise -1 matches no row and
    // nothing is skipped.
    const int pending = table.state() == TableState::Inserting ? table.currentGridRow() : -1;
    for (int row = 0; row < table.gridRowCount(); ++row) {
        if (row != pending)
            keys.push_back(table.gridText(row, FieldBH));
    }
    return keys;
}

// Adds a whole record the way a form would, field by field. The fields are numbered from 1 and the
// array from 0, so h[0] goes to H1. An exception from post() passes to the caller, which the
// failure cases rely on.
void post(DrawTable &table, const DrawRecord &record)
{
    table.insert();
    table.setFieldText("BH", record.bh);
    for (std::size_t i = 0; i < record.h.size(); ++i)
        table.setFieldText("H" + std::to_string(i + 1), record.h[i]);
    table.post();
}

using Write = std::function<void(DrawTable &)>;
using Keys = std::vector<std::string>;

} // namespace

// Test data columns hold just types known to Qt's meta-type system. The macro specialises a Qt
// template and so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Keys)

// Two copies of the program on one file: what a write finds stored is what the file holds, not
// what this copy read before the other one wrote; afterwards memory and the grid show the file.
class TestDrawTableSharing : public QObject
{
    Q_OBJECT
private slots:
    void writeDecidesFromTheFile_data();
    void writeDecidesFromTheFile();
    void importRefusedForAnotherCopysDrawWorksWhenTriedAgain();
    void readingAgainKeepsTheRangeAndTheCurrentDraw();
};

void TestDrawTableSharing::writeDecidesFromTheFile_data()
{
    QTest::addColumn<Write>("otherCopy");
    QTest::addColumn<Write>("thisCopy");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<Keys>("stored");

    // A newly opened table stands on 07001, so one step reaches 07002. This works for a copy with
    // outdated memory too, as that still lists 07002.
    const Write deleteSecond = [](DrawTable &table) {
        table.next();
        table.deleteCurrent();
    };
    QTest::newRow("re-add a draw the other deleted")
        << deleteSecond << Write([](DrawTable &table) { post(table, draw("07002", "09")); })
        << QString() << std::vector<std::string>{"07001", "07002", "07003"};
    QTest::newRow("import a draw the other deleted")
        << deleteSecond << Write([](DrawTable &table) { table.storeDraws({draw("07002", "09")}); })
        << QString() << std::vector<std::string>{"07001", "07002", "07003"};
    // The other copy's 07004 must turn up in this copy's memory as well, though this copy wrote
    // only 07005.
    QTest::newRow("add beside a draw the other added")
        << Write([](DrawTable &table) { post(table, draw("07004", "10")); })
        << Write([](DrawTable &table) { post(table, draw("07005", "11")); }) << QString()
        << std::vector<std::string>{"07001", "07002", "07003", "07004", "07005"};
    QTest::newRow("add a draw the other added")
        << Write([](DrawTable &table) { post(table, draw("07004", "10")); })
        << Write([](DrawTable &table) { post(table, draw("07004", "12")); })
        << QString("期号 07004 已经存在")
        << std::vector<std::string>{"07001", "07002", "07003", "07004"};
    // Deleting what is already gone is no failure: the outcome the user wanted holds, and the
    // table just catches up with the file.
    QTest::newRow("delete a draw the other deleted")
        << deleteSecond << deleteSecond << QString() << std::vector<std::string>{"07001", "07003"};
}

void TestDrawTableSharing::writeDecidesFromTheFile()
{
    QFETCH(Write, otherCopy);
    QFETCH(Write, thisCopy);
    QFETCH(QString, failure);
    QFETCH(Keys, stored);
    TableFixture fixture;
    fixture.createWith({draw("07001", "07"), draw("07002", "08"), draw("07003", "09")});
    DrawTable table;
    // Opening before the other copy writes is what makes this table's memory outdated; opened
    // later, it would already know the change and the test would prove nothing.
    table.open(fixture.path());
    Counter watcher;
    table.addWatcher(&watcher);
    {
        // The inner scope closes the other copy before this one writes, so the two never hold the
        // file open during the write under test.
        DrawTable other;
        other.open(fixture.path());
        otherCopy(other);
    }

    const QString message = failureOf([&] { thisCopy(table); });
    // The two cases are told apart because contains() is true for an empty string: without the
    // check, an unexpected failure would pass in the rows that expect none.
    QVERIFY2(failure.isEmpty() ? message.isEmpty() : message.contains(failure),
             qPrintable(message));
    QVERIFY(fixture.fileKeys() == stored);
    QVERIFY(memoryKeys(table) == stored);
    QVERIFY(gridKeys(table) == stored);
    // Holds for the refused post too: the table has then taken in the other copy's 07004, so its
    // watchers must hear of it.
    QVERIFY(watcher.told > 0);
    table.removeWatcher(&watcher);
}

// The import is refused whole when the other copy stored one of its periods after the check; the
// table then holds that period, so the next check lists it as stored and the rest go in.
void TestDrawTableSharing::importRefusedForAnotherCopysDrawWorksWhenTriedAgain()
{
    TableFixture fixture;
    fixture.createWith({draw("07001", "07")});
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.findStored("07002"), -1);
    // Written straight to the file, so the table still believes what findStored() said just
    // before.
    fixture.insertRaw(draw("07002", "08"));

    const QString message = failureOf([&] {
        table.storeDraws({draw("07002", "08"), draw("07003", "09")});
    });
    QVERIFY2(message.contains("07002"), qPrintable(message));
    // 07003 was free but is missing too, so nothing of a refused import stays behind. The inner
    // parentheses keep the commas of the list from splitting the macro's argument.
    QVERIFY(fixture.fileKeys() == (std::vector<std::string>{"07001", "07002"}));
    QVERIFY(table.findStored("07002") >= 0);

    // Leaves out 07002, as a caller would after checking again and finding it stored.
    table.storeDraws({draw("07003", "09")});
    QVERIFY(fixture.fileKeys() == (std::vector<std::string>{"07001", "07002", "07003"}));
    QVERIFY(memoryKeys(table) == fixture.fileKeys());
}

// Reading the file again keeps what the user set: the range in force, the current draw, a bound
// being edited, a new record being added.
void TestDrawTableSharing::readingAgainKeepsTheRangeAndTheCurrentDraw()
{
    TableFixture fixture;
    fixture.createWith(
        {draw("07001", "07"), draw("07002", "08"), draw("07003", "09"), draw("07005", "10")});
    DrawTable table;
    table.open(fixture.path());
    table.setRangeStart();
    table.setFieldText("BH", "07002");
    table.setRangeEnd();
    table.setFieldText("BH", "07004");
    table.applyRange();
    table.next();
    QCOMPARE(table.fieldText("BH"), std::string("07003"));
    // False means the file held nothing new. The same call returns true below once the file has
    // changed, then false again because that change has been read.
    QVERIFY(!table.refreshFromFile());

    // One change falls inside the range and one before it. Deleting 07001 shifts 07003 from stored
    // index 2 to 1, so the current draw has to be found again by its period, not by its old index.
    fixture.insertRaw(draw("07004", "11"));
    fixture.execute("DELETE FROM DATA WHERE BH = '07001'");
    QVERIFY(table.refreshFromFile());
    QVERIFY(table.hasRange());
    QVERIFY(gridKeys(table) == (std::vector<std::string>{"07002", "07003", "07004"}));
    QCOMPARE(table.fieldText("BH"), std::string("07003"));
    QCOMPARE(table.currentGridRow(), 1);
    QVERIFY(!table.refreshFromFile());

    table.setRangeStart();
    fixture.insertRaw(draw("07006", "12"));
    QVERIFY(table.refreshFromFile());
    QCOMPARE(table.state(), TableState::EditingBound);
    // The edit begun before the refresh goes on as if nothing had happened. The upper bound 07004
    // is still kept from earlier, so the new range is 07003 to 07004.
    table.setFieldText("BH", "07003");
    table.applyRange();
    table.insert();
    table.setFieldText("BH", "07007");
    // The file changes while 07007 exists only as the pending record; the refresh must carry over
    // both its row and the text typed so far.
    fixture.insertRaw(draw("07008", "13"));
    QVERIFY(table.refreshFromFile());
    QCOMPARE(table.state(), TableState::Inserting);
    QCOMPARE(table.gridText(table.currentGridRow(), FieldBH), std::string("07007"));
    table.post();
    // 07007 lies outside the range, so it reaches the file but not the grid.
    QVERIFY(gridKeys(table) == (std::vector<std::string>{"07003", "07004"}));
    QVERIFY(fixture.fileKeys() == (std::vector<std::string>{"07002", "07003", "07004", "07005",
                                                            "07006", "07007", "07008"}));
}

QTEST_APPLESS_MAIN(TestDrawTableSharing)
#include "tst_drawtablesharing.moc"
