// Tickets as the user makes them in the main window: ball clicks, random tickets, the list.

#include "mainwindowfixture.h"

#include "add.h"
#include "checklistdelegate.h"
#include "colours.h"
#include "drawgrid.h"
#include "fixedclock.h"
#include "flatbutton.h"
#include "randomtickets.h"
#include "shadowlabel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Clock readings here are in milliseconds, so 12 * Hour gives 43200000, which is noon in the
// millisecondOfDay column.
constexpr long long Hour = 3600 * 1000;
constexpr long long Day20240601 = 19875; // days from 1970-01-01 to 2024-06-01

// What the display reads before the first ball click. It is not a composition: the first red
// replaces it, and a refused blue leaves the display empty instead.
const QString StartDisplay = QStringLiteral("88,88,88,88,88,88,88");
const QString RepeatText = QStringLiteral("不能重复选球，请重新选择！");
const QString SixRedsText = QStringLiteral("红球已选足6个，请选蓝球！");
const QString TooFewText = QStringLiteral("红球不足6个，请先选红球！");
const QStringList SixReds = {"r01", "r02", "r03", "r04", "r05", "r06"};
// The lines drawn for a clock reading of 00:00:00.000, in drawing order. Numbers within a line are
// not sorted, and the last one, the blue, may equal a red, as 08 does in the fourth line. The
// first line alone is also what a count of one draws at that time.
const QStringList FiveAtMidnight = {"01,29,06,09,22,10,02", "12,14,02,16,28,09,15",
                                    "12,26,11,23,28,24,05", "05,11,15,08,28,09,08",
                                    "05,29,09,26,33,16,15"};

