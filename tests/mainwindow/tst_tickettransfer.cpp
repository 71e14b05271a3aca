/*
 * Checks what leaves the ticket list through its context menu, as clipboard text or as a file. The
 * filling helper drives the real controls to get five random tickets and ticks the given rows, and
 * the menu helper then picks an entry at the middle of the list. Since the tickets are random, the
 * expected text is read back from the list itself. Two more tests cover an empty list and a named
 * pipe as the target, where one message box must explain why nothing was taken.
 */
#include "checklistdelegate.h"
#include "flatbutton.h"
#include "mainwindowfixture.h"
#include "transferfixture.h"

#include <QClipboard>
#include <QListWidget>
#include <QRadioButton>

#include <sys/stat.h>

// The ticket list's context menu: "复制" and "导出…" take the ticked lines, or every line when
// none is ticked, one ticket a line.
class TestTicketTransfer : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup();

    void copyAndExport_data();
    void copyAndExport();
    void emptyList_data();
    void emptyList();
    void exportOntoPipeIsRefused();

private:
    QListWidget *list() const { return control<QListWidget>("CheckListBox1"); }
    // Five random tickets, ticked on their boxes at the given rows, the list in view.
    [[nodiscard]] bool fillList(const QList<int> &ticked);
    QStringList chooseFromMenu(const QString &choice)
    {
        return chooseFromContextMenu(list()->viewport(), list()->viewport()->rect().center(),
                                     choice);
    }
};

void TestTicketTransfer::cleanup()
{
    // The clipboard outlasts the window, so text copied in one row would otherwise still be there
    // for the next.
    QGuiApplication::clipboard()->clear();
    tearDownFixture();
}

// Returns false at the first step without the expected effect, so callers stop before checking a
// list that was not set up.
bool TestTicketTransfer::fillList(const QList<int> &ticked)
{
    if (!showActive())
        return false;
    QTest::mouseClick(control<FlatButton>("SpeedButton57"), Qt::LeftButton);
    if (!QTest::qWaitFor([this] { return m_main->frameGeometry().height() > 415; }))
        return false;
    auto *five = control<QRadioButton>("RadioGroup1Item2");
    // A radio button takes clicks only within its own click area, which may be narrower than the
    // widget, so the click goes near the left edge and not to the centre.
    QTest::mouseClick(five, Qt::LeftButton, {}, QPoint(6, five->height() / 2));
    if (!five->isChecked())
        return false;
    QTest::mouseClick(control<FlatButton>("SpeedButton55"), Qt::LeftButton);
    if (list()->count() != 5)
        return false;
    for (int row : ticked) {
        const QRect box = CheckListDelegate::checkRect(list()->visualItemRect(list()->item(row)));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, box.center());
        // A click toggles the box, so a row given twice would end unticked and fail here.
        if (list()->item(row)->checkState() != Qt::Checked)
            return false;
    }
    return true;
}

void TestTicketTransfer::copyAndExport_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("taken");

    const QList<int> all = {0, 1, 2, 3, 4};
    QTest::newRow("copy, none ticked") << "复制" << QList<int>() << all;
    // Ticked in the order 3, 1 but taken as 1, 3: the output follows the list, not the order of
    // ticking.
    QTest::newRow("copy, two ticked") << "复制" << QList<int>{3, 1} << QList<int>{1, 3};
    QTest::newRow("export, none ticked") << "导出…" << QList<int>() << all;
    QTest::newRow("export, two ticked") << "导出…" << QList<int>{4, 0} << QList<int>{0, 4};
}

void TestTicketTransfer::copyAndExport()
{
    QFETCH(QString, choice);
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, taken);
    QVERIFY(fillList(ticked));
    QStringList expected;
    for (int row : taken)
        expected << list()->item(row)->text();
    // The name has no suffix here and the file is read back with ".txt" added, which checks that
    // the export completes the name.
    const QString path = m_dir->filePath("号码");

    FileDialogAnswer files(path);
    QCOMPARE(chooseFromMenu(choice), (QStringList{"复制", "导出…", "兑奖…", "旋转矩阵…", "缩水…",
                                                  "投注记录…", "记入投注记录…"}));

    if (choice == "复制") {
        // Copied lines have a bare line feed between them and none at the end, while the file ends
        // every line with CR LF: tickets A and B give "A\nB" here and "A\r\nB\r\n" there.
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join('\n'));
        QVERIFY(files.requests.empty());
        QVERIFY(m_boxes->requests.empty());
        return;
    }
    QCOMPARE(files.requests.size(), std::size_t(1));
    QCOMPARE(files.requests.front().kind, FileDialogRequest::Kind::Save);
    QFile file(path + ".txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), expected.join("\r\n") + "\r\n");
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QVERIFY(m_boxes->requests.front().text.contains(QString("已把 %1 注号码").arg(taken.size())));
    // The ticks stay as they were.
    for (int row = 0; row < list()->count(); ++row)
        QCOMPARE(list()->item(row)->checkState() == Qt::Checked, ticked.contains(row));
}

void TestTicketTransfer::emptyList_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("copy") << "复制";
    QTest::newRow("export") << "导出…";
}

void TestTicketTransfer::emptyList()
{
    QFETCH(QString, choice);
    QVERIFY(showActive());
    QGuiApplication::clipboard()->setText("before");
    FileDialogAnswer files(m_dir->filePath("号码.txt"));
    chooseFromMenu(choice);
    QVERIFY(files.requests.empty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Information);
    QVERIFY(m_boxes->requests.front().text.contains("号码列表中还没有号码"));
}

// A pipe chosen as the file to export to stays a pipe; the box says why nothing was saved.
void TestTicketTransfer::exportOntoPipeIsRefused()
{
    // The list needs tickets, or the box would be the one about an empty list.
    QVERIFY(fillList({}));
    const QString path = m_dir->filePath("号码.txt");
    // Nothing reads from this pipe, so a plain blocking open for writing would hang the test
    // instead of failing it.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    FileDialogAnswer files(path);
    chooseFromMenu("导出…");
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Critical);
    QVERIFY2(m_boxes->requests.front().text.contains("不是普通文件"),
             qPrintable(m_boxes->requests.front().text));
    struct stat info
    {
    };
    // lstat does not follow links, so a link put in the pipe's place would be noticed too.
    QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

QTEST_MAIN(TestTicketTransfer)
#include "tst_tickettransfer.moc"
