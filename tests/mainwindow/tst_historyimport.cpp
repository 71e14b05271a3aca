/*
 * Brings draws into the main window through the file dialog, the clipboard and drag and drop, and
 * checks each time what the summary counted, what the database file holds and what the window
 * shows afterwards. The helper objects that answer dialogs live on the stack and must exist before
 * the key press, menu choice or drop that starts an import. Results are read back from the file
 * with readStoredDraws and not from the window's table, so the two can be compared. The last three
 * tests change the file from outside while the window is open, to see whether the file or the
 * window's memory decides.
 */
#include "drawbulkfile.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "filebytes.h"
#include "flatbutton.h"
#include "historyfile.h"
#include "mainwindowfixture.h"
#include "transferfixture.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QStringEncoder>
#include <QUrl>

#include <sys/stat.h>

// Draws brought into the main window's table: from a file chosen in the grid's context menu, from
// the clipboard with Ctrl+V, from a file dropped on the grid. Nothing is stored before "导入" in
// the summary, stored draws are never replaced, and afterwards the window shows the table as at
// its first showing.
class TestHistoryImport : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup();

    void importFromFile_data();
    void importFromFile();
    void paste_data();
    void paste();
    void ctrlVInAFieldPastesText();
    void drop_data();
    void drop();
    void pendingDrawBlocksImport();
    void unreadableFileIsReported();
    void onlyPlainFilesAreRead_data();
    void onlyPlainFilesAreRead();
    void drawDeletedByAnotherCopyIsImported();
    void importRefusedForAnotherCopysDrawWorksAgain();
    void anotherCopysDrawShowsWhenTheWindowIsActiveAgain();

private:
    // The file's path in the test's folder, or an empty text when it could not be written.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    QStringList messages() const;
    QPoint gridPoint() const { return control<DrawGrid>("RxDBGrid1")->viewport()->rect().center(); }
};

namespace {

// GBK is not among the encodings QStringConverter has built in, so the encoder is looked up by its
// name. A name other than "GBK" and "UTF-8 BOM" gives plain UTF-8 without a mark.
QByteArray encoded(const QString &text, const QString &encoding)
{
    if (encoding == "GBK") {
        QStringEncoder gbk("GBK");
        return gbk(text);
    }
    const QByteArray utf8 = text.toUtf8();
    return encoding == "UTF-8 BOM" ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
}

DrawRecord record(const char *bh, std::array<std::string, 7> balls)
{
    return DrawRecord{bh, balls};
}

} // namespace

void TestHistoryImport::cleanup()
{
    // The clipboard outlives the window and the test's folder, so text left there would still be
    // present for the next test.
    QGuiApplication::clipboard()->clear();
    tearDownFixture();
}

QString TestHistoryImport::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir->filePath(name);
    return writeBytes(path, bytes) ? path : QString();
}

// Texts of the boxes shown so far, whatever their icon, in the order they were recorded. Callers
// that take front() check the number of requests first, as the list may be empty.
QStringList TestHistoryImport::messages() const
{
    QStringList texts;
    for (const MessageBoxRequest &request : m_boxes->requests)
        texts << request.text;
    return texts;
}

void TestHistoryImport::importFromFile_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("import");

    QTest::newRow("UTF-8 with BOM, imported") << "UTF-8 BOM"
                                              << "\r\n"
                                              << true;
    QTest::newRow("GBK, imported") << "GBK"
                                   << "\r\n"
                                   << true;
    QTest::newRow("UTF-8, cancelled") << "UTF-8"
                                      << "\n"
                                      << false;
}

