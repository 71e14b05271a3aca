/*
 * Checks that a batch of draws enters a table file whole or not at all, that reading gives back
 * the same records, and that long steps report progress and obey a request to stop. Test functions
 * build their own TableFixture, so no file passes from one to the next. Where nothing may change,
 * the raw bytes are compared besides the draws, and a leftover journal is looked for. Reports
 * collects the callbacks of a step and can answer one with false, which is how a stop is asked
 * for.
 */
#include "drawbulkfile.h"
#include "drawexport.h"
#include "drawimport.h"
#include "drawtable.h"
#include "importplan.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

// Storing imported draws into DATA.db in one transaction, and reading the whole table back.
class TestDrawBulkFile : public QObject
{
    Q_OBJECT

private slots:
    void appendStoresEveryDraw();
    void appendOfAStoredPeriodStoresNothing();
    void appendNeverCreatesAFile();
    void emptyBallIsStoredAsNull();
    void exportThenImportIntoAnEmptyFileGivesTheSameTable();
    void readOfAMissingFileFails();
    void longStepsReportEveryFewThousandItems_data();
    void longStepsReportEveryFewThousandItems();
    void stoppedStoringStoresNothing_data();
    void stoppedStoringStoresNothing();
};

namespace {

// Every report of a step: done of total.
struct Reports
{
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    // The report after which the step is told to stop; none when 0.
    std::size_t stopAt = 0;

    // The callback captures this object's address, so the Reports must outlive the step it is
    // handed to.
    ImportProgress progress()
    {
        return [this](std::size_t done, std::size_t total) {
            seen.emplace_back(done, total);
            // The report is recorded before the comparison and so counts itself: with stopAt 2 the
            // first call returns true and the second false. A stopAt of 0 cannot match, as the
            // size is at least 1 here.
            return seen.size() != stopAt;
        };
    }
};

// Three years of 999 draws, one a line.
std::string historyText(const std::vector<DrawRecord> &draws)
{
    std::string text;
    for (const DrawRecord &draw : draws) {
        // Each draw ends in a line feed, so 2997 draws make 2997 lines, the total the parse step
        // has to report.
        text += draw.bh;
        for (const std::string &ball : draw.h)
            text += " " + ball;
        text += "\n";
    }
    return text;
}

std::vector<DrawRecord> threeYears()
{
    // The years are joined in rising order because the result is later compared with the file's
    // draws, position by position.
    return joined(joined(drawsOfYear("07", 999), drawsOfYear("08", 999)), drawsOfYear("09", 999));
}

} // namespace

void TestDrawBulkFile::appendStoresEveryDraw()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    const std::vector<DrawRecord> added = drawsOfYear("08", 500);
    appendDraws(fixture.path(), added);
    QVERIFY(fixture.fileDraws() == joined(drawsOfYear("07", 3), added));
    QVERIFY(readStoredDraws(fixture.path()) == fixture.fileDraws());

    // The table opens on the result with the draws in key order.
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.recordCount(), 503);
}

void TestDrawBulkFile::appendOfAStoredPeriodStoresNothing()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    const QByteArray before = fixture.fileBytes();
    std::vector<DrawRecord> added = drawsOfYear("08", 10);
    // This is 07002, which the file already holds. It stands last, behind ten draws that could be
    // stored, so storing draw by draw without a rollback would leave those ten in the file.
    added.push_back(drawsOfYear("07", 2).back());
    try {
        appendDraws(fixture.path(), added);
        QFAIL("a stored period was written over");
    } catch (const StoreError &error) {
        // The message has to name the clashing period, not just report a failure.
        QVERIFY2(std::string(error.what()).find("07002") != std::string::npos, error.what());
    }
    QVERIFY(fixture.fileDraws() == drawsOfYear("07", 3));
    // Equal bytes ask for more than equal draws: a page rewritten with the same rows would show
    // here.
    QCOMPARE(fixture.fileBytes(), before);
    QVERIFY(!QFile::exists(fixture.filePath("DATA.db-journal")));
}

