// The main window on a table still being read: every operation started before the reading is
// done waits for it and acts as on a table read whole; a reading failure is reported.
#include "backgroundtableread.h"
#include "filebytes.h"
#include "mainwindowfixture.h"
#include "modeltexts.h"
#include "numbereddraws.h"
#include "transferfixture.h"

#include "add.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QtTest>

#include <functional>

namespace {

// More draws than the table reads at opening.
constexpr int DrawCount = 20000;

} // namespace

class TestMainWhileReading : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { m_draws = numberedDraws(DrawCount); }
    void init() { QVERIFY(setUpFixture()); }
    void cleanup()
    {
        m_dialog.reset();
        tearDownFixture();
    }

    void windowShowsBeforeTheTableIsRead();
    void statisticsCountEveryDraw();
    void rangeFindsDrawsNotReadYet();
    void postThroughTheDialog();
    void deleteAfterScrolling();
    void importChecksAgainstEveryDraw();
    void readingFailureIsShownAndTheTableCloses();
    void aLongWaitShowsItsProgressOverTheGrid();
    void boxAtFirstShowingLeavesTheFileWritable();

private:
    // A new window on the draws, shown, its table read only as far as the first showing needs.
    [[nodiscard]] bool openHeld()
    {
        m_main.reset();
        m_table = std::make_unique<DrawTable>();
        appendDraws(dbPath(), m_draws);
        m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
        m_main->backgroundRead().setPaused(true);
        if (!showActive())
            return false;
        control<DrawGrid>("RxDBGrid1")->setFocus();
        return m_table->loading();
    }
    QStringList percentages() const
    {
        QStringList texts;
        for (int n = 1; n <= 49; ++n)
            texts << control<QLineEdit>(QStringLiteral("Edit%1").arg(n))->text();
        return texts;
    }
    QStringList gridPeriods() const { return columnTexts(*m_main->DataSource1, 0); }

    std::vector<DrawRecord> m_draws;
    std::unique_ptr<Ttj> m_dialog;
};

void TestMainWhileReading::windowShowsBeforeTheTableIsRead()
{
    QVERIFY(openHeld());
    QVERIFY(m_table->loadedCount() < DrawCount);
    // The first showing: the grid shows the draws read, the fields the first and the last
    // period.
    QCOMPARE(m_main->DataSource1->rowCount(), m_table->loadedCount());
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QStringLiteral("00001"));
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("20000"));
    QCOMPARE(LastPeriodNo, 20000);
    QVERIFY(m_boxes->requests.empty());

    // Let go, the window reads the rest on its own.
    m_main->backgroundRead().setPaused(false);
    QTRY_VERIFY(!m_table->loading());
    QCOMPARE(m_table->loadedCount(), DrawCount);
    QCOMPARE(m_main->DataSource1->rowCount(), DrawCount);
    QVERIFY(m_boxes->requests.empty());
}

void TestMainWhileReading::statisticsCountEveryDraw()
{
    QVERIFY(openHeld());
    QTest::mouseClick(control<FlatButton>("SpeedButton51"), Qt::LeftButton);
    QVERIFY(!m_table->loading());
    const QStringList whileReading = percentages();
    const QString currentWhileReading = QString::fromStdString(m_table->fieldText("BH"));

    // The same run again, on the table now read whole.
    QTest::mouseClick(control<FlatButton>("SpeedButton51"), Qt::LeftButton);
    QCOMPARE(whileReading, percentages());
    QCOMPARE(currentWhileReading, QString::fromStdString(m_table->fieldText("BH")));
    QCOMPARE(currentWhileReading, QStringLiteral("20000"));
    QVERIFY(m_boxes->requests.empty());
}

void TestMainWhileReading::rangeFindsDrawsNotReadYet()
{
    QVERIFY(openHeld());
    QVERIFY(filter("19990", "19995"));
    QCOMPARE(gridPeriods(), QStringList({"19990", "19991", "19992", "19993", "19994", "19995"}));
    QVERIFY(m_boxes->requests.empty());
}

