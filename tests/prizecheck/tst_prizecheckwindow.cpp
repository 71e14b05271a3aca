/*
 * Drives the prize check window as a user would, through menus, keys and buttons, and compares its
 * tables, labels and result sheet with prizes worked out by hand. Each test starts from five small
 * draws; those that must catch a back-test while it runs reopen with 200,000. Tickets come either
 * from the main window's list, filled before the prize window opens, or from typing into its box
 * afterwards. A back-test runs in turns of the event loop, so tests wait on the cancel button or
 * the progress bar before they read results.
 */
#include "../mainwindow/mainwindowfixture.h"
#include "contextmenu.h"
#include "filedialogs.h"
#include "prizecheckwindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

// Splits the balls at single spaces into h[0] to h[5] for the reds and h[6] for the blue. A
// missing ball becomes an empty text, since value() does not fail past the end.
DrawRecord draw(const QString &period, const QString &balls)
{
    DrawRecord record;
    record.bh = period.toStdString();
    const QStringList texts = balls.split(' ');
    for (int i = 0; i < 7; ++i)
        record.h[size_t(i)] = texts.value(i).toStdString();
    return record;
}

// Five draws; 26013 holds a red out of range.
std::vector<DrawRecord> history()
{
    return {draw("26010", "01 02 03 04 05 06 07"), draw("26011", "01 02 03 04 05 33 07"),
            draw("26012", "01 02 03 10 11 12 16"), draw("26013", "01 02 03 04 05 34 07"),
            draw("26014", "01 02 03 20 21 22 16")};
}

// Many draws, so that a back-test of large tickets takes many turns of the event loop.
std::vector<DrawRecord> longHistory()
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 200000; ++i) {
        DrawRecord record;
        record.bh = QString("%1").arg(i, 6, 10, QChar('0')).toStdString();
        // The steps 0, 5, 10, 15, 20 and 25 stay different modulo 33, so the six reds of a draw
        // never repeat. Draw 0 gets 1 6 11 16 21 26; draw 4 wraps round and gets 29 1 6 11 16 21,
        // so the reds are not sorted.
        for (int k = 0; k < 6; ++k)
            record.h[size_t(k)] = std::to_string((7 * i + 5 * k) % 33 + 1);
        record.h[6] = std::to_string(i % 16 + 1);
        draws.push_back(record);
    }
    return draws;
}

// The tooltip a hover at pos shows, or an empty text when none shows.
QString tipAt(QWidget *widget, const QPoint &pos)
{
    QToolTip::hideText();
    // hideText() may take a moment to act, and a tooltip still in sight would be taken for the
    // answer to the new event. The text returned on a timeout matches no expected value, so the
    // comparison in the caller fails and shows it.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QString("the tooltip before stays");
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestPrizeCheckWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridMenuOpensWithTheGridsDraw();
    void listShortcutOpensWithTheCheckedLines();
    void ticketBoxShowsBetsCostAndRejects();
    void checksTheChosenDraw();
    void aPeriodNotStoredIsRefused();
    void drawChoiceFollowsTheTable();
    void backtestsTheRangeInForce();
    void backtestCanBeCancelled();
    void copiesAndSavesTheResults();
    void resultsFollowTheirInputs();
    void backtestStopsWhenItsInputsGo_data();
    void backtestStopsWhenItsInputsGo();
    void escapeAndCtrlWClose();
    void resultsHaveRoomAndCutCellsTellTheirText();
    void markedTicketCellTellsTheTicket();
    void aBigPasteIsListedAndEditedLineByLine();

private:
    // checkedRow counts from the top of the whole list, not from the first line added here; -1
    // leaves the new lines unchecked.
    void addTickets(const QStringList &lines, int checkedRow = -1);
    PrizeCheckWindow *openFromMenu(QWidget *widget, QString *shortcutShown = nullptr);
    // Looked up anew at each call, and null until the window has been opened once. A closed window
    // is still found, which the tests use to read its labels after closing.
    PrizeCheckWindow *window() const { return m_main->findChild<PrizeCheckWindow *>("prizeCheck"); }
    // Needs the window to exist already, so a test calls openFromMenu() or sends the shortcut
    // first.
    template <typename T> T *part(const QString &name) const
    {
        return window()->findChild<T *>(name);
    }
    void typeTickets(const QString &text);
};

void TestPrizeCheckWindow::init()
{
    QVERIFY(setUpFixture());
    QVERIFY(reopenWith(history()));
}

// Runs after a failed test too. The hook of the saving test refers to that test's local variables,
// so it must be gone before another dialog could call it.
void TestPrizeCheckWindow::cleanup()
{
    setFileDialogHook(nullptr);
    tearDownFixture();
}

