/*
 * Drives the add dialog by keystrokes and compares what reaches the table file with what was
 * typed. Each test fills a table through start(), opens the dialog with a proposed period, waits
 * for it to be active and then types into eight edits: the period in the first, the seven balls in
 * the others. Enter walks through the edits and submits from the last one; Alt+P submits from any
 * point tried here. The outcome is read from several places at once: the file's draws, the
 * fixture's last period number and end field, the texts left in the dialog, and the message boxes.
 * Waiting for activation comes before the first key, since key input depends on focus.
 */
#include "dialogfixture.h"
#include "flatbutton.h"
#include "periodtext.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>

// Typing draws into the dialog and storing them, refusals and failures included.
class TestAddDialog : public QObject, public DialogFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and before each data row, so the box counts checked below
    // start from zero every time.
    void init() { setUpFixture(); }
    // Also runs after a failed check, which leaves the test function early; teardown placed at the
    // end of a test would then be skipped. The dialog goes before the table and the end field it
    // was built on.
    void cleanup() { tearDownFixture(); }

    void typesDrawsWithEnterOnly_data();
    void typesDrawsWithEnterOnly();
    void tenDrawsSurviveARestart();
    void keysTypedRightAfterTheSubmitKeyGoToTheNextDraw_data();
    void keysTypedRightAfterTheSubmitKeyGoToTheNextDraw();
    void emptyFieldIsRefused_data();
    void emptyFieldIsRefused();
    void emptyFieldBoxBlocksOnlyTheDialog();
    void duplicatePeriodKeepsTheTexts();
    void unreadablePeriodIsStoredButNotProposed();
};

void TestAddDialog::typesDrawsWithEnterOnly_data()
{
    // The test compares the first proposal with the literal 07002, so a row has to start from 7001
    // to get past that check.
    QTest::addColumn<int32_t>("lastPeriodNo");
    QTest::addColumn<QString>("period"); // empty: Enter accepts the proposal
    QTest::addColumn<QStringList>("balls");
    QTest::addColumn<QString>("storedPeriod");
    QTest::addColumn<QStringList>("storedBalls");
    QTest::addColumn<int32_t>("newLastPeriodNo");

    const QStringList plain{"03", "11", "17", "22", "28", "33", "09"};
    QTest::newRow("proposal accepted") << 7001 << "" << plain << "07002" << plain << 7002;
    // The last period follows the draw just stored, even backwards: 7001 becomes 6150, and the
    // next proposal is made from 6151.
    QTest::newRow("older missing period") << 7001 << "06150" << plain << "06150" << plain << 6150;
    // Six digits fit the period edit, but the stored key keeps the first five: 070021 becomes
    // 07002, which then counts as period 7002.
    QTest::newRow("six digits stored as five")
        << 7001 << "070021" << plain << "07002" << plain << 7002;
    // No range, format or repetition check is expected: 99, letters, a lone space and the repeated
    // 7 are stored exactly as typed, and 7 is not padded to 07.
    const QStringList loose{"7", "07", "99", "ab", "7", " ", "0"};
    QTest::newRow("balls as typed, nothing refused")
        << 7001 << "" << loose << "07002" << loose << 7002;
    // A ball holds two bytes and a Chinese character takes two in GBK. So 二三 keeps its first
    // character, and 1中, which would need three bytes, keeps just the 1.
    QTest::newRow("Chinese balls cut to two bytes")
        << 7001 << "" << QStringList{"一", "二三", "1中", "ab", "壹贰", "6", "蓝"} << "07002"
        << QStringList{"一", "二", "1", "ab", "壹", "6", "蓝"} << 7002;
}

