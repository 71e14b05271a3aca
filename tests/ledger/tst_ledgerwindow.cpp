/*
 * Checks the path of a bet from entry to result: bets come in through the window or straight
 * through Ledger::addLines(), a draw is stored, and the tests read what the ledger and its window
 * make of it. Each test starts with nine stored draws, so 07010 is the next period and bets on it
 * are still open. The add dialog belongs to the test object but works on the main window's table,
 * so it must be detached and destroyed before that window is replaced or torn down. Error and
 * question boxes are recorded in m_boxes, and an empty record is how a test shows that nothing
 * interrupted the player.
 */
#include "../mainwindow/mainwindowfixture.h"
#include "../mainwindow/transferfixture.h"
#include "add.h"
#include "contextmenu.h"
#include "filebytes.h"
#include "filedialogs.h"
#include "ledger.h"
#include "ledgeropener.h"
#include "ledgersheets.h"
#include "ledgerwindow.h"
#include "netchart.h"
#include "prizecheckwindow.h"
#include "tablefixture.h"
#include "typing.h"
#include "wheelwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// The ledger window driven from the main window's menus as a player drives it: bets added from
// the ticket list, the prize check and by pasting, checked by themselves when a draw is stored by
// any route, the money with what the player entered, and the bet list written out.
class TestLedgerWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addsFromTheTicketListAndByPasting();
    void addsFromThePrizeChecksTicketBox();
    void addsFromTheFilterAndTheWheel();
    void drawFromTheAddDialogIsCheckedWithoutABox();
    void eachRouteOfStoringChecksAndDeletingClears_data();
    void eachRouteOfStoringChecksAndDeletingClears();
    void floatingAmountAndTotals();
    void editAndDeleteOnlyBeforeTheDraw();
    void copiesExportsAndPrintsTheBetList();
    void unreadableLedgerIsRefusedAndTheRestWorksOn();

private:
    void addTickets(const QStringList &lines);
    bool openFromMenu(QWidget *owner, const QString &text, QString *shortcut = nullptr);
    void pressOnTheGrid(QKeyCombination keys);
    // Null until the ledger has been opened for the first time; after closing it is still found,
    // but hidden.
    LedgerWindow *window() const { return m_main->findChild<LedgerWindow *>("ledger"); }
    // Gives null when there is no window. The tests use the result unchecked, so open the window
    // first.
    template <typename T> T *part(const QString &name) const
    {
        return window() ? window()->findChild<T *>(name) : nullptr;
    }
    QString ledgerPath() const { return m_dir->filePath("LEDGER.db"); }
    // Fetched on each call, because the ledger belongs to a main window that reopenWith()
    // replaces.
    Ledger &ledger() const { return m_main->ledger().ledger(); }
    QStringList entryColumn(int column) const;
    void choosePeriodInList(const QString &period);
    void typeDrawInTheAddDialog(const QString &period, const QStringList &balls);
    void typeInto(QWidget *window, const QString &field, const QString &text);

    // Owned here; the main window is handed only the bare pointer, so it has to be told before
    // this goes.
    std::unique_ptr<Ttj> m_tj;
};

namespace {

// Matches the draw 01 to 06 with blue 07 that several tests store for 07010.
const QString FirstPrizeLine = QStringLiteral("01 02 03 04 05 06 + 07");

} // namespace

void TestLedgerWindow::init()
{
    QVERIFY(setUpFixture());
    QVERIFY(reopenWith(drawsOfYear("07", 9)));
    // Made after reopenWith(), since it is given the table and an edit field of the main window
    // now in use.
    m_tj = std::make_unique<Ttj>(m_main->Table1, *control<QLineEdit>("LabeledEdit2"), LastPeriodNo);
    m_main->setAddDialog(m_tj.get());
}

