/*
 * Drives the rotation-matrix window through a real main window with simulated clicks, keys and
 * menu choices, then reads back the labels, list, clipboard, files and signals a user would see. A
 * test usually opens the window from a context menu, sets reds, bankers, blues or the guarantee
 * through the small helpers, and compares the ticket lines with the shipped tables. Where the
 * guarantee itself is tested, the shown lines are turned back into bit masks and checked against
 * all draws it covers. The window is looked up by object name under the main window, so it has to
 * be open before the helpers touch its parts.
 */
#include "../mainwindow/mainwindowfixture.h"
#include "ballchoice.h"
#include "ballpicker.h"
#include "contextmenu.h"
#include "filedialogs.h"
#include "numbereddraws.h"
#include "prizecheckwindow.h"
#include "ticketparser.h"
#include "wheelopener.h"
#include "wheeltables.h"
#include "wheelwindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// The reds of a shown line ("01 02 03 04 05 06", with " + 05 09" once blues are chosen).
RedMask redsOf(const QString &line)
{
    // The part before the plus sign is the whole line when no blues are chosen, so both forms
    // parse alike. Ball n becomes bit n - 1: "01 03" would give 0b101. The masks written out in
    // the tests below count on that.
    return parseBallChoice(line.section('+', 0, 0).toStdString(), RedBallCount).balls;
}

} // namespace

// QObject has to stay the first base for moc. Qt Test runs the private slots in the order they are
// declared, with init() and cleanup() around each, so no test sees the window or choices of an
// earlier one.
class TestWheelWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridAndListMenusOpenOneWindow();
    void shortcutWorksFromAnyField();
    void clickedRedsGiveTheShippedWheel();
    void typedRedsAndGuaranteeChangeTheWheel();
    void bankersAreSearchedLiveAndProven();
    void aLiveSearchCanBeCancelled();
    void bluesMakeBetsAndCost();
    void sendsToTheTicketListAndThePrizeCheck();
    void copiesAndSavesOneLineEach();
    void refusesToSendWithoutBlues();
    void filterRedsArriveThroughTheMainWindow();
    void escapeStopsTheSearchThenCloses();

private:
    WheelWindow *openFromMenu(QWidget *widget, QString *shortcutShown = nullptr);
    // Looked up afresh at each call, so it gives null until the window has been created. A closed
    // window is still found, since closing hides it and leaves it a child of the main window.
    WheelWindow *window() const { return m_main->findChild<WheelWindow *>("wheel"); }
    // Needs an existing window, and gives null when no child has both this object name and the
    // type T; the callers use the result unchecked.
    template <typename T> T *part(const QString &name) const
    {
        return window()->findChild<T *>(name);
    }
    void clickReds(std::initializer_list<int> reds);
    void clickBlues(std::initializer_list<int> blues);
    void typeInto(const QString &field, const QString &text);
    void chooseGuarantee(const QString &name);
    QStringList shownLines() const;
};

void TestWheelWindow::init()
{
    QVERIFY(setUpFixture());
    // Two draws are enough for a main window with data. The prize check test counts on the second
    // one's period.
    QVERIFY(reopenWith(numberedDraws(2)));
}

void TestWheelWindow::cleanup()
{
    // The hooks set by the tests capture local variables by reference, so they must be gone before
    // another test can open a file dialog.
    setFileDialogHook(nullptr);
    tearDownFixture();
}

WheelWindow *TestWheelWindow::openFromMenu(QWidget *widget, QString *shortcutShown)
{
    // The choice, the lookup and the wait for the window to appear each end in null, so one
    // QVERIFY on the result covers the whole way in. When given, shortcutShown receives the
    // shortcut displayed beside the menu entry.
    const bool chosen = chooseFromContextMenu(widget, "旋转矩阵…", shortcutShown);
    if (!chosen || !window() || !QTest::qWaitForWindowExposed(window()))
        return nullptr;
    return window();
}

void TestWheelWindow::clickReds(std::initializer_list<int> reds)
{
    // A click toggles a ball, so the same call also takes out reds that are already chosen.
    for (int red : reds)
        QTest::mouseClick(part<BallButton>(QString("wheelRed%1").arg(red)), Qt::LeftButton);
}

