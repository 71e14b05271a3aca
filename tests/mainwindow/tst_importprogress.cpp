#include "drawbulkfile.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "filebytes.h"
#include "historyfile.h"
#include "historytransfer.h"
#include "mainwindowfixture.h"
#include "transferfixture.h"

#include <QClipboard>
#include <QProgressBar>
#include <QProgressDialog>

// A large import shows its progress and can be cancelled: reading the lines, checking them
// against the stored draws and storing the new ones each show their step in the progress dialog
// while the window keeps painting, "取消" in any of them stores nothing, and an import done
// within the delay shows no progress at all.
class TestImportProgress : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup();

    void largeImportShowsEveryStepAndStoresAll();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void shortImportShowsNoProgress();

private:
    // Draws 0 .. StoredCount - 1 stored, and a file of draws 0 .. FileCount - 1 in the test's
    // folder, one a line; empty when it could not be written.
    QString storeAndWriteFile();
    QByteArray fileText(int count) const;
    void startImport(bool fromClipboard, const QString &path);

    static constexpr int StoredCount = 500;
    static constexpr int FileCount = 12000;
};

namespace {

const QString Reading = QStringLiteral("正在读取开奖数据…");
const QString Checking = QStringLiteral("正在与已保存的开奖数据核对…");
const QString Storing = QStringLiteral("正在保存开奖数据…");
const QString Cancelled = QStringLiteral("已取消导入，没有保存任何开奖数据，数据表保持原样。");

std::vector<DrawRecord> draws(int first, int last)
{
    std::vector<DrawRecord> result;
    for (int index = first; index < last; ++index)
        result.push_back(HistoryFile::draw(index));
    return result;
}

// Watches the progress dialog as the user sees it: every step it showed while the event loop
// ran, and whether it ever showed. With a step to stop at, it chooses "取消" (or presses Esc) the
// first time it sees that step.
class ProgressWatcher : public QObject
{
public:
    ProgressWatcher(const QString &stopAt = QString(), bool byEscape = false)
        : m_stopAt(stopAt), m_byEscape(byEscape)
    {
        qApp->installEventFilter(this);
        // Runs whenever the import lets the event loop run.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    QStringList steps;
    bool shown = false;
    QString title;
    QString cancelText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            shown = true;
        return false;
    }

private:
    void look()
    {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const QString label = dialog->labelText();
        QVERIFY(label.startsWith(QStringLiteral("正在导入开奖数据…\n")));
        const QString step = label.section(QLatin1Char('\n'), 1);
        if (steps.isEmpty() || steps.back() != step)
            steps << step;
        title = dialog->windowTitle();
        if (auto *button = dialog->findChild<QPushButton *>())
            cancelText = button->text();
        if (step != m_stopAt || m_stopped)
            return;
        m_stopped = true;
        if (m_byEscape) {
            QApplication::setActiveWindow(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
    }

    QString m_stopAt;
    bool m_byEscape;
    bool m_stopped = false;
    QTimer m_timer;
};

} // namespace

void TestImportProgress::cleanup()
{
    QGuiApplication::clipboard()->clear();
    tearDownFixture();
}

QByteArray TestImportProgress::fileText(int count) const
{
    QStringList lines;
    for (int index = 0; index < count; ++index)
        lines << HistoryFile::line(HistoryFile::draw(index), index);
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QString TestImportProgress::storeAndWriteFile()
{
    if (!reopenWith(draws(0, StoredCount)))
        return {};
    const QString path = m_dir->filePath(QStringLiteral("历史数据.txt"));
    return writeBytes(path, fileText(FileCount)) ? path : QString();
}

void TestImportProgress::startImport(bool fromClipboard, const QString &path)
{
    if (fromClipboard) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(readBytes(path)));
        // Ctrl+V is the grid's while it has the focus in the active window.
        QApplication::setActiveWindow(m_main.get());
        control<DrawGrid>("RxDBGrid1")->setFocus();
        QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_V, Qt::ControlModifier);
        return;
    }
    FileDialogAnswer files(path);
    chooseFromContextMenu(control<DrawGrid>("RxDBGrid1")->viewport(),
                          control<DrawGrid>("RxDBGrid1")->viewport()->rect().center(),
                          QStringLiteral("导入开奖数据…"));
}