void TestHistoryImport::importFromFile()
{
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(bool, import);
    const HistoryFile history = HistoryFile::generate();
    QVERIFY(reopenWith(history.stored));
    // Watches the model from here to the end of the test, so a reload after the import that emits
    // inconsistent row signals fails the test even if the final rows are right. As a local it is
    // gone before cleanup tears the window down.
    QAbstractItemModelTester tester(m_main->DataSource1,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A narrow range makes both outcomes visible: a cancelled import must keep it, and a finished
    // one must drop it and show the whole table.
    filterKeepingTheFocus("05001", "05010");
    QVERIFY(m_main->Table1.hasRange());
    const QString path = writeFile("历史数据.txt", encoded(history.lines.join(lineEnd), encoding));
    QVERIFY(!path.isEmpty());

    FileDialogAnswer files(path);
    SummaryAnswer summary(import);
    const QStringList menu = chooseFromContextMenu(control<DrawGrid>("RxDBGrid1")->viewport(),
                                                   gridPoint(), QStringLiteral("导入开奖数据…"));

    // The complete menu is compared in its order, so adding, renaming or moving an entry means
    // changing this list too.
    QCOMPARE(menu, (QStringList{"导入开奖数据…", "粘贴开奖数据", "导出开奖数据…", "走势图…",
                                "兑奖…", "旋转矩阵…", "缩水…", "投注记录…"}));
    QCOMPARE(files.requests.size(), std::size_t(1));
    QCOMPARE(files.requests.front().kind, FileDialogRequest::Kind::Open);
    QCOMPARE(files.requests.front().parent, m_main.get());
    QVERIFY(summary.shown());
    // Draws are counted in "期" but refused input in "行", since a line that cannot be read as a
    // draw has no period to count.
    QCOMPARE(summary.newCount, QStringLiteral("%1 期").arg(history.newCount));
    QCOMPARE(summary.sameCount, QStringLiteral("%1 期").arg(history.sameCount));
    QCOMPARE(summary.conflictCount, QStringLiteral("%1 期").arg(history.conflictCount));
    QCOMPARE(summary.rejectedCount, QStringLiteral("%1 行").arg(history.rejectedCount));
    QVERIFY(m_boxes->requests.empty());

    if (!import) {
        // Nothing stored and the window as it was: the range, the fields, LastPeriodNo.
        QVERIFY(readStoredDraws(dbPath()) == history.stored);
        QVERIFY(m_main->Table1.hasRange());
        QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QStringLiteral("05001"));
        QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("05010"));
        // The number belongs to the stored table and not to the filter, so it must not have
        // followed the range down to 05010.
        QCOMPARE(LastPeriodNo, HistoryFile::period(2995).toInt());
        return;
    }
    // The new draws added, every stored draw (conflicting ones included) as it was.
    QVERIFY(readStoredDraws(dbPath()) == history.afterImport);
    // As at the first showing: the whole table from its first draw, no range.
    const DrawGridModel *model = m_main->DataSource1;
    QCOMPARE(model->rowCount(), int(history.afterImport.size()));
    QVERIFY(!m_main->Table1.hasRange());
    QCOMPARE(control<DrawGrid>("RxDBGrid1")->currentIndex().row(), 0);
    // currentIndex alone would not show a stale selection, so the test also asks for exactly one
    // selected row after the reload.
    QCOMPARE(control<DrawGrid>("RxDBGrid1")->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_main->Table1.fieldText("BH"), std::string("03001"));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("03001"));
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QStringLiteral("03001"));
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("22150"));
    QCOMPARE(LastPeriodNo, 22150);
}

void TestHistoryImport::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("newCount");
    QTest::addColumn<QString>("conflictCount");
    QTest::addColumn<QString>("rejectedCount");
    QTest::addColumn<QStringList>("storedAfter");

    // Five lines, one for each case, with spaces, tabs and commas as separators. 07001 counts as
    // the same draw although it is stored with one-digit balls, because "01" and "1" are the same
    // number. 07002 differs only in its last ball, 16 against 07, and is a conflict. 07004 has its
    // balls in descending order and is still accepted, and 07005 fails on 34. That leaves 2 new, 1
    // conflict and 1 rejected. 07004 comes before 07003 here, while the expected keys are in
    // ascending order.
    const QString lines = "07001 01 02 03 04 05 06 07\n"        // stored, same balls
                          "07002 01 02 03 04 05 06 16\n"        // stored with other balls
                          "07004\t09\t08\t07\t06\t05\t04\t03\n" // new
                          "07003,11,12,13,14,15,16,01\n"        // new
                          "07005 01 02 03 04 05 34 01\n";       // red out of range
    QTest::newRow("draws") << lines << "2 期"
                           << "1 期"
                           << "1 行" << QStringList{"07001", "07002", "07003", "07004"};
    // An empty newCount tells paste() that no summary may appear and that the box about the
    // clipboard is expected instead.
    QTest::newRow("no draws") << "祝君中大奖" << QString() << QString() << QString()
                              << QStringList{"07001", "07002"};
    QTest::newRow("empty clipboard")
        << QString() << QString() << QString() << QString() << QStringList{"07001", "07002"};
}