void TestWheelWindow::clickBlues(std::initializer_list<int> blues)
{
    for (int blue : blues)
        QTest::mouseClick(part<BallButton>(QString("wheelBlue%1").arg(blue)), Qt::LeftButton);
}

void TestWheelWindow::typeInto(const QString &field, const QString &text)
{
    auto *edit = part<QLineEdit>(field);
    // Key events need the right window and field to have the focus. Other windows may have been
    // active before, so this is set at each call and not once per test.
    QApplication::setActiveWindow(window());
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selecting all and deleting makes the new text replace the old one, where plain typing would
    // insert into it. With an empty text the call just clears the field.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(commit(text));
    // Shows that the field kept the text as typed, even one it cannot read such as "0305". A check
    // that fails in this helper returns from the helper, not from the test that called it.
    QCOMPARE(edit->text(), text);
}

void TestWheelWindow::chooseGuarantee(const QString &name)
{
    auto *combo = part<QComboBox>("wheelGuarantee");
    combo->setFocus();
    const int index = combo->findText(name);
    // An unknown name gives -1, which the loop below could never reach by pressing Up, so this has
    // to be checked first.
    QVERIFY(index >= 0);
    // One key press at a time, as a user would do it. The guarantees passed on the way are
    // selected too, so the window also has to cope with those in between.
    while (combo->currentIndex() != index)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

QStringList TestWheelWindow::shownLines() const
{
    QStringList lines;
    auto *list = part<QListWidget>("wheelTickets");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

void TestWheelWindow::gridAndListMenusOpenOneWindow()
{
    QString shortcut;
    WheelWindow *wheel = openFromMenu(control<DrawGrid>("RxDBGrid1"), &shortcut);
    QVERIFY(wheel);
    QCOMPARE(shortcut, QKeySequence(Qt::CTRL | Qt::Key_R).toString());
    QCOMPARE(wheel->windowTitle(), QString("旋转矩阵"));
    QVERIFY(wheel->isWindow());
    QVERIFY(!wheel->isModal());
    // Within the screen's free area.
    QVERIFY(wheel->screen()->availableGeometry().contains(wheel->frameGeometry()));
    wheel->close();
    // The same pointer as before: closing the window keeps it, and the other menu brings it back
    // instead of making a second one.
    QCOMPARE(openFromMenu(control<QListWidget>("CheckListBox1"), &shortcut), wheel);
    QCOMPARE(shortcut, QKeySequence(Qt::CTRL | Qt::Key_R).toString());
    QCOMPARE(m_main->findChildren<WheelWindow *>().size(), 1);
}

void TestWheelWindow::shortcutWorksFromAnyField()
{
    auto *field = control<QLineEdit>("LabeledEdit1");
    // A window shortcut is matched only while its window is active, so this comes before the focus
    // and the key.
    QApplication::setActiveWindow(m_main.get());
    field->setFocus();
    // Sent to a text field on purpose: the shortcut has to get through although the field handles
    // keys of its own.
    QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // The shortcut is the main window's own, not shared with another command.
    QList<QKeySequence> taken;
    for (QWidget *widget : m_main->findChildren<QWidget *>())
        for (QAction *action : widget->actions())
            if (action->objectName() != "wheelShortcut" && !action->shortcut().isEmpty())
                taken << action->shortcut();
    QVERIFY(!taken.contains(QKeySequence(Qt::CTRL | Qt::Key_R)));
}

void TestWheelWindow::clickedRedsGiveTheShippedWheel()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    // One red short of the smallest wheel, so the window should ask for more and list nothing.
    clickReds({1, 3, 5, 7, 9, 11});
    QVERIFY(shownLines().isEmpty());
    QCOMPARE(part<QLabel>("wheelChoiceStatus")->text(),
             QString("请至少选 7 个红球（已选 6 个）。"));
    clickReds({13, 15, 17, 19, 21, 33});
    QVERIFY(part<QLabel>("wheelChoiceStatus")->text().isEmpty());
    QCOMPARE(part<QLineEdit>("wheelRedEdit")->text(),
             QString("01 03 05 07 09 11 13 15 17 19 21 33"));
    const QStringList lines = shownLines();
    const WheelBlocks table = shippedWheel(WheelGuarantee::Six5, 12);
    QCOMPARE(lines.size(), int(table.size()));
    QCOMPARE(part<QLabel>("wheelGuaranteeText")->text(),
             QString("若开出的 6 个红球都在所选的 12 个红球中，至少有一注中 5 个红球。"));
    QVERIFY(part<QLabel>("wheelOddsText")->text().contains("C(12,6)/C(33,6) = 924/1107568"));
    QVERIFY(part<QLabel>("wheelSourceText")->text().contains("内置表 65-12"));
    // Every six of the chosen reds meets a ticket in five.
    const RedMask chosen = 0x1'0015'5555ULL;
    // The mask above has bits 0, 2, ... 20 for the odd reds 01 to 21 and bit 32 for 33: twelve in
    // all.
    std::vector<RedMask> tickets;
    for (const QString &line : lines) {
        tickets.push_back(redsOf(line));
        // No ticket may hold a red outside the choice.
        QCOMPARE(tickets.back() & ~chosen, RedMask(0));
    }
    int draws = 0;
    RedMask draw = 0;
    do {
        // Setting the bits that are not chosen lets the carry of + 1 run through them to the next
        // chosen one; the mask then drops them again. With chosen = 0b101 the values run 0, 1, 4,
        // 5. Starting from 0 and ending at chosen, the loop sees each nonempty subset once.
        draw = ((draw | ~chosen) + 1) & chosen; // the next subset of the chosen reds
        if (__builtin_popcountll(draw) != 6)
            continue;
        ++draws;
        bool met = false;
        for (RedMask ticket : tickets)
            met = met || __builtin_popcountll(ticket & draw) >= 5;
        QVERIFY(met);
    } while (draw != chosen);
    // C(12,6) = 924. Without this count, a loop that skipped draws would still pass.
    QCOMPARE(draws, 924);
    // A ball clicked again is no longer chosen.
    clickReds({33, 1, 3, 5, 7, 9});
    // Taking out 33, 01, 03, 05, 07 and 09 leaves 11 to 21, again six reds.
    QVERIFY(shownLines().isEmpty());
    QCOMPARE(part<QLabel>("wheelChoiceStatus")->text(),
             QString("请至少选 7 个红球（已选 6 个）。"));
}

void TestWheelWindow::typedRedsAndGuaranteeChangeTheWheel()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    // A range and a single number together: nine reds and one make ten, and the ball buttons have
    // to follow the text.
    typeInto("wheelRedEdit", "01-09 20");
    QVERIFY(part<BallButton>("wheelRed20")->isChecked());
    QVERIFY(!part<BallButton>("wheelRed10")->isChecked());
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Six5, 10).size()));
    chooseGuarantee("中5保4");
    // No button is pressed in between: a new guarantee replaces the shown table at once.
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Five4, 10).size()));
    QCOMPARE(part<QLabel>("wheelGuaranteeText")->text(),
             QString("若开出的红球至少有 5 个在所选的 10 个红球中，至少有一注中 4 个红球。"));
    chooseGuarantee("中4保4");
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Four4, 10).size()));
    typeInto("wheelRedEdit", "01-09 34");
    QCOMPARE(part<QLabel>("wheelChoiceStatus")->text(), QString("“34”超出 01–33 的范围"));
    // One number out of range voids the whole text. The nine readable reds give no wheel, and the
    // earlier table does not stay on show.
    QVERIFY(shownLines().isEmpty());
    typeInto("wheelRedEdit", "01-21");
    QCOMPARE(part<QLabel>("wheelChoiceStatus")->text(),
             QString("最多选 20 个红球（已选 21 个）。"));
    QVERIFY(shownLines().isEmpty());
    // Bad input is reported in the status label while typing, not in message boxes.
    QVERIFY(m_boxes->errorBoxes().empty());
}

