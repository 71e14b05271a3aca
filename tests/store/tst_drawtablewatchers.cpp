/*
 * Checks what a DrawTable tells the objects that follow it, and what they can read from it at that
 * moment. Each test starts from five stored draws with a counting watcher added after opening.
 * Stored draws are read by index whatever range is in force, while visibleSpan() marks the part
 * the range shows. A watcher is called for a change of either, but storedVersion() moves only with
 * the stored draws, and storedChangeStart() then gives the index from which they differ.
 */
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <memory>

namespace {

struct CountingWatcher : DrawTableWatcher
{
    int told = 0;
    void drawsChanged() override { ++told; }
};

// Only the period matters to these tests; the values 1 to 7 merely fill H1 to H7. A refused post
// throws out of here and leaves the caller to cancel the record.
void postDraw(DrawTable &table, const std::string &bh)
{
    table.insert();
    table.setFieldText("BH", bh);
    for (int ball = 1; ball <= 7; ++ball)
        table.setFieldText("H" + std::to_string(ball), std::to_string(ball));
    table.post();
}

QStringList storedPeriods(const DrawTable &table)
{
    QStringList periods;
    // The text is passed with its length, so the conversion doesn't depend on a terminating zero.
    for (int i = 0; i < table.storedCount(); ++i)
        periods << QString::fromUtf8(table.storedText(i, FieldBH).data(),
                                     qsizetype(table.storedText(i, FieldBH).size()));
    return periods;
}

} // namespace

// Analysis windows read every stored draw from memory and are told when the draws or the
// visible set change.
class TestDrawTableWatchers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storedDrawsIgnoreTheRange();
    void watchersAreToldOfEveryChange();
    void refusedPostAndMovesTellNothing();
    void aWatcherRemovedWhileOthersAreToldIsNotTold();
    void storedChangesAreCountedBeforeWatchersAreTold_data();
    void storedChangesAreCountedBeforeWatchersAreTold();

private:
    std::unique_ptr<TableFixture> m_fixture;
    std::unique_ptr<DrawTable> m_table;
    // A member and not a local, so it outlives the table that points to it: cleanup() destroys the
    // table while the watcher still exists.
    CountingWatcher m_watcher;
};

void TestDrawTableWatchers::init()
{
    m_fixture = std::make_unique<TableFixture>();
    m_fixture->createWith(drawsOfYear("07", 5));
    m_table = std::make_unique<DrawTable>();
    m_table->open(m_fixture->path());
    // Qt Test runs all test functions on one object, so the count left by the previous test has to
    // be cleared. Adding the watcher after open() keeps the opening out of the count.
    m_watcher.told = 0;
    m_table->addWatcher(&m_watcher);
}

void TestDrawTableWatchers::cleanup()
{
    m_table.reset();
    m_fixture.reset();
}

void TestDrawTableWatchers::storedDrawsIgnoreTheRange()
{
    applyRange(*m_table, "07002", "07003");
    QCOMPARE(m_table->recordCount(), 2);
    // The span is half open: indexes 1 and 2, that is 07002 and 07003, with 3 as the end.
    QCOMPARE(m_table->visibleSpan(), std::make_pair(1, 3));
    QCOMPARE(storedPeriods(*m_table), QStringList({"07001", "07002", "07003", "07004", "07005"}));
    // A draw posted outside the range is stored, though not visible.
    postDraw(*m_table, "07009");
    // The new draw lands at index 5, behind the span, so the span keeps its numbers while the
    // stored count grows to 6.
    QCOMPARE(m_table->storedCount(), 6);
    QCOMPARE(m_table->visibleSpan(), std::make_pair(1, 3));
}

void TestDrawTableWatchers::watchersAreToldOfEveryChange()
{
    postDraw(*m_table, "07006");
    QCOMPARE(m_watcher.told, 1);
    // The posted draw is current after the post, so this deletes 07006 and brings back the five
    // original draws.
    m_table->deleteCurrent();
    QCOMPARE(m_watcher.told, 2);
    applyRange(*m_table, "07002", "07003");
    QCOMPARE(m_watcher.told, 3);
    // The same bounds again change nothing.
    applyRange(*m_table, "07002", "07003");
    QCOMPARE(m_watcher.told, 3);
    m_table->cancelRange();
    QCOMPARE(m_watcher.told, 4);
    m_table->open(m_fixture->path());
    // Opening an open table closes it first, and both steps empty or fill the draws, so watchers
    // are called twice: 4 + 2 = 6.
    QCOMPARE(m_watcher.told, 6); // closed, then opened
    m_table->removeWatcher(&m_watcher);
    postDraw(*m_table, "07007");
    QCOMPARE(m_watcher.told, 6);
}

