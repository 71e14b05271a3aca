/*
 * Drives the filter window from the main window as a user would and reads the outcome from its
 * labels, list and buttons. Before each test init() loads the draws of history() into a fresh main
 * window; the test then opens the filter, types conditions and calls waitForCount(), because the
 * count arrives some time after the edits. Widgets are found by object name, those of a condition
 * by a prefix plus the number of its ConditionKind. The file of the last used set outlives a
 * window, so it is removed around every test. Expected history figures are computed from history()
 * itself, while the counts of combinations are fixed numbers.
 */
#include "../mainwindow/mainwindowfixture.h"
#include "ballpool.h"
#include "conditionform.h"
#include "contextmenu.h"
#include "filedialogs.h"
#include "filterconditions.h"
#include "filtersetfile.h"
#include "filterwindow.h"
#include "prizecheckwindow.h"
#include "trendchartwindow.h"
#include "trendview.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <random>

namespace {

// A few hundred random draws, the same every run.
std::vector<DrawRecord> history()
{
    // Expected shares are worked out by calling history() again, so only the seed must stay fixed;
    // which draws the library's shuffle yields does not matter.
    std::mt19937 random(20);
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 400; ++i) {
        // Shuffling 1 to 33 and taking the first six gives six different reds, which six separate
        // random numbers would not ensure.
        std::vector<int> balls(33);
        std::iota(balls.begin(), balls.end(), 1);
        std::shuffle(balls.begin(), balls.end(), random);
        DrawRecord record;
        // Periods run from 10001 to 10400, rising and without a gap.
        record.bh = QString("%1").arg(10001 + i, 5, 10, QChar('0')).toStdString();
        for (int k = 0; k < 6; ++k)
            record.h[size_t(k)] =
                QString("%1").arg(balls[size_t(k)], 2, 10, QChar('0')).toStdString();
        // The blue goes round 01 to 16: draw 0 has 01, draw 15 has 16, draw 16 has 01 again.
        record.h[6] = QString("%1").arg(i % 16 + 1, 2, 10, QChar('0')).toStdString();
        draws.push_back(record);
    }
    return draws;
}

// Ball n is bit n - 1, so 01 is bit 0 and 33 is bit 32; the mask type must therefore be wider than
// 32 bits. The blue in h[6] is left out.
RedMask redsOf(const DrawRecord &record)
{
    RedMask reds = 0;
    for (int k = 0; k < 6; ++k)
        reds |= RedMask(1) << (std::stoi(record.h[size_t(k)]) - 1);
    return reds;
}

// The draws of history() whose reds have an odd count in odd.
int drawsWithOdd(std::initializer_list<int> odd)
{
    int count = 0;
    for (const DrawRecord &record : history()) {
        const int figure = redFigures(redsOf(record), 0).odd;
        // The comparison adds 1 when the draw's odd count is among the wanted ones and 0
        // otherwise.
        count += std::find(odd.begin(), odd.end(), figure) != odd.end();
    }
    return count;
}

} // namespace

// The fixture base supplies the main window, its table, a temporary folder and the recorder of
// message boxes, which answers them with m_boxes->answer.
class TestFilterWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensFromBothMenusAndTheShortcut_data();
    void opensFromBothMenusAndTheShortcut();
    void editingConditionsChangesTheCountAndTheShares();
    void aMillionBetsScroll();
    void sendsBetsToTheTicketListAndThePrizeCheck();
    void ledgerButtonOnlyWhenSomethingTakesTheBets();
    void asksBeforeSendingHundreds();
    void savesAndOpensASet();
    void refusesASetFileWithItsLine();
    void restoresTheLastSet();
    void escCancelsTheCountThenCloses();
    void trendChartHeaderAddsToThePool();

private:
    FilterWindow *openWithShortcut();
    // Looked up on each call, since reopenWith() replaces the main window; null until the filter
    // has been opened.
    FilterWindow *window() const { return m_main->findChild<FilterWindow *>("filterWindow"); }
    // Needs an open filter window, as window() is used without a check.
    template <typename T> T *part(const QString &name) const
    {
        return window()->findChild<T *>(name);
    }
    void type(const QString &field, const QString &text);
    void switchOn(ConditionKind kind, const QString &value);
    bool waitForCount();
    QString countText() const { return part<QLabel>("countLabel")->text(); }
};