void TestPrizeCheckWindow::addTickets(const QStringList &lines, int checkedRow)
{
    auto *list = control<QListWidget>("CheckListBox1");
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line);
        // The box of an item shows and can be ticked only with this flag.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list->addItem(item);
    }
    if (checkedRow >= 0)
        list->item(checkedRow)->setCheckState(Qt::Checked);
}

// Opens the window by a right click on widget and the menu entry chosen by keyboard. Returns null
// when the entry was not found or the window did not show. shortcutShown, if given, receives the
// part of the entry after the tab.
PrizeCheckWindow *TestPrizeCheckWindow::openFromMenu(QWidget *widget, QString *shortcutShown)
{
    bool chosen = false;
    // Registered before the click, as the menu has to be answered while the event is still being
    // handled: chosen is read right after sendEvent() returns.
    whenMenuShows([&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            // Only the label before the tab is compared, so a changed shortcut does not hide the
            // entry from this search.
            if (action->text().section('\t', 0, 0) != QString("兑奖…"))
                continue;
            if (shortcutShown)
                *shortcutShown = action->text().section('\t', 1);
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            chosen = true;
            return;
        }
        // Without the entry the menu is closed, so that it does not stay open and hold up the
        // test; chosen stays false.
        menu->close();
    });
    // A right click lands on the scroll area's viewport, which hands it to the area's menu.
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    QWidget *target = area ? area->viewport() : widget;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    if (!chosen || !window() || !QTest::qWaitForWindowExposed(window()))
        return nullptr;
    return window();
}

// Replaces the text of the ticket box and waits until the table lists it. The wait expects one row
// for each line, so text must hold no blank lines, which the table leaves out. A failed check in
// here ends this helper alone; the calling test goes on, marked as failed.
void TestPrizeCheckWindow::typeTickets(const QString &text)
{
    auto *edit = part<QPlainTextEdit>("ticketEdit");
    edit->selectAll();
    // commit() is told no widget, so the box must hold the focus by then.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    QVERIFY(commit(text));
    QVERIFY(QTest::qWaitFor([&] {
        return part<QTableView>("ticketTable")->model()->rowCount() == text.split('\n').size() ||
               text.isEmpty();
    }));
}

void TestPrizeCheckWindow::gridMenuOpensWithTheGridsDraw()
{
    addTickets({"01,02,03,04,05,06,07", "01,02,03,20,21,22,16"});
    // Grid rows count from 0 in the order of history(), so row 2 is 26012.
    m_table->moveToGridRow(2);
    QString shortcut;
    PrizeCheckWindow *prize = openFromMenu(control<DrawGrid>("RxDBGrid1"), &shortcut);
    QVERIFY(prize);
    QCOMPARE(shortcut, QKeySequence(Qt::CTRL | Qt::Key_J).toString());
    QCOMPARE(prize->windowTitle(), QString("兑奖"));
    QVERIFY(prize->isWindow());
    QCOMPARE(prize->chosenPeriod(), QString("26012"));
    // No line of the list is checked, so both are taken over, in the list's order.
    QCOMPARE(part<QPlainTextEdit>("ticketEdit")->toPlainText(),
             QString("01,02,03,04,05,06,07\n01,02,03,20,21,22,16"));
    QVERIFY(part<QPlainTextEdit>("ticketEdit")->placeholderText().contains("胆 01 02 拖"));
    // The same window again, with the grid's new draw.
    prize->close();
    m_table->moveToGridRow(0);
    QCOMPARE(openFromMenu(control<DrawGrid>("RxDBGrid1")), prize);
    QCOMPARE(prize->chosenPeriod(), QString("26010"));
    // Reopening must not leave a second window behind; this also keeps the lookup by name
    // unambiguous.
    QCOMPARE(m_main->findChildren<PrizeCheckWindow *>().size(), 1);
}

