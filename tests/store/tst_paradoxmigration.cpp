/*
 * Converts small Paradox tables, built by the fixture in a temporary folder, and compares the
 * whole folder before and after. A successful run must leave an SQLite table with the same draws
 * beside the renamed old files; a refused or interrupted one must leave the same names and bytes
 * as before. The clock is passed in through the options where backup names are checked, and a hook
 * called before each rename lets a test make a chosen one fail.
 */
#include "drawtable.h"
#include "filebytes.h"
#include "paradoxfixture.h"
#include "paradoxmigration.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <ctime>

// The old program's Paradox DATA.db becomes an SQLite DATA.db with the same draws; the old files
// stay, byte for byte, under backup names; whatever fails leaves them exactly in place.
class TestParadoxMigration : public QObject
{
    Q_OBJECT

private slots:
    void migratesDrawsAndKeepsTheOldFilesAsBackups();
    void emptyTableMigrates();
    void euroSignOfCodePage936IsRead();
    void backupNamesNeverCollide();
    void onlyTheTablesOwnFilesAreRenamed_data();
    void onlyTheTablesOwnFilesAreRenamed();
    void leftoverOfACutOffRunIsRemoved();
    void oldTableIsFoundWhateverTheCaseOfItsName_data();
    void oldTableIsFoundWhateverTheCaseOfItsName();
    void oldTableBesideATableOfOursIsLeftAlone();
    void detection_data();
    void detection();
    void unusableTableLeavesEverythingInPlace_data();
    void unusableTableLeavesEverythingInPlace();
    void failedRenameIsUndone_data();
    void failedRenameIsUndone();
};

namespace {

using namespace paradoxfixture;

// 2026-12-15 22:15:00 local time.
std::time_t fixedNow()
{
    // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out daylight saving itself, and the local time, which the backup names carry as
    // 20261215-221500, is the same in any time zone.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = 22;
    local.tm_min = 15;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Reduces full paths to file names, since the temporary folder differs from run to run; the order
// is kept because the tests check it.
QStringList fileNames(const std::vector<std::string> &paths)
{
    QStringList names;
    for (const std::string &path : paths)
        names << QFileInfo(QString::fromStdString(path)).fileName();
    return names;
}

// Stores the low byte first, the order of numbers in the Paradox header: 299 is 0x012B and becomes
// 2B 01.
void putU16(QByteArray &bytes, int offset, int value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char((value >> 8) & 0xFF);
}

// Low half first, each half low byte first: 100000 is 0x000186A0 and becomes A0 86 01 00.
void putU32(QByteArray &bytes, int offset, int value)
{
    putU16(bytes, offset, value & 0xFFFF);
    putU16(bytes, offset + 2, (value >> 16) & 0xFFFF);
}

} // namespace

void TestParadoxMigration::migratesDrawsAndKeepsTheOldFilesAsBackups()
{
    TableFixture fixture;
    const QString db = QString::fromStdString(fixture.path());
    // "中" (GBK D6 D0) as a ball, a ball padded with a blank, a period with a Chinese character.
    QList<Row> rows = {{"07002", "04", "09", "19", "20", "21", "26", "12"},
                       {"07001", "10", "11", "12", "13", "26", "28", "\xD6\xD0"},
                       {"07\xC6\xDA", "5 ", "1", "2", "3", "4", "6", "7"}};
    QVERIFY(writeParadoxTable(db, rows));
    writeBytes(fixture.filePath("DATA.PX"), "primary index bytes");
    // A companion in lower case: it belongs to the table all the same, and its backup keeps the
    // lower case.
    writeBytes(fixture.filePath("data.val"), "validity checks");
    writeBytes(fixture.filePath("DATA.X02"), "secondary index");
    writeBytes(fixture.filePath("other.txt"), "not ours");
    // The name begins with DATA, but its part before the dot is another one, so the file must
    // stay.
    writeBytes(fixture.filePath("DATABASE.db"), "not ours either");
    const QMap<QString, QByteArray> before = snapshot(fixture.filePath(""));

    QVERIFY(needsParadoxMigration(fixture.path()));
    MigrationOptions options;
    options.now = fixedNow();
    const ParadoxMigration result = migrateParadoxTable(fixture.path(), options);

    QCOMPARE(result.drawCount, 3);
    // The table comes first, then its companions. All share one time stamp, so the set can be
    // recognised as belonging together.
    QCOMPARE(fileNames(result.backupPaths),
             (QStringList{"DATA.paradox-20261215-221500.db", "DATA.paradox-20261215-221500.PX",
                          "DATA.paradox-20261215-221500.X02", "data.paradox-20261215-221500.val"}));
    const QMap<QString, QByteArray> after = snapshot(fixture.filePath(""));
    QCOMPARE(after.value("DATA.paradox-20261215-221500.db"), before.value("DATA.db"));
    QCOMPARE(after.value("DATA.paradox-20261215-221500.PX"), before.value("DATA.PX"));
    QCOMPARE(after.value("DATA.paradox-20261215-221500.X02"), before.value("DATA.X02"));
    QCOMPARE(after.value("data.paradox-20261215-221500.val"), before.value("data.val"));
    QCOMPARE(after.value("other.txt"), before.value("other.txt"));
    QCOMPARE(after.value("DATABASE.db"), before.value("DATABASE.db"));
    // The map's keys are sorted by character code, which puts upper case before lower. The full
    // list also proves that no temporary file remains.
    QCOMPARE(QStringList(after.keys()),
             (QStringList{"DATA.db", "DATA.paradox-20261215-221500.PX",
                          "DATA.paradox-20261215-221500.X02", "DATA.paradox-20261215-221500.db",
                          "DATABASE.db", "data.paradox-20261215-221500.val", "other.txt"}));

    // The length is given as 16 so that the zero byte ending SQLite's signature is compared as
    // well; without it the text would stop at 15.
    QVERIFY(after.value("DATA.db").startsWith(QByteArray("SQLite format 3\0", 16)));
    // The draws are expected in order of period, though 07002 was written first. The ball "5 " has
    // lost its blank, and D6 D0 and C6 DA have become UTF-8.
    const std::vector<DrawRecord> expected = {{"07001", {"10", "11", "12", "13", "26", "28", "中"}},
                                              {"07002", {"04", "09", "19", "20", "21", "26", "12"}},
                                              {"07期", {"5", "1", "2", "3", "4", "6", "7"}}};
    QVERIFY(fixture.fileDraws() == expected);
    // The new DATA.db must not be taken for an old table, or the next start would convert again.
    QVERIFY(!needsParadoxMigration(fixture.path()));
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.recordCount(), 3);