void TestFilterWindow::initTestCase()
{
    // Sends the standard paths to test folders, so that a run leaves the user's own settings
    // alone.
    QStandardPaths::setTestModeEnabled(true);
}

void TestFilterWindow::init()
{
    // A set left by a broken run would be restored on opening, and the counts for an unfiltered
    // window would be wrong.
    QFile::remove(FilterWindow::lastSetPath());
    QVERIFY(setUpFixture());
    QVERIFY(reopenWith(history()));
}

void TestFilterWindow::cleanup()
{
    // The hooks capture locals of the tests by reference, so none may be called once its test has
    // returned.
    setFileDialogHook(nullptr);
    tearDownFixture();
    // Comes after the teardown, so that a set written while the windows go down is removed as
    // well.
    QFile::remove(FilterWindow::lastSetPath());
}

// Returns null if the window does not appear, so callers wrap it in QVERIFY.
FilterWindow *TestFilterWindow::openWithShortcut()
{
    // The key goes to the widget with the focus, which exists only while a window of the program
    // is active.
    QApplication::setActiveWindow(m_main.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    if (!window() || !QTest::qWaitForWindowExposed(window()))
        return nullptr;
    return window();
}

// Replaces the whole content of the field; an empty text just clears it.
void TestFilterWindow::type(const QString &field, const QString &text)
{
    auto *edit = part<QLineEdit>(field);
    QApplication::setActiveWindow(window());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Chinese characters go in as one key event that carries them.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &key);
}

// Clicks only when the condition is off, so a second call for the same kind changes the value and
// does not switch it off again.
void TestFilterWindow::switchOn(ConditionKind kind, const QString &value)
{
    const QString index = QString::number(int(kind));
    auto *on = part<QCheckBox>("on" + index);
    // Aims at the box near the left edge, because the centre of a check box stretched by its
    // layout need not react to a click.
    if (!on->isChecked())
        QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(6, on->height() / 2));
    type("value" + index, value);
}

bool TestFilterWindow::waitForCount()
{
    // The label must also hold the unit "注": the messages for a cancelled count or an unreadable
    // value lack it, so they do not pass for a finished count.
    return QTest::qWaitFor([this] { return !window()->counting() && countText().contains("注"); },
                           10000);
}

void TestFilterWindow::opensFromBothMenusAndTheShortcut_data()
{
    // The object name of the widget from which the window is opened.
    QTest::addColumn<QString>("from");
    QTest::newRow("grid menu") << "RxDBGrid1";
    QTest::newRow("ticket list menu") << "CheckListBox1";
    QTest::newRow("Ctrl+F in the period field") << "LabeledEdit1";
}

void TestFilterWindow::opensFromBothMenusAndTheShortcut()
{
    QFETCH(QString, from);
    auto *widget = control<QWidget>(from);
    if (from == "LabeledEdit1") {
        widget->setFocus();
        QVERIFY(openWithShortcut());
    } else {
        QString shown;
        QVERIFY(chooseFromContextMenu(widget, "缩水…", &shown));
        QCOMPARE(shown, QString("Ctrl+F"));
    }
    QVERIFY(window());
    QTRY_VERIFY(window()->isVisible());
    QCOMPARE(window()->windowTitle(), QString("缩水"));
    QVERIFY(window()->isWindow());
    QVERIFY(!window()->isModal());
    QVERIFY(waitForCount());
    // With no condition on, all choices of 6 from 33 reds remain, which is 1,107,568, with all 16
    // blues.
    QVERIFY2(countText().contains("1,107,568 个 × 蓝球 16 个"), qPrintable(countText()));
}