// Reads the rows from top to bottom, so comparing the result with a list checks the order of the
// lines as well as their text.
QStringList texts(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

// QObject has to be the first base for moc to accept the class. Qt Test runs all the tests on one
// object, calling init() and cleanup() around each data row, so members such as m_clock keep their
// value unless init() resets them.
class TestMainTickets : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { tearDownFixture(); }

    void redsShowInClickOrder();
    void refusedClickShowsItsBoxAndChangesNothing_data();
    void refusedClickShowsItsBoxAndChangesNothing();
    void blueCompletesTheTicketAtTheEndOfTheList_data();
    void blueCompletesTheTicketAtTheEndOfTheList();
    void captionColourDecidesTheBall_data();
    void captionColourDecidesTheBall();
    void ballButtonsDoNotStayDown();
    void ticketBoxIsWindowModalAndLeavesTheAddDialogWorking();
    void randomTicketsFollowTheClockAndTheChosenCount_data();
    void randomTicketsFollowTheClockAndTheChosenCount();
    void clearEmptiesTheListAndLeavesTheCompositionAlone_data();
    void clearEmptiesTheListAndLeavesTheCompositionAlone();
    void ticketListKeepsOrderAndFillsColumnsTopToBottom();

private:
    QListWidget *list() const { return control<QListWidget>("CheckListBox1"); }
    QString display() const { return m_main->RxLabel3->text(); }
    // The texts of the boxes asked for so far, oldest first. It reads m_boxes, so it cannot be
    // used in a test that has reset that pointer to get real boxes.
    QStringList boxTexts() const
    {
        QStringList shown;
        for (const MessageBoxRequest &box : m_boxes->requests)
            shown << box.text;
        return shown;
    }

    // "r07" is red ball 07, "b16" blue ball 16.
    FlatButton *ball(const QString &code) const
    {
        // SpeedButtons holds the 33 reds first and the 16 blues after them. "r07" gives index 6,
        // "b01" index 33 and "b16" index 33 + 16 - 1 = 48. The code is not range checked.
        const int number = code.mid(1).toInt();
        return m_main->SpeedButtons[code.startsWith('r') ? number - 1 : 33 + number - 1];
    }
    // Clicks the balls where the user sees them; false when a button is covered there.
    [[nodiscard]] bool clickBalls(const QStringList &codes)
    {
        for (const QString &code : codes) {
            // QTest::mouseClick delivers to the widget it is given even when another one lies on
            // top, so the childAt() check is what notices a covered ball. On false the balls
            // before it in the list have already been clicked.
            FlatButton *button = ball(code);
            if (m_main->childAt(button->geometry().center()) != button)
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return true;
    }
    // Clicks the button that switches the window height and waits for the outer height, frame
    // included, because a window manager may apply a resize later. False means the height was not
    // reached before the wait timed out.
    [[nodiscard]] bool clickMoreButton(int expectedOuterHeight)
    {
        QTest::mouseClick(control<FlatButton>("SpeedButton57"), Qt::LeftButton);
        return QTest::qWaitFor(
            [&] { return m_main->frameGeometry().height() == expectedOuterHeight; });
    }
    // A radio button wider than its text misses clicks at its centre; the user aims at the dot.
    [[nodiscard]] bool chooseCount(const QString &item)
    {
        auto *choice = control<QRadioButton>(item);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        return choice->isChecked();
    }
    // Presses the access key's letter: with Alt over a field that takes text, or alone while
    // the grid, which takes no text, has the focus.
    [[nodiscard]] bool pressAccessKey(char letter, bool inGrid)
    {
        // The cast gives both branches a common type, as DrawGrid* and QLineEdit* do not convert
        // to each other.
        QWidget *focus = inGrid ? static_cast<QWidget *>(control<DrawGrid>("RxDBGrid1"))
                                : control<QLineEdit>("LabeledEdit3");
        focus->setFocus();
        // Focus may arrive only after events have been processed, and a key sent earlier would
        // test the wrong situation. A true result means only that the key was sent; callers wait
        // for its effect on the list.
        if (!QTest::qWaitFor([focus] { return QApplication::focusWidget() == focus; }))
            return false;
        QTest::keyClick(focus, letter, inGrid ? Qt::NoModifier : Qt::AltModifier);
        return true;
    }
    [[nodiscard]] bool ticketBandIsOutOfView() const
    {
        // 415 is the outer height, while the loop below compares with height(), the client area. A
        // button whose top is at or below the client height is clipped away completely.
        if (m_main->frameGeometry().height() != 415)
            return false;
        for (const char *name : {"SpeedButton55", "SpeedButton56"}) {
            if (control<FlatButton>(name)->y() < m_main->height())
                return false;
        }
        return true;
    }

    // The window gets the address of this clock, so a test changes the time with m_clock.set()
    // alone, even between two presses.
    FixedClock m_clock;
};

void TestMainTickets::init()
{
    // Clears the time left by the test before, since the test object is shared.
    // clearEmptiesTheListAndLeavesTheCompositionAlone relies on this: it sets no time and expects
    // the first midnight line.
    m_clock.set({});
    QVERIFY(setUpFixture());
    // Has to follow setUpFixture(), which provides the window.
    m_main->setClock(&m_clock);
}

void TestMainTickets::redsShowInClickOrder()
{
    QVERIFY(showActive());
    QCOMPARE(display(), StartDisplay);
    // 07 stays ahead of 01: the display keeps the order of the clicks and does not sort.
    const QStringList shown = {"07", "07,01", "07,01,33"};
    const QStringList clicked = {"r07", "r01", "r33"};
    for (int i = 0; i < clicked.size(); ++i) {
        QVERIFY(clickBalls({clicked[i]}));
        QCOMPARE(display(), shown[i]);
    }
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(list()->count(), 0);
}

void TestMainTickets::refusedClickShowsItsBoxAndChangesNothing_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // The icon travels as a plain int, so the test converts box.icon to int before comparing.
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("displayAfter");

    const int error = QMessageBox::Critical;
    const int information = QMessageBox::Information;
    QTest::newRow("red again") << QStringList{"r07", "r01"} << "r07"
                               << "错误" << RepeatText << error << "07,01";
    // r03 is both a repeat and a click beyond six reds. The repeat is reported, so that check
    // comes before the one for a full set.
    QTest::newRow("red among six again") << SixReds << "r03"
                                         << "错误" << RepeatText << error << "01,02,03,04,05,06";
    QTest::newRow("seventh red") << SixReds << "r33"
                                 << "提示" << SixRedsText << information << "01,02,03,04,05,06";
    // The one row where the display changes: it goes from the start text to empty, although no
    // ball was taken.
    QTest::newRow("blue first") << QStringList{} << "b01"
                                << "提示" << TooFewText << information << "";
    QTest::newRow("blue after five reds")
        << SixReds.mid(0, 5) << "b16"
        << "提示" << TooFewText << information << "01,02,03,04,05";
}

