/*
 * Exercises LedgerFile against real files in temporary folders. The tests write through the class
 * and read back through a second instance, or prepare a file with plain SQLite calls and see what
 * open() makes of it. For the crash test a separate writer process is started, killed and its file
 * examined, over several rounds on the same path. The helpers turn a StoreError into its text and
 * reach the database without going through the class.
 */
#include "drawtable.h"
#include "filebytes.h"
#include "ledgerfile.h"
#include "storeerror.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <map>
#include <set>

// The ledger's file: what is written reads back; a file that is not a ledger of a known version is
// refused and left byte-identical; the first version is upgraded in place; a writer killed at any
// moment loses no confirmed write and leaves no half of one.
class TestLedgerFile : public QObject
{
    Q_OBJECT

private slots:
    void writesReadBackAfterReopening();
    void createdOnFirstUseAndNeverOverAnything();
    void unreadableFilesAreRefusedUntouched_data();
    void unreadableFilesAreRefusedUntouched();
    void firstVersionIsUpgradedInPlace();
    void writesAreWholeWhenTheWriterIsKilled();
};

namespace {

// Returns the message of the StoreError that the step throws, or an empty string when it ends
// normally. Other exceptions pass through and fail the test.
QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const StoreError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Runs SQL on a file directly, bypassing the class under test.
void execute(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // The create flag is needed by the foreign database case, which runs its SQL on a path where
    // no file exists yet.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the check: QVERIFY2 returns from this function on failure, and would otherwise leave the
    // file open.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Joins the rows of the check's answer; a sound file gives the single row "ok". If opening or
// preparing fails there are no rows, and the empty result fails the callers' comparison. The file
// is opened read-only, so the check itself cannot alter it.
QString integrityCheck(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QString result;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Builds an entry not stored yet: its id is 0 until addEntries fills in the real one.
LedgerEntryRecord entry(const std::string &period, const std::string &line, int multiple)
{
    return {0, period, line, multiple, 1, 1700000000, "备注"};
}

} // namespace

void TestLedgerFile::writesReadBackAfterReopening()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("LEDGER.db").toStdString();
    std::vector<LedgerEntryRecord> entries{entry("07001", "01 02 03 04 05 06 + 07", 1),
                                           entry("07001", "胆 01 拖 02 03 04 05 06 07 + 09", 99),
                                           entry("07002", "01 02 03 04 05 06 07 + 08", 3)};
    LedgerPeriodRecord period{"07001", 5000000, std::nullopt, true};
    {
        // The scope ends this instance before the next one opens the path, so what is compared
        // below was read from the file and not from memory.
        LedgerFile file;
        file.open(path);
        file.addEntries(entries);
        // addEntries writes the new ids back into the vector. The update and removal below find
        // their rows by them.
        QVERIFY(entries[0].id != 0 && entries[1].id != entries[0].id);
        entries[2].line = "01 02 03 04 05 06 + 08";
        entries[2].multiple = 7;
        entries[2].note = "改过";
        file.updateEntry(entries[2]);
        file.removeEntry(entries[0].id);
        file.setPeriod(period);
        // The first argument holds checks to store, the second the periods whose checks are
        // dropped. Two rows go in, the call for 07002 leaves one, and the last call replaces the
        // row of 07001 with the same line, turning its flag to true. One row remains.
        file.applyChecks({{"07001", "01 02 03 04 05 06 07", 42, false},
                          {"07002", "01 02 03 04 05 06 08", 43, false}},
                         {});
        file.applyChecks({}, {"07002"});
        file.applyChecks({{"07001", "01 02 03 04 05 06 07", 42, true}}, {});
    }
    LedgerFile file;
    file.open(path);
    const LedgerContents contents = file.readAll();
    // entries[0] was removed; entries[2] must come back with its changed line, multiple and note.
    QCOMPARE(contents.entries, (std::vector<LedgerEntryRecord>{entries[1], entries[2]}));
    QCOMPARE(contents.periods, std::vector<LedgerPeriodRecord>{period});
    QCOMPARE(contents.checks,
             (std::vector<LedgerCheckRecord>{{"07001", "01 02 03 04 05 06 07", 42, true}}));
}

void TestLedgerFile::createdOnFirstUseAndNeverOverAnything()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LEDGER.db");
    QVERIFY(!LedgerFile::exists(path.toStdString()));
    LedgerFile file;
    file.open(path.toStdString());
    QVERIFY(LedgerFile::exists(path.toStdString()));
    // Nothing is left beside it but the file itself.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LEDGER.db"});
    // open() creates a missing file by itself, but an explicit create on a path already in use has
    // to throw instead of replacing the ledger there.
    QVERIFY(!failureOf([&] { LedgerFile::create(path.toStdString()); }).isEmpty());
    file.close();
    QCOMPARE(integrityCheck(path), QString("ok"));
}