    const QString message = QString::fromStdString(migrationMessage(result));
    QVERIFY(message.contains("共 3 期"));
    QVERIFY(message.contains("DATA.paradox-20261215-221500.PX"));
    const QString folder = QFileInfo(QString::fromStdString(fixture.path())).absolutePath();
    // The message has to name the folder, because the user needs it to find the backups.
    QVERIFY2(message.contains("仍在文件夹 “" + folder + "” 中"), qPrintable(message));
}

void TestParadoxMigration::emptyTableMigrates()
{
    TableFixture fixture;
    QVERIFY(writeParadoxTable(QString::fromStdString(fixture.path()), {}));
    // Runs with default options, so the backup name depends on the current time and is not
    // checked.
    const ParadoxMigration result = migrateParadoxTable(fixture.path());
    QCOMPARE(result.drawCount, 0);
    QVERIFY(fixture.fileDraws().empty());
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.recordCount(), 0);
}

// Windows' code page 936 stores the euro sign as the single byte 0x80.
void TestParadoxMigration::euroSignOfCodePage936IsRead()
{
    TableFixture fixture;
    // The period takes five bytes here but 2 + 3 × 3 = 11 in UTF-8. A conversion that limited
    // fields by UTF-8 bytes would cut it.
    QVERIFY(writeParadoxTable(QString::fromStdString(fixture.path()),
                              {{"07\x80\x80\x80", "\x80\x80", "1", "2", "3", "4", "5", "\x80"}}));
    migrateParadoxTable(fixture.path());
    const std::vector<DrawRecord> expected = {{"07€€€", {"€€", "1", "2", "3", "4", "5", "€"}}};
    QVERIFY(fixture.fileDraws() == expected);
    DrawTable table;
    table.open(fixture.path());
    QCOMPARE(table.fieldText("BH"), std::string("07€€€"));
    QCOMPARE(table.fieldText("H1"), std::string("€€"));
}