void TestHistoryImport::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, newCount);
    QFETCH(QString, conflictCount);
    QFETCH(QString, rejectedCount);
    QFETCH(QStringList, storedAfter);
    // The first draw is stored with one-digit balls on purpose: pasting the same draw as "01 02 …"
    // must neither count as a conflict nor rewrite the stored text.
    const std::vector<DrawRecord> stored = {
        record("07001", {"1", "2", "3", "4", "5", "6", "7"}),
        record("07002", {"01", "02", "03", "04", "05", "06", "07"})};
    QVERIFY(reopenWith(stored));
    QGuiApplication::clipboard()->setText(clipboard);

    SummaryAnswer summary(true);
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_V, Qt::ControlModifier);

    QStringList keys;
    for (const DrawRecord &draw : readStoredDraws(dbPath()))
        keys << QString::fromStdString(draw.bh);
    QCOMPARE(keys, storedAfter);
    // Compares the record as text, so a stored "1" that had become "01" would be noticed here.
    QVERIFY(readStoredDraws(dbPath()).front() == stored.front());
    QCOMPARE(summary.shown(), !newCount.isEmpty());
    if (newCount.isEmpty()) {
        // Text without any draw and an empty clipboard end the same way, with one information box
        // and no error.
        QCOMPARE(m_boxes->requests.size(), std::size_t(1));
        QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Information);
        QVERIFY(messages().front().contains("剪贴板中没有开奖数据"));
        return;
    }
    QCOMPARE(summary.newCount, newCount);
    QCOMPARE(summary.conflictCount, conflictCount);
    QCOMPARE(summary.rejectedCount, rejectedCount);
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(m_main->DataSource1->rowCount(), storedAfter.size());
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), storedAfter.back());
    // toInt reads base 10, so the leading zero is simply dropped: "07004" gives 7004.
    QCOMPARE(LastPeriodNo, storedAfter.back().toInt());
}

// The paste shortcut is the grid's alone: a period field keeps its own Ctrl+V.
void TestHistoryImport::ctrlVInAFieldPastesText()
{
    QGuiApplication::clipboard()->setText("07001 01 02 03 04 05 06 07");
    QVERIFY(showActive());
    // Emptied first, so that what the field holds afterwards can only come from the paste. Of the
    // pasted line only the first five characters, "07001", end up in it.
    control<QLineEdit>("LabeledEdit1")->clear();
    control<QLineEdit>("LabeledEdit1")->setFocus();
    SummaryAnswer summary(false);
    QTest::keyClick(control<QLineEdit>("LabeledEdit1"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QStringLiteral("07001"));
    QVERIFY(!summary.shown());
    QVERIFY(readStoredDraws(dbPath()).empty());
}

// accepted is the answer to the drag entering the grid, imported the outcome after the drop. Two
// files show why both are needed: the drag is taken, so that the user can be told the reason, but
// nothing is imported. Plain text and a web address are already turned away on entering, and no
// message follows.
void TestHistoryImport::drop_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("message");

    QTest::newRow("one file") << QStringList{"draws.csv"} << QString() << true << true << QString();
    QTest::newRow("two files") << QStringList{"draws.csv", "more.csv"} << QString() << true << false
                               << "一次只能导入一个文件";
    QTest::newRow("text") << QStringList() << "07003 01 02 03 04 05 06 07" << false << false
                          << QString();
    QTest::newRow("web address") << QStringList{"https://example.org/draws.csv"} << QString()
                                 << false << false << QString();
}

void TestHistoryImport::drop()
{
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(bool, imported);
    QFETCH(QString, message);
    QVERIFY(reopenWith({record("07001", {"01", "02", "03", "04", "05", "06", "07"})}));
    // The drag events keep only a pointer to this object, so it has to outlive all three of them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &name : files) {
        if (name.startsWith("https:")) {
            urls << QUrl(name);
            continue;
        }
        // Each file holds the same single new draw, 07002, so a successful import takes the table
        // from one draw to two.
        const QString path = writeFile(name, "07002,01,02,03,04,05,06,08\r\n");
        QVERIFY(!path.isEmpty());
        urls << QUrl::fromLocalFile(path);
    }
    // A format is set only when the row has something for it. Otherwise the text row would also
    // offer a list of URLs, and the refusal would not be down to the text alone.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);

    QWidget *viewport = control<DrawGrid>("RxDBGrid1")->viewport();
    const QPoint point = gridPoint();
    // Enter, move and drop are sent by hand in the order a real drag produces them, and to the
    // viewport, because that is the widget under the pointer in a scrolling view.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // A widget that refuses the enter event gets no move or drop from Qt, so the row ends here.
    if (!accepted)
        return;
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());

    SummaryAnswer summary(true);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    // The import runs once the drop has been acknowledged.
    QVERIFY(!summary.shown());
    if (imported) {
        // The import waits for the event loop, which QTRY_VERIFY keeps running until the summary
        // has been shown or the time is up. A plain QVERIFY would fail here.
        QTRY_VERIFY(summary.shown());
        QCOMPARE(summary.newCount, QStringLiteral("1 期"));
        QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(2));
        QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("07002"));
        return;
    }
    // The refusal of two files also comes after the drop has returned, hence the waiting form.
    // Only when the box is there can the absence of a summary mean anything.
    QTRY_COMPARE(m_boxes->requests.size(), std::size_t(1));
    QVERIFY(messages().front().contains(message));
    QVERIFY(!summary.shown());
    QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(1));
}

