#include "drawtable.h"
#include "tablefixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <set>

// A posted draw is on disk when post() returns: a writer killed at any moment loses nothing it
// had reported as posted and leaves a file that opens and passes SQLite's integrity check.
class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesNothingPosted();
    void killedCreationLeavesAWholeTableOrNone();
};

namespace {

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

void TestDurability::killedWriterLosesNothingPosted()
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
    for (int round = 0; round < 30; ++round) {
        QTemporaryDir roundFolder(folder.filePath("round-XXXXXX"));
        QProcess writer;
        writer.start(DURABILITY_WRITER, {"--create", roundFolder.path()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QString received;
        while (received.count('\n') < 3 + round % 7) {
            QVERIFY2(writer.state() == QProcess::Running || writer.bytesAvailable() > 0,
                     writer.readAllStandardError().constData());
            writer.waitForReadyRead(5000);
            received += QString::fromLatin1(writer.readAllStandardOutput());
        }
        // A creation takes a few milliseconds (its syncs); the pause, growing by round, sweeps
        // the kill across them. What is checked does not depend on it.
        QThread::usleep(static_cast<unsigned long>(round) * 200);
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