void TestFilterWindow::editingConditionsChangesTheCountAndTheShares()
{
    QVERIFY(openWithShortcut());
    QVERIFY(waitForCount());
    switchOn(ConditionKind::OddEven, "3:3");
    QVERIFY(waitForCount());
    // Of the reds 01 to 33, 17 are odd and 16 even: 680 ways to take three odd times 560 to take
    // three even is 380,800.
    QVERIFY2(countText().contains("380,800 个"), qPrintable(countText()));
    const QString share = QString::number(int(ConditionKind::OddEven));
    QCOMPARE(part<QLabel>("share" + share)->text(), shareText(drawsWithOdd({3}), 400));
    QVERIFY(part<QLabel>("historyLabel")
                ->text()
                .contains(QString("400 期开奖中有 %1 期").arg(drawsWithOdd({3}))));

    // Several values in one field are alternatives, so a draw fits with 2, 3 or 4 odd reds.
    type("value" + share, "2:4 3:3 4:2");
    QVERIFY(waitForCount());
    QCOMPARE(part<QLabel>("share" + share)->text(), shareText(drawsWithOdd({2, 3, 4}), 400));
    QVERIFY2(countText().contains("\n") && !countText().contains("380,800"),
             qPrintable(countText()));

    // A value that cannot be read says why, and no count stands for it.
    type("value" + share, "3:4");
    QTRY_VERIFY(countText().contains("“奇偶比”写得不对"));
    QVERIFY(part<QLabel>("hint" + share)->text().contains("各项之和不是 6"));
    // The bets of the previous count must go too, or they could still be sent under a condition
    // that no longer holds.
    QCOMPARE(part<QListView>("resultList")->model()->rowCount(), 0);
    QVERIFY(!part<QPushButton>("toTicketList")->isEnabled());

    // Switched off, the condition no longer counts, and its share goes.
    QTest::mouseClick(part<QCheckBox>("on" + share), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(waitForCount());
    // The field was never corrected from "3:4"; a condition that is off is not held against the
    // set.
    QVERIFY(countText().contains("1,107,568"));
    QVERIFY(part<QLabel>("share" + share)->text().isEmpty());
}

void TestFilterWindow::aMillionBetsScroll()
{
    QVERIFY(openWithShortcut());
    // One blue makes one bet of each red combination.
    type("bluePool", "07");
    QVERIFY(waitForCount());
    auto *list = part<QListView>("resultList");
    QCOMPARE(list->model()->rowCount(), 1107568);
    list->scrollToBottom();
    QApplication::processEvents();
    // A point just above the lower edge must hit a row, which shows that the list really scrolled
    // and laid out its end.
    const QModelIndex last = list->indexAt(QPoint(5, list->viewport()->height() - 5));
    QVERIFY(last.isValid());
    // Rows are in rising order, so the last index, 1107568 - 1, holds the six highest reds.
    QCOMPARE(list->model()->data(list->model()->index(1107567, 0)).toString(),
             QString("28 29 30 31 32 33 + 07"));
}

void TestFilterWindow::sendsBetsToTheTicketListAndThePrizeCheck()
{
    QVERIFY(openWithShortcut());
    // Leaves the seven reds 27 to 33, which give 7 combinations; with two blues that is 14 bets at
    // 2 yuan each, 28 yuan.
    type("kills", "01-26");
    type("bluePool", "05 09");
    QVERIFY(waitForCount());
    QVERIFY2(countText().contains("红球组合 7 个 × 蓝球 2 个 = 14 注\n金额 28 元"),
             qPrintable(countText()));
    QTest::mouseClick(part<QPushButton>("toTicketList"), Qt::LeftButton);
    auto *list = control<QListWidget>("CheckListBox1");
    // One line per red combination, both blues on it: 7 lines for 14 bets.
    QCOMPARE(list->count(), 7);
    QCOMPARE(list->item(0)->text(), QString("27 28 29 30 31 32 + 05 09"));
    QCOMPARE(list->item(6)->text(), QString("28 29 30 31 32 33 + 05 09"));
    QVERIFY(m_boxes->requests.empty());

    QTest::mouseClick(part<QPushButton>("toPrizeCheck"), Qt::LeftButton);
    auto *prizeCheck = m_main->findChild<PrizeCheckWindow *>("prizeCheck");
    QVERIFY(prizeCheck);
    QTRY_VERIFY(prizeCheck->isVisible());
    const QString box = prizeCheck->findChild<QPlainTextEdit *>("ticketEdit")->toPlainText();
    QCOMPARE(box.split('\n').size(), 7);
    QVERIFY(box.startsWith("27 28 29 30 31 32 + 05 09"));
}

// A filter window on its own has nothing to take its bets into a ledger; the main window's keeps
// the bet ledger.
void TestFilterWindow::ledgerButtonOnlyWhenSomethingTakesTheBets()
{
    {
        FilterWindow alone(*m_table);
        alone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alone));
        QVERIFY(!alone.findChild<QPushButton *>("toLedger")->isVisible());
    }
    QVERIFY(openWithShortcut());
    QVERIFY(part<QPushButton>("toLedger")->isVisible());
}

