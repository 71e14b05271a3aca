#include "drawbulkfile.h"
#include "drawtable.h"
#include "tablefixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <array>
#include <set>

// A posted or imported draw is durable when the call returns: the writes sync DATA.db and its
// journal before they return (counted through an SQLite VFS that wraps the default one). A
// writer killed at any moment leaves only whole writes behind: nothing it had reported as posted
// is lost and the file passes SQLite's integrity check. A kill leaves the page cache alone, so
// the kill tests prove atomicity, and the sync counts durability.
class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    void postSyncsTheTableAndItsJournalBeforeReturning();
    void importSyncsTheTableAndItsJournalBeforeReturning();
    void postsAreAtomicWhenTheWriterIsKilled();
    void killedCreationLeavesAWholeTableOrNone();
};

namespace {

// The default VFS with every file's syncs counted by the kind of file: SQLite's own, the
// operating system's file is left as it is.
class SyncCountingVfs
{
public:
    enum Kind { Other, Table, Journal, KindCount };

    SyncCountingVfs()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "sync-counting";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &open;
        s_syncs = {};
        // The default for every connection opened from now on, the table's included.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SyncCountingVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    SyncCountingVfs(const SyncCountingVfs &) = delete;
    SyncCountingVfs &operator=(const SyncCountingVfs &) = delete;

    static int syncs(Kind kind) { return s_syncs[kind]; }
    static void clear() { s_syncs = {}; }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file *real;
        Kind kind;
    };

    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags,
                    int *outFlags)
    {
        auto *counted = reinterpret_cast<File *>(file);
        counted->real = reinterpret_cast<sqlite3_file *>(counted + 1);
        const int rc = s_real->xOpen(s_real, name, counted->real, flags, outFlags);
        if (counted->real->pMethods == nullptr) {
            file->pMethods = nullptr;
            return rc;
        }
        counted->kind = (flags & SQLITE_OPEN_MAIN_DB)        ? Table
                        : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? Journal
                                                             : Other;
        s_methods = *counted->real->pMethods;
        s_methods.xClose = &close;
        s_methods.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        s_methods.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        s_methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        s_methods.xSync = [](sqlite3_file *f, int syncFlags) {
            ++s_syncs[reinterpret_cast<File *>(f)->kind];
            return real(f)->pMethods->xSync(real(f), syncFlags);
        };
        s_methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        s_methods.xLock = [](sqlite3_file *f, int l) {
            return real(f)->pMethods->xLock(real(f), l);
        };
        s_methods.xUnlock = [](sqlite3_file *f, int l) {
            return real(f)->pMethods->xUnlock(real(f), l);
        };
        s_methods.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        s_methods.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        s_methods.xSectorSize = [](sqlite3_file *f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        s_methods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // No shared memory and no memory mapping: the files are used in rollback-journal mode
        // only, and SQLite does without them when the methods are missing.
        s_methods.iVersion = 1;
        file->pMethods = &s_methods;
        return rc;
    }

    static int close(sqlite3_file *file) { return real(file)->pMethods->xClose(real(file)); }

    inline static sqlite3_vfs *s_real = nullptr;
    inline static sqlite3_io_methods s_methods{};
    inline static std::array<int, KindCount> s_syncs{};
    sqlite3_vfs m_vfs{};
};

QString syncCounts()
{
    return QString("table %1, journal %2")
        .arg(SyncCountingVfs::syncs(SyncCountingVfs::Table))
        .arg(SyncCountingVfs::syncs(SyncCountingVfs::Journal));
}

QString integrityCheck(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QString result;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

} // namespace

void TestDurability::postSyncsTheTableAndItsJournalBeforeReturning()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    SyncCountingVfs vfs;
    DrawTable table;
    table.open(fixture.path());
    for (const char *period : {"07004", "07005"}) {
        SyncCountingVfs::clear();
        table.insert();
        table.setFieldText("BH", period);
        table.setFieldText("H1", "01");
        table.post();
        QVERIFY2(SyncCountingVfs::syncs(SyncCountingVfs::Table) > 0 &&
                     SyncCountingVfs::syncs(SyncCountingVfs::Journal) > 0,
                 qPrintable(syncCounts()));
    }
    SyncCountingVfs::clear();
    table.deleteCurrent();
    QVERIFY2(SyncCountingVfs::syncs(SyncCountingVfs::Table) > 0 &&
                 SyncCountingVfs::syncs(SyncCountingVfs::Journal) > 0,
             qPrintable(syncCounts()));
    table.close();
}