void TestParadoxMigration::backupNamesNeverCollide()
{
    TableFixture fixture;
    QVERIFY(writeParadoxTable(QString::fromStdString(fixture.path()), numberedRows(2)));
    writeBytes(fixture.filePath("DATA.PX"), "index");
    // Only the companion's name is taken; the whole set moves on to the next counter.
    writeBytes(fixture.filePath("DATA.paradox-20261215-221500.PX"), "an earlier backup");
    MigrationOptions options;
    options.now = fixedNow();
    // The table's own backup name is still free, yet it takes the -2 as well, so that the names of
    // one set keep matching.
    const ParadoxMigration result = migrateParadoxTable(fixture.path(), options);
    QCOMPARE(fileNames(result.backupPaths), (QStringList{"DATA.paradox-20261215-221500-2.db",
                                                         "DATA.paradox-20261215-221500-2.PX"}));
    // The earlier backup must keep its content; it is neither overwritten nor renamed.
    QCOMPARE(readBytes(fixture.filePath("DATA.paradox-20261215-221500.PX")),
             QByteArray("an earlier backup"));
    QCOMPARE(readBytes(fixture.filePath("DATA.paradox-20261215-221500-2.PX")), QByteArray("index"));
    QCOMPARE(fixture.fileDraws().size(), std::size_t(2));
}

void TestParadoxMigration::onlyTheTablesOwnFilesAreRenamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("companion");
    // These extensions belong to a Paradox table, in either case of letters; files carrying them
    // move with it.
    for (const char *name : {"DATA.PX", "data.px", "DATA.MB", "DATA.X02", "DATA.Y02", "DATA.XG0",
                             "DATA.YG1", "Data.val", "DATA.TV", "DATA.FAM", "DATA.F", "DATA.R3"})
        QTest::newRow(name) << name << true;
    // Near misses: other extensions, an X with no digits or with three, a known extension followed
    // by more, no extension at all, and companions of other tables.
    for (const char *name : {"DATA.txt", "DATA.TXT", "DATA.csv", "DATA.bak", "DATA.X", "DATA.X123",
                             "DATA.db.bak", "DATA.PX.old", "DATA", "DATABASE.PX", "OTHER.PX"})
        QTest::newRow(name) << name << false;
}

void TestParadoxMigration::onlyTheTablesOwnFilesAreRenamed()
{
    QFETCH(QString, name);
    QFETCH(bool, companion);
    TableFixture fixture;
    QVERIFY(writeParadoxTable(QString::fromStdString(fixture.path()), numberedRows(2)));
    writeBytes(fixture.filePath(name), "bytes of " + name.toUtf8());
    MigrationOptions options;
    options.now = fixedNow();
    const ParadoxMigration result = migrateParadoxTable(fixture.path(), options);

    // The stamp goes in after the first dot, and everything behind that dot is kept: DATA.PX gives
    // DATA.paradox-20261215-221500.PX. For a file that is no companion this is the name that must
    // not appear.
    const QString backup =
        name.section('.', 0, 0) + ".paradox-20261215-221500." + name.section('.', 1);
    QCOMPARE(fileNames(result.backupPaths).contains(backup), companion);
    QCOMPARE(QFile::exists(fixture.filePath(name)), !companion);
    // Whichever name the file ends up under, its bytes are the same.
    QCOMPARE(readBytes(fixture.filePath(companion ? backup : name)), "bytes of " + name.toUtf8());
}

void TestParadoxMigration::leftoverOfACutOffRunIsRemoved()
{
    TableFixture fixture;
    QVERIFY(writeParadoxTable(QString::fromStdString(fixture.path()), numberedRows(4)));
    // The new table is built under this name. A journal left beside it matters as much as the
    // file: SQLite could take it for the journal of the new database and roll it back into it.
    writeBytes(fixture.filePath("DATA.db.new"), "SQLite format 3");
    writeBytes(fixture.filePath("DATA.db.new-journal"), "journal of a cut-off run");
    MigrationOptions options;
    options.now = fixedNow();
    migrateParadoxTable(fixture.path(), options);
    // Neither leftover is kept or backed up: just the new table and the old one's backup remain.
    QCOMPARE(QStringList(snapshot(fixture.filePath("")).keys()),
             (QStringList{"DATA.db", "DATA.paradox-20261215-221500.db"}));
    QCOMPARE(fixture.fileDraws().size(), std::size_t(4));
}

void TestParadoxMigration::oldTableIsFoundWhateverTheCaseOfItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("companion");
    QTest::newRow("DATA.DB") << "DATA.DB"
                             << "DATA.PX";
    QTest::newRow("data.db") << "data.db"
                             << "data.px";
    QTest::newRow("Data.Db") << "Data.Db"
                             << "DATA.MB";
}