void TestLedgerWindow::cleanup()
{
    setFileDialogHook(nullptr);
    // The main window may be missing if init() failed. Otherwise it lets go of the dialog first,
    // then the dialog is destroyed, and only then the table it works on.
    if (m_main)
        m_main->setAddDialog(nullptr);
    m_tj.reset();
    tearDownFixture();
}

// The lines go in unticked, and the tests still expect all of them in the add box: the ticks do
// not choose what is added.
void TestLedgerWindow::addTickets(const QStringList &lines)
{
    auto *list = control<QListWidget>("CheckListBox1");
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list->addItem(item);
    }
}

bool TestLedgerWindow::openFromMenu(QWidget *owner, const QString &text, QString *shortcut)
{
    // The order matters: the window exists only once the menu entry has been chosen, and only then
    // can it be waited for.
    return chooseFromContextMenu(owner, text, shortcut) && window() &&
           QTest::qWaitForWindowExposed(window());
}

// Brings the main window to the front first, so it also works while another window of the program
// is active.
void TestLedgerWindow::pressOnTheGrid(QKeyCombination keys)
{
    QApplication::setActiveWindow(m_main.get());
    control<DrawGrid>("RxDBGrid1")->setFocus();
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), keys.key(), keys.keyboardModifiers());
}

// Gives one column from top to bottom. Each cell must have an item, as the text is read without a
// check.
QStringList TestLedgerWindow::entryColumn(int column) const
{
    QStringList cells;
    auto *table = part<QTableWidget>("entryTable");
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, column)->text();
    return cells;
}

void TestLedgerWindow::choosePeriodInList(const QString &period)
{
    auto *list = part<QListWidget>("periodList");
    // Compares the period kept with the item and not its text, which also carries bets, money and
    // the mark for new results.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == period) {
            // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport
            // and not to the list.
            const QRect place = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
            return;
        }
    // Leaves only this helper: the test is marked as failed, but its caller runs on with the old
    // period.
    QFAIL(qPrintable("no period " + period));
}

void TestLedgerWindow::typeDrawInTheAddDialog(const QString &period, const QStringList &balls)
{
    QApplication::setActiveWindow(m_main.get());
    control<DrawGrid>("RxDBGrid1")->setFocus();
    // Opens the add dialog; the keys that follow go to whichever field has the focus.
    QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(typeQuickly(period));
    for (const QString &ball : balls) {
        // Return moves on to the next field. After the period and seven balls, the eighth Return
        // submits the draw.
        QVERIFY(typeQuickly(QStringLiteral("\r")));
        QVERIFY(typeQuickly(ball));
    }
    QVERIFY(typeQuickly(QStringLiteral("\r")));
}

// Clicks the field to give it the focus, empties it and then types, so earlier content does not
// matter. A failed check in here leaves only the helper.
void TestLedgerWindow::typeInto(QWidget *window, const QString &field, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QApplication::setActiveWindow(window);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(commit(text));
}