void TestMainWhileReading::postThroughTheDialog()
{
    QVERIFY(openHeld());
    m_dialog = std::make_unique<Ttj>(*m_table, *m_main->LabeledEdit2, LastPeriodNo);
    m_main->setAddDialog(m_dialog.get());
    QTest::keyClick(m_main.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->LabeledEdit1->text(), QStringLiteral("20001"));
    QLineEdit *const balls[] = {m_dialog->LabeledEdit2, m_dialog->LabeledEdit3,
                                m_dialog->LabeledEdit4, m_dialog->LabeledEdit5,
                                m_dialog->LabeledEdit6, m_dialog->LabeledEdit7,
                                m_dialog->LabeledEdit8};
    for (QLineEdit *ball : balls)
        QTest::keyClicks(ball, QStringLiteral("01"));
    QTest::keyClick(m_dialog->LabeledEdit8, Qt::Key_Return);

    QVERIFY2(m_boxes->requests.empty(),
             m_boxes->requests.empty() ? "" : qPrintable(m_boxes->requests.front().text));
    QCOMPARE(LastPeriodNo, 20001);
    const std::vector<DrawRecord> stored = readStoredDraws(dbPath());
    QCOMPARE(int(stored.size()), DrawCount + 1);
    QCOMPARE(stored.back().bh, std::string("20001"));
    QCOMPARE(m_main->DataSource1->rowCount(), DrawCount + 1);
    QCOMPARE(m_table->storedCount(), DrawCount + 1);
}

void TestMainWhileReading::deleteAfterScrolling()
{
    QVERIFY(openHeld());
    auto *grid = control<DrawGrid>("RxDBGrid1");
    // Ctrl+End goes to the last row read; the grid, scrolled to its bottom, reads on, so the
    // key again goes further, as in any list that fills as it reads.
    for (int presses = 0; presses < 5 && m_table->fieldText("BH") != "20000"; ++presses)
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(m_table->fieldText("BH")), QStringLiteral("20000"));
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(QString::fromStdString(m_table->fieldText("BH")), QStringLiteral("19999"));
    m_boxes->answer = QMessageBox::Yes;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);

    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().text, QStringLiteral("Delete record?"));
    const std::vector<DrawRecord> stored = readStoredDraws(dbPath());
    QCOMPARE(int(stored.size()), DrawCount - 1);
    QCOMPARE(stored[stored.size() - 2].bh, std::string("19998"));
    QCOMPARE(stored.back().bh, std::string("20000"));
    QCOMPARE(m_main->DataSource1->rowCount(), DrawCount - 1);
}

void TestMainWhileReading::importChecksAgainstEveryDraw()
{
    QVERIFY(openHeld());
    // One draw new, one stored late in the table with other balls, one the same.
    QGuiApplication::clipboard()->setText(
        "20001 01 02 03 04 05 06 07\n"
        "19999 01 02 03 04 05 06 07\n" +
        QString::fromStdString(m_draws[15000].bh + " " + m_draws[15000].h[0] + " " +
                               m_draws[15000].h[1] + " " + m_draws[15000].h[2] + " " +
                               m_draws[15000].h[3] + " " + m_draws[15000].h[4] + " " +
                               m_draws[15000].h[5] + " " + m_draws[15000].h[6]) +
        "\n");
    SummaryAnswer summary(true);
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(summary.shown());
    QCOMPARE(summary.newCount, QStringLiteral("1 期"));
    QCOMPARE(summary.sameCount, QStringLiteral("1 期"));
    QCOMPARE(summary.conflictCount, QStringLiteral("1 期"));
    QCOMPARE(int(readStoredDraws(dbPath()).size()), DrawCount + 1);
    QCOMPARE(m_main->DataSource1->rowCount(), DrawCount + 1);
    QGuiApplication::clipboard()->clear();
}