void TestPrizeCheckWindow::listShortcutOpensWithTheCheckedLines()
{
    // Only row 1 is checked, so only the second ticket may reach the box.
    addTickets({"01,02,03,04,05,06,07", "01,02,03,20,21,22,16", "01,02,03,04,05,33,07"}, 1);
    auto *list = control<QListWidget>("CheckListBox1");
    // The shortcut is the main window's: no action of the list or the grid holds the same keys.
    QAction *own = m_main->findChild<QAction *>("prizeCheckShortcut");
    QVERIFY(own);
    QCOMPARE(own->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    // The cast gives both entries the type QWidget *, without which the braces would have no
    // common type.
    for (QWidget *widget : {static_cast<QWidget *>(list), control<QWidget>("RxDBGrid1")}) {
        for (QAction *other : widget->actions())
            QVERIFY2(other->shortcut() != own->shortcut(), qPrintable(other->text()));
    }
    list->setFocus();
    QTest::keyClick(list, Qt::Key_J, Qt::ControlModifier);
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCOMPARE(part<QPlainTextEdit>("ticketEdit")->toPlainText(), QString("01,02,03,20,21,22,16"));
    QCOMPARE(window()->chosenPeriod(), QString("26014")); // the last stored draw
    QString shortcut;
    // With the last check mark gone, the same opening falls back to the three lines of the list.
    list->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(openFromMenu(list, &shortcut));
    QCOMPARE(shortcut, QKeySequence(Qt::CTRL | Qt::Key_J).toString());
    QCOMPARE(part<QPlainTextEdit>("ticketEdit")->toPlainText().split('\n').size(), 3);
}

void TestPrizeCheckWindow::ticketBoxShowsBetsCostAndRejects()
{
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    typeTickets("01 02 03 04 05 06 07 08 + 05 09\n胆 01 02 拖 03 04 05 06 07 + 09\n"
                "01 02 03 04 05 05 + 07\n01,02,03,04,05,06,07");
    const QAbstractItemModel *table = part<QTableView>("ticketTable")->model();
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->index(r, c).data().toString();
        return cells;
    };
    QCOMPARE(row(0), (QStringList{"1", "56", "112", "复式"}));
    QCOMPARE(row(1), (QStringList{"2", "5", "10", "胆拖"}));
    // A refused line keeps its row and number, with bets and cost empty and the reason in the last
    // column, followed by the line itself.
    QCOMPARE(row(2), (QStringList{"3", "", "", "无效：红球 05 重复（01 02 03 04 05 05 + 07）"}));
    QCOMPARE(row(3), (QStringList{"4", "1", "2", "单式"}));
    const QString summary = part<QLabel>("ticketSummary")->text();
    // 56 + 5 + 1 = 62 bets; the refused line adds nothing.
    QVERIFY2(summary.contains("有效 3 行，共 62 注，124 元"), qPrintable(summary));
    QVERIFY2(summary.contains("1 行无效"), qPrintable(summary));
}

void TestPrizeCheckWindow::checksTheChosenDraw()
{
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    typeTickets("01,02,03,04,05,06,16\n01 02 03 04 05 06 07 08 + 07 09\n"
                "胆 01 02 拖 03 20 21 22 30 + 16\n01,02,03,30,31,32,07");
    auto *choice = part<QComboBox>("drawChoice");
    choice->setFocus();
    // Selected first, so that the typed digits replace the period already there instead of joining
    // it.
    choice->lineEdit()->selectAll();
    QTest::keyClicks(choice->lineEdit(), "26010");
    // The label follows the typing before the button is pressed. It is rich text, and the spaces
    // around the number keep the search from matching digits elsewhere.
    QVERIFY(part<QLabel>("drawBalls")->text().contains("&nbsp;07&nbsp;"));
    QTest::mouseClick(part<QPushButton>("checkButton"), Qt::LeftButton);
    QVERIFY(m_boxes->errorBoxes().empty());
    auto *results = part<QTableWidget>("resultTable");
    QCOMPARE(results->rowCount(), 4);
    const QStringList header = window()->results().header;
    // Columns are found by their heading, so the test does not depend on their order.
    const auto column = [&](const QString &name) {
        return int(header.indexOf(name));
    };
    const auto text = [&](int r, const QString &name) {
        return results->item(r, column(name))->text();
    };
    QCOMPARE(text(0, "二等奖"), QString("1"));
    QCOMPARE(text(1, "一等奖"), QString("1"));
    QCOMPARE(text(1, "三等奖"), QString("12"));
    // 4+1 comes C(6,4) × C(2,2) = 15 times with blue 07, and 5+0 comes 12 times with blue 09; both
    // are fourth prizes, 27 together.
    QCOMPARE(text(1, "四等奖"), QString("27"));
    QCOMPARE(text(1, "五等奖"), QString("15"));
    // 12 × 3000 + 27 × 200 + 15 × 10 = 36000 + 5400 + 150. The first and second prizes float and
    // are not in this sum.
    QCOMPARE(text(1, "固定奖金（元）"), QString("41550"));
    QCOMPARE(text(2, "固定奖金（元）"), QString("0"));
    QCOMPARE(text(3, "五等奖"), QString("1"));
    // The matched balls stand out: six reds on the first line, bankers 01 02 and drag 03.
    const auto marked = [&](int r) {
        auto *label = qobject_cast<QLabel *>(results->cellWidget(r, 1));
        return label ? int(label->text().count("background-color")) : -1;
    };
    // Each marked ball has one background colour in the label's HTML, so counting them counts the
    // matches. The second line has seven: six reds and blue 07.
    QCOMPARE(marked(0), 6);
    QCOMPARE(marked(1), 7);
    QCOMPARE(marked(2), 3);
    const QString summary = part<QLabel>("summaryLabel")->text();
    QVERIFY2(summary.contains("一等奖 1 注（浮动）；二等奖 2 注（浮动）；三等奖 12 注 × 3000 元"),
             qPrintable(summary));
    // 41550 from the second line and 10 from the fourth.
    QVERIFY2(summary.contains("固定奖金合计：41560 元，另有浮动奖金"), qPrintable(summary));
    // 1 + 56 + 5 + 1 = 63 bets at 2 yuan.
    QVERIFY2(summary.contains("投注成本：126 元"), qPrintable(summary));
    QVERIFY(!summary.contains("福运奖"));

    // From 26014 on, 3+0 is shown apart and left out of the fixed total.
    choice->setCurrentText("26014");
    QTest::mouseClick(part<QPushButton>("checkButton"), Qt::LeftButton);
    QCOMPARE(text(3, "福运奖（特别规定期间）"), QString("1"));
    // The lucky prize has a column of its own, so the fixed amount of the line stays 0.
    QCOMPARE(text(3, "固定奖金（元）"), QString("0"));
    const QString lucky = part<QLabel>("summaryLabel")->text();
    QVERIFY2(lucky.contains("福运奖（特别规定期间） 21 注，每注 5 元，共 105 元，未计入合计"),
             qPrintable(lucky));
    QVERIFY(lucky.contains("特别规定期间开奖时才有"));
}