void TestFilterWindow::asksBeforeSendingHundreds()
{
    QVERIFY(openWithShortcut());
    // Leaves eleven reds, and 6 from 11 gives 462 combinations, enough for the question to be
    // asked.
    type("kills", "01-22");
    type("bluePool", "16");
    QVERIFY(waitForCount());
    QVERIFY(countText().contains("462 个"));
    m_boxes->answer = QMessageBox::No;
    QTest::mouseClick(part<QPushButton>("toTicketList"), Qt::LeftButton);
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests[0].text,
             QString("要把 462 注号码都送到号码列表吗？号码很多时，列表会很长。"));
    QCOMPARE(control<QListWidget>("CheckListBox1")->count(), 0);
    // The same click again, now answered with Yes: the refusal must not have sent part of the bets
    // or changed the count.
    m_boxes->answer = QMessageBox::Yes;
    QTest::mouseClick(part<QPushButton>("toTicketList"), Qt::LeftButton);
    QCOMPARE(control<QListWidget>("CheckListBox1")->count(), 462);
}

void TestFilterWindow::savesAndOpensASet()
{
    QVERIFY(openWithShortcut());
    switchOn(ConditionKind::Sum, "90-120");
    switchOn(ConditionKind::Zones, "2:2:2 1:2:3");
    type("bankers", "07");
    type("bluePool", "05 09");
    QTest::mouseClick(part<QPushButton>("addGroup"), Qt::LeftButton);
    type("valueGroup0", "01-11 : 1-3");
    part<QSpinBox>("tolerance")->setValue(1);
    QVERIFY(waitForCount());
    const QString saved = m_dir->filePath("mine.txt");
    // Only a request to save gets the path; any other kind of dialog gets an empty one, so a wrong
    // kind shows up as a missing file.
    setFileDialogHook([&](const FileDialogRequest &request) {
        return request.kind == FileDialogRequest::Kind::Save ? saved : QString();
    });
    QTest::mouseClick(part<QPushButton>("saveSet"), Qt::LeftButton);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The exact text fixes the order of the lines and the names in the file. A field left empty,
    // here the kills, gets no line.
    QCOMPARE(QString::fromUtf8(text),
             QString("红球 = 01-33\n蓝球 = 05 09\n胆码 = 07\n和值 = 90-120\n"
                     "区间比 = 2:2:2 1:2:3\n号码组 = 01-11 : 1-3\n容错 = 1\n"));
    const FilterSet before = window()->currentSet();
    const QString countBefore = countText();

    // Something else, then the file again.
    type("bankers", "");
    switchOn(ConditionKind::Ac, "8-10");
    QTest::mouseClick(part<QPushButton>("removeGroup0"), Qt::LeftButton);
    QVERIFY(waitForCount());
    // Guards the comparison below: if the edits had left the set as it was, opening the file would
    // prove nothing.
    QVERIFY(!(window()->currentSet() == before));
    setFileDialogHook([&](const FileDialogRequest &request) {
        return request.kind == FileDialogRequest::Kind::Open ? saved : QString();
    });
    QTest::mouseClick(part<QPushButton>("openSet"), Qt::LeftButton);
    // Checked without waiting: the set is in place when the click returns, and only the count
    // follows later.
    QVERIFY(window()->currentSet() == before);
    QVERIFY(waitForCount());
    QCOMPARE(countText(), countBefore);
    QCOMPARE(part<QLineEdit>("valueGroup0")->text(), QString("01-11 : 1-3"));
    QVERIFY(part<QCheckBox>("on0")->isChecked());
    // This condition was switched on after saving, so opening a file replaces the whole set and
    // does not add to it.
    QVERIFY(!part<QCheckBox>(QString("on%1").arg(int(ConditionKind::Ac)))->isChecked());
    QVERIFY(m_boxes->errorBoxes().empty());
}