void TestWheelWindow::bankersAreSearchedLiveAndProven()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    typeInto("wheelRedEdit", "02 04 06 08 10 12 14 16 18 20 22");
    typeInto("wheelBankerEdit", "08");
    QVERIFY(part<BallButton>("wheelRed8")->isMarked());
    // With a banker the window shows no table on its own; tickets come only after a search is
    // started.
    QVERIFY(shownLines().isEmpty());
    QCOMPARE(
        part<QLabel>("wheelGuaranteeText")->text(),
        QString("若胆码 08 开出，且其余 5 个开出红球都在 10 个拖码中，至少有一注中 5 个红球。"));
    auto *search = part<QPushButton>("wheelSearch");
    QVERIFY(search->isEnabled());
    QTest::mouseClick(search, Qt::LeftButton);
    // Visible as soon as the click returns, so the search goes on while the window keeps handling
    // events.
    QVERIFY(part<QProgressBar>("wheelProgress")->isVisible());
    // The wait runs the event loop, which the search needs to report its end. Twenty seconds is a
    // limit, not the expected time.
    QVERIFY(QTest::qWaitFor([&] { return !window()->searching(); }, 20000));
    const QStringList lines = shownLines();
    QVERIFY(!lines.isEmpty());
    const QString source = part<QLabel>("wheelSourceText")->text();
    // The banker is fixed and the other five come from ten drags, so there are C(10,5) = 252 draws
    // to prove.
    QVERIFY2(source.contains("已逐一验证全部 252 种开奖情况"), qPrintable(source));
    QVERIFY2(source.contains(QString("同样 11 个红球不设胆码的中6保5内置表为 %1 注")
                                 .arg(shippedWheel(WheelGuarantee::Six5, 11).size())),
             qPrintable(source));
    // Each ticket holds the banker; with it drawn and the other five among the drags, a ticket
    // holds five.
    const RedMask drags = 0x2A'AAAAULL & ~(RedMask(1) << 7);
    // The mask above has the even reds 02 to 22, bits 1 to 21, less bit 7 for the banker 08: ten
    // drags.
    std::vector<RedMask> tickets;
    for (const QString &line : lines) {
        tickets.push_back(redsOf(line));
        QVERIFY(tickets.back() & (RedMask(1) << 7));
    }
    int checked = 0;
    // Walks the sets of five among balls 01 to 22, from 0x1F (01 to 05) upwards. Of the C(22,5) =
    // 26,334 sets, those with a ball that is no drag are skipped and 252 remain.
    for (RedMask five = 0x1F; five < (RedMask(1) << 22); five = nextSubset(WheelBlock(five))) {
        if (five & ~drags)
            continue;
        ++checked;
        const RedMask drawn = five | (RedMask(1) << 7);
        bool met = false;
        // The banker is in each ticket and in the draw, so five in common means at least four of
        // the five drawn drags.
        for (RedMask ticket : tickets)
            met = met || __builtin_popcountll(ticket & drawn) >= 5;
        QVERIFY(met);
    }
    QCOMPARE(checked, 252);
    // Two bankers, one not chosen: said plainly, nothing shown.
    typeInto("wheelBankerEdit", "08 09");
    QCOMPARE(part<QLabel>("wheelChoiceStatus")->text(),
             QString("胆码必须是所选的红球：09 不在其中。"));
    QVERIFY(shownLines().isEmpty());
    QVERIFY(!search->isEnabled());
}

