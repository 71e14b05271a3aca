/*
 * Puts a file on disk, calls create(), createIfMissing() or open() on its path, and checks the
 * outcome in the message, the file's bytes and the folder's entries. Files come from raw bytes,
 * from runSql() or from the fixture's createWith(); SQLite is called directly for contents and
 * locks that come from outside the table. failureOf() wraps the calls expected to be refused and
 * gives back the failure as text, empty when there was none. A slot ending in _data() fills the
 * rows that the slot of the same name fetches, one run per row. The class has no fields and each
 * test makes its own fixture, so no test depends on another having run first.
 */
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <sqlite3.h>

#include <QDir>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

// Creating and opening the file: an existing file is never changed, and a file that cannot be
// used is refused with a message that names it and says what is wrong.
class TestDrawTableOpen : public QObject
{
    Q_OBJECT

private slots:
    void createMakesTheDrawSchema();
    void createRefusesAnythingAtThePath_data();
    void createRefusesAnythingAtThePath();
    void createInAMissingFolderFails();
    void createRemovesALeftoverOfAnEarlierRun();
    void createLeavesANewFileAnotherProcessIsBuilding();
    void createDropsAJournalLeftWithoutItsTable();
    void createIfMissingReplacesAFileThatHoldsNothing_data();
    void createIfMissingReplacesAFileThatHoldsNothing();
    void createIfMissingLeavesAnyOtherFileAlone_data();
    void createIfMissingLeavesAnyOtherFileAlone();
    void copiesStartedAtOnceOpenTheSameNewTable();
    void openMissingFileFails();
    void openRefusesAndLeavesTheFileAlone_data();
    void openRefusesAndLeavesTheFileAlone();
    void rowsWithoutAPeriodAreNamedAndRefused_data();
    void rowsWithoutAPeriodAreNamedAndRefused();
    void nullableKeyWithTextPeriodsOpens();
    void damagedFileIsRefusedAndLeftAlone();
    void lockedFileIsRefusedAndLeftAlone();
    void unreadableFileIsRefused();
    void refusedOpensLeaveNothingOpen();
    void openAndBrowseLeaveAValidFileAlone();
};

namespace {

// Runs SQL on a file through a connection that may create it.
void runSql(const std::string &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free() releases the text. SQLite leaves the pointer null when it has
    // no message, hence the fallback.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // Closed before the check, because QVERIFY2 leaves the function on failure and would skip the
    // close, keeping the file open for the rest of the run.
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

bool exists(const std::string &path)
{
    return QFile::exists(QString::fromStdString(path));
}

} // namespace

void TestDrawTableOpen::createMakesTheDrawSchema()
{
    TableFixture fixture;
    DrawTable::create(fixture.path());
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master", -1, &stmt, nullptr);
    QStringList schema;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        schema << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // One entry means that no index was made beside the table. An ordinary table with a TEXT
    // primary key would add a second entry for its automatic index; WITHOUT ROWID keeps the rows
    // in the key's own tree and needs none.
    QCOMPARE(schema.size(), 1);
    QVERIFY2(schema[0].contains("BH TEXT NOT NULL PRIMARY KEY") && schema[0].contains("H7 TEXT") &&
                 schema[0].contains("WITHOUT ROWID"),
             qPrintable(schema[0]));

    // The text of the schema alone does not show that open() accepts it, so the new file also has
    // to pass the checks open() makes.
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.recordCount(), 0);
}

void TestDrawTableOpen::createRefusesAnythingAtThePath_data()
{
    QTest::addColumn<QByteArray>("content");
    // A file of zero bytes is refused here, while createIfMissing() replaces one: create() takes
    // anything at the path as a reason to stop.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("07001,1,2,3,4,5,6,7\n");
}

void TestDrawTableOpen::createRefusesAnythingAtThePath()
{
    QFETCH(QByteArray, content);
    TableFixture fixture;
    QVERIFY(fixture.writeBytes(content));
    const QString message = failureOf([&] { DrawTable::create(fixture.path()); });
    QVERIFY2(message.contains(QString::fromStdString(fixture.path())), qPrintable(message));
    QCOMPARE(fixture.fileBytes(), content);

    // A real table is not replaced either.
    TableFixture stored;
    // The rows above hold no table; this part repeats the refusal with stored draws, where
    // replacing the file would lose data.
    stored.createWith(drawsOfYear("07", 2));
    const QByteArray before = stored.fileBytes();
    QVERIFY_THROWS_EXCEPTION(StoreError, DrawTable::create(stored.path()));
    QCOMPARE(stored.fileBytes(), before);
}

