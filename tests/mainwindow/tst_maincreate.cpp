/*
 * Builds the main window on folders and files in different states and checks what its constructor
 * leaves behind: the globals it sets, the table file and the message boxes. Before each test the
 * shared state is reset and a recorder for message boxes is put in place. The cases are a folder
 * without a table, a valid table, a file that is no table and a folder that does not exist.
 */
#include "boxrecorder.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "mainp.h"

#include "tablefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

// FormCreate, run by the main window's constructor: start values, the table file created when
// missing and opened, a failure shown and the window built all the same.
class TestMainCreate : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        resetSharedState();
        // The recorder must stand before a test builds its window, since the boxes it has to catch
        // are raised from inside the constructor.
        m_boxes = std::make_unique<BoxRecorder>();
    }
    void cleanup() { m_boxes.reset(); }

    void missingFileIsCreatedAndOpenedEmpty_data();
    void missingFileIsCreatedAndOpenedEmpty();
    void existingFileIsOpenedUnchanged();
    void unreadableFileIsReportedAndLeftAlone();
    void failedCreationSkipsTheOpening();

private:
    std::unique_ptr<BoxRecorder> m_boxes;
};

void TestMainCreate::missingFileIsCreatedAndOpenedEmpty_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<bool>("afterAnEarlierWindow");
    QTest::newRow("plain folder") << "" << false;
    QTest::newRow("folder with a Chinese name") << "双色球" << false;
    QTest::newRow("after an earlier window, reset") << "" << true;
}

void TestMainCreate::missingFileIsCreatedAndOpenedEmpty()
{
    QFETCH(QString, subfolder);
    QFETCH(bool, afterAnEarlierWindow);
    if (afterAnEarlierWindow) {
        // What a window of an earlier test leaves behind; the reset makes it a new process.
        LastPeriodNo = 7040;
        RedLimit = 50.0;
        BlueLimit = 150.0;
        RedHits[4] = 3;
        BlueHits[15] = 1;
        PickText = "01,02";
        RedPickCount = 2;
        DataTableName = "OLD";
        resetSharedState();
        QVERIFY(DataTableName.empty());
        QCOMPARE(RedLimit, 0.0);
        QCOMPARE(BlueLimit, 0.0);
    }
    TableFixture fixture;
    const QString folder = QFileInfo(fixture.filePath(subfolder)).absoluteFilePath();
    QVERIFY(QDir().mkpath(folder));

    // Declared before the window, so it is destroyed after it and outlives the window it was given
    // to.
    DrawTable table;
    Tmain main(table, folder);
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(QFileInfo::exists(folder + "/DATA.db"));
    QVERIFY(main.Table1.isOpen());
    QCOMPARE(main.RxDBGrid1->model()->rowCount(), 0);

    // The name was empty and both limits were 0 after the reset, so the values found here come
    // from the constructor.
    QCOMPARE(DataTableName, std::string("DATA"));
    QCOMPARE(RedLimit, 3.5);
    QCOMPARE(BlueLimit, 10.0);
    QCOMPARE(LastPeriodNo, 0);
    QVERIFY(std::all_of(RedHits.begin(), RedHits.end(), [](int32_t hits) { return hits == 0; }));
    QVERIFY(std::all_of(BlueHits.begin(), BlueHits.end(), [](int32_t hits) { return hits == 0; }));
    QVERIFY(PickText.empty());
    QCOMPARE(RedPickCount, 0);
}

void TestMainCreate::existingFileIsOpenedUnchanged()
{
    TableFixture fixture;
    // 07002 is given first, yet the grid must show 07001 in row 0: the rows come in order of the
    // period. Column 0 is the period and columns 1 to 7 are the balls, so column 7 of row 1 is the
    // last ball of 07002, 05.
    fixture.createWith({DrawRecord{"07002", {"02", "09", "14", "22", "27", "31", "05"}},
                        DrawRecord{"07001", {"01", "03", "11", "19", "25", "33", "16"}}});
    // Compared only after the inner scope has destroyed the window and the table, so a write
    // during closing would be noticed too.
    const QByteArray before = fixture.fileBytes();
    {
        DrawTable table;
        Tmain main(table, fixture.filePath(QString()));
        QVERIFY(m_boxes->requests.empty());
        QVERIFY(main.Table1.isOpen());
        const DrawGridModel *model = main.RxDBGrid1->gridModel();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("07001"));
        QCOMPARE(model->index(1, 7).data().toString(), QStringLiteral("05"));
        QCOMPARE(main.Table1.fieldText("BH"), std::string("07001"));
    }
    QCOMPARE(fixture.fileBytes(), before);
}

void TestMainCreate::unreadableFileIsReportedAndLeftAlone()
{
    TableFixture fixture;
    const QByteArray notATable("This is not a draw table.\n");
    QVERIFY(fixture.writeBytes(notATable));

    DrawTable table;
    Tmain main(table, fixture.filePath(QString()));
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().caption, QStringLiteral("Tessalo"));
    QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Critical);
    QVERIFY(!main.Table1.isOpen());
    // The file must survive byte for byte: a failed opening may not put a new table in its place.
    QCOMPARE(fixture.fileBytes(), notATable);
    // The steps before the failure stay done and the window is whole.
    QCOMPARE(RedLimit, 3.5);
    QCOMPARE(BlueLimit, 10.0);
    QCOMPARE(main.pos(), QPoint(80, 80));
    QVERIFY(main.findChild<QWidget *>("CheckListBox1"));
}

void TestMainCreate::failedCreationSkipsTheOpening()
{
    TableFixture fixture;
    // Only the path is built; the folder is never made, so no table file can be created in it.
    const QString missingFolder = fixture.filePath("no such folder");

    DrawTable table;
    Tmain main(table, missingFolder);
    // One box: the creation's; the opening is not attempted after it.
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    QVERIFY(!main.Table1.isOpen());
    // The window must not make the folder on its own either.
    QVERIFY(!QFileInfo::exists(missingFolder));
}

QTEST_MAIN(TestMainCreate)
#include "tst_maincreate.moc"