// A page damaged past the draws read at opening: the window comes up, and the failure arrives
// in the error box as it would have at opening, the table closed.
void TestMainWhileReading::readingFailureIsShownAndTheTableCloses()
{
    m_main.reset();
    m_table = std::make_unique<DrawTable>();
    appendDraws(dbPath(), m_draws);
    const QString path = QString::fromStdString(dbPath());
    QByteArray bytes = readBytes(path);
    const int pageSize = 4096;
    const int page = bytes.size() / pageSize * 3 / 4;
    bytes.replace(page * pageSize + 2000, 1500, QByteArray(1500, '\xff'));
    QVERIFY(writeBytes(path, bytes));

    m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
    QVERIFY(showActive());
    QTRY_VERIFY(!m_boxes->errorBoxes().empty());
    const QString message = m_boxes->errorBoxes().front().text;
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY(!m_table->isOpen());
    QCOMPARE(m_main->DataSource1->rowCount(), 0);
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
}

void TestMainWhileReading::aLongWaitShowsItsProgressOverTheGrid()
{
    QVERIFY(openHeld());
    m_main->backgroundRead().setBarDelay(0);
    auto *bar = m_main->findChild<QProgressBar *>("tableReadProgress");
    QVERIFY(bar);
    QVERIFY(bar->isHidden());
    // Seen when the bar paints during the wait.
    struct PaintSpy : QObject
    {
        std::function<void()> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                seen();
            return false;
        }
    } spy;
    bool seenShown = false;
    int seenValue = -1;
    QRect seenGeometry;
    QString seenCell = QStringLiteral("not seen");
    spy.seen = [&] {
        if (seenValue > 0)
            return;
        seenCell = control<QLineEdit>("Edit1")->text();
        seenShown = bar->isVisible();
        seenValue = bar->value();
        seenGeometry = bar->geometry();
    };
    bar->installEventFilter(&spy);
    // Nothing queued before the wait runs in the middle of it: a queued call sees the table
    // read whole and the count done.
    bool queuedSawLoading = true;
    QString queuedCell;
    QTimer::singleShot(0, this, [&] {
        queuedSawLoading = m_table->loading();
        queuedCell = control<QLineEdit>("Edit1")->text();
    });
    QTest::mouseClick(control<FlatButton>("SpeedButton51"), Qt::LeftButton);
    bar->removeEventFilter(&spy);
    // Seen during the wait: the count had not run yet.
    QVERIFY(seenCell.isEmpty());
    QVERIFY(seenShown);
    QVERIFY(seenValue > 0 && seenValue < DrawCount);
    QVERIFY(control<DrawGrid>("RxDBGrid1")->geometry().contains(seenGeometry));
    QVERIFY(!control<QLineEdit>("Edit1")->text().isEmpty());
    QTRY_VERIFY(bar->isHidden());
    QVERIFY(!queuedSawLoading);
    QCOMPARE(queuedCell, control<QLineEdit>("Edit1")->text());
}

// The last period is no number, so the first showing reports it while the table is still being
// read. Another copy of the program can store a draw while that box waits for the user.
void TestMainWhileReading::boxAtFirstShowingLeavesTheFileWritable()
{
    std::vector<DrawRecord> draws = m_draws;
    DrawRecord odd = draws.back();
    odd.bh = "QQ001";
    draws.push_back(odd);
    m_main.reset();
    m_table = std::make_unique<DrawTable>();
    appendDraws(dbPath(), draws);
    m_main = std::make_unique<Tmain>(*m_table, m_dir->path());
    m_main->backgroundRead().setPaused(true);
    QVERIFY(m_table->loading());

    DrawRecord other = m_draws.back();
    other.bh = "20001";
    QStringList boxes;
    QString otherCopy = QStringLiteral("not tried");
    setMessageBoxHook([&](const MessageBoxRequest &request) {
        boxes << request.text;
        try {
            appendDraws(dbPath(), {other});
            otherCopy = QStringLiteral("stored");
        } catch (const std::exception &error) {
            otherCopy = QString::fromUtf8(error.what());
        }
        return QMessageBox::Ok;
    });
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.front().contains("QQ001"), qPrintable(boxes.front()));
    QCOMPARE(otherCopy, QStringLiteral("stored"));

    m_main->backgroundRead().setPaused(false);
    QTRY_VERIFY(!m_table->loading());
    QVERIFY(m_table->findStored("20001") >= 0);
}

QTEST_MAIN(TestMainWhileReading)
#include "tst_mainwhilereading.moc"