void TestDrawBulkFile::appendNeverCreatesAFile()
{
    // createWith is not called, so the fixture gives a path at which no file exists yet.
    TableFixture fixture;
    QVERIFY_THROWS_EXCEPTION(StoreError, appendDraws(fixture.path(), drawsOfYear("07", 1)));
    // SQLite creates a missing file when it is opened with the create flag, so a failed append
    // could still leave one behind.
    QVERIFY(!QFile::exists(QString::fromStdString(fixture.path())));
    // Nothing to store touches nothing, not even a missing file.
    appendDraws(fixture.path(), {});
    QVERIFY(!QFile::exists(QString::fromStdString(fixture.path())));
}

void TestDrawBulkFile::emptyBallIsStoredAsNull()
{
    TableFixture fixture;
    fixture.createWith({});
    DrawRecord draw = drawsOfYear("07", 1).front();
    // The array counts from 0, so h[6] is the seventh ball, column H7.
    draw.h[6].clear();
    appendDraws(fixture.path(), {draw});
    // The file is queried through SQLite itself, because the std::string balls of a DrawRecord
    // cannot tell NULL from an empty text.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(H7), typeof(H1) FROM DATA", -1, &stmt, nullptr);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    // typeof gives the name of the storage class as text, so a NULL ball arrives as the word null
    // and not as a null pointer.
    QCOMPARE(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "null");
    QCOMPARE(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)), "text");
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void TestDrawBulkFile::exportThenImportIntoAnEmptyFileGivesTheSameTable()
{
    std::vector<DrawRecord> original;
    for (const char *line : {"07001 10 11 12 13 26 28 11", "07002 04 09 19 20 21 26 12",
                             "07153 33 01 17 05 26 08 16", "08001 02 03 05 14 25 31 09"}) {
        const ParsedDraws parsed = parseDrawText(line);
        // at(0) throws if the line was refused, so a bad sample stops the test instead of going
        // missing from the list. The reds of 07153 are out of order on purpose of the comparison
        // below, which fails if any step sorts them.
        original.push_back(parsed.draws.at(0).draw);
    }
    TableFixture source;
    source.createWith(original);
    const std::string csv = exportCsv(readStoredDraws(source.path()));

    TableFixture target;
    target.createWith({});
    const ImportPlan plan = planImport(parseDrawText(csv), readStoredDraws(target.path()));
    QVERIFY(plan.rejected.empty());
    appendDraws(target.path(), plan.newDraws);
    QVERIFY(target.fileDraws() == source.fileDraws());
}

// Reading the lines, checking them and storing them tell how far they are at least every
// ImportProgressStep items, never going back, the last time with all done.
void TestDrawBulkFile::longStepsReportEveryFewThousandItems_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("items");
    QTest::newRow("reading the lines") << "parse" << 2997;
    // Both planning steps have to report a total of twice the parsed draws, 5994.
    QTest::newRow("checking against a list") << "plan" << 2 * 2997;
    QTest::newRow("checking against the table") << "planAgainst" << 2 * 2997;
    QTest::newRow("storing into the file") << "append" << 2997 - 3;
    QTest::newRow("storing through the table") << "store" << 2997 - 3;
}

