#include "drawtable.h"
#include "numbereddraws.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <functional>

namespace {

// More draws than open() reads at first.
constexpr int DrawCount = 20000;

struct Counter : DrawTableWatcher
{
    int told = 0;
    void drawsChanged() override { ++told; }
};

// What an operation leaves behind, compared between a table read whole first and one that was
// still being read when the operation started.
struct Outcome
{
    QString failure;
    QStringList visible;
    QString current;
    int stored = 0;
    std::vector<std::string> fileKeys;
    int found = -2;
    int told = 0;

    bool operator==(const Outcome &other) const
    {
        return failure == other.failure && visible == other.visible && current == other.current &&
               stored == other.stored && fileKeys == other.fileKeys && found == other.found &&
               told == other.told;
    }
};

using Operation = std::function<void(DrawTable &, Outcome &)>;

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestDrawTableLoading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_draws = numberedDraws(DrawCount); }

    void openReadsTheStartAndTheLastDrawOnly();
    void readingADrawReadsUpToIt();
    void everyOperationSeesTheWholeTable_data();
    void everyOperationSeesTheWholeTable();
    void loadMoreReadsInStepsAndTellsProgressWhenWaitedFor();
    void readingFailureClosesTheTableAndIsReportedAsAtOpen();
    void writesBetweenReadingStepsAreCaughtUp();

private:
    Outcome run(const Operation &operation, bool readWholeFirst);

    std::vector<DrawRecord> m_draws;
};

void TestDrawTableLoading::openReadsTheStartAndTheLastDrawOnly()
{
    TableFixture fixture;
    fixture.createWith(m_draws);
    DrawTable table;
    table.open(fixture.path());
    QVERIFY(table.loading());
    const int loaded = table.loadedCount();
    QVERIFY(loaded > 0 && loaded < DrawCount);

    // What the first showing reads needs no more than that; the grid shows what was read.
    QCOMPARE(table.gridRowCount(), loaded);
    QCOMPARE(table.fieldText("BH"), std::string("00001"));
    QCOMPARE(table.lastStoredText(FieldBH), numberedPeriod(DrawCount));
    QCOMPARE(table.lastStoredText(7), m_draws.back().h[6]);
    QCOMPARE(table.gridText(loaded - 1, 0), numberedPeriod(loaded));
    QCOMPARE(table.loadedCount(), loaded);

    // Whatever counts the draws or goes to the last reads them all, and the grid shows them.
    QCOMPARE(table.recordCount(), DrawCount);
    QCOMPARE(table.gridRowCount(), DrawCount);
    QVERIFY(!table.loading());
    table.last();
    QCOMPARE(table.fieldText("BH"), numberedPeriod(DrawCount));
    QVERIFY(table.eof());
    QCOMPARE(table.lastStoredText(FieldBH), numberedPeriod(DrawCount));
}

void TestDrawTableLoading::readingADrawReadsUpToIt()
{
    TableFixture fixture;
    fixture.createWith(m_draws);
    DrawTable table;
    table.open(fixture.path());
    const int shown = table.gridRowCount();

    // A stored draw read further on is read without growing the grid's rows.
    QCOMPARE(table.storedText(15000, 0), std::string_view("15001"));
    QVERIFY(table.loadedCount() > 15000);
    QCOMPARE(table.gridRowCount(), shown);
    QCOMPARE(table.storedText(DrawCount - 2, 7), std::string_view(m_draws[DrawCount - 2].h[6]));

    // Stepping past the rows shown reads on.
    table.moveToGridRow(shown - 1);
    QCOMPARE(table.fieldText("BH"), numberedPeriod(shown));
    table.next();
    QCOMPARE(table.fieldText("BH"), numberedPeriod(shown + 1));
    QVERIFY(!table.eof());
    QCOMPARE(table.gridRowCount(), DrawCount);

    std::vector<DrawTable::StoredRow> rows(DrawCount);
    table.storedRows(0, DrawCount, rows.data());
    QVERIFY(!table.loading());
    for (int n = 0; n < DrawCount; ++n)
        QCOMPARE(rows[std::size_t(n)][0], std::string_view(m_draws[std::size_t(n)].bh));
}

