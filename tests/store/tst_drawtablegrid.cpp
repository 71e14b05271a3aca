/*
 * Checks that what DrawTable tells its listener is enough to keep a grid in step with its rows.
 * GridRecorder receives the notifications, passes them on as Qt model signals and applies them to
 * its own copy of the rows, which the tests compare with rows read directly from the table. The
 * tests walk through edits, ranges, refusals, suspended refreshes and bulk storing. The listener
 * has to be set before the table is opened, or the copy filled by hand, because rows loaded
 * earlier are not announced.
 */
#include "drawbulkfile.h"
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QtTest>

#include <functional>

// Follows the table's notifications the way the grid's model does: as a Qt model (checked by
// QAbstractItemModelTester) and as a mirror of the rows that is only ever changed by what the
// notifications say. After every operation the mirror must equal the table's rows.
class GridRecorder : public QAbstractTableModel, public DrawTableListener
{
public:
    // The copy of the rows starts empty, which matches a table that is not open yet.
    explicit GridRecorder(DrawTable &table) : m_table(table) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The count comes from the table and not from the copy, so the model tester sees the
        // table's real count before and after a change. A valid parent has no children in a flat
        // table.
        return parent.isValid() ? 0 : m_table.gridRowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : FieldCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QString::fromStdString(m_table.gridText(index.row(), index.column()));
    }

    // Must arrive while the table still has its old row count, as beginInsertRows requires. first
    // may equal the count, which means appending: with 5 rows, row 5 is valid.
    void rowsAboutToBeInserted(int first, int last) override
    {
        expect(m_pending.isEmpty(), "insertion nested in another change");
        expect(first >= 0 && first <= m_rows.size() && last >= first, "bad insertion rows");
        expect(m_table.gridRowCount() == m_rows.size(), "count changed before the insertion");
        // The range is remembered because rowsInserted comes without arguments.
        m_pending = {"insert", first, last};
        beginInsertRows({}, first, last);
    }
    void rowsInserted() override
    {
        const int first = m_pending.first, last = m_pending.last;
        expect(m_pending.kind == "insert", "rowsInserted without rowsAboutToBeInserted");
        // Inserting rows 2 to 3 into 5 rows must give 5 + 3 - 2 + 1 = 7.
        expect(m_table.gridRowCount() == m_rows.size() + last - first + 1, "count after insertion");
        // Going upwards, each row is inserted at its final index, since the rows below it in
        // number are already in place.
        for (int row = first; row <= last; ++row)
            m_rows.insert(row, readRow(row));
        m_pending = {};
        endInsertRows();
    }
    void rowsAboutToBeRemoved(int first, int last) override
    {
        expect(m_pending.isEmpty(), "removal nested in another change");
        // Unlike an insertion, a removal must name existing rows, so last has to be below the
        // count.
        expect(first >= 0 && last >= first && last < m_rows.size(), "bad removal rows");
        expect(m_table.gridRowCount() == m_rows.size(), "count changed before the removal");
        m_pending = {"remove", first, last};
        beginRemoveRows({}, first, last);
    }
    void rowsRemoved() override
    {
        const int first = m_pending.first, last = m_pending.last;
        expect(m_pending.kind == "remove", "rowsRemoved without rowsAboutToBeRemoved");
        expect(m_table.gridRowCount() == m_rows.size() - (last - first + 1), "count after removal");
        // The removed rows can no longer be read from the table; the remembered range is all that
        // is needed.
        m_rows.remove(first, last - first + 1);
        m_pending = {};
        endRemoveRows();
    }
    void rowChanged(int row) override
    {
        expect(row >= 0 && row < m_rows.size(), "changed row out of range");
        // The range is tested again because expect only records the problem and goes on, and
        // writing outside the list would abort the run.
        if (row >= 0 && row < m_rows.size())
            m_rows[row] = readRow(row);
        emit dataChanged(index(row, 0), index(row, FieldCount - 1));
    }
    // The row sent must already be the table's current one, so a listener that asks the table gets
    // the same answer. -1 stands for no current row.
    void currentRowChanged(int row) override
    {
        expect(!m_table.refreshSuspended(), "current row sent while the refresh is suspended");
        expect(row == m_table.currentGridRow(), "current row differs from the table's");
        expect(row >= -1 && row < m_rows.size(), "current row out of range");
        m_currentRows << row;
    }

    QStringList readRow(int row) const
    {
        QStringList texts;
        for (int field = 0; field < FieldCount; ++field)
            texts << QString::fromStdString(m_table.gridText(row, field));
        return texts;
    }
    // Reads the rows afresh from the table, as the reference that the copy built from
    // notifications is compared with.
    QList<QStringList> tableRows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < m_table.gridRowCount(); ++row)
            rows << readRow(row);
        return rows;
    }

    QList<QStringList> m_rows;
    QList<int> m_currentRows;
    QStringList m_errors;