void TestLedgerWindow::addsFromTheTicketListAndByPasting()
{
    addTickets({FirstPrizeLine, QStringLiteral("01 02 03 04 05 06 07 08 + 07")});
    QString shortcut;
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1"), "投注记录…", &shortcut));
    // Compared in the platform's own notation, which is how menus show a shortcut.
    QCOMPARE(shortcut, QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText));
    QCOMPARE(window()->windowTitle(), QStringLiteral("投注记录"));
    QVERIFY(window()->isWindow());
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
    // The shortcut works wherever the focus is in the main window, a field included.
    QApplication::setActiveWindow(m_main.get());
    control<QLineEdit>("LabeledEdit1")->setFocus();
    QTest::keyClick(control<QLineEdit>("LabeledEdit1"), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(window()->isVisible());
    QApplication::setActiveWindow(window());
    QTest::keyClick(window(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window()->isVisible());

    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1"), "记入投注记录…"));
    QCOMPARE(part<QPlainTextEdit>("linesEdit")->toPlainText(),
             FirstPrizeLine + "\n01 02 03 04 05 06 07 08 + 07");
    // The period after the last stored draw.
    QCOMPARE(part<QLineEdit>("addPeriodEdit")->text(), QStringLiteral("07010"));
    part<QSpinBox>("multipleSpin")->setValue(2);
    QTest::mouseClick(part<QPushButton>("addButton"), Qt::LeftButton);
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(entryColumn(LineColumn),
             (QStringList{FirstPrizeLine, QStringLiteral("01 02 03 04 05 06 07 08 + 07")}));
    // Bets count the multiple: 1 x 2 for the first line; eight reds hold 28 choices of six, so 28
    // x 2 = 56 for the second. At 2 yuan a bet that costs 4 and 112.
    QCOMPARE(entryColumn(BetsColumn), (QStringList{"2", "56"}));
    QCOMPARE(entryColumn(CostColumn), (QStringList{"4", "112"}));
    QCOMPARE(entryColumn(SourceColumn), (QStringList{"号码列表", "号码列表"}));
    QCOMPARE(entryColumn(ResultColumn), (QStringList{"未开奖", "未开奖"}));
    QVERIFY(QFile::exists(ledgerPath()));

    // Pasted lines, one of them refused with its line number and reason.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("胆 01 拖 02 03 04 05 06 07 + 09\n01 02 03 04 05 40 + 07\n"));
    auto *lines = part<QPlainTextEdit>("linesEdit");
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_V, Qt::ControlModifier);
    part<QSpinBox>("multipleSpin")->setValue(1);
    QTest::mouseClick(part<QPushButton>("addButton"), Qt::LeftButton);
    const QString report = part<QLabel>("addReport")->text();
    QVERIFY2(report.contains("第 2 行") && report.contains("01 02 03 04 05 40 + 07"),
             qPrintable(report));
    // The bad line does not hold back the good one. Three entries in all also show that the two
    // lines added before were no longer in the box.
    QCOMPARE(entryColumn(SourceColumn), (QStringList{"号码列表", "号码列表", "手工输入"}));
    QCOMPARE(entryColumn(KindColumn), (QStringList{"单式", "复式", "胆拖"}));
    QCOMPARE(ledger().entries().size(), size_t(3));
}

void TestLedgerWindow::addsFromThePrizeChecksTicketBox()
{
    addTickets({FirstPrizeLine});
    QVERIFY(chooseFromContextMenu(control<QListWidget>("CheckListBox1"), "兑奖…"));
    auto *prize = m_main->findChild<PrizeCheckWindow *>("prizeCheck");
    QVERIFY(prize && QTest::qWaitForWindowExposed(prize));
    // Uses the menu of the ticket box itself, which took over the line when the prize check was
    // opened from the list.
    QVERIFY(
        chooseFromContextMenu(prize->findChild<QPlainTextEdit *>("ticketEdit"), "记入投注记录…"));
    QVERIFY(window() && window()->isVisible());
    QCOMPARE(part<QPlainTextEdit>("linesEdit")->toPlainText(), FirstPrizeLine);
    QTest::mouseClick(part<QPushButton>("addButton"), Qt::LeftButton);
    // The source is the window that handed the line over, not the ticket list where it started.
    QCOMPARE(entryColumn(SourceColumn), QStringList{"兑奖"});
}