void TestParadoxMigration::oldTableIsFoundWhateverTheCaseOfItsName()
{
    QFETCH(QString, name);
    QFETCH(QString, companion);
    TableFixture fixture;
    // The fixture's path ends in DATA.db. Where file names are case-sensitive no file of exactly
    // that name exists, so the old table has to be found by searching the folder.
    QVERIFY(writeParadoxTable(fixture.filePath(name), numberedRows(3)));
    writeBytes(fixture.filePath(companion), "companion");
    writeBytes(fixture.filePath("DATA.txt"), "notes");
    const QMap<QString, QByteArray> before = snapshot(fixture.filePath(""));

    QVERIFY(needsParadoxMigration(fixture.path()));
    MigrationOptions options;
    options.now = fixedNow();
    const ParadoxMigration result = migrateParadoxTable(fixture.path(), options);

    QCOMPARE(result.drawCount, 3);
    // The backup keeps the original's spelling on both sides of the stamp: Data.Db becomes
    // Data.paradox-20261215-221500.Db.
    const auto backupOf = [](const QString &original) {
        return original.section('.', 0, 0) + ".paradox-20261215-221500." + original.section('.', 1);
    };
    QCOMPARE(fileNames(result.backupPaths), (QStringList{backupOf(name), backupOf(companion)}));
    const QMap<QString, QByteArray> after = snapshot(fixture.filePath(""));
    QStringList expected{"DATA.db", backupOf(name), backupOf(companion), "DATA.txt"};
    // Sorted to match the order of the map's keys, since the place of the backups in the list
    // changes with the case of their names.
    expected.sort();
    QCOMPARE(QStringList(after.keys()), expected);
    QCOMPARE(after.value(backupOf(name)), before.value(name));
    QCOMPARE(after.value("DATA.txt"), before.value("DATA.txt"));
    QCOMPARE(fixture.fileDraws().size(), std::size_t(3));
    QVERIFY(!needsParadoxMigration(fixture.path()));
}

void TestParadoxMigration::oldTableBesideATableOfOursIsLeftAlone()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 2));
    // A second file whose name differs only in case. The SQLite table under the exact name wins,
    // so the old one is not offered for conversion.
    QVERIFY(writeParadoxTable(fixture.filePath("DATA.DB"), numberedRows(3)));
    const QMap<QString, QByteArray> before = snapshot(fixture.filePath(""));
    QVERIFY(!needsParadoxMigration(fixture.path()));
    // A direct call has to throw too; carrying on would put the table already in use at risk.
    QVERIFY_THROWS_EXCEPTION(StoreError, migrateParadoxTable(fixture.path()));
    QCOMPARE(snapshot(fixture.filePath("")), before);
}

void TestParadoxMigration::detection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("paradox");

    QTest::newRow("Paradox table") << "paradox" << true;
    QTest::newRow("SQLite table") << "sqlite" << false;
    QTest::newRow("text file") << "text" << false;
    QTest::newRow("empty file") << "empty" << false;
    QTest::newRow("no file") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TestParadoxMigration::detection()
{
    QFETCH(QString, kind);
    QFETCH(bool, paradox);
    TableFixture fixture;
    const QString db = QString::fromStdString(fixture.path());
    if (kind == "paradox")
        QVERIFY(writeParadoxTable(db, numberedRows(3)));
    else if (kind == "sqlite")
        fixture.createWith(drawsOfYear("07", 3));
    else if (kind == "text")
        writeBytes(db, QByteArray(4096, 'x'));
    else if (kind == "empty")
        writeBytes(db, QByteArray());
    else if (kind == "folder")
        QVERIFY(QDir(fixture.filePath("")).mkdir("DATA.db"));
    // For the missing kind none of the branches above applied, so the folder is still empty here.
    const QMap<QString, QByteArray> before = snapshot(fixture.filePath(""));
    QCOMPARE(needsParadoxMigration(fixture.path()), paradox);
    // Asking must not change anything: no file is created for a missing table and no journal
    // appears beside an existing one.
    QCOMPARE(snapshot(fixture.filePath("")), before);
}

// Each damage is paired with a fragment of the message it must cause, which shows that the
// intended check refused the table.
void TestParadoxMigration::unusableTableLeavesEverythingInPlace_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");

    QTest::newRow("cut to half") << "half"
                                 << "文件不完整";
    QTest::newRow("cut inside the header") << "header"
                                           << "不是旧版的开奖数据表";
    QTest::newRow("block chain leads outside") << "chain"
                                               << "数据块的链接不对";
    QTest::newRow("block with a garbled size") << "blocksize"
                                               << "数据块的大小不对";
    QTest::newRow("more records than blocks hold") << "toomany"
                                                   << "超出了文件的容量";
    // The table is written with 300 records and its header then says 299; the message quotes the
    // number of the header.
    QTest::newRow("record count disagrees") << "count"
                                            << "表头记载 299 条记录";
    QTest::newRow("garbled text in a field") << "text"
                                             << "不是有效的文字";
    QTest::newRow("protected by a password") << "password"
                                             << "设有密码";
    QTest::newRow("a period twice") << "twice"
                                    << "期号 07005 出现了两次";
    QTest::newRow("another table") << "fields"
                                   << "不是开奖数据表";
}