void TestFilterWindow::refusesASetFileWithItsLine()
{
    QVERIFY(openWithShortcut());
    switchOn(ConditionKind::Span, "20-30");
    QVERIFY(waitForCount());
    const FilterSet before = window()->currentSet();
    const QString path = m_dir->filePath("bad.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line is valid, the second adds up to 7 instead of 6; one bad line must keep the
    // good one out as well.
    file.write("和值 = 90-120\n奇偶比 = 3:4\n");
    file.close();
    setFileDialogHook([&](const FileDialogRequest &) { return path; });
    QTest::mouseClick(part<QPushButton>("openSet"), Qt::LeftButton);
    const auto errors = m_boxes->errorBoxes();
    QCOMPARE(errors.size(), std::size_t(1));
    QVERIFY2(errors[0].text.contains("第 2 行：“3:4” 各项之和不是 6"), qPrintable(errors[0].text));
    QVERIFY(errors[0].text.contains("文件里的条件都没有用上"));
    QVERIFY(window()->currentSet() == before);
    QVERIFY(!part<QCheckBox>("on0")->isChecked());
}

void TestFilterWindow::restoresTheLastSet()
{
    QVERIFY(openWithShortcut());
    switchOn(ConditionKind::Tails, "0-1");
    type("kills", "33");
    QVERIFY(waitForCount());
    const FilterSet used = window()->currentSet();
    window()->close();
    // The next run of the program: a new main window, a new filter window.
    QVERIFY(reopenWith({}));
    QVERIFY(openWithShortcut());
    QVERIFY(window()->currentSet() == used);
    QCOMPARE(part<QLineEdit>("kills")->text(), QString("33"));
}

void TestFilterWindow::escCancelsTheCountThenCloses()
{
    QVERIFY(openWithShortcut());
    QVERIFY(waitForCount());
    switchOn(ConditionKind::Sum, "100-110");
    // The count starts once the edits pause: Esc now stops it, and leaves the window open.
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(window()->isVisible());
    QCOMPARE(countText(), QString("已取消计算。改动条件后重新计算。"));
    // Time for a count that was merely put off to start after all; the text must stay the same.
    QTest::qWait(300);
    QCOMPARE(countText(), QString("已取消计算。改动条件后重新计算。"));
    // With no count left to stop, the same key closes the window.
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
}

void TestFilterWindow::trendChartHeaderAddsToThePool()
{
    QVERIFY(openWithShortcut());
    type("kills", "05");
    QVERIFY(waitForCount());
    QVERIFY(window()->currentSet().kills == RedMask(1) << 4);
    // The trend chart, from the grid's shortcut.
    auto *grid = control<QWidget>("RxDBGrid1");
    QApplication::setActiveWindow(m_main.get());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    auto *chart = m_main->findChild<TrendChartWindow *>("trendChart");
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    auto *view = chart->findChild<TrendView *>("trendView");
    QPoint cell;
    // Walks along the header pixel by pixel until column 05 is met, then steps 2 pixels in from
    // its edge. A found cell has y = 5, so isNull() is true only while nothing is found.
    for (int x = 0; x < view->viewport()->width() && cell.isNull(); ++x)
        if (view->headerRedAt(QPoint(x, 5)) == 5)
            cell = QPoint(x + 2, 5);
    QVERIFY(!cell.isNull());
    // Must be set up before the event is sent, as it is what answers the menu.
    whenMenuShows([](QMenu *menu) {
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions()[0]->text(), QString("加入缩水号码池"));
        menu->actions()[0]->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell, view->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view->viewport(), &event);
    // Adding a red to the pool also takes it off the kills: bit 4, ball 05, moves from one mask to
    // the other.
    QTRY_VERIFY(window()->currentSet().kills == 0);
    QVERIFY(window()->currentSet().reds & (RedMask(1) << 4));
}

QTEST_MAIN(TestFilterWindow)
#include "tst_filterwindow.moc"