void TestDurability::importSyncsTheTableAndItsJournalBeforeReturning()
{
    TableFixture fixture;
    fixture.createWith(drawsOfYear("07", 3));
    SyncCountingVfs vfs;
    appendDraws(fixture.path(), drawsOfYear("08", 200));
    QVERIFY2(SyncCountingVfs::syncs(SyncCountingVfs::Table) > 0 &&
                 SyncCountingVfs::syncs(SyncCountingVfs::Journal) > 0,
             qPrintable(syncCounts()));
}

void TestDurability::postsAreAtomicWhenTheWriterIsKilled()
{
    TableFixture fixture;
    fixture.createWith({});
    std::set<std::string> printed;
    int next = 1;
    // Several rounds, each killed after a different number of posts, to hit different moments
    // of a write.
    for (int round = 0; round < 4; ++round) {
        QProcess writer;
        writer.start(DURABILITY_WRITER,
                     {QString::fromStdString(fixture.path()), QString::number(next)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        const int wanted = 20 + 13 * round;
        int lines = 0;
        QString received;
        while (lines < wanted) {
            QVERIFY2(writer.state() == QProcess::Running || writer.bytesAvailable() > 0,
                     writer.readAllStandardError().constData());
            writer.waitForReadyRead(5000);
            received += QString::fromLatin1(writer.readAllStandardOutput());
            lines = int(received.count('\n'));
        }
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished(5000));
        received += QString::fromLatin1(writer.readAllStandardOutput());
        const QStringList periods = received.split('\n', Qt::SkipEmptyParts);
        for (const QString &period : periods)
            printed.insert(period.toStdString());
        next = periods.last().toInt() + 1;

        DrawTable table;
        table.open(fixture.path());
        const std::vector<std::string> keys = visibleKeys(table);
        const std::set<std::string> stored(keys.begin(), keys.end());
        for (const std::string &period : printed)
            QVERIFY2(stored.count(period) == 1, period.c_str());
        // At most the one draw whose post was under way may be there unprinted.
        QVERIFY(stored.size() <= printed.size() + 1);
        printed = stored;
        table.close();
        QCOMPARE(integrityCheck(fixture.path()), QString("ok"));
        // Carry on past a draw that got stored without being printed.
        if (!keys.empty())
            next = std::max(next, std::stoi(keys.back()) + 1);
    }
}

// A table file appears whole or not at all: a creation killed at any moment leaves either no
// DATA.db, or one that opens; and whatever it left, the next creation succeeds and cleans up.
void TestDurability::killedCreationLeavesAWholeTableOrNone()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    int made = 0;
    // Many short rounds: each kill lands at some moment of some creation.
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir roundFolder(folder.filePath("round-XXXXXX"));
        QProcess writer;
        writer.start(DURABILITY_WRITER, {"--create", roundFolder.path()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QString received;
        while (received.count('\n') < 1 + round % 3) {
            QVERIFY2(writer.state() == QProcess::Running || writer.bytesAvailable() > 0,
                     writer.readAllStandardError().constData());
            writer.waitForReadyRead(5000);
            received += QString::fromLatin1(writer.readAllStandardOutput());
        }
        // A creation takes a few milliseconds (its syncs); the pause, growing by round, sweeps
        // the kill across them. What is checked does not depend on it.
        QThread::usleep(static_cast<unsigned long>(round) * 300);
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished(5000));

        const QStringList tables =
            QDir(roundFolder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : tables) {
            const std::string path =
                QDir(roundFolder.path()).filePath(name + "/DATA.db").toStdString();
            if (QFile::exists(QString::fromStdString(path))) {
                DrawTable table;
                const QString failure = failureOf([&] { table.open(path); });
                QVERIFY2(failure.isEmpty(), qPrintable(name + ": " + failure));
                ++made;
            } else {
                DrawTable::create(path);
            }
            const QStringList left =
                QDir(roundFolder.path() + "/" + name).entryList(QDir::Files | QDir::Hidden);
            QVERIFY2(left == QStringList{"DATA.db"}, qPrintable(name + ": " + left.join(' ')));
        }
    }
    QVERIFY(made > 0);
}

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