void TestMainTickets::refusedClickShowsItsBoxAndChangesNothing()
{
    QFETCH(QStringList, before);
    QFETCH(QString, click);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QString, displayAfter);
    QVERIFY(showActive());
    QVERIFY(clickBalls(before));
    QVERIFY(m_boxes->requests.empty());
    // Copies, not references, so that the values from before the refused click are still there to
    // compare with afterwards.
    const std::string pickText = PickText;
    const int32_t redPickCount = RedPickCount;
    const QString displayBefore = display();

    // The box is closed before the display changes.
    QString displayWhileUp;
    // This hook takes the place of the fixture's own, so it has to record the request itself. It
    // runs while the click is still being handled, which makes display() here the text the user
    // would see behind the box.
    setMessageBoxHook([&](const MessageBoxRequest &request) {
        m_boxes->requests.push_back(request);
        displayWhileUp = display();
        return QMessageBox::Ok;
    });
    QVERIFY(clickBalls({click}));

    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    const MessageBoxRequest &box = m_boxes->requests.front();
    QCOMPARE(box.owner, MessageBoxRequest::Owner::Window);
    QCOMPARE(box.window, m_main.get());
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.text, text);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The "blue first" row gives this its force: the start text is still shown during the box, and
    // the empty display comes only after it. In the other rows both texts are the same.
    QCOMPARE(displayWhileUp, displayBefore);
    QCOMPARE(display(), displayAfter);
    QCOMPARE(PickText, pickText);
    QCOMPARE(RedPickCount, redPickCount);
    QCOMPARE(list()->count(), 0);
}

void TestMainTickets::blueCompletesTheTicketAtTheEndOfTheList_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("nextDisplay");
    QTest::addColumn<QStringList>("nextBoxes");
    QTest::newRow("then a red") << "r09"
                                << "09" << QStringList{};
    // The blue is refused for want of reds, which shows that the six reds of the finished ticket
    // no longer count.
    QTest::newRow("then a blue") << "b02"
                                 << "" << QStringList{TooFewText};
}

void TestMainTickets::blueCompletesTheTicketAtTheEndOfTheList()
{
    QFETCH(QString, next);
    QFETCH(QString, nextDisplay);
    QFETCH(QStringList, nextBoxes);
    QVERIFY(showActive());
    QVERIFY(clickBalls({"r07", "r01", "r33", "r12", "r05", "r20", "b16"}));
    QCOMPARE(texts(list()), QStringList{"07,01,33,12,05,20,16"});
    QCOMPARE(display(), QStringLiteral("07,01,33,12,05,20,16"));

    // The blue may repeat a red; the line goes last, not in sorted place.
    QVERIFY(clickBalls(SixReds + QStringList{"b01"}));
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments, as braces do not protect commas from the preprocessor.
    QCOMPARE(texts(list()), (QStringList{"07,01,33,12,05,20,16", "01,02,03,04,05,06,01"}));
    QCOMPARE(display(), QStringLiteral("01,02,03,04,05,06,01"));
    QVERIFY(m_boxes->requests.empty());
    // The composition is already empty while the display still shows the finished ticket, so the
    // two must not be taken for the same state.
    QVERIFY(PickText.empty());
    QCOMPARE(RedPickCount, 0);
    for (int i = 0; i < list()->count(); ++i) {
        const QListWidgetItem *item = list()->item(i);
        QCOMPARE(item->checkState(), Qt::Unchecked);
        QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(item->flags() & Qt::ItemIsEnabled);
    }

    // A new ticket starts with the next click.
    QVERIFY(clickBalls({next}));
    QCOMPARE(display(), nextDisplay);
    QCOMPARE(boxTexts(), nextBoxes);
    QCOMPARE(list()->count(), 2);
}

void TestMainTickets::captionColourDecidesTheBall_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("lines");
    // Six reds are chosen: a red or a blue click would show a box or complete the ticket.
    QTest::newRow("red ball in green") << "r07" << clGreen << QStringList{} << QStringList{};
    // clBlue does not count as the colour of a blue ball; of the two, only clNavy does, as the
    // last row shows. A click on any other colour than the red or the navy is ignored without a
    // box.
    QTest::newRow("red ball in blue") << "r07" << clBlue << QStringList{} << QStringList{};
    QTest::newRow("blue ball in black") << "b03" << clBlack << QStringList{} << QStringList{};
    QTest::newRow("blue 03 in red is a chosen red")
        << "b03" << clRed << QStringList{RepeatText} << QStringList{};
    // The number still comes from the button: red 09 painted navy ends the ticket as blue 09.
    QTest::newRow("red 09 in navy is a blue")
        << "r09" << clNavy << QStringList{} << QStringList{"01,02,03,04,05,06,09"};
}

