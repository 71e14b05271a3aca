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
};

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
    added.push_back(drawsOfYear("07", 2).back());
    try {
        appendDraws(fixture.path(), added);
        QFAIL("a stored period was written over");
    } catch (const StoreError &error) {
        QVERIFY2(std::string(error.what()).find("07002") != std::string::npos, error.what());
    }
    QVERIFY(fixture.fileDraws() == drawsOfYear("07", 3));
    QCOMPARE(fixture.fileBytes(), before);
    QVERIFY(!QFile::exists(fixture.filePath("DATA.db-journal")));
}

void TestDrawBulkFile::appendNeverCreatesAFile()
{
    TableFixture fixture;
    QVERIFY_THROWS_EXCEPTION(StoreError, appendDraws(fixture.path(), drawsOfYear("07", 1)));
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
    draw.h[6].clear();
    appendDraws(fixture.path(), {draw});
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(H7), typeof(H1) FROM DATA", -1, &stmt, nullptr);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    QCOMPARE(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "null");
    QCOMPARE(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)), "text");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void TestDrawBulkFile::exportThenImportIntoAnEmptyFileGivesTheSameTable()
{
    std::vector<DrawRecord> original;
    for (const char *line : {"07001 10 11 12 13 26 28 11", "07002 04 09 19 20 21 26 12",
                             "07153 33 01 17 05 26 08 16", "08001 02 03 05 14 25 31 09"}) {
        const ParsedDraws parsed = parseDrawText(line);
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

void TestDrawBulkFile::readOfAMissingFileFails()
{
    TableFixture fixture;
    QVERIFY_THROWS_EXCEPTION(StoreError, readStoredDraws(fixture.path()));
    QVERIFY(!QFile::exists(QString::fromStdString(fixture.path())));
}

QTEST_MAIN(TestDrawBulkFile)
#include "tst_drawbulkfile.moc"