void TestDrawTableOpen::createInAMissingFolderFails()
{
    TableFixture fixture;
    // Nothing here makes the folder "missing", so the file cannot be created whatever the rights
    // on the fixture's own folder are.
    const std::string path = fixture.filePath("missing/DATA.db").toStdString();
    const QString message = failureOf([&] { DrawTable::create(path); });
    QVERIFY2(message.contains("missing/DATA.db") && message.contains("不能新建"),
             qPrintable(message));
    QVERIFY(!exists(path));
}

namespace {

QStringList folderEntries(const TableFixture &fixture)
{
    // Hidden files are listed too, so a stray side file of any name shows up. Sorting by name lets
    // callers compare the whole list with a fixed one. Subfolders are left out.
    return QDir(fixture.filePath("")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool opensEmpty(const std::string &path)
{
    // A refused open() leaves here as an exception and is not turned into false; false means that
    // the table opened but holds draws.
    DrawTable table;
    table.open(path);
    return table.recordCount() == 0;
}

} // namespace

void TestDrawTableOpen::createRemovesALeftoverOfAnEarlierRun()
{
    TableFixture fixture;
    // Neither leftover is a usable database, and nobody holds a lock on DATA.db.new, which is what
    // sets this case apart from a file still being built. The folder must end with DATA.db alone,
    // so the journal of the leftover has to go as well.
    QVERIFY(writeBytes(fixture.filePath("DATA.db.new"), "SQLite format 3"));
    QVERIFY(writeBytes(fixture.filePath("DATA.db.new-journal"), "journal of a cut-off run"));
    DrawTable::create(fixture.path());
    QVERIFY(opensEmpty(fixture.path()));
    QCOMPARE(folderEntries(fixture), QStringList{"DATA.db"});
}

void TestDrawTableOpen::createLeavesANewFileAnotherProcessIsBuilding()
{
    TableFixture fixture;
    const QString building = fixture.filePath("DATA.db.new");
    QVERIFY(writeBytes(building, "being built"));
    // flock() locks belong to the open file, so a second open in this process stands for
    // another process.
    const int fd = ::open(QFile::encodeName(building).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    // Taken before create() runs and held until it has returned. LOCK_NB makes the test fail at
    // once if the lock cannot be had, where a plain LOCK_EX would wait. flock() does not ask for
    // write access, so the read-only descriptor is enough.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const QString message = failureOf([&] { DrawTable::create(fixture.path()); });
    ::close(fd);
    QVERIFY2(message.contains("另一个程序") &&
                 message.contains(QString::fromStdString(fixture.path())),
             qPrintable(message));
    QCOMPARE(readBytes(building), QByteArray("being built"));
    // The half-built file is still there with its bytes, and no DATA.db has appeared beside it:
    // the refused call neither took over the other's work nor left a table of its own.
    QCOMPARE(folderEntries(fixture), QStringList{"DATA.db.new"});
}

// SQLite plays a journal back into the file it is named after; one left behind by a table that
// is gone must not be played into the new one.
void TestDrawTableOpen::createDropsAJournalLeftWithoutItsTable()
{
    // The journal has to be a real one. SQLite ignores a journal without a valid header, so
    // made-up bytes would let the test pass even if the file were left in place.
    TableFixture fixture;
    const std::string other = fixture.filePath("other.db").toStdString();
    runSql(other, "CREATE TABLE T (A TEXT); INSERT INTO T VALUES ('x');");
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(other.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The transaction stays open on purpose. With a cache of one page, the blob of 100,000 bytes,
    // about 25 pages of 4096, does not fit in memory, so SQLite has to write changed pages to the
    // file early, and before that the journal which could undo them.
    QCOMPARE(sqlite3_exec(db,
                          "BEGIN; DELETE FROM T; CREATE TABLE U (B); PRAGMA cache_size = 1;"
                          "INSERT INTO U VALUES (zeroblob(100000));",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Read before the ROLLBACK, which ends the transaction and with it the journal file.
    const QByteArray journal = readBytes(QString::fromStdString(other + "-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // An empty journal has nothing to play back and would make the rest of the test prove nothing.
    QVERIFY(!journal.isEmpty());
    // Named after DATA.db, which does not exist yet: SQLite finds a journal by its name alone, so
    // it would take this one as belonging to the table created next.
    QVERIFY(writeBytes(fixture.filePath("DATA.db-journal"), journal));

    DrawTable::create(fixture.path());
    QVERIFY(opensEmpty(fixture.path()));
    QVERIFY(!exists(fixture.path() + "-journal"));
}

void TestDrawTableOpen::createIfMissingReplacesAFileThatHoldsNothing_data()
{
    QTest::addColumn<QString>("sql"); // run on a new file; "-": no file, "": zero bytes
    QTest::addColumn<QByteArray>("journal");
    QTest::newRow("no file") << "-" << QByteArray();
    QTest::newRow("zero bytes") << "" << QByteArray();
    QTest::newRow("zero bytes with a journal") << "" << QByteArray(600, 'j');
    // This row and the next leave a valid SQLite file that is not empty in size but has an empty
    // schema. Dropping the table removes its entry, and user_version is kept in the file's header,
    // so neither file has a table or view to lose.
    QTest::newRow("SQLite file without tables")
        << "CREATE TABLE T (A); DROP TABLE T" << QByteArray();
    QTest::newRow("SQLite file with a setting only") << "PRAGMA user_version = 7" << QByteArray();
}

void TestDrawTableOpen::createIfMissingReplacesAFileThatHoldsNothing()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, journal);
    TableFixture fixture;
    // Three ways to start: zero bytes are written directly, "-" falls through both branches and
    // leaves the path free, and other text is run as SQL on a new file.
    if (sql.isEmpty())
        QVERIFY(fixture.writeBytes(QByteArray()));
    else if (sql != "-")
        runSql(fixture.path(), sql.toUtf8().constData());
    if (!journal.isEmpty())
        QVERIFY(writeBytes(fixture.filePath("DATA.db-journal"), journal));

    // The result tells whether a file was made: true on this call, false on the second one below,
    // which finds the table in place.
    QVERIFY(DrawTable::createIfMissing(fixture.path()));
    QVERIFY(opensEmpty(fixture.path()));
    QCOMPARE(folderEntries(fixture), QStringList{"DATA.db"});
    // Now it holds the table, and is left alone.
    const QByteArray made = fixture.fileBytes();
    QVERIFY(!DrawTable::createIfMissing(fixture.path()));
    QCOMPARE(fixture.fileBytes(), made);
}

void TestDrawTableOpen::createIfMissingLeavesAnyOtherFileAlone_data()
{
    QTest::addColumn<QString>("sql"); // run on a new file; empty: the bytes are the file
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("wal"); // a write-ahead log beside, when not empty
    QTest::newRow("text") << QString() << QByteArray("07001,1,2,3,4,5,6,7\n") << QByteArray();
    // One byte is already content. Zero bytes alone would be replaced, so this row marks the
    // boundary.
    QTest::newRow("one byte") << QString() << QByteArray(1, '\0') << QByteArray();
    // The main file is as empty as one that gets replaced, but a write-ahead log can hold
    // committed data that has not reached the main file yet, so its presence makes the pair worth
    // keeping.
    QTest::newRow("zero bytes and a log") << QString() << QByteArray() << QByteArray(4096, 'w');
    // A table without rows still counts as something held. This one also lacks the WITHOUT ROWID
    // that create() uses, and is left alone all the same.
    QTest::newRow("empty table DATA")
        << "CREATE TABLE DATA (BH TEXT NOT NULL PRIMARY KEY, H1 TEXT, H2 TEXT, H3 TEXT, H4 TEXT, "
           "H5 TEXT, H6 TEXT, H7 TEXT)"
        << QByteArray() << QByteArray();
    QTest::newRow("another empty table")
        << "CREATE TABLE NOTES (A TEXT)" << QByteArray() << QByteArray();
    // A view is an entry in the schema though it stores no rows, so looking for tables alone would
    // miss it.
    QTest::newRow("a view only") << "CREATE VIEW V AS SELECT 1" << QByteArray() << QByteArray();
}

void TestDrawTableOpen::createIfMissingLeavesAnyOtherFileAlone()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, wal);
    TableFixture fixture;
    if (sql.isEmpty())
        QVERIFY(fixture.writeBytes(bytes));
    else
        runSql(fixture.path(), sql.toUtf8().constData());
    if (!wal.isEmpty())
        QVERIFY(writeBytes(fixture.filePath("DATA.db-wal"), wal));
    const QByteArray before = fixture.fileBytes();
    // Taken after the log has been written, so the comparison below covers side files that vanish
    // as well as ones that appear.
    const QStringList entries = folderEntries(fixture);

    QVERIFY(!DrawTable::createIfMissing(fixture.path()));
    QCOMPARE(fixture.fileBytes(), before);
    QCOMPARE(folderEntries(fixture), entries);
    // The folder's entries show that the log is still there, not that its bytes are unchanged.
    // Opening and closing a database can empty or remove its log.
    if (!wal.isEmpty())
        QCOMPARE(readBytes(fixture.filePath("DATA.db-wal")), wal);
}

void TestDrawTableOpen::openMissingFileFails()
{
    TableFixture fixture;
    DrawTable table;
    const QString message = failureOf([&] { table.open(fixture.path()); });
    QVERIFY2(message.contains("找不到") && message.contains(QString::fromStdString(fixture.path())),
             qPrintable(message));
    QVERIFY(!table.isOpen());
    // A connection opened with SQLite's create flag would have left a new file behind for a
    // mistyped path.
    QVERIFY(!exists(fixture.path()));
}

void TestDrawTableOpen::openRefusesAndLeavesTheFileAlone_data()
{
    QTest::addColumn<QString>("sql"); // run on a new file; empty: see the row
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");

    // Bytes from a fixed formula, so every run sees the same file: 0, 138, 25, 163 and so on,
    // repeating after 251. The leading 0 already differs from the "S" that starts an SQLite file.
    QByteArray garbage;
    for (int i = 0; i < 8192; ++i)
        garbage.append(char((i * 7919) % 251));
    const auto sqlRow = [](const char *name, const char *sql, const char *says) {
        QTest::newRow(name) << QString(sql) << QByteArray() << QString::fromUtf8(says);
    };
    const auto bytesRow = [](const char *name, const QByteArray &bytes, const char *says) {
        QTest::newRow(name) << QString() << bytes << QString::fromUtf8(says);
    };
    bytesRow("garbage", garbage, "不是数据表文件");
    bytesRow("text", QByteArray("BH,H1,H2\n07001,1,2\n"), "不是数据表文件");
    // The length 16 is given because the zero byte belongs to SQLite's signature and a plain C
    // string would end before it. With 84 bytes of garbage the file is 100 bytes long, the size of
    // the database header, so the signature is right and the fields after it are not.
    bytesRow("SQLite header only", QByteArray("SQLite format 3\0", 16) + garbage.left(84), "");
    // SQLite takes a file of zero bytes for an empty database, so the refusal speaks of the
    // missing table and not of a wrong kind of file.
    bytesRow("zero bytes", QByteArray(), "没有名为 DATA 的表");
    sqlRow("other table", "CREATE TABLE DRAWS (BH TEXT PRIMARY KEY)", "没有名为 DATA 的表");
    // The view has the right name and can be queried like a table, so the check must look at the
    // kind of entry, not at the name alone.
    sqlRow("DATA is a view", "CREATE TABLE T (BH TEXT); CREATE VIEW DATA AS SELECT * FROM T",
           "没有名为 DATA 的表");
    sqlRow("missing ball",
           "CREATE TABLE DATA (BH TEXT PRIMARY KEY, H1 TEXT, H2 TEXT, H3 TEXT, H4 TEXT, H5 "
           "TEXT, H6 TEXT)",
           "缺少字段 H7");
    sqlRow("extra field",
           "CREATE TABLE DATA (BH TEXT PRIMARY KEY, H1 TEXT, H2 TEXT, H3 TEXT, H4 TEXT, H5 "
           "TEXT, H6 TEXT, H7 TEXT, NOTE TEXT)",
           "多出了字段 NOTE");
    sqlRow("integer ball",
           "CREATE TABLE DATA (BH TEXT PRIMARY KEY, H1 INTEGER, H2 TEXT, H3 TEXT, H4 TEXT, H5 "
           "TEXT, H6 TEXT, H7 TEXT)",
           "H1 不是文本类型");
    sqlRow("no primary key",
           "CREATE TABLE DATA (BH TEXT, H1 TEXT, H2 TEXT, H3 TEXT, H4 TEXT, H5 TEXT, H6 TEXT, H7 "
           "TEXT)",
           "主键");
    // BH is part of this key but not unique by itself: two rows may share a period as long as
    // their H1 differs.
    sqlRow("key on two fields",
           "CREATE TABLE DATA (BH TEXT, H1 TEXT, H2 TEXT, H3 TEXT, H4 TEXT, H5 TEXT, H6 TEXT, H7 "
           "TEXT, PRIMARY KEY (BH, H1))",
           "主键");
}

void TestDrawTableOpen::openRefusesAndLeavesTheFileAlone()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    TableFixture fixture;
    if (sql.isEmpty())
        QVERIFY(fixture.writeBytes(bytes));
    else
        runSql(fixture.path(), sql.toUtf8().constData());
    const QByteArray before = fixture.fileBytes();

    DrawTable table;
    const QString message = failureOf([&] { table.open(fixture.path()); });
    QVERIFY2(!message.isEmpty(), "the file was accepted");
    QVERIFY2(message.contains(says) && message.contains(QString::fromStdString(fixture.path())),
             qPrintable(message));
    QVERIFY(!table.isOpen());
    // After the refusal the object must behave as a closed table, so even moving to the first draw
    // has to fail.
    QVERIFY(!failureOf([&] { table.first(); }).isEmpty());
    QCOMPARE(fixture.fileBytes(), before);
    QVERIFY(!exists(fixture.path() + "-journal"));
}

namespace {

// BH is declared without NOT NULL. SQLite accepts NULL in such a key, even several times, since it
// treats NULLs as different from one another. The schema made by create() would reject those rows
// on insert, so the tests about bad periods need this one.
const char *const NullableKeyTable =
    "CREATE TABLE DATA (BH TEXT PRIMARY KEY, H1 TEXT, H2 TEXT, H3 TEXT, H4 TEXT, H5 TEXT, H6 TEXT, "
    "H7 TEXT);"
    "INSERT INTO DATA VALUES ('', '01', '02', '03', '04', '05', '06', '07');"
    "INSERT INTO DATA VALUES ('07001', '21', '22', '23', '24', '25', '26', '08');";

} // namespace

// A row without a text BH cannot be told apart from others by its period: deleting what the
// grid shows as "" would remove the row whose key really is "" instead.
void TestDrawTableOpen::rowsWithoutAPeriodAreNamedAndRefused_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("NULL period")
        << "INSERT INTO DATA VALUES (NULL, '11', '12', '13', '14', '15', '16', '09')"
        << QStringList{"1 条记录没有可用的期号", "11 12 13 14 15 16 09", "空值"};
    // Both rows have to be listed, each by its balls, as there is no period to name them by. The
    // NULL in H6 of the second row must appear as （空）, so that the remaining values keep their
    // places.
    QTest::newRow("two NULL periods")
        << "INSERT INTO DATA VALUES (NULL, '11', '12', '13', '14', '15', '16', '09');"
           "INSERT INTO DATA VALUES (NULL, '31', '32', '33', '14', '15', NULL, '10')"
        << QStringList{"2 条", "11 12 13 14 15 16 09", "31 32 33 14 15 （空） 10"};
    // Text affinity does not convert a BLOB, so the value stays a BLOB in the TEXT column and is
    // neither NULL nor text.
    QTest::newRow("BLOB period")
        << "INSERT INTO DATA VALUES (X'3037303032', '11', '12', '13', '14', '15', '16', '09')"
        << QStringList{"1 条", "11 12 13 14 15 16 09", "不是文本"};
    // More draws than open() reads at first: the refusal still comes from open().
    const QString manyDraws =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO DATA SELECT printf('%05d', i + 20000), '01', '02', '03', '04', '05', '06', "
        "'07' "
        "FROM n;";
    // The added draws run from 20001 to 40000 and so do not collide with 07001. In SQLite's key
    // order NULL comes before all text and a BLOB after it, so this row and the next put the bad
    // period at opposite ends of a long table.
    QTest::newRow("NULL period among 20,000 draws")
        << manyDraws + "INSERT INTO DATA VALUES (NULL, '11', '12', '13', '14', '15', '16', '09')"
        << QStringList{"1 条记录没有可用的期号", "11 12 13 14 15 16 09", "空值"};
    QTest::newRow("BLOB period after 20,000 draws")
        << manyDraws +
               "INSERT INTO DATA VALUES (X'3037303032', '11', '12', '13', '14', '15', '16', '09')"
        << QStringList{"1 条", "11 12 13 14 15 16 09", "不是文本"};
}

void TestDrawTableOpen::rowsWithoutAPeriodAreNamedAndRefused()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, says);
    TableFixture fixture;
    runSql(fixture.path(), NullableKeyTable);
    // A second connection adds the rows once the first has closed. It is closed in turn before the
    // bytes are taken, so the copy below holds the finished file.
    runSql(fixture.path(), rows.toUtf8().constData());
    const QByteArray before = fixture.fileBytes();