void TestMainTickets::captionColourDecidesTheBall()
{
    QFETCH(QString, code);
    QFETCH(QColor, colour);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, lines);
    QVERIFY(showActive());
    QVERIFY(clickBalls(SixReds));
    FlatButton *button = ball(code);
    QPalette palette = button->palette();
    // Only the caption colour changes. The button keeps its place in SpeedButtons and its number,
    // so any difference in the outcome comes from the colour.
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);

    QVERIFY(clickBalls({code}));
    QCOMPARE(boxTexts(), boxes);
    QCOMPARE(texts(list()), lines);
    // With no line added the six reds must still be waiting, untouched. In the navy row the ticket
    // is complete and the composition has been used up, so these checks do not apply.
    if (lines.isEmpty()) {
        QCOMPARE(display(), QStringLiteral("01,02,03,04,05,06"));
        QCOMPARE(PickText, std::string("01,02,03,04,05,06"));
        QCOMPARE(RedPickCount, 6);
    }
}

void TestMainTickets::ballButtonsDoNotStayDown()
{
    QVERIFY(showActive());
    // Buttons 1 to 33 are the reds and 34 to 49 the blues. After button 34 completes the ticket,
    // the other 15 blues are clicked with no red chosen, so the list must still hold one line at
    // the end.
    for (int n = 1; n <= 49; ++n) {
        FlatButton *button = m_main->SpeedButtons[n - 1];
        QVERIFY(!button->isCheckable());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isDown());
        QVERIFY(!button->isChecked());
    }
    // Reds 01 to 06 were taken, 07 to 33 refused, blue 01 completed the ticket.
    QCOMPARE(texts(list()), QStringList{"01,02,03,04,05,06,01"});
}