// The filter's bets and the wheel's tickets come into the add box through their windows'
// "记入投注记录…", and keep where they came from.
void TestLedgerWindow::addsFromTheFilterAndTheWheel()
{
    pressOnTheGrid(Qt::CTRL | Qt::Key_F);
    auto *filter = m_main->findChild<QWidget *>("filterWindow");
    QVERIFY(filter && QTest::qWaitForWindowExposed(filter));
    typeInto(filter, "kills", "01-26");
    typeInto(filter, "bluePool", "05 09");
    // The count comes later than the typing; 7 red combinations with two blues make the 14 bets
    // waited for here.
    QTRY_VERIFY_WITH_TIMEOUT(filter->findChild<QLabel *>("countLabel")->text().contains("= 14 注"),
                             10000);
    QTest::mouseClick(filter->findChild<QPushButton *>("toLedger"), Qt::LeftButton);
    QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
    const QStringList filtered = part<QPlainTextEdit>("linesEdit")->toPlainText().split('\n');
    QCOMPARE(filtered.size(), 7);
    QCOMPARE(filtered.front(), QStringLiteral("27 28 29 30 31 32 + 05 09"));
    QVERIFY(part<QLabel>("addReport")->text().contains("来自缩水"));
    QTest::mouseClick(part<QPushButton>("addButton"), Qt::LeftButton);
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(entryColumn(SourceColumn), QStringList(7, QStringLiteral("缩水")));
    // Each line carries both blues, hence two bets a line.
    QCOMPARE(entryColumn(BetsColumn), QStringList(7, QStringLiteral("2")));

    pressOnTheGrid(Qt::CTRL | Qt::Key_R);
    auto *wheel = m_main->findChild<WheelWindow *>("wheel");
    QVERIFY(wheel && QTest::qWaitForWindowExposed(wheel));
    typeInto(wheel, "wheelRedEdit", "01-08");
    typeInto(wheel, "wheelBlueEdit", "07");
    // The expected lines are taken from the wheel window, so this checks the handing over and not
    // the wheel's choice of tickets.
    const QStringList tickets = wheel->ticketLines();
    QVERIFY(!tickets.isEmpty());
    QTest::mouseClick(wheel->findChild<QPushButton *>("wheelToLedger"), Qt::LeftButton);
    QCOMPARE(part<QPlainTextEdit>("linesEdit")->toPlainText(), tickets.join('\n'));
    QTest::mouseClick(part<QPushButton>("addButton"), Qt::LeftButton);
    QVERIFY(m_boxes->requests.empty());
    // The seven filter entries keep their source, and the wheel's tickets follow after them.
    QCOMPARE(entryColumn(SourceColumn),
             QStringList(7, QStringLiteral("缩水")) +
                 QStringList(tickets.size(), QStringLiteral("旋转矩阵")));
    QCOMPARE(entryColumn(LineColumn).mid(7), tickets);
}

// No box while the draw is typed; the open window marks the new result without moving the
// player's place, and the next opening starts on it.
void TestLedgerWindow::drawFromTheAddDialogIsCheckedWithoutABox()
{
    // Goes straight to the ledger, past the add box. Two lines at multiple 3 make the 6 bets and
    // 12 yuan expected in the list below.
    ledger().addLines({FirstPrizeLine.toStdString(), "20 21 22 23 24 25 + 16"}, "07010", 3,
                      LedgerSource::Typed, "");
    ledger().addLines({FirstPrizeLine.toStdString()}, "07011", 1, LedgerSource::Typed, "");
    pressOnTheGrid(Qt::CTRL | Qt::Key_L);
    QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
    // No result is new yet, so the window opens on the later of the two periods.
    QCOMPARE(window()->shownPeriod(), QStringLiteral("07011"));
    QVERIFY(!part<QLabel>("noticeLabel")->isVisible());

    typeDrawInTheAddDialog("07010", {"01", "02", "03", "04", "05", "06", "07"});
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(m_table->storedCount(), 10);
    QCOMPARE(window()->shownPeriod(), QStringLiteral("07011"));
    QVERIFY(part<QLabel>("noticeLabel")->isVisible());
    QVERIFY(part<QLabel>("noticeLabel")->text().contains("07010"));
    // The later period 07011 is in row 0, so 07010 is in row 1.
    auto *list = part<QListWidget>("periodList");
    QCOMPARE(list->item(1)->text(), QStringLiteral("07010  6 注 12 元  中奖 浮动奖金  【新】"));
    QVERIFY(list->item(1)->font().bold());

    // Looked at another time: the window is closed, the program started again.
    window()->close();
    // The dialog works on the table of the main window that is about to be replaced, so it is
    // detached and destroyed first. cleanup() copes with it being gone.
    m_main->setAddDialog(nullptr);
    m_tj.reset();
    QVERIFY(reopenWith({}));
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1"), "投注记录…"));
    // The mark for a new result was kept across the restart, otherwise the window would open on
    // 07011 again.
    QCOMPARE(window()->shownPeriod(), QStringLiteral("07010"));
    QVERIFY(part<QLabel>("drawLabel")->text().contains("01 02 03 04 05 06 + 07"));
    // The first line hits all six reds and the blue, three times over by its multiple; the second
    // has none of the reds and blue 16 instead of 07.
    QCOMPARE(entryColumn(ResultColumn), (QStringList{"一等奖 3 注", "未中奖"}));
    // Nobody has entered the first prize for this period, so there is no amount to show.
    QCOMPARE(entryColumn(PrizeColumn), (QStringList{"浮动", "0"}));
    // Seen now: no longer new.
    QVERIFY(ledger().unseenPeriods().empty());
    QVERIFY(!part<QListWidget>("periodList")->item(1)->text().contains("【新】"));
}