// A draw the table refused is still pending: the import says so and stores nothing until the
// user drops the draw with Esc.
void TestHistoryImport::pendingDrawBlocksImport()
{
    QVERIFY(reopenWith({record("07001", {"01", "02", "03", "04", "05", "06", "07"})}));
    DrawTable &table = m_main->Table1;
    table.insert();
    // The same period is already stored, and the post below has to throw. That leaves the table in
    // the Inserting state with the refused draw still in the grid.
    table.setFieldText("BH", "07001");
    QVERIFY_THROWS_EXCEPTION(std::exception, table.post());
    const QString path = writeFile("draws.txt", "07002 01 02 03 04 05 06 08\n");
    QVERIFY(!path.isEmpty());

    FileDialogAnswer files(path);
    {
        // The block ends this answer before the second attempt creates its own, so that just one
        // of them is waiting for a summary at a time.
        SummaryAnswer summary(true);
        QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!summary.shown());
    }
    // The check comes before the file dialog: the user is not asked to choose a file that could
    // not be imported anyway.
    QVERIFY(files.requests.empty());
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    QVERIFY(m_boxes->errorBoxes().front().text.contains("07001"));
    QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(1));
    // The refused import must not discard what the user typed, so the table is still inserting.
    // Dropping the draw is left to the Esc key below.
    QCOMPARE(table.state(), TableState::Inserting);

    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_Escape);
    SummaryAnswer summary(true);
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(summary.shown());
    QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(2));
    // Still the one box from the first attempt, so the second import ran without a new error.
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
}

void TestHistoryImport::unreadableFileIsReported()
{
    QVERIFY(showActive());
    // The dialog answers with a path that was never created, so the failure comes from opening the
    // file and not from its contents.
    FileDialogAnswer files(m_dir->filePath("没有这个文件.txt"));
    SummaryAnswer summary(true);
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!summary.shown());
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    const QString text = m_boxes->errorBoxes().front().text;
    QVERIFY2(text.contains("无法读取文件") && text.contains("没有这个文件.txt"), qPrintable(text));
    QVERIFY(readStoredDraws(dbPath()).empty());
}

// A pipe would block the program for good when opened; it is refused before, as is a folder,
// whether it was chosen in the dialog or dropped.
void TestHistoryImport::onlyPlainFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("pipe, chosen") << "pipe" << false;
    QTest::newRow("pipe, dropped") << "pipe" << true;
    QTest::newRow("folder, chosen") << "folder" << false;
    QTest::newRow("folder, dropped") << "folder" << true;
}

void TestHistoryImport::onlyPlainFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, dropped);
    QVERIFY(showActive());
    const QString path = m_dir->filePath(QStringLiteral("draws.txt"));
    // Nothing ever opens the pipe for writing, so a plain blocking open for reading would wait
    // forever. Both kinds bear the name draws.txt, so the name gives no hint that this is not a
    // regular file.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("draws.txt")));

    SummaryAnswer summary(true);
    if (dropped) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget *viewport = control<DrawGrid>("RxDBGrid1")->viewport();
        QDragEnterEvent enter(gridPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(gridPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(gridPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        FileDialogAnswer files(path);
        QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
    }
    // A dropped path is handled only after the drop event has returned, so the test waits for the
    // box. For a chosen path the box is normally there already and the wait ends at once.
    QTRY_COMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    const QString text = m_boxes->errorBoxes().front().text;
    QVERIFY2(text.contains("不是普通文件") && text.contains("draws.txt"), qPrintable(text));
    QVERIFY(!summary.shown());
    QVERIFY(readStoredDraws(dbPath()).empty());
}

// Another copy of the program on the same file deletes a draw this window still shows; importing
// it stores it again, as the file decides what is stored, not this window's memory.
void TestHistoryImport::drawDeletedByAnotherCopyIsImported()
{
    const DrawRecord deleted = record("01502", {"03", "09", "14", "20", "27", "31", "05"});
    QVERIFY(reopenWith({record("01501", {"01", "02", "03", "04", "05", "06", "07"}), deleted,
                        record("01503", {"02", "04", "06", "08", "10", "12", "14"})}));
    QCOMPARE(m_main->DataSource1->rowCount(), 3);
    {
        // Opened on the same file while the window keeps its own table open. The inner scope
        // destroys this second table before the import starts. One next() leads from the first
        // draw, 01501, to 01502.
        DrawTable otherCopy;
        otherCopy.open(dbPath());
        otherCopy.next();
        QCOMPARE(otherCopy.fieldText("BH"), deleted.bh);
        otherCopy.deleteCurrent();
    }
    const QString path = writeFile("draws.txt", "01502 03 09 14 20 27 31 05\n");
    QVERIFY(!path.isEmpty());

    FileDialogAnswer files(path);
    SummaryAnswer summary(true);
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(summary.shown());
    // New and not "same": the window still has 01502 in its rows, but the comparison goes by the
    // file, where it is gone.
    QCOMPARE(summary.newCount, QStringLiteral("1 期"));
    QCOMPARE(summary.sameCount, QStringLiteral("0 期"));
    QVERIFY(m_boxes->errorBoxes().empty());
    QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(3));
    // Two draws were left in the file and one was added, so three is also what the window showed
    // before. The check on row 1 below confirms that 01502 is back in its place between the
    // others.
    QCOMPARE(m_main->DataSource1->rowCount(), 3);
    QCOMPARE(m_main->DataSource1->index(1, 0).data().toString(), QStringLiteral("01502"));
}