void TestDrawBulkFile::longStepsReportEveryFewThousandItems()
{
    QFETCH(QString, step);
    QFETCH(int, items);
    TableFixture fixture;
    const std::vector<DrawRecord> stored = drawsOfYear("07", 3);
    fixture.createWith(stored);
    const std::vector<DrawRecord> all = threeYears();
    // The first three draws of year 07 are already in the file, and a stored period would make the
    // append throw. Leaving them out gives 2994 new draws.
    const std::vector<DrawRecord> added(all.begin() + 3, all.end());
    // This parse takes no callback, so the reports come only from the step under test.
    const ParsedDraws parsed = parseDrawText(historyText(all));
    Reports reports;
    if (step == "parse") {
        QCOMPARE(parseDrawText(historyText(all), reports.progress()).draws.size(), all.size());
    } else if (step == "plan") {
        QCOMPARE(planImport(parsed, stored, reports.progress()).newDraws.size(), added.size());
    } else if (step == "planAgainst") {
        DrawTable table;
        table.open(fixture.path());
        QCOMPARE(planImportAgainst(parsed, table, reports.progress()).newDraws.size(),
                 added.size());
    } else if (step == "append") {
        appendDraws(fixture.path(), added, reports.progress());
    } else {
        DrawTable table;
        table.open(fixture.path());
        table.storeDraws(added, reports.progress());
    }
    if (step == "append" || step == "store")
        QVERIFY(fixture.fileDraws() == all);

    // The division rounds down, which makes this a lower bound: with a step of 2048, 5994 items
    // need at least 2 reports and 2994 at least 1.
    QVERIFY(reports.seen.size() >= std::size_t(items) / ImportProgressStep);
    std::size_t before = 0;
    for (const auto &[done, total] : reports.seen) {
        QCOMPARE(total, std::size_t(items));
        // The order of the two tests matters: the values are unsigned, so the subtraction would
        // wrap round if done were smaller than before.
        QVERIFY(done >= before && done - before <= ImportProgressStep);
        before = done;
    }
    // Without any report before is still 0, so a silent step fails here at the latest.
    QCOMPARE(before, std::size_t(items));
}

// Told to stop at its first report or at its last (all draws inserted, before the commit), the
// storing throws ImportCancelled and leaves the file and the table's memory as they were.
void TestDrawBulkFile::stoppedStoringStoresNothing_data()
{
    QTest::addColumn<bool>("throughTable");
    QTest::addColumn<bool>("atLast");
    QTest::newRow("file, first report") << false << false;
    QTest::newRow("file, last report") << false << true;
    QTest::newRow("table, first report") << true << false;
    QTest::newRow("table, last report") << true << true;
}

void TestDrawBulkFile::stoppedStoringStoresNothing()
{
    QFETCH(bool, throughTable);
    QFETCH(bool, atLast);
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    const QByteArray before = fixture.fileBytes();
    const std::vector<DrawRecord> added =
        joined(joined(drawsOfYear("08", 999), drawsOfYear("09", 999)), drawsOfYear("10", 999));
    Reports reports;
    // Reports after 2048 draws and after all 2997.
    reports.stopAt = atLast ? 2 : 1;
    // The table is opened on both routes before anything is stored, so its count and version can
    // be compared afterwards even when the file is written without it.
    DrawTable table;
    table.open(fixture.path());
    const uint64_t version = table.storedVersion();
    bool stopped = false;
    try {
        if (throughTable)
            table.storeDraws(added, reports.progress());
        else
            appendDraws(fixture.path(), added, reports.progress());
    } catch (const ImportCancelled &) {
        // Only ImportCancelled counts as a stop; another exception leaves the function and fails
        // the test.
        stopped = true;
    }
    QVERIFY(stopped);
    // No further report may follow the one answered with false.
    QCOMPARE(reports.seen.size(), reports.stopAt);
    // The first report has done at 2048 of 2997, so the comparison is false; at the last one both
    // are 2997 and it is true.
    QCOMPARE(reports.seen.back().first == added.size(), atLast);
    QCOMPARE(fixture.fileBytes(), before);
    QVERIFY(!QFile::exists(fixture.filePath("DATA.db-journal")));
    QCOMPARE(table.storedCount(), 3);
    QCOMPARE(table.storedVersion(), version);
    // The same draws are stored at the next try.
    table.storeDraws(added);
    // The second try also shows that the stopped one left no open transaction to block it.
    QVERIFY(fixture.fileDraws() == joined(drawsOfYear("07", 3), added));
}

void TestDrawBulkFile::readOfAMissingFileFails()
{
    TableFixture fixture;
    QVERIFY_THROWS_EXCEPTION(StoreError, readStoredDraws(fixture.path()));
    // Opening with the create flag would leave an empty file here.
    QVERIFY(!QFile::exists(QString::fromStdString(fixture.path())));
}

// The Q_OBJECT class is declared in this source file, so its moc output is included after it;
// without that the meta-object would be missing at link time.
QTEST_MAIN(TestDrawBulkFile)
#include "tst_drawbulkfile.moc"