// The real box: it blocks the main window only, and the add dialog, opened before it, still
// takes typing while it is up.
void TestMainTickets::ticketBoxIsWindowModalAndLeavesTheAddDialogWorking()
{
    // Without the recorder the window puts up a real message box, which runs its own event loop
    // until it is closed.
    m_boxes.reset();
    Ttj dialog(m_main->Table1, *control<QLineEdit>("LabeledEdit2"), LastPeriodNo);
    dialog.hide();
    // The window keeps the address of this local dialog, which has to be taken back before the
    // dialog is destroyed.
    m_main->setAddDialog(&dialog);
    QVERIFY(showActive());
    QTest::mouseClick(control<FlatButton>("SpeedButton52"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The field opens with its text selected, so the first key typed replaces it. That is why the
    // text read later is exactly "07001".
    QVERIFY(dialog.LabeledEdit1->hasSelectedText());

    bool windowModal = false;
    QString caption, text, displayWhileUp, typedWhileUp;
    int outerHeightAfterBlockedClick = 0;
    // Queued before the ball click, because that click does not return while the box is up. The
    // box's event loop runs this function, which must close the box for the test to go on.
    QTimer::singleShot(0, this, [&] {
        // If no box is up, the variables keep their initial values and the checks after the click
        // fail.
        QMessageBox *box = shownMessageBox();
        if (!box)
            return;
        windowModal =
            box->windowModality() == Qt::WindowModal && box->parentWidget() == m_main.get();
        caption = box->windowTitle();
        text = box->text();
        displayWhileUp = display();
        // A click on ">>>" through the window system does not reach the blocked main window.
        QTest::mouseClick(m_main->windowHandle(), Qt::LeftButton, {},
                          control<FlatButton>("SpeedButton57")->geometry().center());
        // Still 415 if the click was blocked; had it reached the button, the window would have
        // switched to 540.
        outerHeightAfterBlockedClick = m_main->frameGeometry().height();
        // Keys sent to a window handle pass through the application's modal blocking, unlike keys
        // sent straight to a widget, so they arrive only if the dialog is really usable.
        for (char key : QByteArray("07001"))
            QTest::keyClick(dialog.windowHandle(), key);
        typedWhileUp = dialog.LabeledEdit1->text();
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(clickBalls({"b05"}));

    QVERIFY(windowModal);
    QCOMPARE(caption, QStringLiteral("提示"));
    QCOMPARE(text, TooFewText);
    QCOMPARE(displayWhileUp, StartDisplay);
    QCOMPARE(outerHeightAfterBlockedClick, 415);
    QCOMPARE(typedWhileUp, QStringLiteral("07001"));
    // The display was emptied only after the box closed: it still held the start text while the
    // box was up.
    QCOMPARE(display(), QString());
    // Takes back the address before the dialog goes out of scope, as the window outlives it.
    m_main->setAddDialog(nullptr);
}

void TestMainTickets::randomTicketsFollowTheClockAndTheChosenCount_data()
{
    QTest::addColumn<qint64>("day");
    // Qt Test wants each value in a row to have exactly the type of its column. Hence 0LL and the
    // long long constants: a plain 0 is an int and would not match qint64.
    QTest::addColumn<qint64>("millisecondOfDay");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("00:00:00.000, 5注")
        << Day20240601 << 0LL << "RadioGroup1Item2" << FiveAtMidnight;
    // One ticket is the first of the five drawn at the same time, so the count does not affect the
    // numbers drawn.
    QTest::newRow("00:00:00.000, 1注")
        << Day20240601 << 0LL << "RadioGroup1Item1" << FiveAtMidnight.mid(0, 1);
    QTest::newRow("12:00:00.000, 1注")
        << Day20240601 << 12 * Hour << "RadioGroup1Item1" << QStringList{"12,14,26,08,23,17,02"};
    // Same time on day 3, same line: only the time of day enters the draw, not the date.
    QTest::newRow("12:00:00.000 of another day, 1注")
        << 3LL << 12 * Hour << "RadioGroup1Item1" << QStringList{"12,14,26,08,23,17,02"};
}

// Choosing the count needs the ticket band in view; the press itself comes at the start-up
// height, with the band out of view.
void TestMainTickets::randomTicketsFollowTheClockAndTheChosenCount()
{
    QFETCH(qint64, day);
    QFETCH(qint64, millisecondOfDay);
    QFETCH(QString, choice);
    QFETCH(QStringList, lines);
    m_clock.set(FixedClock::utc(day, millisecondOfDay));
    QVERIFY(showActive());
    QVERIFY(clickMoreButton(540));
    QVERIFY(chooseCount(choice));
    QVERIFY(clickMoreButton(415));
    QVERIFY(ticketBandIsOutOfView());
    // Puts a line in the list first, to show that random tickets are added after what is there and
    // do not replace it.
    QVERIFY(clickBalls(SixReds + QStringList{"b07"}));
    const QStringList before = {"01,02,03,04,05,06,07"};
    QCOMPARE(texts(list()), before);

    // Every press seeds afresh: the same clock reading draws the same lines again.
    QVERIFY(pressAccessKey('j', false));
    QVERIFY(QTest::qWaitFor([&] { return list()->count() == 1 + lines.size(); }));
    QVERIFY(pressAccessKey('j', false));
    QVERIFY(QTest::qWaitFor([&] { return list()->count() == 1 + 2 * lines.size(); }));
    // The waits above end as soon as the count is right. This pause lets any surplus line turn up
    // before the whole list is compared.
    QTest::qWait(50);
    QCOMPARE(texts(list()), before + lines + lines);
    for (int i = 0; i < list()->count(); ++i)
        QCOMPARE(list()->item(i)->checkState(), Qt::Unchecked);
    // The focus was in this field when Alt+J was pressed, so an unchanged text shows that the
    // letter was not typed into it.
    QCOMPARE(control<QLineEdit>("LabeledEdit3")->text(), QStringLiteral("3.5"));
}

void TestMainTickets::clearEmptiesTheListAndLeavesTheCompositionAlone_data()
{
    QTest::addColumn<bool>("inGrid");
    QTest::newRow("Alt+J, Alt+C") << false;
    QTest::newRow("J, C in the grid") << true;
}

void TestMainTickets::clearEmptiesTheListAndLeavesTheCompositionAlone()
{
    QFETCH(bool, inGrid);
    QVERIFY(showActive());
    QVERIFY(clickBalls({"r33", "r32", "r31", "r30", "r29", "r28", "b16"}));
    QVERIFY(pressAccessKey('j', inGrid));
    QVERIFY(QTest::qWaitFor([&] { return list()->count() == 2; }));
    // No count was chosen, so one press adds one ticket, and the clock is still as init() left it,
    // which gives the first midnight line.
    QCOMPARE(texts(list()), (QStringList{"33,32,31,30,29,28,16", FiveAtMidnight.front()}));

    // Tick both lines on their boxes, with the list in view.
    QVERIFY(clickMoreButton(540));
    for (int i = 0; i < 2; ++i) {
        // visualItemRect() is in viewport coordinates, so the click below goes to the viewport and
        // not to the list itself. checkRect() narrows the row to its check box.
        const QRect box = CheckListDelegate::checkRect(list()->visualItemRect(list()->item(i)));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(list()->item(i)->checkState(), Qt::Checked);
    }
    // Starts a new ticket before the clearing, so there is a composition that the clearing could
    // wrongly take away.
    QVERIFY(clickBalls({"r07", "r01"}));
    QVERIFY(clickMoreButton(415));
    QVERIFY(ticketBandIsOutOfView());

    QVERIFY(pressAccessKey('c', inGrid));
    QVERIFY(QTest::qWaitFor([&] { return list()->count() == 0; }));
    QCOMPARE(PickText, std::string("07,01"));
    QCOMPARE(RedPickCount, 2);
    QCOMPARE(display(), QStringLiteral("07,01"));

    // The half-made ticket goes on to the emptied list.
    QVERIFY(clickBalls({"r02", "r03", "r04", "r05", "b09"}));
    QCOMPARE(texts(list()), QStringList{"07,01,02,03,04,05,09"});
    QVERIFY(m_boxes->requests.empty());
}

// Lines from both sources, in the order made, down each column before the next.
void TestMainTickets::ticketListKeepsOrderAndFillsColumnsTopToBottom()
{
    QVERIFY(showActive());
    QVERIFY(clickMoreButton(540));
    QVERIFY(chooseCount("RadioGroup1Item2"));
    QStringList expected;
    // Sets the time, presses the button for random tickets and appends the lines randomTickets()
    // gives for that same time. The expected lines come from the function itself, so this test is
    // about order and layout; the fixed lines in the other tests pin the numbers.
    const auto press = [&](long long millisecondOfDay) {
        m_clock.set(FixedClock::utc(Day20240601, millisecondOfDay));
        QTest::mouseClick(control<FlatButton>("SpeedButton55"), Qt::LeftButton);
        for (const std::string &line : randomTickets(5, utcTimeOfDay(m_clock.now())))
            expected << QString::fromStdString(line);
    };
    QVERIFY(clickBalls({"r33", "r32", "r31", "r30", "r29", "r28", "b16"}));
    expected << "33,32,31,30,29,28,16";
    press(0);
    // A selected line does not change where new lines go.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(0)).center());
    QCOMPARE(list()->currentRow(), 0);
    QVERIFY(clickBalls(SixReds + QStringList{"b01"}));
    expected << "01,02,03,04,05,06,01";
    press(12 * Hour);
    QVERIFY(clickBalls({"r10", "r20", "r30", "r05", "r15", "r25", "b11"}));
    expected << "10,20,30,05,15,25,11";
    press(17 * Hour + 123);

    QCOMPARE(texts(list()), expected);
    QStringList sorted = expected;
    sorted.sort();
    // Guards the test itself: if the expected lines happened to be in sorted order, a list that
    // sorts would pass as well.
    QVERIFY(sorted != expected);

    // The view may lay out its items late; an invalid rectangle would spoil the position checks
    // below.
    QTRY_VERIFY(list()->visualItemRect(list()->item(int(expected.size()) - 1)).isValid());
    const int rows = list()->viewport()->height() / 16;
    const int column = list()->viewport()->width() / 3;
    // Three hand-made tickets and three presses of five make 18 lines, so three columns are
    // exactly full only when six rows of 16 pixels fit.
    QCOMPARE(expected.size(), 3 * rows);
    const QFontMetrics metrics(list()->font());
    for (int i = 0; i < list()->count(); ++i) {
        const QListWidgetItem *item = list()->item(i);
        QCOMPARE(item->checkState(), Qt::Unchecked);
        const QRect rect = list()->visualItemRect(item);
        QCOMPARE(rect.topLeft(), QPoint(column * (i / rows), 16 * (i % rows)));
        // The third column must end inside the viewport, or lines would be cut off at the right.
        QVERIFY(rect.right() < list()->viewport()->width());
        // The whole line fits beside the check box.
        QVERIFY(CheckListDelegate::textRect(rect).width() >
                metrics.horizontalAdvance(item->text()));
    }
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestMainTickets)
#include "tst_maintickets.moc"
