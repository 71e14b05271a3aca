#include "drawbulkfile.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "filebytes.h"
#include "flatbutton.h"
#include "mainwindowfixture.h"
#include "paradoxfixture.h"

#include <QLineEdit>
#include <QListWidget>

using namespace paradoxfixture;

// Start-up in a folder whose DATA.db is the old program's Paradox table: it is converted before
// the table is opened, and the user is told how many draws were converted and where the old files
// are. A table that cannot be converted is left as it was, and the program works on without it.
class TestHistoryMigration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paradoxTableIsConvertedAndOpened();
    void damagedTableIsLeftAlone();

private:
    QString dbPath() const { return m_dir->filePath("DATA.db"); }
    [[nodiscard]] bool writeCompanion(const QString &name, const QByteArray &bytes) const
    {
        return writeBytes(m_dir->filePath(name), bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
};

void TestHistoryMigration::init()
{
    resetSharedState();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_boxes = std::make_unique<BoxRecorder>();
}

void TestHistoryMigration::cleanup()
{
    m_boxes.reset();
    m_dir.reset();
}

void TestHistoryMigration::paradoxTableIsConvertedAndOpened()
{
    QVERIFY(writeParadoxTable(dbPath(), numberedRows(40)));
    QVERIFY(writeCompanion("DATA.PX", "primary index"));
    const QByteArray oldTable = snapshot(m_dir->path()).value("DATA.db");

    DrawTable table;
    Tmain main(table, m_dir->path());
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    const MessageBoxRequest &box = m_boxes->requests.front();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.caption, QStringLiteral("Tessalo"));
    QVERIFY2(box.text.contains("共 40 期开奖数据"), qPrintable(box.text));

    // The old files are still in the folder, under the names the box gives.
    const QMap<QString, QByteArray> files = snapshot(m_dir->path());
    QStringList backups;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it.key().startsWith("DATA.paradox-"))
            backups << it.key();
    }
    QCOMPARE(backups.size(), 2);
    for (const QString &name : backups)
        QVERIFY2(box.text.contains(name), qPrintable(name));
    QVERIFY(files.values().contains(oldTable));
    QVERIFY(files.value("DATA.db").startsWith("SQLite format 3"));

    // The converted table is the one the grid shows.
    QVERIFY(main.Table1.isOpen());
    QCOMPARE(main.DataSource1->rowCount(), 40);
    QCOMPARE(main.DataSource1->index(0, 0).data().toString(), QStringLiteral("07001"));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.LabeledEdit1->text(), QStringLiteral("07001"));
    QCOMPARE(main.LabeledEdit2->text(), QStringLiteral("07040"));
    QCOMPARE(LastPeriodNo, 7040);
    QCOMPARE(readStoredDraws(dbPath().toStdString()).size(), std::size_t(40));
}

void TestHistoryMigration::damagedTableIsLeftAlone()
{
    QVERIFY(writeParadoxTable(dbPath(), numberedRows(300)));
    QFile table(dbPath());
    QVERIFY(table.open(QIODevice::ReadWrite));
    QVERIFY(table.resize(table.size() / 2));
    table.close();
    QVERIFY(writeCompanion("DATA.PX", "primary index"));
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());

    DrawTable drawTable;
    Tmain main(drawTable, m_dir->path());
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    const QString text = m_boxes->errorBoxes().front().text;
    QVERIFY2(text.contains("文件不完整"), qPrintable(text));
    QCOMPARE(snapshot(m_dir->path()), before);
    QVERIFY(!main.Table1.isOpen());

    // The program goes on: the fields stay empty, tickets can be drawn, and what needs the table
    // says that it is not open.
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.LabeledEdit1->text(), QString());
    QTest::mouseClick(main.SpeedButton55, Qt::LeftButton);
    QCOMPARE(main.CheckListBox1->count(), 1);
    QTest::mouseClick(main.SpeedButton51, Qt::LeftButton);
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(2));
    QVERIFY(m_boxes->errorBoxes().back().text.contains("数据表没有打开"));
    QCOMPARE(snapshot(m_dir->path()), before);
}

QTEST_MAIN(TestHistoryMigration)
#include "tst_historymigration.moc"