    DrawTable table;
    const QString message = failureOf([&] { table.open(fixture.path()); });
    QVERIFY2(!message.isEmpty(), "the file was accepted");
    // The message must also tell the user that the file was not changed; the byte comparison at
    // the end holds it to that.
    QVERIFY2(message.contains(QString::fromStdString(fixture.path())) &&
                 message.contains("没有被改动"),
             qPrintable(message));
    for (const QString &part : says)
        QVERIFY2(message.contains(part), qPrintable(message));
    QVERIFY(!table.isOpen());
    QCOMPARE(fixture.fileBytes(), before);
    QVERIFY(!exists(fixture.path() + "-journal"));
}

void TestDrawTableOpen::nullableKeyWithTextPeriodsOpens()
{
    TableFixture fixture;
    runSql(fixture.path(), NullableKeyTable);
    DrawTable table;
    table.open(fixture.path());
    // The same schema without a bad row is accepted: a key that could hold NULL is no reason to
    // refuse. Deleting the first row must then remove exactly that one and keep 07001.
    QCOMPARE(toQStringList(visibleKeys(table)), QStringList({"", "07001"}));
    table.first();
    table.deleteCurrent();
    QCOMPARE(fixture.fileKeys(), std::vector<std::string>{"07001"});
}

void TestDrawTableOpen::damagedFileIsRefusedAndLeftAlone()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 500));
    QByteArray bytes = fixture.fileBytes();
    // Makes sure that the draws fill more than three pages, so that page 2, bytes 4096 to 8191,
    // exists and is not all there is of the table.
    QVERIFY(bytes.size() > 3 * 4096);
    // Page 2 holds the table's root; page 1, the schema, stays intact.
    for (int i = 4096; i < 8192; ++i)
        bytes[i] = char(0xA5);
    QVERIFY(fixture.writeBytes(bytes));

    DrawTable table;
    const QString message = failureOf([&] { table.open(fixture.path()); });
    QVERIFY2(message.contains("损坏") && message.contains(QString::fromStdString(fixture.path())),
             qPrintable(message));
    QVERIFY(!table.isOpen());
    // Compared with the damaged bytes, not the original ones: a refused file is not repaired
    // either.
    QCOMPARE(fixture.fileBytes(), bytes);
}