// Enters one draw without Tab, mouse or access key. The Enter pressed in the seventh ball's edit
// is the one that submits.
void TestAddDialog::typesDrawsWithEnterOnly()
{
    QFETCH(int32_t, lastPeriodNo);
    QFETCH(QString, period);
    QFETCH(QStringList, balls);
    QFETCH(QString, storedPeriod);
    QFETCH(QStringList, storedBalls);
    QFETCH(int32_t, newLastPeriodNo);

    const DrawRecord first = draw("07001", {"01", "02", "03", "04", "05", "06", "07"});
    start({first}, lastPeriodNo);
    m_dialog->openWithProposal(QString::fromStdString(periodText(lastPeriodNo + 1)));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(showsProposal(QStringLiteral("07002")));

    QVERIFY(type(period)); // replaces the selected proposal
    QVERIFY(press(Qt::Key_Return));
    // Ball i sits in edit i + 2, because edit 1 is the period. The focus check at the top of each
    // pass proves that the previous Enter moved on by exactly one edit.
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(focused(), edit(i + 2));
        QVERIFY(type(balls.at(i)));
        // Compared before Enter is pressed, so an overlong ball must already be cut while it is
        // typed, not later when the draw is stored.
        QCOMPARE(edit(i + 2)->text(), storedBalls.at(i));
        // Enter moves on whatever modifiers are held, and the keypad's Enter does too.
        if (i == 2)
            QVERIFY(press(Qt::Key_Return, Qt::ShiftModifier));
        else
            QVERIFY(press(i == 6 ? Qt::Key_Return : Qt::Key_Enter));
    }

    DrawRecord stored{storedPeriod.toStdString(), {}};
    for (int i = 0; i < 7; ++i)
        stored.h[static_cast<std::size_t>(i)] = storedBalls.at(i).toStdString();
    std::vector<DrawRecord> expected{first, stored};
    // The file's draws are expected in period order. Comparing the keys as text is enough because
    // they are five digits with leading zeros: 06150 sorts ahead of 07001.
    std::sort(expected.begin(), expected.end(),
              [](const DrawRecord &a, const DrawRecord &b) { return a.bh < b.bh; });
    QCOMPARE(m_files->fileDraws(), expected);
    QVERIFY(m_boxes->requests.empty());

    // The number and the end field belong to the fixture, not to the dialog, so these checks show
    // that a stored draw is reported outside the dialog.
    QCOMPARE(m_lastPeriodNo, newLastPeriodNo);
    QCOMPARE(m_endField->text(), QString::fromStdString(periodText(newLastPeriodNo)));
    QVERIFY(showsProposal(QString::fromStdString(periodText(newLastPeriodNo + 1))));
    // The period edit is skipped because it already holds the next proposal; the seven balls must
    // be blank again.
    QCOMPARE(texts().mid(1), QStringList(7, QString()));
    QVERIFY(m_dialog->isVisible());
}

// Accepts ten proposals in a row, starting from an empty table. The generated draws must run from
// 24001 without a gap, since each period is compared with the proposal on show before Enter
// accepts it.
void TestAddDialog::tenDrawsSurviveARestart()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    const std::vector<DrawRecord> typed = drawsOfYear("24", 10);
    for (const DrawRecord &d : typed) {
        QVERIFY(showsProposal(QString::fromStdString(d.bh)));
        QVERIFY(press(Qt::Key_Return));
        for (const std::string &ball : d.h) {
            QVERIFY(type(QString::fromStdString(ball)));
            QVERIFY(press(Qt::Key_Return));
        }
    }
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(m_lastPeriodNo, 24010);
    QCOMPARE(m_endField->text(), QStringLiteral("24010"));

    // The dialog and its table are destroyed first, so the records read below come from the file
    // through a fresh DrawTable and not from anything the old one still held.
    destroyDialogAndTable();
    DrawTable reopened;
    reopened.open(m_files->path());
    QCOMPARE(reopened.recordCount(), 10);
    std::vector<DrawRecord> found;
    // Records are collected in the table's own walking order and compared as a list, so a wrong
    // order fails as surely as a wrong value.
    for (reopened.first(); !reopened.eof(); reopened.next()) {
        DrawRecord d{reopened.fieldText("BH"), {}};
        for (int i = 0; i < 7; ++i)
            d.h[static_cast<std::size_t>(i)] = reopened.fieldText("H" + std::to_string(i + 1));
        found.push_back(d);
    }
    QCOMPARE(found, typed);
}

void TestAddDialog::keysTypedRightAfterTheSubmitKeyGoToTheNextDraw_data()
{
    QTest::addColumn<int>("field"); // where Alt+P is pressed
    // From edit 8 the submit has to move the focus to the period; from edit 1 the focus is already
    // there, but the old text still has to give way to the new proposal.
    QTest::newRow("from the blue ball") << 8;
    QTest::newRow("from the period") << 1;
}