void TestWheelWindow::aLiveSearchCanBeCancelled()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    // Twenty reds are the most the window takes. With a banker and this strict guarantee, the
    // search should still be running when it is cancelled.
    typeInto("wheelRedEdit", "01-20");
    typeInto("wheelBankerEdit", "01");
    chooseGuarantee("中5保5");
    QTest::mouseClick(part<QPushButton>("wheelSearch"), Qt::LeftButton);
    auto *cancel = part<QPushButton>("wheelCancel");
    QVERIFY(cancel->isVisible());
    // Waits for some progress first, so that the cancel meets a search under way and not one about
    // to begin.
    QVERIFY(QTest::qWaitFor([&] { return part<QProgressBar>("wheelProgress")->value() > 0; }));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancelling is a request: the search may take a moment to stop, and the label and button are
    // checked only after that.
    QVERIFY(QTest::qWaitFor([&] { return !window()->searching(); }, 5000));
    QVERIFY(!cancel->isVisible());
    QVERIFY(part<QLabel>("wheelSourceText")->text().startsWith("搜索已取消"));
    // Whatever it shows was proven.
    if (!shownLines().isEmpty())
        QVERIFY(part<QLabel>("wheelSourceText")->text().contains("已逐一验证"));
    QVERIFY(m_boxes->errorBoxes().empty());
}