private:
    struct Change
    {
        QString kind;
        int first = 0;
        int last = -1;
        // An empty kind means that no insertion or removal is open; the end of a change resets to
        // it.
        bool isEmpty() const { return kind.isEmpty(); }
    };
    // Collects failures for the test to check later. The callbacks run inside a DrawTable call,
    // where QVERIFY would leave only the callback and not the test.
    void expect(bool condition, const char *what)
    {
        if (!condition)
            m_errors << what;
    }

    DrawTable &m_table;
    Change m_pending;
};

class TestDrawTableGrid : public QObject
{
    Q_OBJECT

private slots:
    void notificationsFollowEveryOperation();
    void newRecordRowSitsAtTheCurrentRow();
    void clickingAnotherRowPostsAndSelectsIt();
    void suspendedRefreshSendsOneCurrentRowAtTheEnd();
    void storedDrawsJoinTheRowsInKeyOrder_data();
    void storedDrawsJoinTheRowsInKeyOrder();
    void drawsWithAStoredPeriodChangeNothing();
    void textsLongerThanTheirFieldsAreKnown_data();
    void textsLongerThanTheirFieldsAreKnown();
};

// One long walk in which each step starts from the state the previous one left, so the steps can't
// be reordered or run alone. After each step the copy, the current row and the list of errors are
// checked.
void TestDrawTableGrid::notificationsFollowEveryOperation()
{
    TableFixture fixture;
    fixture.createWith(joined(drawsOfYear("07", 30), drawsOfYear("08", 3)));
    DrawTable table;
    GridRecorder recorder(table);
    QAbstractItemModelTester tester(&recorder,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Set before the first step, so that the 33 draws reach the recorder as notifications when the
    // file is opened.
    table.setListener(&recorder);

    const auto write = [&](const char *bh) {
        table.setFieldText("BH", bh);
        table.setFieldText("H1", "1");
    };
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"open",
         [&] {
             table.open(fixture.path());
         }},
        {"move",
         [&] {
             table.next(), table.next(), table.next();
         }},
        {"insert",
         [&] {
             table.insert();
         }},
        {"write",
         [&] {
             write("07100");
         }},
        {"post moves the row into key order",
         [&] {
             // The new row leaves row 3 for row 30, because the thirty draws 07001 to 07030 sort
             // before 07100.
             table.post();
         }},
        {"insert at the end",
         [&] {
             // There are 34 draws now, so last() stands at row 33; the new row appears there and
             // 08003 shows at row 34.
             table.last(), table.insert();
         }},
        {"write a duplicate",
         [&] {
             write("07005");
         }},
        {"post refused",
         [&] {
             table.post();
         }},
        {"first refused",
         [&] {
             // first() tries to post the duplicate again and fails, so the pending row must stay
             // where the grid shows it.
             table.first();
         }},
        {"cancel",
         [&] {
             table.cancel();
         }},
        {"range",
         [&] {
             applyRange(table, "07010", "07020");
         }},
        {"same range",
         [&] {
             table.next(), applyRange(table, "07010", "07020");
         }},
        {"insert in range",
         [&] {
             table.insert();
         }},
        {"post outside the range",
         [&] {
             // 08100 lies outside the range in force, so the posted draw is not one of the rows
             // that the range selects.
             write("08100"), table.post();
         }},
        {"next back into the range",
         [&] {
             table.first(), table.next();
         }},
        {"delete in range",
         [&] {
             table.deleteCurrent();
         }},
        {"unwritten insert dropped by a move",
         [&] {
             table.insert(), table.last();
         }},
        {"delete last of range",
         [&] {
             table.deleteCurrent();
         }},
        {"empty range",
         [&] {
             // The stored periods start with "07" or "08" and sort before "09", so no row is left.
             applyRange(table, "09", "10");
         }},
        {"insert into empty set",
         [&] {
             table.insert();
         }},
        {"post into empty set, outside",
         [&] {
             write("07200"), table.post();
         }},
        {"cancel range",
         [&] {
             table.cancelRange();
         }},
        {"delete the posted draw",
         [&] {
             table.deleteCurrent();
         }},
        {"move by row",
         [&] {
             table.moveToGridRow(5);
         }},
        {"reopen",
         [&] {
             table.open(fixture.path());
         }},
        {"close with a pending row",
         [&] {
             // A new row is still showing when the table closes, and it has to disappear from the
             // grid along with the others.
             table.insert(), write("07300"), table.close();
         }},
    };
    for (const auto &step : steps) {
        try {
            step.second();
        } catch (const StoreError &) {
            // Refusals are part of the walk; what matters is that the grid stays in step.
        }
        // The errors come first because they say which rule was broken; the comparison of rows
        // only shows that the results differ.
        QVERIFY2(recorder.m_errors.isEmpty(),
                 qPrintable(QString(step.first) + ": " + recorder.m_errors.join("; ")));
        QVERIFY2(recorder.m_rows == recorder.tableRows(), step.first);
        // The last row announced must still be the current one, so a step can't move the cursor
        // without telling the listener. The list is tested first because last() needs an element.
        if (!recorder.m_currentRows.isEmpty())
            QVERIFY2(recorder.m_currentRows.last() == table.currentGridRow(), step.first);
    }
    QCOMPARE(table.gridRowCount(), 0);
    QCOMPARE(recorder.m_currentRows.last(), -1);
}