// Draw after draw without a pause: the period typed right after Alt+P replaces the next
// proposal, and nothing typed meanwhile slips into the draw being stored.
void TestAddDialog::keysTypedRightAfterTheSubmitKeyGoToTheNextDraw()
{
    QFETCH(int, field);
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    const DrawRecord first = draw("24001", {"03", "11", "17", "22", "28", "33", "09"});
    // Set directly so that the focus does not move; the period keeps the proposal 24001, which
    // makes the draw complete.
    for (int i = 0; i < 7; ++i)
        edit(i + 2)->setText(QString::fromStdString(first.h[static_cast<std::size_t>(i)]));
    edit(field)->setFocus();

    // No wait may be put between this key and the next ones: it would give the submit time to
    // finish and the test would no longer cover fast typing.
    QVERIFY(press(Qt::Key_P, Qt::AltModifier));
    QVERIFY(type(QStringLiteral("24005")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(type(QStringLiteral("01")));

    // One draw is stored. The proposal 24002 has been replaced by 24005, Enter has moved to the
    // first ball, and 01 has landed there, still unsaved.
    QCOMPARE(m_files->fileDraws(), std::vector<DrawRecord>{first});
    QCOMPARE(m_lastPeriodNo, 24001);
    QCOMPARE(texts(), (QStringList{"24005", "01", "", "", "", "", "", ""}));
    QCOMPARE(focused(), edit(2));
    QVERIFY(m_boxes->requests.empty());
}

// ---------------------------------------------------------------------------------------------

void TestAddDialog::emptyFieldIsRefused_data()
{
    QTest::addColumn<int>("emptyField");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("LabeledEdit%d", n) << n;
}

// Leaves one edit empty per row. Enter passes over the empty edit like any other, and the refusal
// comes at the submit from edit 8.
void TestAddDialog::emptyFieldIsRefused()
{
    QFETCH(int, emptyField);
    const std::vector<DrawRecord> stored{draw("07001", {"01", "02", "03", "04", "05", "06", "07"})};
    start(stored, 7001);
    m_dialog->openWithProposal(QStringLiteral("07002"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    // Every field typed but one; the period field is emptied with Delete.
    const QStringList typed{"07002", "1", "2", "3", "4", "5", "6", "7"};
    for (int n = 1; n <= 8; ++n) {
        // The period is the one edit that starts with text. Its proposal is selected, so a single
        // Delete empties it; a ball is left empty by typing nothing.
        if (n == 1 && emptyField == 1)
            QVERIFY(press(Qt::Key_Delete));
        else if (n != emptyField)
            QVERIFY(type(typed.at(n - 1)));
        QVERIFY(press(Qt::Key_Return));
    }

    // Exactly one box: leaving an empty edit with Enter must not raise one of its own.
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    const MessageBoxRequest &box = m_boxes->requests.front();
    QCOMPARE(box.owner, MessageBoxRequest::Owner::Window);
    QCOMPARE(box.window, m_dialog.get());
    QCOMPARE(box.caption, QStringLiteral("错误"));
    QCOMPARE(box.text, EmptyFieldText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QStringList expected = typed;
    expected[emptyField - 1].clear();
    QCOMPARE(texts(), expected);
    QCOMPARE(focused(), edit(8));
    QVERIFY(nothingStored(stored, 7001, QStringLiteral("07001")));
    // The refusal leaves no insert pending in the table, unlike the duplicate period further down,
    // so the user can fill the gap and submit again.
    QCOMPARE(m_table->state(), TableState::Browsing);
}

void TestAddDialog::emptyFieldBoxBlocksOnlyTheDialog()
{
    start({}, 24000);
    setMessageBoxHook({}); // the real box this time
    int mainClicks = 0;
    auto *mainButton =
        new FlatButton(QStringLiteral("SpeedButton51"), QStringLiteral("统计(&S)"), m_main.get());
    // The click below is aimed at the button's position inside the main window, so the button
    // needs a known place there.
    mainButton->setGeometry(10, 10, 81, 22);
    connect(mainButton, &FlatButton::clicked, [&] { ++mainClicks; });
    m_main->setGeometry(0, 0, 200, 100);
    // Showing the main window also creates the window handle that the click is sent to.
    QVERIFY(activate(m_main.get()));
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    // While the box is up: click the main window's button as the window system would, then
    // close the box. The box runs its own loop, so this happens from timers.
    QPointer<QMessageBox> box;
    QWidget *boxParent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QString caption, text;
    QTimer poll;
    // Stays -1 if the box is never closed by the timer, which tells that case from a blocked
    // click, where it would be 0.
    int clicksWhileUp = -1;
    // Works in two ticks: the first one that finds the box notes its properties and clicks, and a
    // later one reads the counter and closes the box.
    connect(&poll, &QTimer::timeout, [&] {
        if (!box) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxParent = box->parentWidget();
            modality = box->windowModality();
            caption = box->windowTitle();
            text = box->text();
            // Sent to the window rather than to the button widget, so that Qt's blocking by modal
            // windows applies. An application-modal box would swallow this click.
            QTest::mouseClick(m_main->windowHandle(), Qt::LeftButton, {},
                              mainButton->geometry().center());
            return;
        }
        clicksWhileUp = mainClicks;
        box->done(QMessageBox::Ok);
        poll.stop();
    });
    poll.start(20);
    QVERIFY(press(Qt::Key_P, Qt::AltModifier));
    // The timer stops itself just after closing the box, so this wait covers both. If no box
    // appears, it times out and the test fails.
    QVERIFY(QTest::qWaitFor([&] { return !poll.isActive(); }));

    QCOMPARE(boxParent, m_dialog.get());
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(caption, QStringLiteral("错误"));
    QCOMPARE(text, EmptyFieldText);
    QCOMPARE(clicksWhileUp, 1);
    QVERIFY(m_files->fileKeys().empty());
}

// Walks a refused draw through its whole life: the failed store, a second failure after the period
// was corrected, the cancel, and the successful store.
void TestAddDialog::duplicatePeriodKeepsTheTexts()
{
    const std::vector<DrawRecord> stored{draw("07001", {"01", "02", "03", "04", "05", "06", "07"}),
                                         draw("07002", {"08", "09", "10", "11", "12", "13", "14"})};
    start(stored, 7002);
    m_dialog->openWithProposal(QStringLiteral("07003"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    const QStringList typed{"07001", "21", "22", "23", "24", "25", "26", "16"};
    for (const QString &text : typed) {
        QVERIFY(type(text));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.back().owner, MessageBoxRequest::Owner::Application);
    QCOMPARE(m_boxes->requests.back().caption, QStringLiteral("Tessalo"));
    QCOMPARE(m_boxes->requests.back().icon, QMessageBox::Critical);
    QVERIFY2(m_boxes->requests.back().text.contains(QStringLiteral("07001")),
             qPrintable(m_boxes->requests.back().text));
    QCOMPARE(texts(), typed);
    QCOMPARE(focused(), edit(8));
    QVERIFY(nothingStored(stored, 7002, QStringLiteral("07002")));
    // The table is still in the middle of the insert; this state is what makes the next submit
    // fail too.
    QCOMPARE(m_table->state(), TableState::Inserting);

    // The refused draw stays pending: a corrected period fails the same way.
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focused(), edit(1));
    QVERIFY(type(QStringLiteral("07003"))); // Tab selected the old text
    QVERIFY(press(Qt::Key_P, Qt::AltModifier));
    QVERIFY(QTest::qWaitFor([&] { return m_boxes->requests.size() == 2; }));
    // The same text as before, so it still names 07001 although the edit now reads 07003: the old
    // pending draw is what fails, not the new text.
    QCOMPARE(m_boxes->requests.back().text, m_boxes->requests.front().text);
    QCOMPARE(edit(1)->text(), QStringLiteral("07003"));
    QVERIFY(nothingStored(stored, 7002, QStringLiteral("07002")));

    // Dropping it (Esc in the main window's grid) lets the next submit through.
    m_table->cancel();
    // Nothing is typed again: the texts survived both failures, so this submit stores 07003 with
    // the balls entered at the start.
    QVERIFY(press(Qt::Key_P, Qt::AltModifier));
    QVERIFY(QTest::qWaitFor([&] { return m_lastPeriodNo == 7003; }));
    QCOMPARE(m_boxes->requests.size(), std::size_t(2));
    std::vector<DrawRecord> expected = stored;
    expected.push_back(draw("07003", {"21", "22", "23", "24", "25", "26", "16"}));
    QCOMPARE(m_files->fileDraws(), expected);
    QCOMPARE(m_endField->text(), QStringLiteral("07003"));
    QVERIFY(showsProposal(QStringLiteral("07004")));
}

// A period that is no number is still a usable key. The draw is stored first, and the conversion
// to a number fails afterwards, so the box does not mean that the draw was lost.
void TestAddDialog::unreadablePeriodIsStoredButNotProposed()
{
    const std::vector<DrawRecord> stored{draw("07001", {"01", "02", "03", "04", "05", "06", "07"})};
    start(stored, 7001);
    m_dialog->openWithProposal(QStringLiteral("07002"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    const QStringList typed{"07a01", "1", "2", "3", "4", "5", "6", "7"};
    for (const QString &text : typed) {
        QVERIFY(type(text));
        QVERIFY(press(Qt::Key_Return));
    }
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().owner, MessageBoxRequest::Owner::Application);
    QCOMPARE(m_boxes->requests.front().text,
             QStringLiteral("'07a01' is not a valid integer value."));

    std::vector<DrawRecord> expected = stored;
    expected.push_back(draw("07a01", {"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(m_files->fileDraws(), expected);
    // The period edit is blank as well: without a number there is no next period to propose. The
    // last period and the end field keep their old values for the same reason.
    QCOMPARE(texts(), QStringList(8, QString()));
    QCOMPARE(focused(), edit(1));
    QCOMPARE(m_lastPeriodNo, 7001);
    QCOMPARE(m_endField->text(), QStringLiteral("07001"));
}

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestAddDialog)
#include "tst_adddialog.moc"