// Another copy stores one of the periods while the summary is up: the import stores nothing and
// says so. Importing again works at once: the summary lists that period as already stored.
void TestHistoryImport::importRefusedForAnotherCopysDrawWorksAgain()
{
    QVERIFY(reopenWith({record("07001", {"01", "02", "03", "04", "05", "06", "07"})}));
    const QString path =
        writeFile("draws.txt", "07002 01 02 03 04 05 06 08\n07003 01 02 03 04 05 06 09\n");
    QVERIFY(!path.isEmpty());
    FileDialogAnswer files(path);
    {
        // The callback runs while the summary is open, when the counts have been taken but nothing
        // is stored yet. It writes 07002 into the file first and only then presses the import
        // button, so the clash can be found only at the moment of storing.
        WhenModal<ImportSummaryDialog> anotherCopyFirst([&](ImportSummaryDialog *dialog) {
            appendDraws(dbPath(), {record("07002", {"01", "02", "03", "04", "05", "06", "08"})});
            QTest::mouseClick(dialog->findChild<QPushButton *>("importButton"), Qt::LeftButton);
        });
        QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(anotherCopyFirst.seen());
    }
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    QVERIFY2(m_boxes->errorBoxes().front().text.contains("07002"),
             qPrintable(m_boxes->errorBoxes().front().text));
    // 07001 and the other copy's 07002. 07003 did not clash with anything but is missing too,
    // because an import is stored as a whole or not at all.
    QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(2));

    // The summary and the error box have taken the activation, so window and grid get it back
    // before the next key press.
    QVERIFY(showActive());
    control<DrawGrid>("RxDBGrid1")->setFocus();
    SummaryAnswer summary(true);
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(summary.shown(), qPrintable(messages().join(" | ")));
    // The second summary is counted afresh from the file: 07002 has moved from new to same, and
    // only 07003 is left to add, which makes three stored draws.
    QCOMPARE(summary.sameCount, QStringLiteral("1 期"));
    QCOMPARE(summary.newCount, QStringLiteral("1 期"));
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    QCOMPARE(readStoredDraws(dbPath()).size(), std::size_t(3));
    QCOMPARE(m_main->DataSource1->rowCount(), 3);
}

// Back in the window after working in another copy of the program, the grid shows what the file
// holds.
void TestHistoryImport::anotherCopysDrawShowsWhenTheWindowIsActiveAgain()
{
    QVERIFY(reopenWith({record("07001", {"01", "02", "03", "04", "05", "06", "07"})}));
    // A second top-level window takes the activation away. Without it the main window would stay
    // active, and showActive() below would bring no change for it to react to.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    appendDraws(dbPath(), {record("07002", {"01", "02", "03", "04", "05", "06", "08"})});
    // The change in the file is not noticed while the window is in the background; the grid
    // catches up on activation, as the next check shows.
    QCOMPARE(m_main->DataSource1->rowCount(), 1);

    QVERIFY(showActive());
    QCOMPARE(m_main->DataSource1->rowCount(), 2);
    QCOMPARE(m_main->DataSource1->index(1, 0).data().toString(), QStringLiteral("07002"));
    // The refresh happens silently, without a box of any kind.
    QVERIFY(m_boxes->requests.empty());
}

QTEST_MAIN(TestHistoryImport)
#include "tst_historyimport.moc"
