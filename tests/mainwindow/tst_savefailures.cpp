// Every file a window saves goes through the one whole-file save: a disk that fills up while the
// file is written is reported with its cause, and the file saved there before stays whole.
#include "filebytes.h"
#include "mainwindowfixture.h"
#include "numbereddraws.h"
#include "transferfixture.h"
#include "wholefile.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cerrno>

// Each data row saves one kind of file through its own window or menu while the injected fault
// makes the write step fail. The body then checks the same outcome for every row, so a new save
// needs a row in the data function and a branch that starts it.
class TestSaveFailures : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup()
    {
        // The fault stays set after the test function ends, also when a failed check returns
        // early, so it is cleared here, before the next row or the fixture's own teardown can meet
        // it.
        setFileSaveFault(nullptr);
        tearDownFixture();
    }

    void fullDiskIsReportedByEverySave_data();
    void fullDiskIsReportedByEverySave();

private:
    // The tool window the shortcut opens from the grid.
    QWidget *openFromGrid(Qt::Key key, const char *name)
    {
        auto *grid = control<DrawGrid>("RxDBGrid1");
        grid->setFocus();
        QTest::keyClick(grid, key, Qt::ControlModifier);
        auto *window = m_main->findChild<QWidget *>(name);
        // Null when the key made no such child or the child did not show in time; callers check it
        // before using the window.
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }
    static void click(QWidget *window, const char *button)
    {
        QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
    }
};

void TestSaveFailures::fullDiskIsReportedByEverySave_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("history export") << "history"
                                    << "开奖数据.csv";
    QTest::newRow("ticket export") << "tickets"
                                   << "号码.txt";
    QTest::newRow("prize check results") << "prize"
                                         << "兑奖结果.csv";
    QTest::newRow("trend chart table") << "trend csv"
                                       << "走势图.csv";
    QTest::newRow("trend chart picture") << "trend picture"
                                         << "走势图.png";
    QTest::newRow("frequency picture") << "frequency picture"
                                       << "出现次数.png";
}

void TestSaveFailures::fullDiskIsReportedByEverySave()
{
    QFETCH(QString, save);
    QFETCH(QString, fileName);
    QVERIFY(reopenWith(numberedDraws(40)));
    auto *list = control<QListWidget>("CheckListBox1");
    // One ticket of seven numbers gives the ticket export a line to write and the prize check a
    // text to work on.
    list->addItem(QStringLiteral("01,02,03,04,05,06,07"));
    const QString path = m_dir->filePath(fileName);
    const QByteArray earlier = "saved before\r\n";
    QVERIFY(writeBytes(path, earlier));
    // Only the write step fails; the other steps get 0 and go on as usual.
    setFileSaveFault([](FileSaveStep step) { return step == FileSaveStep::Write ? ENOSPC : 0; });
    FileDialogAnswer files(path);

    if (save == "history") {
        QWidget *viewport = control<DrawGrid>("RxDBGrid1")->viewport();
        chooseFromContextMenu(viewport, viewport->rect().center(), QStringLiteral("导出开奖数据…"));
    } else if (save == "tickets") {
        chooseFromContextMenu(list->viewport(), list->viewport()->rect().center(),
                              QStringLiteral("导出…"));
    } else if (save == "prize") {
        QWidget *prize = openFromGrid(Qt::Key_J, "prizeCheck");
        QVERIFY(prize);
        prize->findChild<QPlainTextEdit *>("ticketEdit")->setPlainText(list->item(0)->text());
        click(prize, "checkButton");
        click(prize, "saveButton");
    } else {
        QWidget *chart = openFromGrid(Qt::Key_T, "trendChart");
        QVERIFY(chart);
        if (save == "frequency picture")
            chart->findChild<QTabWidget *>("pages")->setCurrentIndex(1);
        // Both pictures come from the same button, so the page made current above decides which
        // one is saved.
        click(chart, save == "trend csv" ? "exportCsv" : "exportImage");
    }

    // One file dialog proves that the save got as far as asking for a name, so the untouched file
    // below is not the result of a save that never started.
    QCOMPARE(files.requests.size(), std::size_t(1));
    QCOMPARE(readBytes(path), earlier);
    const auto errors = m_boxes->errorBoxes();
    QCOMPARE(errors.size(), std::size_t(1));
    QVERIFY2(errors.front().text.contains("磁盘空间已满") && errors.front().text.contains(path),
             qPrintable(errors.front().text));
    // The wildcards on both sides and the hidden files in the listing also catch a partly written
    // file left beside the target under a longer name.
    QCOMPARE(QDir(m_dir->path()).entryList({"*" + fileName + "*"}, QDir::Files | QDir::Hidden),
             QStringList{fileName});
}

QTEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
