#include "drawtable.h"
#include "tablefixture.h"

#include <QProcess>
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

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