void TestWheelWindow::bluesMakeBetsAndCost()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    typeInto("wheelRedEdit", "01-12");
    const int tickets = int(shippedWheel(WheelGuarantee::Six5, 12).size());
    // The wheel is shown before any blue is chosen, but the summary then counts red combinations
    // and gives no cost.
    QCOMPARE(part<QLabel>("wheelSummary")->text(),
             QString("共 %1 注红球组合。请选蓝球：每注配所选的全部蓝球。").arg(tickets));
    clickBlues({5, 9});
    QCOMPARE(part<QLineEdit>("wheelBlueEdit")->text(), QString("05 09"));
    // Each ticket is one bet for each blue, at 2 yuan a bet. Ten tickets with two blues would be
    // 20 bets and 40 yuan.
    QCOMPARE(part<QLabel>("wheelSummary")->text(),
             QString("共 %1 注号码，每注配 2 个蓝球：%2 注，%3 元。")
                 .arg(tickets)
                 .arg(tickets * 2)
                 .arg(tickets * 4));
    QVERIFY(shownLines().first().endsWith(" + 05 09"));
    // Typing replaces the clicked blues and does not add to them, so 05 has to come off in the
    // grid as well.
    typeInto("wheelBlueEdit", "16");
    QVERIFY(part<BallButton>("wheelBlue16")->isChecked());
    QVERIFY(!part<BallButton>("wheelBlue5")->isChecked());
    QVERIFY(shownLines().first().endsWith(" + 16"));
    QCOMPARE(window()->ticketLines(), shownLines());

    // A text one field cannot read stays said while the other fields are typed in.
    auto *status = part<QLabel>("wheelChoiceStatus");
    typeInto("wheelBlueEdit", "17");
    QCOMPARE(status->text(), QString("蓝球：“17”超出 01–16 的范围"));
    typeInto("wheelRedEdit", "01-11");
    QCOMPARE(status->text(), QString("蓝球：“17”超出 01–16 的范围"));
    // An unreadable blue text does not hold back the red wheel; only the message stays.
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Six5, 11).size()));
    // Digits without a gap are read as one number, so this is 305 and not 03 and 05.
    typeInto("wheelRedEdit", "0305");
    typeInto("wheelBlueEdit", "07");
    QCOMPARE(status->text(), QString("“0305”超出 01–33 的范围"));
    QVERIFY(shownLines().isEmpty());
    typeInto("wheelBlueEdit", "0");
    // Both messages at once, the reds' first, each on its own line.
    QCOMPARE(status->text(), QString("“0305”超出 01–33 的范围\n蓝球：“0”超出 01–16 的范围"));
    // A click on a blue ball takes the place of the unreadable blue text and so ends its message,
    // but leaves the one about the reds.
    clickBlues({3});
    QCOMPARE(status->text(), QString("“0305”超出 01–33 的范围"));

    // The reds and the bankers keep theirs apart: a banker typed right does not wipe a red text
    // that cannot be read, nor reds typed right a banker text, and no wheel shows meanwhile.
    typeInto("wheelBankerEdit", "05");
    // There are no readable reds to compare with, so the banker 05 is not reported as missing from
    // them.
    QCOMPARE(status->text(), QString("“0305”超出 01–33 的范围"));
    QVERIFY(shownLines().isEmpty());
    typeInto("wheelBankerEdit", "99");
    typeInto("wheelRedEdit", "01-10");
    QCOMPARE(status->text(), QString("胆码：“99”超出 01–33 的范围"));
    QVERIFY(shownLines().isEmpty());
    // Clicking a red changes the reds alone, so the banker message has to outlive it.
    clickReds({11});
    QCOMPARE(status->text(), QString("胆码：“99”超出 01–33 的范围"));
    QVERIFY(shownLines().isEmpty());
    typeInto("wheelBankerEdit", "");
    QVERIFY(status->text().isEmpty());
    // The ten typed reds and the clicked 11 were kept all along, and the shipped table returns
    // once the banker text is gone.
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Six5, 11).size()));
}