void TestPrizeCheckWindow::aPeriodNotStoredIsRefused()
{
    addTickets({"01,02,03,04,05,06,07"});
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    auto *choice = part<QComboBox>("drawChoice");
    // 25999 is not stored at all, while 26013 is stored but has red 34. The two must be told apart
    // by their messages.
    for (const QString &period : {QString("25999"), QString("26013")}) {
        choice->setCurrentText(period);
        QTest::mouseClick(part<QPushButton>("checkButton"), Qt::LeftButton);
    }
    const auto errors = m_boxes->errorBoxes();
    QCOMPARE(errors.size(), size_t(2));
    QVERIFY2(errors[0].text.contains("没有第 25999 期的开奖数据"), qPrintable(errors[0].text));
    QVERIFY2(errors[1].text.contains("第 26013 期的开奖号码不是"), qPrintable(errors[1].text));
    // The ticket was valid, so only the refused draw keeps the table empty; no result of the
    // opening may remain either.
    QCOMPARE(part<QTableWidget>("resultTable")->rowCount(), 0);
}

void TestPrizeCheckWindow::drawChoiceFollowsTheTable()
{
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    auto *choice = part<QComboBox>("drawChoice");
    // The unusable draw 26013 is counted here as well; it is refused only when checked.
    QCOMPARE(choice->count(), 5);
    QCOMPARE(part<QRadioButton>("allScope")->text(), QString("全部开奖（5 期）"));
    m_table->insert();
    const QStringList texts = {"26015", "05", "06", "07", "08", "09", "10", "11"};
    // Eight fields: the period, six reds and the blue, in the order of FieldNames.
    for (int field = 0; field < 8; ++field)
        m_table->setFieldText(FieldNames[field], texts[field].toStdString());
    m_table->post();
    QCOMPARE(choice->count(), 6);
    // The choice lists the newest draw first, unlike the grid, where it comes last.
    QCOMPARE(choice->itemText(0), QString("26015"));
    QCOMPARE(part<QRadioButton>("allScope")->text(), QString("全部开奖（6 期）"));
    choice->setCurrentText("26015");
    QVERIFY(part<QLabel>("drawBalls")->text().contains("&nbsp;11&nbsp;"));
    // The new draw is the last record, so this deletes the very draw now chosen, and the choice
    // must move to one that still exists.
    m_table->last();
    m_table->deleteCurrent();
    QCOMPARE(choice->count(), 5);
    QCOMPARE(window()->chosenPeriod(), QString("26014"));
}