void TestDrawTableLoading::everyOperationSeesTheWholeTable_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("range") << Operation(
        [](DrawTable &table, Outcome &) { applyRange(table, "15000", "15010"); });
    QTest::newRow("range past the first draws read") << Operation([](DrawTable &table, Outcome &) {
        applyRange(table, "19990", "");
        applyRange(table, "00001", "19999");
    });
    QTest::newRow("post") << Operation([](DrawTable &table, Outcome &) {
        table.insert();
        table.setFieldText("BH", "20001");
        table.setFieldText("H1", "01");
        table.post();
    });
    QTest::newRow("post of a period stored late") << Operation([](DrawTable &table, Outcome &) {
        table.insert();
        table.setFieldText("BH", "19999");
        table.post();
    });
    QTest::newRow("delete") << Operation([](DrawTable &table, Outcome &) {
        table.moveToGridRow(3);
        table.deleteCurrent();
    });
    QTest::newRow("delete the last") << Operation([](DrawTable &table, Outcome &) {
        table.last();
        table.deleteCurrent();
    });
    QTest::newRow("import") << Operation([](DrawTable &table, Outcome &) {
        table.storeDraws({{"00000", {"01", "02", "03", "04", "05", "06", "07"}},
                          {"25001", {"01", "02", "03", "04", "05", "06", "07"}}});
    });
    QTest::newRow("find") << Operation(
        [](DrawTable &table, Outcome &outcome) { outcome.found = table.findStored("19876"); });
}

Outcome TestDrawTableLoading::run(const Operation &operation, bool readWholeFirst)
{
    TableFixture fixture;
    fixture.createWith(m_draws);
    DrawTable table;
    table.open(fixture.path());
    if (readWholeFirst)
        table.finishLoading();
    Counter counter;
    table.addWatcher(&counter);
    Outcome outcome;
    outcome.failure = failureOf([&] { operation(table, outcome); });
    table.removeWatcher(&counter);
    // A refused post stays pending; dropping it lets the outcome be read.
    table.cancel();
    if (table.loading())
        outcome.failure += " (still reading)";
    outcome.visible = toQStringList(visibleKeys(table));
    table.first();
    outcome.current = QString::fromStdString(table.fieldText("BH"));
    outcome.stored = table.storedCount();
    outcome.fileKeys = fixture.fileKeys();
    outcome.told = counter.told;
    return outcome;
}

void TestDrawTableLoading::everyOperationSeesTheWholeTable()
{
    QFETCH(Operation, operation);
    const Outcome whole = run(operation, true);
    const Outcome partly = run(operation, false);
    QVERIFY2(partly == whole,
             qPrintable(partly.failure + " / " + partly.visible.mid(0, 5).join(',') + " against " +
                        whole.visible.mid(0, 5).join(',')));
}

void TestDrawTableLoading::loadMoreReadsInStepsAndTellsProgressWhenWaitedFor()
{
    TableFixture fixture;
    fixture.createWith(m_draws);
    DrawTable table;
    table.open(fixture.path());
    const int start = table.loadedCount();
    QVERIFY(table.loadMore(1000));
    QCOMPARE(table.loadedCount(), start + 1000);
    QCOMPARE(table.gridRowCount(), start + 1000);

    std::vector<std::pair<int, int>> told;
    table.setLoadProgress([&](int loaded, int total) { told.emplace_back(loaded, total); });
    applyRange(table, "00100", "00200");
    QVERIFY(!table.loading());
    QCOMPARE(table.recordCount(), 101);
    QVERIFY(!table.loadMore(1000));
    // Told at least once on the way, with the whole count, never after the end.
    QVERIFY(!told.empty());
    for (const auto &[loaded, total] : told) {
        QCOMPARE(total, DrawCount);
        QVERIFY(loaded > start && loaded < DrawCount);
    }
}