void TestLedgerWindow::eachRouteOfStoringChecksAndDeletingClears_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("add dialog") << "dialog";
    QTest::newRow("import") << "import";
    QTest::newRow("paste") << "paste";
}

void TestLedgerWindow::eachRouteOfStoringChecksAndDeletingClears()
{
    QFETCH(QString, route);
    // Chosen to win under both draws stored below, in different tiers: five reds and the blue at
    // first, then four reds and the blue.
    ledger().addLines({"01 02 03 04 05 20 + 07"}, "07010", 2, LedgerSource::Typed, "");
    // Stores 07010 with the given balls by the route of this row. A failed check in here leaves
    // only the lambda, and the test goes on.
    const auto store = [&](const QString &balls) {
        if (route == "dialog") {
            // Returns early, because this route shows no summary to be answered.
            typeDrawInTheAddDialog("07010", balls.split(' '));
            return;
        }
        // Has to stand ready before the keys are pressed, since import and paste both bring up a
        // summary.
        SummaryAnswer summary(true);
        const QString text = "07010 " + balls + "\n";
        if (route == "paste") {
            QGuiApplication::clipboard()->setText(text);
            pressOnTheGrid(Qt::CTRL | Qt::Key_V);
        } else {
            const QString file = m_dir->filePath("draws.txt");
            QVERIFY(writeBytes(file, text.toUtf8()));
            FileDialogAnswer answer(file);
            pressOnTheGrid(Qt::CTRL | Qt::Key_O);
        }
        QVERIFY(summary.watcher.seen());
    };
    // Gives -1 when the period has no check, which keeps that apart from 0, a check that found no
    // third prize.
    const auto third = [&] {
        const std::optional<TierCounts> counts = ledger().winnings(ledger().entries().front());
        return counts ? (*counts)[tierIndex(PrizeTier::Third)] : -1;
    };
    store("01 02 03 04 05 06 07");
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(ledger().check("07010"));
    // Five reds and the blue at multiple 2 count as two third prizes.
    QCOMPARE(third(), 2);

    // Deleted from the grid: the check goes; stored again with other balls: checked anew.
    control<DrawGrid>("RxDBGrid1")->setFocus();
    // The draw just stored is in the last row of the grid.
    m_table->moveToGridRow(m_table->gridRowCount() - 1);
    m_boxes->answer = QMessageBox::Yes;
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_table->storedCount(), 9);
    QVERIFY(!ledger().check("07010"));
    QCOMPARE(third(), -1);
    // Deleting asked its question; dropping that record lets the next check see only boxes from
    // the second storing.
    m_boxes->requests.clear();
    store("01 02 03 04 10 11 07");
    QVERIFY(m_boxes->requests.empty());
    // Now 0 and not -1: the period has been checked again, and the old third prize is not carried
    // over. Four reds and the blue make it the fourth.
    QCOMPARE(third(), 0);
    QCOMPARE((*ledger().winnings(ledger().entries().front()))[tierIndex(PrizeTier::Fourth)], 2);
    // Whatever happened to the draws, the bet is there as it was bought.
    QCOMPARE(ledger().entries().size(), size_t(1));
}

