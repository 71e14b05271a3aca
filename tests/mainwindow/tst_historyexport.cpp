/*
 * Chooses the export entry from the grid's context menu, answers the file dialog from the test,
 * and compares the written bytes, the recorded message boxes and the window's state with the draws
 * stored beforehand. The main test feeds the exported file to a second window's own import, so the
 * result is compared draw by draw in that window's database and not as CSV text. The other tests
 * take the ways an export ends without a new file: nothing in the grid, a path that cannot be
 * opened, and a full disk.
 */
#include "drawbulkfile.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "filebytes.h"
#include "flatbutton.h"
#include "historyfile.h"
#include "mainwindowfixture.h"
#include "smalltmpfs.h"
#include "transferfixture.h"

#include <QLineEdit>

// The grid's "导出开奖数据…": the visible draws in key order as a CSV file, which an import into
// an empty folder turns back into the same draws.
class TestHistoryExport : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup() { tearDownFixture(); }

    void exportThenImport_data();
    void exportThenImport();
    void emptySetIsNotExported();
    void unwritableFileIsReported();
    void fullDiskIsReportedAndEarlierExportKept();

private:
    QStringList exportThroughMenu(const QString &answer);
};

namespace {

// 03001 to 05100 with two-digit balls, as the add dialog stores them when typed that way.
std::vector<DrawRecord> sampleDraws()
{
    std::vector<DrawRecord> draws;
    for (int index = 0; index < 400; ++index)
        draws.push_back(HistoryFile::draw(index));
    return draws;
}

} // namespace

// Returns the captions of the save dialogs that were opened with the main window as parent. The
// answer object has to exist before the menu entry is chosen, because the dialog is asked for
// during that call. An empty list therefore means the export stopped before asking for a file,
// which emptySetIsNotExported relies on.
QStringList TestHistoryExport::exportThroughMenu(const QString &answer)
{
    FileDialogAnswer files(answer);
    QWidget *viewport = control<DrawGrid>("RxDBGrid1")->viewport();
    chooseFromContextMenu(viewport, viewport->rect().center(), QStringLiteral("导出开奖数据…"));
    QStringList asked;
    for (const FileDialogRequest &request : files.requests) {
        if (request.kind == FileDialogRequest::Kind::Save && request.parent == m_main.get())
            asked << request.caption;
    }
    return asked;
}

void TestHistoryExport::exportThenImport_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("pendingDraw");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // Empty start and end mean that no filter is set. first and last are indexes into sampleDraws,
    // both inclusive: 0 to 399 is the whole table, and 99 to 199 is 03100 to 04050. The second row
    // also names a file without a suffix, which has to be saved with ".csv" added.
    QTest::newRow("whole table") << QString() << QString() << false << "全部.csv"
                                 << "全部.csv" << 0 << 399;
    // The grid shows the refused draw's row inside the range; it is not a stored draw.
    QTest::newRow("range with a pending draw") << "03100"
                                               << "04050" << true << "范围"
                                               << "范围.csv" << 99 << 199;
}