// The new record takes the row of the current draw and pushes that draw down by one; its row
// number changes only when it is posted.
void TestDrawTableGrid::newRecordRowSitsAtTheCurrentRow()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 5));
    DrawTable table;
    table.open(fixture.path());
    table.next();
    table.next();
    table.insert();
    QCOMPARE(table.gridRowCount(), 6);
    QCOMPARE(table.currentGridRow(), 2);
    table.setFieldText("BH", "07009");
    table.setFieldText("H7", "16");
    QCOMPARE(table.gridText(2, 0), std::string("07009"));
    QCOMPARE(table.gridText(2, 7), std::string("16"));
    QCOMPARE(table.gridText(2, 1), std::string());
    // 07003 was at row 2 before the insertion and shows at row 3 while the new record is pending.
    QCOMPARE(table.gridText(3, 0), std::string("07003"));
    QCOMPARE(table.recordCount(), 5); // the new row is not a record yet
    table.post();
    // Five draws sort before 07009, so it lands at row 5, and 07003 goes back to row 2.
    QCOMPARE(table.currentGridRow(), 5);
    QCOMPARE(table.gridText(5, 0), std::string("07009"));
    QCOMPARE(table.gridText(2, 0), std::string("07003"));
}

void TestDrawTableGrid::clickingAnotherRowPostsAndSelectsIt()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 5));
    DrawTable table;
    table.open(fixture.path());
    table.last();
    table.insert(); // row 4; 07005 shows at row 5
    table.setFieldText("BH", "07000");
    // The row number refers to the grid as it is before the post, where row 5 is 07005. Posting
    // removes the new row above it and adds 07000 at row 0, so 07005 ends at row 5 again.
    table.moveToGridRow(5);
    QCOMPARE(table.state(), TableState::Browsing);
    QCOMPARE(table.fieldText("BH"), std::string("07005"));
    QCOMPARE(table.currentGridRow(), 5);
    QCOMPARE(table.gridText(0, 0), std::string("07000"));

    table.moveToGridRow(1);
    QCOMPARE(table.fieldText("BH"), std::string("07001"));
    // Six draws occupy rows 0 to 5, so 6 is the first number past the end.
    table.moveToGridRow(6); // no such row: nothing happens
    QCOMPARE(table.fieldText("BH"), std::string("07001"));
}