void TestLedgerWindow::floatingAmountAndTotals()
{
    // Costs are 4 yuan for 07010 (one line at multiple 2), 4 yuan for 07011 (two lines) and 2 yuan
    // for 07012.
    ledger().addLines({FirstPrizeLine.toStdString()}, "07010", 2, LedgerSource::Typed, "");
    ledger().addLines({"01 02 03 04 05 20 + 07", "30 31 32 33 29 28 + 01"}, "07011", 1,
                      LedgerSource::Typed, "");
    ledger().addLines({FirstPrizeLine.toStdString()}, "07012", 1, LedgerSource::Typed, "");
    typeDrawInTheAddDialog("07010", {"01", "02", "03", "04", "05", "06", "07"});
    typeDrawInTheAddDialog("07011", {"01", "02", "03", "04", "05", "06", "07"});
    pressOnTheGrid(Qt::CTRL | Qt::Key_L);
    QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
    // Both 07010 and 07011 have new results; the window opens on the earlier one.
    QCOMPARE(window()->shownPeriod(), QStringLiteral("07010"));
    QCOMPARE(entryColumn(PrizeColumn), QStringList{"浮动"});
    QVERIFY(part<QLabel>("summaryLabel")->text().contains("浮动"));

    auto *first = part<QLineEdit>("firstPrizeEdit");
    first->setFocus();
    QTest::keyClicks(first, "5000000");
    QTest::mouseClick(part<QPushButton>("saveSettingsButton"), Qt::LeftButton);
    QVERIFY(m_boxes->requests.empty());
    // The player enters the prize for one bet; the column multiplies it: 5,000,000 x 2.
    QCOMPARE(entryColumn(PrizeColumn), QStringList{"10000000"});
    QCOMPARE(ledger().periodSettings("07010").firstPrize, std::optional<int64_t>(5000000));

    // Totals over every period: 4 + 4 yuan spent on drawn periods, 07012 still open.
    part<QTabWidget>("ledgerTabs")->setCurrentIndex(1);
    // 07011 adds one third prize of 3,000 yuan, so the prizes are 10,003,000; less the 8 yuan
    // spent on drawn periods that leaves 10,002,992.
    const QString totals = part<QLabel>("totalsLabel")->text();
    QVERIFY2(totals.contains("已开奖 2 期：投入 8 元，奖金 10003000 元，净收益 10002992 元"),
             qPrintable(totals));
    QVERIFY2(totals.contains("未开奖 1 期，2 元"), qPrintable(totals));
    // Each point is the running net result: 9,999,996 after 07010 and 10,002,992 after 07011. The
    // open period has no point.
    QCOMPARE(part<NetChart>("netChart")->points(),
             (QList<QPointF>{{0, 10000000 - 4}, {1, 10003000 - 8}}));
    // A span of one period.
    part<QComboBox>("spanFrom")->setCurrentText("07011");
    QVERIFY(part<QLabel>("totalsLabel")->text().contains("投入 4 元，奖金 3000 元"));
    QCOMPARE(part<NetChart>("netChart")->points(), (QList<QPointF>{{0, 2996}}));
    // A bad amount is refused in the error box; nothing is saved.
    part<QTabWidget>("ledgerTabs")->setCurrentIndex(0);
    first->setText("五百万");
    QTest::mouseClick(part<QPushButton>("saveSettingsButton"), Qt::LeftButton);
    QCOMPARE(m_boxes->errorBoxes().size(), size_t(1));
    // The amount saved earlier must survive the refused one.
    QCOMPARE(ledger().periodSettings("07010").firstPrize, std::optional<int64_t>(5000000));
}