void TestWheelWindow::sendsToTheTicketListAndThePrizeCheck()
{
    // The ledger's button shows only when something takes the tickets: a wheel window on its
    // own has none, the main window's keeps the bet ledger.
    {
        WheelWindow alone;
        alone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alone));
        QVERIFY(!alone.findChild<QPushButton *>("wheelToLedger")->isVisible());
    }
    // The spy is in place before anything is sent, so its count at the end also shows that the two
    // other buttons did not emit the signal.
    QSignalSpy ledger(&m_main->wheelOpener(), &WheelOpener::ticketsToLedger);
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    QVERIFY(part<QPushButton>("wheelToLedger")->isVisible());
    typeInto("wheelRedEdit", "01-08");
    chooseGuarantee("中5保5");
    clickBlues({7});
    const QStringList lines = window()->ticketLines();
    QCOMPARE(lines.size(), int(shippedWheel(WheelGuarantee::Five5, 8).size()));
    QTest::mouseClick(part<QPushButton>("wheelToList"), Qt::LeftButton);
    auto *list = control<QListWidget>("CheckListBox1");
    // The list held nothing before, so equal counts mean that each ticket arrived once. They
    // arrive in the order shown and unticked.
    QCOMPARE(list->count(), lines.size());
    for (int i = 0; i < list->count(); ++i) {
        QCOMPARE(list->item(i)->text(), lines[i]);
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    }
    QTest::mouseClick(part<QPushButton>("wheelToPrizeCheck"), Qt::LeftButton);
    auto *prize = m_main->findChild<PrizeCheckWindow *>("prizeCheck");
    QVERIFY(prize);
    QVERIFY(QTest::qWaitForWindowExposed(prize));
    QCOMPARE(prize->findChild<QPlainTextEdit *>("ticketEdit")->toPlainText(), lines.join('\n'));
    // The period of the second of the two draws loaded by init().
    QCOMPARE(prize->chosenPeriod(), QString::fromStdString(numberedPeriod(2)));
    QTest::mouseClick(part<QPushButton>("wheelToLedger"), Qt::LeftButton);
    QCOMPARE(ledger.size(), 1);
    QCOMPARE(ledger.at(0).at(0).toStringList(), lines);
    QVERIFY(m_boxes->errorBoxes().empty());
}

void TestWheelWindow::copiesAndSavesOneLineEach()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    typeInto("wheelRedEdit", "03 06 09 12 15 18 21 24 27");
    chooseGuarantee("中6保4");
    clickBlues({1, 16});
    const QStringList lines = window()->ticketLines();
    QCOMPARE(lines.size(), int(shippedWheel(WheelGuarantee::Six4, 9).size()));
    QTest::mouseClick(part<QPushButton>("wheelCopy"), Qt::LeftButton);
    // Each line ends with a newline, the last one too; the saved file has the same form.
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n') + '\n');

    const QString path = m_dir->filePath("wheel.txt");
    FileDialogRequest asked;
    // Answers the save dialog with a path in the test's own folder and keeps the request, so that
    // its kind and caption can be checked afterwards.
    setFileDialogHook([&](const FileDialogRequest &request) {
        asked = request;
        return path;
    });
    QTest::mouseClick(part<QPushButton>("wheelSave"), Qt::LeftButton);
    QCOMPARE(asked.kind, FileDialogRequest::Kind::Save);
    QCOMPARE(asked.caption, QString("保存旋转矩阵"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Read without text translation, so this also fixes the encoding as UTF-8 and the line ends as
    // a single newline on each platform.
    QCOMPARE(bytes, (lines.join('\n') + '\n').toUtf8());
    // Each saved line reads back as the ticket it shows.
    for (const QString &line : QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts)) {
        const TicketParseResult parsed = parseTicket(line.toStdString());
        QVERIFY2(parsed.ok, qPrintable(line));
        // Six reds are one combination, and two blues make it two bets.
        QCOMPARE(parsed.ticket.bets(), int64_t(2));
    }
    // Six two-digit reds and five spaces are 17 characters, so nothing but the blues may follow
    // them.
    QCOMPARE(lines.first(), QString("%1 + 01 16").arg(lines.first().left(17)));
    QVERIFY(m_boxes->errorBoxes().empty());
}