// Suspending holds back only the current row; insertions and removals are still sent at once,
// since the copy could not follow otherwise. The calls nest, and the last resume sends the final
// row once.
void TestDrawTableGrid::suspendedRefreshSendsOneCurrentRowAtTheEnd()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 5));
    DrawTable table;
    GridRecorder recorder(table);
    table.open(fixture.path());
    table.setListener(&recorder);
    // The table was opened before the listener was set, so the copy is filled by hand.
    recorder.m_rows = recorder.tableRows();

    table.suspendRefresh();
    table.suspendRefresh();
    table.next();
    table.last();
    table.insert(); // rows still follow while suspended
    table.cancel();
    table.resumeRefresh();
    QVERIFY(table.refreshSuspended());
    // One resume for two suspends is not enough. The moves to rows 1 and 4 have not been
    // announced.
    QVERIFY(recorder.m_currentRows.isEmpty());
    table.resumeRefresh();
    QVERIFY(!table.refreshSuspended());
    // Only the final position is sent: last() stood at row 4, and cancel returned there after the
    // insertion.
    QCOMPARE(recorder.m_currentRows, QList<int>({4}));
    table.resumeRefresh(); // nothing below zero
    QVERIFY(!table.refreshSuspended());
    QCOMPARE(recorder.m_currentRows, QList<int>({4}));
    QVERIFY2(recorder.m_errors.isEmpty(), qPrintable(recorder.m_errors.join("; ")));
    QCOMPARE(recorder.m_rows, recorder.tableRows());

    table.first();
    QCOMPARE(recorder.m_currentRows, QList<int>({4, 0}));
}

// Runs with a QCoreApplication but no GUI. The moc include needs just the class declaration, so
// the remaining test functions can be defined after it.
QTEST_GUILESS_MAIN(TestDrawTableGrid)
#include "tst_drawtablegrid.moc"

namespace {

// Copies the draws the table has in memory by index, without moving the cursor. Field 0 is the
// period, so ball h[i] is field i + 1.
std::vector<DrawRecord> storedInMemory(const DrawTable &table)
{
    std::vector<DrawRecord> draws;
    for (int index = 0; index < table.storedCount(); ++index) {
        DrawRecord draw;
        draw.bh = table.storedText(index, FieldBH);
        for (std::size_t i = 0; i < draw.h.size(); ++i)
            draw.h[i] = table.storedText(index, static_cast<int>(i) + 1);
        draws.push_back(draw);
    }
    return draws;
}

} // namespace

void TestDrawTableGrid::storedDrawsJoinTheRowsInKeyOrder_data()
{
    // Names the state the table is in when the draws are stored; the test sets it up from this
    // text.
    QTest::addColumn<QString>("before"); // "range", "pending" or nothing

    QTest::newRow("browsing") << "";
    QTest::newRow("range in force") << "range";
    QTest::newRow("new record pending") << "pending";
}