void TestDrawTableOpen::lockedFileIsRefusedAndLeftAlone()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    const QByteArray before = fixture.fileBytes();

    sqlite3 *other = nullptr;
    sqlite3_open_v2(fixture.path().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    // An exclusive transaction keeps other connections from reading as well as from writing, so
    // open() already meets the lock when it first reads.
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    DrawTable table;
    const QString message = failureOf([&] { table.open(fixture.path()); });
    // Released before the checks, so that a failing one cannot leave the lock held, and because
    // the last lines need the file free.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    QVERIFY2(message.contains("锁定") && message.contains(QString::fromStdString(fixture.path())),
             qPrintable(message));
    QVERIFY(!table.isOpen());
    QCOMPARE(fixture.fileBytes(), before);
    // The same object is used again: a refusal for a lock that has since gone must not stop a
    // later open().
    table.open(fixture.path());
    QCOMPARE(table.recordCount(), 3);
}

void TestDrawTableOpen::unreadableFileIsRefused()
{
    if (::geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 1));
    const QByteArray before = fixture.fileBytes();
    // Leaves the owner the right to write but not to read, so the file is present and yet cannot
    // be opened for reading.
    QFile::setPermissions(QString::fromStdString(fixture.path()), QFileDevice::WriteOwner);
    DrawTable table;
    const QString message = failureOf([&] { table.open(fixture.path()); });
    // Restored before any check can end the test, and needed for the byte comparison, which has to
    // read the file.
    QFile::setPermissions(QString::fromStdString(fixture.path()),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY2(message.contains(QString::fromStdString(fixture.path())), qPrintable(message));
    QCOMPARE(fixture.fileBytes(), before);
}