void TestWheelWindow::refusesToSendWithoutBlues()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    // Seven reds, the fewest accepted, so there are tickets to send and only the blues are
    // missing.
    typeInto("wheelRedEdit", "01-07");
    QVERIFY(!shownLines().isEmpty());
    bool asked = false;
    setFileDialogHook([&](const FileDialogRequest &) {
        asked = true;
        return QString();
    });
    QTest::mouseClick(part<QPushButton>("wheelSave"), Qt::LeftButton);
    QTest::mouseClick(part<QPushButton>("wheelToList"), Qt::LeftButton);
    // The refusal comes before the file dialog, so nobody picks a name for a file that will not be
    // written.
    QVERIFY(!asked);
    QCOMPARE(control<QListWidget>("CheckListBox1")->count(), 0);
    const auto errors = m_boxes->errorBoxes();
    // One message for each of the two buttons pressed.
    QCOMPARE(errors.size(), size_t(2));
    QCOMPARE(errors[0].text, QString("请至少选 1 个蓝球：每注号码配所选的全部蓝球."));
}

void TestWheelWindow::filterRedsArriveThroughTheMainWindow()
{
    // The 40 is no red ball and is dropped without a message, which leaves eleven reds.
    m_main->openWheel({2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 40});
    QVERIFY(window());
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCOMPARE(part<QLineEdit>("wheelRedEdit")->text(), QString("02 03 05 07 11 13 17 19 23 29 31"));
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Six5, 11).size()));
    typeInto("wheelBankerEdit", "02");
    m_main->openWheel({1, 2, 3, 4, 5, 6, 7, 8});
    // New reds clear the old banker, even though 02 is among them. Otherwise the window would wait
    // for a search instead of showing the table for eight.
    QCOMPARE(part<QLineEdit>("wheelBankerEdit")->text(), QString());
    QCOMPARE(shownLines().size(), int(shippedWheel(WheelGuarantee::Six5, 8).size()));
}

void TestWheelWindow::escapeStopsTheSearchThenCloses()
{
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    typeInto("wheelRedEdit", "01-20");
    typeInto("wheelBankerEdit", "20");
    chooseGuarantee("中5保5");
    QTest::mouseClick(part<QPushButton>("wheelSearch"), Qt::LeftButton);
    // Makes sure that the first Escape meets a running search; without one it would close the
    // window.
    QVERIFY(window()->searching());
    QTest::keyClick(part<QLineEdit>("wheelRedEdit"), Qt::Key_Escape);
    QVERIFY(window()->isVisible());
    // The second Escape has to wait until the search has really ended, or it could be taken as
    // another request to stop.
    QVERIFY(QTest::qWaitFor([&] { return !window()->searching(); }, 5000));
    QTest::keyClick(part<QLineEdit>("wheelRedEdit"), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
    // Ctrl+W closes too.
    QVERIFY(openFromMenu(control<DrawGrid>("RxDBGrid1")));
    QTest::keyClick(part<QLineEdit>("wheelRedEdit"), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window()->isVisible());
}

// QTEST_MAIN supplies main() with an application object and runs the slots. Since the class is
// declared in a .cpp file, its moc output has to be included after it, or the program does not
// link.
QTEST_MAIN(TestWheelWindow)
#include "tst_wheelwindow.moc"