void TestPrizeCheckWindow::backtestsTheRangeInForce()
{
    addTickets({"01,02,03,04,05,06,07", "01,02,03,20,21,22,16"});
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    part<QRadioButton>("allScope")->click();
    QTest::mouseClick(part<QPushButton>("backtestButton"), Qt::LeftButton);
    // The cancel button is enabled only while a back-test runs, so its going grey marks the end.
    // Waiting also keeps the event loop turning, without which the counting would not go on.
    QVERIFY(QTest::qWaitFor([&] { return !part<QPushButton>("cancelButton")->isEnabled(); }));
    QVERIFY(m_boxes->errorBoxes().empty());
    const ResultSheet &sheet = window()->results();
    QCOMPARE(sheet.rows.size(), 2);
    const auto text = [&](int r, const QString &name) {
        return sheet.rows[r][sheet.header.indexOf(name)];
    };
    // 26010 6+1, 26011 5+1, 26012 3+0 (before the lucky rule), 26014 3+0 (from it).
    QCOMPARE(text(0, "一等奖"), QString("1"));
    QCOMPARE(text(0, "三等奖"), QString("1"));
    QCOMPARE(text(0, "福运奖（特别规定期间）"), QString("1"));
    // Only the third prize of 26011 counts: the first prize floats and the lucky one is left out
    // of the sum.
    QCOMPARE(text(0, "固定奖金（元）"), QString("3000"));
    // Four usable draws at 2 yuan for one bet; the skipped 26013 costs nothing.
    QCOMPARE(text(0, "成本（元）"), QString("8"));
    QCOMPARE(text(0, "最佳"), QString("一等奖（26010 期）"));
    QCOMPARE(text(0, "查重"),
             QString("六红出过 1 次（26010），连蓝球 1 次（26010）；最接近：26010 期 6+1"));
    QCOMPARE(text(1, "最佳"), QString("一等奖（26014 期）"));
    QVERIFY(sheet.summary.contains("1 期数据无效，已跳过"));
    // 1000 is the full scale of the bar, whatever the number of draws.
    QCOMPARE(part<QProgressBar>("backtestProgress")->value(), 1000);

    // The range in force: 26011..26012 only.
    filterKeepingTheFocus("26011", "26012");
    QCOMPARE(part<QRadioButton>("rangeScope")->text(), QString("当前范围（2 期）"));
    part<QRadioButton>("rangeScope")->click();
    QTest::mouseClick(part<QPushButton>("backtestButton"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !part<QPushButton>("cancelButton")->isEnabled(); }));
    QCOMPARE(window()->results().title, QString("回测：当前范围，2 期"));
    // 26010 with its first prize is outside the range now, so the best is the 5+1 of 26011.
    QCOMPARE(window()->results().rows[0][window()->results().header.indexOf("最佳")],
             QString("三等奖（26011 期）"));
}

void TestPrizeCheckWindow::backtestCanBeCancelled()
{
    QVERIFY(reopenWith(longHistory()));
    QStringList tickets;
    // A valid line of 16 reds and 2 blues stands for C(16,6) × 2 = 16016 bets, so that the run is
    // still going when the test acts on it.
    for (int i = 0; i < 20; ++i)
        tickets << QString("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 %1 + 01 02").arg(16 + i);
    addTickets(tickets);
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    part<QRadioButton>("allScope")->click();
    auto *progress = part<QProgressBar>("backtestProgress");
    QTest::mouseClick(part<QPushButton>("backtestButton"), Qt::LeftButton);
    QVERIFY(part<QPushButton>("cancelButton")->isEnabled());
    QVERIFY(!part<QPushButton>("backtestButton")->isEnabled());
    // The counting goes on in turns of the event loop: progress shows between them.
    QVERIFY(QTest::qWaitFor([&] { return progress->value() > 0; }));
    // Cancelling proves something only if the run has not ended yet.
    QVERIFY(progress->value() < 1000);
    QTest::mouseClick(part<QPushButton>("cancelButton"), Qt::LeftButton);
    QCOMPARE(part<QLabel>("summaryLabel")->text(), QString("回测已取消。"));
    QVERIFY(part<QPushButton>("backtestButton")->isEnabled());
    QVERIFY(!part<QPushButton>("cancelButton")->isEnabled());
    // Gives a turn already queued the time to run; it must not fill the table or move the bar
    // after the cancel.
    QTest::qWait(50);
    QCOMPARE(part<QTableWidget>("resultTable")->rowCount(), 0);
    QCOMPARE(progress->value(), 0);
}