namespace {

// Linux lists the process's open descriptors in this folder. Reading it opens one more, but every
// count includes that one, so two counts can be compared.
int openDescriptors()
{
    return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

} // namespace

// Each refusal happens at another step of opening: SQLite refusing the file, the schema check,
// the rows.
void TestDrawTableOpen::refusedOpensLeaveNothingOpen()
{
    TableFixture garbage;
    QVERIFY(garbage.writeBytes(QByteArray(4096, 'x')));
    TableFixture otherTable;
    runSql(otherTable.path(), "CREATE TABLE DRAWS (BH TEXT PRIMARY KEY)");
    TableFixture missingBall;
    runSql(missingBall.path(), "CREATE TABLE DATA (BH TEXT PRIMARY KEY, H1 TEXT, H2 TEXT, H3 "
                               "TEXT, H4 TEXT, H5 TEXT, H6 TEXT)");
    TableFixture nullPeriod;
    runSql(nullPeriod.path(), NullableKeyTable);
    runSql(nullPeriod.path(), "INSERT INTO DATA (BH) VALUES (NULL)");

    // Counted once the files are made, so that opening is the one thing measured.
    const int before = openDescriptors();
    // 25 rounds over four files make 100 refused openings; a descriptor lost on just one of the
    // four paths would show as 25 extra.
    for (int round = 0; round < 25; ++round) {
        for (const TableFixture *fixture : {&garbage, &otherTable, &missingBall, &nullPeriod}) {
            // Made inside the loop and destroyed at the end of each pass, so what counts is that
            // nothing stays open after the refusal and the destructor together.
            DrawTable table;
            QVERIFY(!failureOf([&] { table.open(fixture->path()); }).isEmpty());
        }
    }
    QCOMPARE(openDescriptors(), before);
}

void TestDrawTableOpen::openAndBrowseLeaveAValidFileAlone()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 20));
    const QByteArray before = fixture.fileBytes();
    {
        // The block destroys the table before the file is compared, so anything written on closing
        // would be seen too. The inserted draw is cancelled and never posted, which must leave no
        // trace in the file.
        DrawTable table;
        table.open(fixture.path());
        applyRange(table, "07005", "07010");
        while (!table.eof())
            table.next();
        table.cancelRange();
        table.insert();
        table.cancel();
        table.close();
    }
    QCOMPARE(fixture.fileBytes(), before);
    QVERIFY(!exists(fixture.path() + "-journal"));
}