namespace {

// Fills part of the page at fraction of the file with garbage, past the page's header: the count
// still reads, the rows of that page do not.
void damagePage(const TableFixture &fixture, int numerator, int denominator)
{
    const QString path = QString::fromStdString(fixture.path());
    QByteArray bytes = readBytes(path);
    constexpr int PageSize = 4096;
    const int page = bytes.size() / PageSize * numerator / denominator;
    bytes.replace(page * PageSize + 2000, 1500, QByteArray(1500, '\xff'));
    QVERIFY(writeBytes(path, bytes));
}

} // namespace

void TestDrawTableLoading::readingFailureClosesTheTableAndIsReportedAsAtOpen()
{
    // Damaged among the first draws: open() itself fails.
    TableFixture early;
    early.createWith(m_draws);
    damagePage(early, 1, 8);
    DrawTable first;
    const QString atOpen = failureOf([&] { first.open(early.path()); });
    QVERIFY2(!atOpen.isEmpty(), "the damaged table opened");

    // Damaged further on: open() succeeds, a read that cannot report the failure keeps it, and
    // the next step reports it as open() does, the table closed and everyone told.
    TableFixture late;
    late.createWith(m_draws);
    damagePage(late, 3, 4);
    DrawTable table;
    table.open(late.path());
    Counter counter;
    table.addWatcher(&counter);
    QCOMPARE(table.storedText(19000, 0), std::string_view());
    QVERIFY(table.isOpen());
    const QString later = failureOf([&] {
        while (table.loadMore(1000)) {
        }
    });
    table.removeWatcher(&counter);
    QVERIFY(!table.isOpen());
    QCOMPARE(table.gridRowCount(), 0);
    QCOMPARE(counter.told, 1);
    QCOMPARE(QString(later).replace(QString::fromStdString(late.path()), "DATA"),
             QString(atOpen).replace(QString::fromStdString(early.path()), "DATA"));
    // Reopened, the table fails the same way again, never silently with fewer draws.
    table.open(late.path());
    QVERIFY(!failureOf([&] { table.finishLoading(); }).isEmpty());
    QVERIFY(!table.isOpen());
}

// No transaction stays open between the reading's steps, so another copy of the program can write
// then, before and after the point the reading has reached; once read, the table holds what the
// file holds, and says so to the grid and the watchers.
void TestDrawTableLoading::writesBetweenReadingStepsAreCaughtUp()
{
    TableFixture fixture;
    fixture.createWith(m_draws);
    DrawTable table;
    table.open(fixture.path());
    QVERIFY(table.loading());
    Counter watcher;
    table.addWatcher(&watcher);
    DrawRecord added = m_draws[4];
    added.bh = "0000A";
    fixture.execute("DELETE FROM DATA WHERE BH IN ('00005', '15000')");
    fixture.insertRaw(added);
    added.bh = "20001";
    fixture.insertRaw(added);
    QVERIFY(table.loadMore());
    fixture.execute("DELETE FROM DATA WHERE BH = '19999'");

    table.finishLoading();
    std::vector<std::string> keys;
    std::vector<std::string> gridKeys;
    for (int index = 0; index < table.storedCount(); ++index)
        keys.emplace_back(table.storedText(index, FieldBH));
    for (int row = 0; row < table.gridRowCount(); ++row)
        gridKeys.push_back(table.gridText(row, FieldBH));
    QVERIFY(keys == fixture.fileKeys());
    QVERIFY(gridKeys == keys);
    QCOMPARE(table.findStored("00005"), -1);
    QVERIFY(table.findStored("0000A") >= 0);
    QVERIFY(watcher.told > 0);
    table.removeWatcher(&watcher);
}

QTEST_APPLESS_MAIN(TestDrawTableLoading)
#include "tst_drawtableloading.moc"