void TestPrizeCheckWindow::copiesAndSavesTheResults()
{
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    typeTickets("01,02,03,04,05,06,07");
    QTest::mouseClick(part<QPushButton>("copyButton"), Qt::LeftButton);
    // The single request is the window's message that there is nothing to copy. Later checks use
    // requests.back(), as this one stays in the list.
    QCOMPARE(m_boxes->requests.size(), size_t(1)); // nothing to copy yet
    part<QComboBox>("drawChoice")->setCurrentText("26010");
    QTest::mouseClick(part<QPushButton>("checkButton"), Qt::LeftButton);
    QTest::mouseClick(part<QPushButton>("copyButton"), Qt::LeftButton);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    // The copied text has a title line, then the headings, then the rows, with tabs between cells
    // so that it pastes into a spreadsheet.
    QCOMPARE(copied.value(0), QString("兑奖：第 26010 期 01 02 03 04 05 06 + 07"));
    QVERIFY(copied.value(1).startsWith("行\t号码\t类型\t注数\t一等奖"));
    QVERIFY(copied.value(2).startsWith("1\t01 02 03 04 05 06 + 07\t单式\t1\t1\t"));

    QString asked;
    // Chosen without an extension, to see that the window adds .csv itself.
    const QString chosen = m_dir->filePath("结果");
    setFileDialogHook([&](const FileDialogRequest &request) {
        asked = request.path;
        return chosen;
    });
    QTest::mouseClick(part<QPushButton>("saveButton"), Qt::LeftButton);
    QVERIFY(asked.endsWith("兑奖结果.csv"));
    QFile file(chosen + ".csv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the Chinese
    // text. It takes three bytes, skipped below before the text is compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    QCOMPARE(lines.value(0), QString("兑奖：第 26010 期 01 02 03 04 05 06 + 07"));
    QVERIFY(lines.value(1).startsWith("行,号码,类型,注数,一等奖"));
    QVERIFY(lines.value(2).startsWith("1,01 02 03 04 05 06 + 07,单式,1,1,"));
    // The file also holds the summary, one line of it for each line of the CSV.
    QVERIFY(lines.contains("投注成本：2 元"));
    QVERIFY(m_boxes->errorBoxes().empty());
    // Done, as the grid's export says it: the count and the file.
    QCOMPARE(
        m_boxes->requests.back().text,
        QString("已把 1 行兑奖结果保存到“%1”。").arg(QDir::toNativeSeparators(chosen + ".csv")));
    // The message belongs to the prize window, not to the main window behind it.
    QCOMPARE(m_boxes->requests.back().window, window());
}

// Opened with tickets and a draw, the window shows their check at once; another opening, another
// draw or an edit of the box never leaves the earlier result in sight.
void TestPrizeCheckWindow::resultsFollowTheirInputs()
{
    addTickets({"01,02,03,04,05,06,07"});
    m_table->moveToGridRow(0);
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    auto *results = part<QTableWidget>("resultTable");
    auto *summary = part<QLabel>("summaryLabel");
    // value() gives an empty text for a missing row or column, so a lost result fails the
    // comparison instead of crashing the test.
    const auto cellText = [&](int r, const QString &name) {
        return window()->results().rows.value(r).value(window()->results().header.indexOf(name));
    };
    // The check button has not been pressed: opening alone made this result.
    QCOMPARE(results->rowCount(), 1);
    QVERIFY2(summary->text().startsWith("兑奖：第 26010 期"), qPrintable(summary->text()));
    QVERIFY2(summary->text().contains("号码：号码框第 1 行，共 1 注"), qPrintable(summary->text()));
    QCOMPARE(cellText(0, "一等奖"), QString("1"));

    // Reopened with other tickets and another draw: their result, not the earlier one.
    window()->close();
    control<QListWidget>("CheckListBox1")->clear();
    addTickets({"01,02,03,20,21,22,16", "01,02,03,30,31,32,07"});
    m_table->moveToGridRow(4);
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    // The pointers taken before closing still serve, because the same window opens again.
    QCOMPARE(results->rowCount(), 2);
    QVERIFY2(summary->text().startsWith("兑奖：第 26014 期"), qPrintable(summary->text()));
    QVERIFY2(summary->text().contains("号码：号码框中有效的 2 行（第 1 至 2 行），共 2 注"),
             qPrintable(summary->text()));
    QCOMPARE(cellText(0, "一等奖"), QString("1"));
    // A prize not won leaves its cell empty rather than showing 0.
    QCOMPARE(cellText(1, "一等奖"), QString());

    // Another draw chosen: the result goes until checked again.
    part<QComboBox>("drawChoice")->setCurrentText("26012");
    QCOMPARE(results->rowCount(), 0);
    QVERIFY2(summary->text().contains("期号已改变"), qPrintable(summary->text()));
    QTest::mouseClick(part<QPushButton>("checkButton"), Qt::LeftButton);
    QCOMPARE(results->rowCount(), 2);
    QVERIFY(summary->text().startsWith("兑奖：第 26012 期"));

    // An edit of the box: the same.
    auto *edit = part<QPlainTextEdit>("ticketEdit");
    edit->setFocus();
    // Ctrl+End then Backspace cuts the last ticket's blue from 07 to 0. An edit has to clear the
    // result even before anything is checked again.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(results->rowCount(), 0);
    QVERIFY(window()->results().rows.isEmpty());
    QVERIFY2(summary->text().contains("号码已修改"), qPrintable(summary->text()));

    // A change of the stored draws: the same.
    QTest::mouseClick(part<QPushButton>("checkButton"), Qt::LeftButton);
    // The shortened line with blue 0 is no longer valid, so one ticket of the two is left.
    QCOMPARE(results->rowCount(), 1);
    m_table->last();
    // Deletes 26014 while 26012 is the one checked: a change of another draw clears the result as
    // well.
    m_table->deleteCurrent();
    QCOMPARE(results->rowCount(), 0);
    QVERIFY2(summary->text().contains("开奖数据有变化"), qPrintable(summary->text()));
    QVERIFY(m_boxes->errorBoxes().empty());
}

void TestPrizeCheckWindow::backtestStopsWhenItsInputsGo_data()
{
    // Two ways for a run to lose its inputs, each with its own message, so that the user learns
    // why it stopped.
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<QString>("status");
    QTest::newRow("box edited") << false << QString("号码已修改，回测已停止。请重新回测。");
    QTest::newRow("window closed") << true << QString("窗口已关闭，回测已停止。");
}

void TestPrizeCheckWindow::backtestStopsWhenItsInputsGo()
{
    QFETCH(bool, closeWindow);
    QFETCH(QString, status);
    QVERIFY(reopenWith(longHistory()));
    QStringList tickets;
    for (int i = 0; i < 20; ++i)
        tickets << QString("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 %1 + 01 02").arg(16 + i);
    addTickets(tickets);
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    part<QRadioButton>("allScope")->click();
    QTest::mouseClick(part<QPushButton>("backtestButton"), Qt::LeftButton);
    // The run must be under way first, or the edit or the closing would find nothing to stop.
    QVERIFY(QTest::qWaitFor([&] { return part<QProgressBar>("backtestProgress")->value() > 0; }));
    if (closeWindow) {
        window()->close();
    } else {
        auto *edit = part<QPlainTextEdit>("ticketEdit");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    // Checked without waiting: the run stops within the edit or the closing itself, not in a later
    // turn.
    QVERIFY(!part<QPushButton>("cancelButton")->isEnabled());
    QCOMPARE(part<QLabel>("summaryLabel")->text(), status);
    // Long enough for a leftover turn to show itself by writing results.
    QTest::qWait(300);
    QVERIFY(window()->results().rows.isEmpty());
    QCOMPARE(part<QTableWidget>("resultTable")->rowCount(), 0);
}

// Esc and Ctrl+W close the window; while a back-test runs, Esc stops it first.
void TestPrizeCheckWindow::escapeAndCtrlWClose()
{
    QVERIFY(reopenWith(longHistory()));
    addTickets({"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 + 01 02"});
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // The text box handles keys of its own, so the shortcuts are tried with the focus in it.
        part<QPlainTextEdit>("ticketEdit")->setFocus();
        QTest::keySequence(window(), keys);
        QVERIFY2(!window()->isVisible(), qPrintable(keys.toString()));
    }
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    QApplication::setActiveWindow(window());
    QVERIFY(QTest::qWaitForWindowActive(window()));
    part<QRadioButton>("allScope")->click();
    QTest::mouseClick(part<QPushButton>("backtestButton"), Qt::LeftButton);
    QVERIFY(part<QPushButton>("cancelButton")->isEnabled());
    // The first Esc only cancels, and the window stays; the second, with nothing running, closes
    // it.
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(window()->isVisible());
    QVERIFY(!part<QPushButton>("cancelButton")->isEnabled());
    QCOMPARE(part<QLabel>("summaryLabel")->text(), QString("回测已取消。"));
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
}

// After a back-test the results take most of the height; a cell cut at its column's width tells
// its whole text when hovered, and the marked ticket cell tells the ticket.
void TestPrizeCheckWindow::resultsHaveRoomAndCutCellsTellTheirText()
{
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    // The number of rows that fit depends on the height, so the size is fixed before measuring.
    window()->resize(960, 680);
    QStringList tickets;
    // The sixth red runs from 06 to 32 and then starts again, so the 30 lines are valid though the
    // last three repeat the first three.
    for (int i = 0; i < 30; ++i)
        tickets << QString("01 02 03 04 05 %1 + 07").arg(6 + i % 27, 2, 10, QChar('0'));
    typeTickets(tickets.join('\n'));
    part<QRadioButton>("allScope")->click();
    QTest::mouseClick(part<QPushButton>("backtestButton"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !part<QPushButton>("cancelButton")->isEnabled(); }));
    auto *results = part<QTableWidget>("resultTable");
    QCOMPARE(results->rowCount(), 30);
    // Lets the layout settle, since the heights below are read from it.
    QApplication::processEvents();
    const int shownRows = results->viewport()->height() / results->rowHeight(0);
    QVERIFY2(shownRows >= 12, qPrintable(QString::number(shownRows)));

    const int column = int(window()->results().header.indexOf("查重"));
    results->setColumnWidth(column, 80);
    // A last section that stretches takes the free width and ignores the one set, so stretching is
    // turned off and the width set again.
    if (column == results->columnCount() - 1)
        results->horizontalHeader()->setStretchLastSection(false);
    results->setColumnWidth(column, 80);
    // A cell outside the viewport would have no place to hover.
    results->scrollTo(results->model()->index(0, column));
    QApplication::processEvents();
    const QString whole = window()->results().rows[0][column];
    const QRect cut = results->visualRect(results->model()->index(0, column));
    // Makes sure that the text really is cut, or the tooltip would prove nothing.
    QVERIFY(results->fontMetrics().horizontalAdvance(whole) > cut.width());
    QCOMPARE(tipAt(results->viewport(), cut.center()), whole);
    // A cell that shows all of its text has no tooltip.
    const QRect whole0 = results->visualRect(results->model()->index(0, 0));
    QCOMPARE(tipAt(results->viewport(), whole0.center()), QString());
}