// Two copies of the program started at once in a folder without DATA.db both make it, as the
// first showing does: one builds the table and the other opens it, whichever comes first. Each
// copy is a thread with its own table; the builder's lock belongs to its open file, as between
// processes.
void TestDrawTableOpen::copiesStartedAtOnceOpenTheSameNewTable()
{
    // Which copy gets ahead depends on timing, so the race is run many times, each round with a
    // fresh fixture and no DATA.db.
    for (int round = 0; round < 40; ++round) {
        TableFixture fixture;
        std::atomic<int> ready{0};
        // Each thread writes its own element and the test reads them after both joins, so no lock
        // is needed.
        QString failures[2];
        const auto start = [&](int copy) {
            ++ready;
            // Holds each thread until the other has arrived, so that both enter createIfMissing()
            // at nearly the same moment; otherwise the first could be done before the second has
            // started.
            while (ready.load() < 2) {
            }
            failures[copy] = failureOf([&] {
                // The result is not looked at: either copy may be the one that makes the file.
                // What counts is that the open() which follows succeeds in both.
                DrawTable::createIfMissing(fixture.path());
                DrawTable table;
                table.open(fixture.path());
            });
        };
        std::thread first(start, 0);
        std::thread second(start, 1);
        first.join();
        second.join();
        // Checked here and not in the threads, where a failing macro would return from the lambda
        // alone and not end the test.
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(),
                 qPrintable(failures[0] + " | " + failures[1]));
        // No DATA.db.new or journal may remain, whichever copy built the table.
        QCOMPARE(folderEntries(fixture), QStringList{"DATA.db"});
    }
}

QTEST_GUILESS_MAIN(TestDrawTableOpen)
#include "tst_drawtableopen.moc"