void TestImportProgress::largeImportShowsEveryStepAndStoresAll()
{
    const QString path = storeAndWriteFile();
    QVERIFY(!path.isEmpty());
    m_main->findChild<HistoryTransfer *>("historyTransfer")->setProgressDelay(0);

    ProgressWatcher watcher;
    SummaryAnswer summary(true);
    startImport(false, path);

    QVERIFY(summary.shown());
    QCOMPARE(summary.newCount, QStringLiteral("%1 期").arg(FileCount - StoredCount));
    QCOMPARE(watcher.steps, (QStringList{Reading, Checking, Storing}));
    QCOMPARE(watcher.title, QStringLiteral("导入开奖数据"));
    QCOMPARE(watcher.cancelText, QStringLiteral("取消"));
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(readStoredDraws(dbPath()) == draws(0, FileCount));
    // The window shows the whole table, and no progress is left on the screen.
    QCOMPARE(m_main->DataSource1->rowCount(), FileCount);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(widget) || !widget->isVisible());
}

void TestImportProgress::cancelStoresNothing_data()
{
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("fromClipboard");
    QTest::addColumn<bool>("summaryShown");

    QTest::newRow("reading the file") << Reading << false << false << false;
    QTest::newRow("reading the clipboard, Esc") << Reading << true << true << false;
    QTest::newRow("checking") << Checking << false << false << false;
    QTest::newRow("storing") << Storing << false << false << true;
    QTest::newRow("storing pasted draws, Esc") << Storing << true << true << true;
}

void TestImportProgress::cancelStoresNothing()
{
    QFETCH(QString, stopAt);
    QFETCH(bool, byEscape);
    QFETCH(bool, fromClipboard);
    QFETCH(bool, summaryShown);
    const QString path = storeAndWriteFile();
    QVERIFY(!path.isEmpty());
    m_main->findChild<HistoryTransfer *>("historyTransfer")->setProgressDelay(0);
    filterKeepingTheFocus("03010", "03020");
    const int rowsBefore = m_main->DataSource1->rowCount();
    const QByteArray bytesBefore = readBytes(QString::fromStdString(dbPath()));
    QVERIFY(!bytesBefore.isEmpty());

    {
        ProgressWatcher watcher(stopAt, byEscape);
        SummaryAnswer summary(true);
        startImport(fromClipboard, path);
        QCOMPARE(summary.shown(), summaryShown);
        QVERIFY(!watcher.steps.isEmpty());
        QCOMPARE(watcher.steps.back(), stopAt);
    }
    // Told plainly, once; nothing failed.
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().text, Cancelled);
    QCOMPARE(m_boxes->requests.front().icon, QMessageBox::Information);
    QVERIFY(m_boxes->errorBoxes().empty());
    // The file exactly as it was, and so are the table's memory and the window.
    QCOMPARE(readBytes(QString::fromStdString(dbPath())), bytesBefore);
    QVERIFY(readStoredDraws(dbPath()) == draws(0, StoredCount));
    QCOMPARE(m_main->Table1.storedCount(), StoredCount);
    QVERIFY(m_main->Table1.hasRange());
    QCOMPARE(m_main->DataSource1->rowCount(), rowsBefore);

    // The same import goes through afterwards.
    SummaryAnswer accepted(true);
    startImport(fromClipboard, path);
    QVERIFY(accepted.shown());
    QVERIFY(readStoredDraws(dbPath()) == draws(0, FileCount));
    QCOMPARE(m_main->Table1.storedCount(), FileCount);
}

// A few hundred lines are read, checked and stored well within the delay: no dialog but the
// summary, as before.
void TestImportProgress::shortImportShowsNoProgress()
{
    QVERIFY(reopenWith(draws(0, 100)));
    const QString path = m_dir->filePath(QStringLiteral("短.txt"));
    QVERIFY(writeBytes(path, fileText(400)));

    ProgressWatcher watcher;
    SummaryAnswer summary(true);
    startImport(false, path);

    QVERIFY(summary.shown());
    QCOMPARE(summary.newCount, QStringLiteral("300 期"));
    QVERIFY(!watcher.shown);
    QVERIFY(watcher.steps.isEmpty());
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(readStoredDraws(dbPath()) == draws(0, 400));
}

QTEST_MAIN(TestImportProgress)
#include "tst_importprogress.moc"