// Each reason is a fragment of the expected message, so a row passes only if the file is refused
// on the intended ground and not by some other check.
void TestLedgerFile::unreadableFilesAreRefusedUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text"
                               << "不是投注记录文件";
    QTest::newRow("zero bytes") << "empty"
                                << "不是投注记录文件";
    QTest::newRow("draw table") << "draws"
                                << "别的程序的数据库";
    QTest::newRow("other database") << "foreign"
                                    << "别的程序的数据库";
    QTest::newRow("newer version") << "newer"
                                   << "更新版本的程序";
    QTest::newRow("damaged header") << "damaged"
                                    << "不能打开投注记录文件";
    QTest::newRow("table missing") << "dropped"
                                   << "缺少表 checks";
}

void TestLedgerFile::unreadableFilesAreRefusedUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("LEDGER.db");
    if (kind == "text") {
        QVERIFY(writeBytes(path, "period,line\n07001,01 02 03 04 05 06 07\n"));
    } else if (kind == "empty") {
        // SQLite itself takes a file of zero bytes for a new, empty database, so this refusal has
        // to come from LedgerFile.
        QVERIFY(writeBytes(path, QByteArray()));
    } else if (kind == "draws") {
        DrawTable::create(path.toStdString());
    } else if (kind == "foreign") {
        // The table name and the version number match those of a ledger on purpose: neither is
        // enough to make the file pass as one.
        execute(path, "CREATE TABLE entries (id INTEGER PRIMARY KEY, x TEXT);"
                      "PRAGMA user_version = 1;");
    } else {
        // The remaining kinds start as a genuine ledger and have one thing changed, so nothing
        // else can be the cause of the refusal.
        LedgerFile::create(path.toStdString());
        if (kind == "newer")
            execute(path, "PRAGMA user_version = 3;");
        if (kind == "dropped")
            execute(path, "DROP TABLE checks;");
        if (kind == "damaged") {
            // The first 16 bytes, SQLite's signature, stay as they are. The file still looks like
            // a database and the failure comes from the fields behind the signature.
            QByteArray bytes = readBytes(path);
            // The page size and the counts of the header made nonsense.
            for (int i = 16; i < 28; ++i)
                bytes[i] = char(0xA5);
            QVERIFY(writeBytes(path, bytes));
        }
    }
    // Taken after the preparation and before open(), so that any difference later is the work of
    // open().
    const QByteArray before = readBytes(path);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    LedgerFile file;
    const QString failure = failureOf([&] { file.open(path.toStdString()); });
    QVERIFY2(failure.contains(reason), qPrintable(failure));
    // The damaged file is excused from the sentence saying that nothing was changed, but not from
    // the comparison of its bytes below.
    QVERIFY2(failure.contains("文件没有被改动") || kind == "damaged", qPrintable(failure));
    QVERIFY(!file.isOpen());
    QCOMPARE(readBytes(path), before);
    // An equal listing also shows that the refused opening left no journal or new file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