void TestParadoxMigration::unusableTableLeavesEverythingInPlace()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    TableFixture fixture;
    const QString db = QString::fromStdString(fixture.path());
    // Enough rows that the damaged ones, 120 and 200, lie well inside the table: the trouble shows
    // up after many good records have been read.
    QList<Row> rows = numberedRows(300);
    // Column 0 is the period, so this is the third ball. FF FF is no character in code page 936.
    if (damage == "text")
        rows[120][3] = "\xFF\xFF";
    if (damage == "twice")
        rows[200][0] = "07005";
    // The file is a well-formed Paradox table, but with two fields that are not those of a draw
    // table.
    if (damage == "fields")
        QVERIFY(writeParadoxTable(db, rows, {{"BH", 5}, {"QH", 2}}));
    else
        QVERIFY(writeParadoxTable(db, rows));

    QByteArray bytes = readBytes(db);
    // The header's length is stored in bytes 2 and 3, low byte first, and the first data block
    // begins right behind it. The casts to uchar keep bytes from 0x80 up from turning negative.
    const int headerSize = (uchar(bytes[2]) | uchar(bytes[3]) << 8);
    // The cases change the file in place. A cut to 0x40 bytes ends inside the header. The words at
    // the start of the first block and four bytes into it are its link and its size. The record
    // count at 0x06 serves two cases: 100000 is more than the file can hold, while 299 is
    // plausible and shows only once the records are counted.
    if (damage == "half")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "header")
        bytes.truncate(0x40);
    else if (damage == "chain")
        putU16(bytes, headerSize, 0x00FF);
    else if (damage == "blocksize")
        putU16(bytes, headerSize + 4, 0x7FF0);
    else if (damage == "toomany")
        putU32(bytes, 0x06, 100000);
    else if (damage == "count")
        putU32(bytes, 0x06, 299);
    else if (damage == "password")
        putU32(bytes, 0x5C, 0x1234ABCD);
    writeBytes(db, bytes);
    // A companion is present so that the comparison also covers a rename made too early.
    writeBytes(fixture.filePath("DATA.PX"), "index");
    const QMap<QString, QByteArray> before = snapshot(fixture.filePath(""));

    try {
        migrateParadoxTable(fixture.path());
        QFAIL("an unusable table was converted");
    } catch (const StoreError &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(reason), qPrintable(message));
        // Besides the reason, the user must be told what became of the old file.
        QVERIFY2(message.contains("改动"), qPrintable(message));
    }
    // Covers names and bytes of the whole folder, so a half-built new table left behind would fail
    // as well.
    QCOMPARE(snapshot(fixture.filePath("")), before);
}

// The failure is placed at different points of the series, so that there are different numbers of
// finished renames to take back.
void TestParadoxMigration::failedRenameIsUndone_data()
{
    QTest::addColumn<QString>("failingFile");

    QTest::newRow("first companion") << "DATA.MB";
    QTest::newRow("last companion") << "DATA.VAL";
    QTest::newRow("the table itself") << "DATA.db";
}

void TestParadoxMigration::failedRenameIsUndone()
{
    QFETCH(QString, failingFile);
    TableFixture fixture;
    QVERIFY(writeParadoxTable(QString::fromStdString(fixture.path()), numberedRows(5)));
    writeBytes(fixture.filePath("DATA.MB"), "memo");
    writeBytes(fixture.filePath("DATA.PX"), "index");
    writeBytes(fixture.filePath("DATA.VAL"), "checks");
    const QMap<QString, QByteArray> before = snapshot(fixture.filePath(""));

    MigrationOptions options;
    // Called with the path about to be renamed. Throwing for the chosen file stands in for a
    // rename that the system refuses, for example because the file is in use.
    options.beforeRename = [&](const std::string &path) {
        if (QFileInfo(QString::fromStdString(path)).fileName() == failingFile)
            throw StoreError("文件改名失败");
    };
    QVERIFY_THROWS_EXCEPTION(StoreError, migrateParadoxTable(fixture.path(), options));
    // Files renamed before the failure must have their old names again, and the new table must be
    // gone.
    QCOMPARE(snapshot(fixture.filePath("")), before);
    // The old table is still recognised, so the conversion can simply be tried again.
    QVERIFY(needsParadoxMigration(fixture.path()));
}

QTEST_MAIN(TestParadoxMigration)
#include "tst_paradoxmigration.moc"