void TestDrawTableWatchers::refusedPostAndMovesTellNothing()
{
    m_table->next();
    m_table->last();
    m_table->first();
    // 07001 is stored already. Beginning the record, filling it in, the refusal and the cancel all
    // leave the stored draws as they were, so the count stays 0.
    QVERIFY_THROWS_EXCEPTION(StoreError, postDraw(*m_table, "07001"));
    m_table->cancel();
    QCOMPARE(m_watcher.told, 0);
}

// A window that closes another while it is told removes the other's watcher (and may delete it):
// the removed one must not be told afterwards.
void TestDrawTableWatchers::aWatcherRemovedWhileOthersAreToldIsNotTold()
{
    struct Remover : DrawTableWatcher
    {
        DrawTable *table = nullptr;
        DrawTableWatcher *other = nullptr;
        void drawsChanged() override { table->removeWatcher(other); }
    };
    CountingWatcher removed;
    Remover remover;
    remover.table = m_table.get();
    remover.other = &removed;
    // Leaves just the two local watchers, whose order matters: the remover is added first so that
    // it is called while the other is still waiting its turn.
    m_table->removeWatcher(&m_watcher);
    m_table->addWatcher(&remover);
    m_table->addWatcher(&removed);
    postDraw(*m_table, "07009");
    QCOMPARE(removed.told, 0);
    // The remover is a local and the table lives on until cleanup(), so the table must let go of
    // the pointer here.
    m_table->removeWatcher(&remover);
}

// A reader that follows the table reads again only from storedChangeStart() on, so it must be
// the first draw that changed, and it must be counted by the time the watchers are told.
void TestDrawTableWatchers::storedChangesAreCountedBeforeWatchersAreTold_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("counted"); // stored changes
    QTest::addColumn<int>("start");   // the last one's first draw

    QTest::newRow("a draw after the others") << "post 07009" << 1 << 5;
    QTest::newRow("a draw before the others") << "post 07000" << 1 << 0;
    // No range is in force, so grid row and stored index are the same: row 2 is 07003.
    QTest::newRow("the third draw deleted") << "delete 2" << 1 << 2;
    QTest::newRow("the last draw deleted") << "delete 4" << 1 << 4;
    // The import is given out of order; the start is where its smallest period goes, 07006 at
    // index 5, not where the first one listed goes.
    QTest::newRow("an import after the others") << "import 07011 07006" << 1 << 5;
    // "0700" is a prefix of "07001" and sorts before it, so it goes to index 0 and everything
    // after it has moved.
    QTest::newRow("an import, the smallest before the others") << "import 07011 0700" << 1 << 0;
    QTest::newRow("a range changes no stored draw") << "range" << 0 << -1;
    QTest::newRow("opened again: closed, then opened") << "reopen" << 2 << 0;
}

void TestDrawTableWatchers::storedChangesAreCountedBeforeWatchersAreTold()
{
    QFETCH(QString, change);
    QFETCH(int, counted);
    QFETCH(int, start);
    // Notes version and start during the call itself; reading them after the change could not show
    // whether they were up to date when the watcher was called.
    struct Recorder : DrawTableWatcher
    {
        const DrawTable *table = nullptr;
        std::vector<std::pair<uint64_t, int>> seen;
        void drawsChanged() override
        {
            seen.emplace_back(table->storedVersion(), table->storedChangeStart());
        }
    } recorder;
    recorder.table = m_table.get();
    m_table->addWatcher(&recorder);
    // Opening the table may already have counted changes, so only the difference from here on is
    // compared.
    const uint64_t before = m_table->storedVersion();
    const QStringList words = change.split(' ');
    if (words[0] == "post") {
        postDraw(*m_table, words[1].toStdString());
    } else if (words[0] == "delete") {
        m_table->moveToGridRow(words[1].toInt());
        m_table->deleteCurrent();
    } else if (words[0] == "import") {
        std::vector<DrawRecord> draws;
        for (int i = 1; i < words.size(); ++i)
            draws.push_back(
                DrawRecord{words[i].toStdString(), {"1", "2", "3", "4", "5", "6", "7"}});
        m_table->storeDraws(draws);
    } else if (words[0] == "range") {
        applyRange(*m_table, "07002", "07003");
    } else {
        m_table->open(m_fixture->path());
    }
    m_table->removeWatcher(&recorder);

    QCOMPARE(m_table->storedVersion() - before, uint64_t(counted));
    // Holds for the range row as well: the visible draws changed, so watchers are called although
    // the version stays the same.
    QVERIFY(!recorder.seen.empty());
    // Every watcher told sees the count of the change it is told of.
    QCOMPARE(recorder.seen.back().first, m_table->storedVersion());
    // With no stored change in this run, the start would belong to an earlier one, so the -1 in
    // the range row is never compared.
    if (counted > 0)
        QCOMPARE(m_table->storedChangeStart(), start);
}

QTEST_APPLESS_MAIN(TestDrawTableWatchers)
#include "tst_drawtablewatchers.moc"