void TestHistoryExport::exportThenImport()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, pendingDraw);
    QFETCH(QString, fileName);
    QFETCH(QString, savedAs);
    QFETCH(int, first);
    QFETCH(int, last);
    const std::vector<DrawRecord> stored = sampleDraws();
    QVERIFY(reopenWith(stored));
    if (!start.isEmpty())
        filterKeepingTheFocus(start, end);
    if (pendingDraw) {
        // 03120 is already among the stored draws and lies inside the range 03100 to 04050. The
        // post has to throw, and the row stays in the grid in the Inserting state, which is
        // checked again after the export.
        m_main->Table1.insert();
        m_main->Table1.setFieldText("BH", "03120");
        QVERIFY_THROWS_EXCEPTION(std::exception, m_main->Table1.post());
    }
    // The end iterator is exclusive, hence the + 1: 99 to 199 gives 101 draws. With the pending
    // row the grid then counts 102, while the message after the export must still say 101.
    const std::vector<DrawRecord> expected(stored.begin() + first, stored.begin() + last + 1);
    QCOMPARE(m_main->DataSource1->rowCount(), int(expected.size()) + (pendingDraw ? 1 : 0));

    QTemporaryDir exports;
    QCOMPARE(exportThroughMenu(exports.filePath(fileName)), QStringList{"导出开奖数据"});
    const QString path = exports.filePath(savedAs);
    QVERIFY(readBytes(path).startsWith("\xEF\xBB\xBF"));
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Information);
    QVERIFY(m_boxes->requests.front().text.contains(QString("已把 %1 期").arg(expected.size())));
    QVERIFY(m_boxes->requests.front().text.contains(savedAs));
    // Exporting changes nothing in the window.
    QCOMPARE(m_main->Table1.hasRange(), !start.isEmpty());
    QCOMPARE(m_main->Table1.state(), pendingDraw ? TableState::Inserting : TableState::Browsing);

    // Read back into a program started in an empty folder.
    m_main.reset();
    // Folder, table and window are declared in this order because locals are destroyed in reverse:
    // the window goes before the table it was given, and the folder is removed last.
    QTemporaryDir otherFolder;
    DrawTable otherTable;
    Tmain other(otherTable, otherFolder.path());
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.RxDBGrid1->setFocus();
    FileDialogAnswer files(path);
    SummaryAnswer summary(true);
    QTest::keyClick(other.RxDBGrid1, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(summary.shown());
    QCOMPARE(summary.newCount, QString("%1 期").arg(expected.size()));
    QCOMPARE(summary.rejectedCount, QStringLiteral("0 行"));
    QVERIFY(readStoredDraws(otherFolder.filePath("DATA.db").toStdString()) == expected);
}

void TestHistoryExport::emptySetIsNotExported()
{
    QVERIFY(reopenWith(sampleDraws()));
    // The start lies after the end, so no draw matches although 400 are stored.
    filterKeepingTheFocus("04020", "04010");
    QCOMPARE(m_main->DataSource1->rowCount(), 0);
    QVERIFY(exportThroughMenu(m_dir->filePath("empty.csv")).isEmpty());
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QVERIFY(m_boxes->requests.front().text.contains("没有可以导出的内容"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("empty.csv")));
}

void TestHistoryExport::unwritableFileIsReported()
{
    QVERIFY(reopenWith(sampleDraws()));
    // The parent folder does not exist, so the file cannot be created there.
    const QString path = m_dir->filePath("no such folder/draws.csv");
    exportThroughMenu(path);
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    const QString text = m_boxes->errorBoxes().front().text;
    QVERIFY2(text.contains("无法写入文件") && text.contains("draws.csv"), qPrintable(text));
    QVERIFY(!QFileInfo::exists(path));
}

// A disk with 4 KiB left and an export of 11 KiB: the save is refused with its cause and the
// export saved there before stays whole.
void TestHistoryExport::fullDiskIsReportedAndEarlierExportKept()
{
    QVERIFY(reopenWith(sampleDraws()));
    const QString disk = m_dir->filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    SmallTmpfs tmpfs(disk, 64);
    if (!tmpfs.mounted())
        QSKIP(qPrintable("no small disk to fill: " + tmpfs.reason()));
    const QString path = disk + "/开奖数据.csv";
    // This has to be on the disk before it is filled. Its period 07001 lies outside the sample's
    // 03001 to 05100, so a single byte of the new export in its place would show. 400 lines of
    // this length, 28 bytes each, make 11,200 bytes against the 4096 left free.
    const QByteArray earlier = "07001,10,11,12,13,26,28,11\r\n";
    QVERIFY(writeBytes(path, earlier));
    QVERIFY(tmpfs.fillLeaving("filler", 4096));

    exportThroughMenu(path);
    QCOMPARE(readBytes(path), earlier);
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    const QString text = m_boxes->requests.front().text;
    QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Critical);
    QVERIFY2(text.contains("磁盘空间已满") && text.contains(path), qPrintable(text));
    // Hidden entries are listed too, so a partly written temporary file left behind under a dot
    // name would make this fail.
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"filler", "开奖数据.csv"}));
}

QTEST_MAIN(TestHistoryExport)
#include "tst_historyexport.moc"