// The check marks the ticket's balls in a label over the ticket cell; hovered, it tells the
// ticket.
void TestPrizeCheckWindow::markedTicketCellTellsTheTicket()
{
    addTickets({"01,02,03,04,05,06,07", "胆 01 02 拖 03 04 05 06 07 + 09"});
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    const ResultSheet &sheet = window()->results();
    // Opening has already checked both tickets, so the labels are there without pressing the
    // button.
    QCOMPARE(sheet.rows.size(), 2);
    auto *results = part<QTableWidget>("resultTable");
    for (int row = 0; row < 2; ++row) {
        auto *label = qobject_cast<QLabel *>(results->cellWidget(row, sheet.ticketColumn));
        QVERIFY(label);
        // The label covers the cell and receives the hover in its place, so the event goes to the
        // label and not to the viewport.
        QCOMPARE(tipAt(label, label->rect().center()), sheet.rows[row][sheet.ticketColumn]);
    }
}

// 20,000 lines pasted are all listed; an edit of one line changes its row and the counts only,
// and a new line numbers the rows after it again.
void TestPrizeCheckWindow::aBigPasteIsListedAndEditedLineByLine()
{
    QVERIFY(openFromMenu(control<QListWidget>("CheckListBox1")));
    constexpr int Lines = 20000;
    QStringList lines;
    // Every hundredth line is blank, which leaves 19,800 to list. Blues run from 1 to 16 without a
    // leading zero, which the box accepts.
    for (int i = 0; i < Lines; ++i)
        lines << (i % 100 == 99 ? QString() : QString("01 02 03 04 05 06 + %1").arg(i % 16 + 1));
    auto *edit = part<QPlainTextEdit>("ticketEdit");
    edit->setPlainText(lines.join('\n'));
    const QAbstractItemModel *table = part<QTableView>("ticketTable")->model();
    const int listed = Lines - Lines / 100;
    QCOMPARE(table->rowCount(), listed);
    // One bet a line, so the cost is 2 × 19,800 = 39,600 yuan. Both %1 are filled by the first
    // arg().
    QVERIFY2(part<QLabel>("ticketSummary")
                 ->text()
                 .startsWith(QString("有效 %1 行，共 %1 注，%2 元").arg(listed).arg(2 * listed)),
             qPrintable(part<QLabel>("ticketSummary")->text()));

    // Line 10,001 (row 9,901) made invalid by a keystroke.
    QTextCursor cursor(edit->document()->findBlockByNumber(10000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(cursor);
    edit->setFocus();
    QTest::keyClicks(edit, "9");
    QCOMPARE(table->index(9900, 0).data().toString(), QString("10001"));
    QVERIFY2(table->index(9900, 3).data().toString().startsWith("无效：蓝球 19 超出"),
             qPrintable(table->index(9900, 3).data().toString()));
    QVERIFY(part<QLabel>("ticketSummary")->text().contains("1 行无效"));
    // A new line before it: the rows after it are numbered again.
    cursor.movePosition(QTextCursor::StartOfBlock);
    edit->setTextCursor(cursor);
    QTest::keyClick(edit, Qt::Key_Return);
    // The new line is blank, so it adds no row, but it still counts as a line.
    QCOMPARE(table->rowCount(), listed);
    QCOMPARE(table->index(9900, 0).data().toString(), QString("10002"));
    // The last line is blank: the last row is the line before it.
    QCOMPARE(table->index(listed - 1, 0).data().toString(), QString::number(Lines));
    // Lines removed across blank ones: the rows and counts follow.
    QTextCursor selection(edit->document()->findBlockByNumber(50));
    selection.setPosition(edit->document()->findBlockByNumber(350).position(),
                          QTextCursor::KeepAnchor);
    edit->setTextCursor(selection);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(table->rowCount(), listed - 297);
    QCOMPARE(table->index(50, 0).data().toString(), QString("51"));
    // The last listed line was number 20,000 after the insertion and moves up by the 300 lines
    // removed.
    QCOMPARE(table->index(table->rowCount() - 1, 0).data().toString(),
             QString::number(Lines - 300));
}

QTEST_MAIN(TestPrizeCheckWindow)
#include "tst_prizecheckwindow.moc"