void TestLedgerWindow::editAndDeleteOnlyBeforeTheDraw()
{
    // 07009 is among the draws stored by init(), so this bet counts as drawn at once, while 07010
    // is still open.
    ledger().addLines({FirstPrizeLine.toStdString()}, "07009", 1, LedgerSource::Typed, "");
    ledger().addLines({FirstPrizeLine.toStdString(), "01 02 03 04 05 07 + 08"}, "07010", 1,
                      LedgerSource::Typed, "");
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1"), "投注记录…"));
    choosePeriodInList("07009");
    // The pointer is used across both periods, as the window refills this one table when another
    // period is chosen.
    auto *table = part<QTableWidget>("entryTable");
    table->selectRow(0);
    QVERIFY(!part<QPushButton>("editButton")->isEnabled());
    QVERIFY(!part<QPushButton>("deleteButton")->isEnabled());

    choosePeriodInList("07010");
    table->selectRow(1);
    QVERIFY(part<QPushButton>("deleteButton")->isEnabled());
    m_boxes->answer = QMessageBox::No;
    QTest::mouseClick(part<QPushButton>("deleteButton"), Qt::LeftButton);
    QCOMPARE(m_boxes->requests.size(), size_t(1));
    // The question names the line that is about to go, so the player can see which row was
    // selected.
    QVERIFY(m_boxes->requests.front().text.contains("01 02 03 04 05 07 + 08"));
    QCOMPARE(table->rowCount(), 2);
    m_boxes->answer = QMessageBox::Yes;
    QTest::mouseClick(part<QPushButton>("deleteButton"), Qt::LeftButton);
    QCOMPARE(entryColumn(LineColumn), QStringList{FirstPrizeLine});

    table->selectRow(0);
    QTest::mouseClick(part<QPushButton>("editButton"), Qt::LeftButton);
    // The click returns while the dialog is still open, so the test can find it and fill it in
    // from here.
    auto *dialog = window()->findChild<QDialog *>("entryDialog");
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
    dialog->findChild<QSpinBox *>("entryMultipleSpin")->setValue(5);
    dialog->findChild<QLineEdit *>("entryNoteEdit")->setText("加倍");
    // Return in the note field accepts the dialog.
    QTest::keyClick(dialog->findChild<QLineEdit *>("entryNoteEdit"), Qt::Key_Return);
    QTRY_COMPARE(entryColumn(MultipleColumn), QStringList{"5"});
    QCOMPARE(entryColumn(NoteColumn), QStringList{"加倍"});
    // One bet at multiple 5 and 2 yuan: the cost follows the edited multiple.
    QCOMPARE(entryColumn(CostColumn), QStringList{"10"});
}