// As after reading the file again: every draw in key order, no range, the first draw current, a
// record not yet stored dropped, the grid in step and the watchers told.
void TestDrawTableGrid::storedDrawsJoinTheRowsInKeyOrder()
{
    QFETCH(QString, before);
    TableFixture fixture;
    const std::vector<DrawRecord> old = drawsOfYear("08", 20);
    // The file starts with 08006 to 08020. The first five of the year are held back, to be added
    // later in front of them.
    fixture.createWith({old.begin() + 5, old.end()});
    DrawTable table;
    GridRecorder recorder(table);
    QAbstractItemModelTester tester(&recorder,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.setListener(&recorder);
    table.open(fixture.path());
    // The cursor leaves row 0, so that finding it there afterwards shows it was reset.
    table.moveToGridRow(4);
    if (before == "range")
        applyRange(table, "08008", "08012");
    if (before == "pending") {
        table.insert();
        // 08099 is not among the expected draws below, so posting it instead of dropping it would
        // fail the test.
        table.setFieldText("BH", "08099");
    }
    struct Counter : DrawTableWatcher
    {
        int calls = 0;
        void drawsChanged() override { ++calls; }
    } watcher;
    // Added only now, so that the opening and the set-up are not counted. Storing seven draws must
    // then give a single call.
    table.addWatcher(&watcher);

    // Before, between and after the stored ones, in no order.
    const std::vector<DrawRecord> added = {old[2], drawsOfYear("09", 2)[1], old[0], old[1], old[3],
                                           old[4], drawsOfYear("09", 1)[0]};
    table.storeDraws(added);
    // The watcher is declared after the table and destroyed before it, so it is taken off while
    // both still exist.
    table.removeWatcher(&watcher);

    // Twenty draws of year 08 and two of year 09, in key order, are expected both in memory and in
    // the file.
    const std::vector<DrawRecord> expected = joined(old, drawsOfYear("09", 2));
    QVERIFY(storedInMemory(table) == expected);
    QVERIFY(readStoredDraws(fixture.path()) == expected);
    QVERIFY2(recorder.m_errors.isEmpty(), qPrintable(recorder.m_errors.join("; ")));
    QVERIFY(recorder.m_rows == recorder.tableRows());
    QCOMPARE(table.gridRowCount(), int(expected.size()));
    QCOMPARE(table.state(), TableState::Browsing);
    QVERIFY(!table.hasRange());
    QCOMPARE(table.currentGridRow(), 0);
    QCOMPARE(recorder.m_currentRows.last(), 0);
    QCOMPARE(table.fieldText("BH"), std::string("08001"));
    QCOMPARE(watcher.calls, 1);
    // 09002 is the last of 22 draws, so its index is 21. A period that is not stored gives -1.
    QCOMPARE(table.findStored("09002"), int(expected.size()) - 1);
    QCOMPARE(table.findStored("08000"), -1);
}

// The whole set is refused, with appendDraws' message, and neither the file nor memory changes.
void TestDrawTableGrid::drawsWithAStoredPeriodChangeNothing()
{
    TableFixture fixture;
    const std::vector<DrawRecord> old = drawsOfYear("08", 5);
    fixture.createWith(old);
    DrawTable table;
    table.open(fixture.path());
    // Row 2 is chosen because a refusal that read everything again and went back to the first draw
    // would show here.
    table.moveToGridRow(2);

    // 09001 is new and comes before the stored 08004 in the set, so a draw-by-draw store would
    // already have kept it when the conflict is found.
    const QString failure = failureOf([&] { table.storeDraws({drawsOfYear("09", 1)[0], old[3]}); });
    QCOMPARE(failure, QString("期号 08004 已经保存在数据表中了，这次导入的开奖数据一期也没有保存。"
                              "请重新导入，已保存的期号会列为已有或冲突"));
    QVERIFY(storedInMemory(table) == old);
    QVERIFY(readStoredDraws(fixture.path()) == old);
    QCOMPARE(table.currentGridRow(), 2);
}

void TestDrawTableGrid::textsLongerThanTheirFieldsAreKnown_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");

    // Field 0 is the period and 1 to 7 are the balls. "07" fills the two bytes of a ball exactly
    // and is not cut; "123" is one byte too long.
    QTest::newRow("as the program stores them") << 1 << "07" << false;
    QTest::newRow("long ball") << 3 << "123" << true;
    QTest::newRow("long blue") << 7 << "中国" << true;
    // Six digits against a width of five: memory holds "07001" while the file has "070010".
    QTest::newRow("long period") << 0 << "070010" << true;
}

// Memory then holds what differs from the file, so an import must look at the file.
void TestDrawTableGrid::textsLongerThanTheirFieldsAreKnown()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    TableFixture fixture;
    std::vector<DrawRecord> draws = drawsOfYear("08", 3);
    // A reference into the list, so the changed text is part of what the fixture writes.
    DrawRecord &draw = draws[1];
    (field == FieldBH ? draw.bh : draw.h[std::size_t(field - 1)]) = text.toStdString();
    fixture.createWith(draws);
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.holdsCutTexts(), cut);
    // The full period is looked up. If it was cut, memory has only the shortened text and the
    // search gives -1. If only a ball was cut, 08002 is still found at index 1.
    QCOMPARE(table.findStored(draw.bh), cut && field == FieldBH ? -1 : 1);
}