void TestLedgerFile::firstVersionIsUpgradedInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LEDGER.db");
    // The second argument asks for the layout of version 1, the one that open() must then upgrade.
    LedgerFile::create(path.toStdString(), 1);
    // Written as the first version's program wrote its rows.
    execute(path, "INSERT INTO entries (period, line, multiple, source, added, note) VALUES "
                  "('07001', '01 02 03 04 05 06 + 07', 2, 0, 1600000000, '老的');"
                  "INSERT INTO periods (period, first_prize, second_prize, lucky) VALUES "
                  "('07001', NULL, 120000, 1);");
    {
        LedgerFile file;
        file.open(path.toStdString());
        const LedgerContents contents = file.readAll();
        QCOMPARE(contents.entries.size(), size_t(1));
        QCOMPARE(contents.entries[0].line, std::string("01 02 03 04 05 06 + 07"));
        QCOMPARE(contents.entries[0].note, std::string("老的"));
        // The NULL first prize has to come back as an absent value, not as zero.
        QCOMPARE(contents.periods,
                 (std::vector<LedgerPeriodRecord>{{"07001", std::nullopt, 120000, true}}));
        QVERIFY(contents.checks.empty());
        // What the new version adds works on the upgraded file.
        file.applyChecks({{"07001", "01 02 03 04 05 06 07", 1, false}}, {});
    }
    // The second opening meets a file already upgraded; the check stored before must still be
    // there.
    LedgerFile file;
    file.open(path.toStdString());
    QCOMPARE(file.readAll().checks.size(), size_t(1));
    file.close();
    QCOMPARE(integrityCheck(path), QString("ok"));
}

// Each batch of three entries is one write: after any kill every printed batch is there whole,
// and any other batch there (the one under way) is whole too.
void TestLedgerFile::writesAreWholeWhenTheWriterIsKilled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LEDGER.db");
    // Batch numbers that must be in the file: those the writer printed, and from earlier rounds
    // those found stored.
    std::set<int> printed;
    int next = 1;
    for (int round = 0; round < 6; ++round) {
        QProcess writer;
        writer.start(LEDGER_WRITER, {path, QString::number(next)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        const int wanted = 5 + 7 * round;
        QString received;
        while (received.count('\n') < wanted) {
            // Stops the test when the writer has ended with nothing left to read; the loop would
            // otherwise wait for lines that never come.
            QVERIFY2(writer.state() == QProcess::Running || writer.bytesAvailable() > 0,
                     writer.readAllStandardError().constData());
            writer.waitForReadyRead(5000);
            received += QString::fromLatin1(writer.readAllStandardOutput());
        }
        // A pause growing by round sweeps the kill across the moments of a write.
        QThread::usleep(static_cast<unsigned long>(round) * 700);
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished(5000));
        // Lines printed between the last read and the kill are still in the pipe. Without them the
        // printed set would be too small and the count of batches below could fail wrongly.
        received += QString::fromLatin1(writer.readAllStandardOutput());
        for (const QString &batch : received.split('\n', Qt::SkipEmptyParts))
            printed.insert(batch.toInt());

        LedgerFile file;
        // This opening comes before the integrity check because it can write: SQLite may have to
        // roll back a journal left by the killed writer, which a read-only connection cannot do.
        file.open(path.toStdString());
        std::map<int, std::vector<int>> batches;
        for (const LedgerEntryRecord &entry : file.readAll().entries) {
            // The writer stores the batch number in the added field and again as text in the note,
            // so a row mixing two writes would show.
            QCOMPARE(entry.note, std::to_string(entry.added));
            batches[int(entry.added)].push_back(entry.multiple);
        }
        file.close();
        for (int batch : printed)
            QVERIFY2(batches.count(batch), qPrintable(QString::number(batch)));
        // Exactly the multiples 1, 2 and 3, in that order: a missing, doubled or swapped row
        // fails.
        for (const auto &[batch, multiples] : batches)
            QCOMPARE(multiples, (std::vector<int>{1, 2, 3}));
        // One more than printed is allowed, for a batch stored just before the kill cut off its
        // line.
        QVERIFY(batches.size() <= printed.size() + 1);
        QCOMPARE(integrityCheck(path), QString("ok"));
        // With batches 1 to 5 printed and 6 stored as well, the next writer starts at 7, and 6
        // joins the printed set, so later rounds require it too.
        next = batches.empty() ? 1 : batches.rbegin()->first + 1;
        for (const auto &[batch, multiples] : batches)
            printed.insert(batch);
    }
}

// QProcess is used with a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestLedgerFile)
#include "tst_ledgerfile.moc"