void TestLedgerWindow::copiesExportsAndPrintsTheBetList()
{
    // Two bankers leave four places for five other reds, which is 5 combinations; at multiple 3
    // that makes 15 bets and 30 yuan.
    const QString banker = QStringLiteral("胆 01 02 拖 03 04 05 06 07 + 09");
    ledger().addLines({FirstPrizeLine.toStdString(), banker.toStdString()}, "07010", 3,
                      LedgerSource::Typed, "");
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1"), "投注记录…"));

    QTest::mouseClick(part<QPushButton>("copyButton"), Qt::LeftButton);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    // Row 0 is the heading. value() gives an empty text if the copy has too few rows, so the check
    // fails without a bad index.
    QVERIFY(copied.value(1).startsWith("07010\t" + FirstPrizeLine + "\t单式\t3\t3\t6"));

    const QString csv = m_dir->filePath("bets.csv");
    {
        FileDialogAnswer answer(csv);
        QTest::mouseClick(part<QPushButton>("csvButton"), Qt::LeftButton);
        // Exactly one dialog, and the name it proposes carries the period shown.
        QCOMPARE(answer.requests.size(), size_t(1));
        QCOMPARE(QFileInfo(answer.requests.front().path).fileName(),
                 QStringLiteral("投注记录-07010.csv"));
    }
    const QByteArray bytes = readBytes(csv);
    // The file opens with the UTF-8 byte order mark; its three bytes are cut off before the rows
    // are read.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Lines end in CR LF; dropping empty parts removes the one behind the last line end, which
    // leaves the heading and two bets.
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0].startsWith("期号,号码,类型,倍数,注数,金额（元）"));
    QVERIFY2(rows[2].startsWith("07010," + banker + ",胆拖,3,15,30"), qPrintable(rows[2]));

    const QString pdf = m_dir->filePath("betlist.pdf");
    {
        FileDialogAnswer answer(pdf);
        QTest::mouseClick(part<QPushButton>("pdfButton"), Qt::LeftButton);
    }
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    // An outside program reads the text back. Where it is not installed the rest is skipped, after
    // the PDF's opening bytes have been checked.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
    QProcess reader;
    // "-layout" keeps the columns of a row on one line, which the search for the totals needs; "-"
    // sends the text to standard output.
    reader.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(reader.waitForFinished(20000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY2(text.contains("第 07010 期") && text.contains("投注单"), qPrintable(text));
    QVERIFY2(text.contains(FirstPrizeLine), qPrintable(text));
    QVERIFY2(text.contains("01 02 拖 03 04 05 06 07 + 09"), qPrintable(text));
    QVERIFY2(text.contains("合计"), qPrintable(text));
    // The totals are 3 + 15 = 18 bets and 6 + 30 = 36 yuan; the width of the gaps between columns
    // is left open.
    QVERIFY2(QRegularExpression("合计\\s+18\\s+36").match(text).hasMatch(), qPrintable(text));
    // A picture of the page for a person to look at, when asked for.
    const QString picture = qEnvironmentVariable("TESSALO_BETLIST_PNG");
    if (!picture.isEmpty())
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, picture});
}

void TestLedgerWindow::unreadableLedgerIsRefusedAndTheRestWorksOn()
{
    const QByteArray foreign("not a ledger at all\n");
    // Written before the ledger is first used in this test, so the first use meets a file it
    // cannot read.
    QVERIFY(writeBytes(ledgerPath(), foreign));
    typeDrawInTheAddDialog("07010", {"01", "02", "03", "04", "05", "06", "07"});
    // Storing a draw would normally check its bets. That this cannot be done must neither stop the
    // draw nor bring up a box.
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(m_table->storedCount(), 10);

    pressOnTheGrid(Qt::CTRL | Qt::Key_L);
    // Asked for by the player, the same trouble is reported, in one error box.
    QCOMPARE(m_boxes->errorBoxes().size(), size_t(1));
    const QString message = m_boxes->errorBoxes().front().text;
    QVERIFY2(message.contains("不能打开投注记录文件") && message.contains("文件没有被改动"),
             qPrintable(message));
    // Either outcome will do: the window was never made, or it was made and not shown.
    QVERIFY(!window() || !window()->isVisible());
    QCOMPARE(readBytes(ledgerPath()), foreign);
    // Adding from the ticket list is refused the same way; the file stays as it was.
    addTickets({FirstPrizeLine});
    control<QListWidget>("CheckListBox1")->findChild<QAction *>("listAddToLedgerAction")->trigger();
    // The record of boxes grows through the test, so 2 means one more box for this second attempt.
    QCOMPARE(m_boxes->errorBoxes().size(), size_t(2));
    QCOMPARE(readBytes(ledgerPath()), foreign);
}

QTEST_MAIN(TestLedgerWindow)
#include "tst_ledgerwindow.moc"
