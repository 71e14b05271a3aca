#include "dialogfixture.h"
#include "flatbutton.h"
#include "gbk.h"

#include <QLabel>
#include <QWindow>

// The dialog as a window: its controls, keys, typing limits, access keys, hiding and reopening.
class TestAddDialogWindow : public QObject, public DialogFixture
{
    Q_OBJECT

private slots:
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void windowAndControls_data();
    void windowAndControls();
    void windowHasNoTitleBarButtonsAndStartsHidden();
    void tabCyclesThroughTheEdits();
    void typingLimitCountsGbkBytes_data();
    void typingLimitCountsGbkBytes();
    void accessKeysWorkFromEveryEdit_data();
    void accessKeysWorkFromEveryEdit();
    void accessKeysBelongToTheActiveWindow();
    void escDoesNothing();
    void hidingKeepsTextsAndPosition();
    void openingAgainOverwritesThePeriodAndRaises();
    void openingRestoresAMinimizedDialog_data();
    void openingRestoresAMinimizedDialog();
    void dialogCannotBeMaximized();
};

void TestAddDialogWindow::windowAndControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption"); // the button's text, or the edit's label

    // Indexed by n - 1, so the order must follow the edit numbers: the period, six balls, and the
    // special ball last.
    const char *labels[] = {"期号：", "一球：", "二球：", "三球：",
                            "四球：", "五球：", "六球：", "特号："};
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("LabeledEdit%1").arg(n);
        // The rows are 32 pixels apart, starting at 16: LabeledEdit3 sits at 16 + 2 * 32 = 80.
        QTest::newRow(qPrintable(name))
            << name << QRect(56, 16 + (n - 1) * 32, 73, 21) << QString::fromUtf8(labels[n - 1]);
    }
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(168, 16, 81, 22) << "提交(&P)";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(168, 48, 81, 22) << "退出(&Q)";
}

// Looks up one control per row by its object name. A FlatButton is checked and the test ends
// there; anything else has to be a line edit with a label.
void TestAddDialogWindow::windowAndControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    start({}, 24000);

    QWidget *control = m_dialog->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().family(), QStringLiteral("宋体"));
    QCOMPARE(control->font().pixelSize(), 13);

    if (auto *button = qobject_cast<FlatButton *>(control)) {
        QCOMPARE(button->text(), caption);
        // Without a focus policy the buttons stay out of the Tab order, and a click on one leaves
        // the focus in the edit.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->autoRaise());
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(control);
    QVERIFY(edit);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(edit->focusPolicy() & Qt::TabFocus);
    // The label is found through its buddy link, so the test also proves that each edit has a
    // label tied to it.
    QLabel *label = nullptr;
    for (QLabel *candidate : m_dialog->findChildren<QLabel *>())
        if (candidate->buddy() == edit)
            label = candidate;
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    // The 13 pixel label is centred on the 21 pixel edit, hence the offset of (21 - 13) / 2 = 4.
    // For the period that gives a top of 20.
    QCOMPARE(label->geometry(), QRect(14, geometry.top() + 4, 39, 13));
}

void TestAddDialogWindow::windowHasNoTitleBarButtonsAndStartsHidden()
{
    start({}, 24000);
    Ttj &dialog = *m_dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("tj"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加"));
    QVERIFY(dialog.isWindow());
    // With no parent the dialog is a window of its own, so nothing here deletes it through Qt's
    // parent chain; the fixture owns it.
    QVERIFY(!dialog.parentWidget());
    QVERIFY(dialog.isHidden());

    const Qt::WindowFlags flags = dialog.windowFlags();
    // This flag switches off the platform's default title bar set, so that just the hints given
    // explicitly count: a title, and none of the buttons below.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        QVERIFY(!(flags & hint));
    QVERIFY(!(flags & Qt::MSWindowsFixedSizeDialogHint));

    // Checked before and after showing. The position refers to the outer frame, while the size of
    // 265 by 274 is the area inside it.
    QCOMPARE(dialog.pos(), QPoint(500, 300));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(265, 274));
    QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(500, 300));
    QCOMPARE(dialog.font().family(), QStringLiteral("宋体"));
    QCOMPARE(dialog.font().pixelSize(), 13);
    QCOMPARE(dialog.palette().color(QPalette::Window), dialog.palette().color(QPalette::Button));
}

void TestAddDialogWindow::tabCyclesThroughTheEdits()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    // The focus starts on the period, so the first Tab reaches edit 2 and the eighth wraps round
    // to 1. Going back, the first step wraps from 1 to 8.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 1}) {
        QVERIFY(press(Qt::Key_Tab));
        QCOMPARE(focused(), edit(n));
    }
    for (int n : {8, 7, 6, 5, 4, 3, 2, 1}) {
        // Qt reports Shift+Tab as Key_Backtab with Shift held, so the test sends that pair.
        QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
        QCOMPARE(focused(), edit(n));
    }
}

// The limit is six GBK bytes for the period and two for a ball, with a Chinese character counting
// as two.
void TestAddDialogWindow::typingLimitCountsGbkBytes_data()
{
    QTest::addColumn<int>("field");
    // Strokes in order: plain text is typed key by key, "ime:" text is one input-method commit.
    QTest::addColumn<QStringList>("strokes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("period, seven digits") << 1 << QStringList{"1234567"} << "123456";
    QTest::newRow("period, Chinese") << 1 << QStringList{"一二三四"} << "一二三";
    // 12一二 takes 2 + 4 = 6 bytes, so the final 3 finds no room.
    QTest::newRow("period, mixed") << 1 << QStringList{"12一二3"} << "12一二";
    // Five bytes are used and the character needs two. It is dropped whole, never split, and the
    // sixth byte stays free.
    QTest::newRow("period, odd byte left") << 1 << QStringList{"12345一"} << "12345";
    // A commit that is too long is shortened, not refused: 1二三 makes five bytes, and 四 would make
    // seven.
    QTest::newRow("period, commit cut") << 1 << QStringList{"1", "ime:二三四五"} << "1二三";
    QTest::newRow("ball, three digits") << 2 << QStringList{"123"} << "12";
    QTest::newRow("ball, two Chinese keys") << 5 << QStringList{"中文"} << "中";
    QTest::newRow("ball, Chinese after a digit") << 8 << QStringList{"1中"} << "1";
    QTest::newRow("ball, commit of two") << 3 << QStringList{"ime:中文"} << "中";
    QTest::newRow("ball, commit after a letter") << 7 << QStringList{"a", "ime:中"} << "a";
    // The cut falls at the first character that does not fit. After a, 中 would make three bytes; b
    // would fit by itself but comes after the cut and is lost too.
    QTest::newRow("ball, commit of mixed") << 4 << QStringList{"ime:a中b"} << "a";
}

void TestAddDialogWindow::typingLimitCountsGbkBytes()
{
    QFETCH(int, field);
    QFETCH(QStringList, strokes);
    QFETCH(QString, shown);
    start({}, 24000);
    // Shown without a proposal, so the period edit starts empty and the row's strokes are all it
    // receives.
    QVERIFY(activate(m_dialog.get()));
    edit(field)->setFocus();
    QCOMPARE(focused(), edit(field));

    for (const QString &stroke : strokes) {
        if (stroke.startsWith(QLatin1String("ime:")))
            QVERIFY(commit(stroke.mid(4)));
        else
            QVERIFY(type(stroke));
    }
    QCOMPARE(edit(field)->text(), shown);

    const int limit = field == 1 ? 6 : 2;
    // Rows that end one byte short, such as 12345, stop here, because the extra 9 typed below
    // would rightly be accepted.
    if (gbkWidth(shown.toStdString()) < limit)
        return;
    // A key typed at the start of a full field does not push text out at the end.
    QVERIFY(press(Qt::Key_Home));
    QVERIFY(type(QStringLiteral("9")));
    QCOMPARE(edit(field)->text(), shown);
    // Removing the last character makes room again, so the limit depends on the present text: 一二三
    // becomes 一二9.
    QVERIFY(press(Qt::Key_End));
    QVERIFY(press(Qt::Key_Backspace));
    QVERIFY(type(QStringLiteral("9")));
    QCOMPARE(edit(field)->text(), shown.chopped(1) + QLatin1Char('9'));
}

void TestAddDialogWindow::accessKeysWorkFromEveryEdit_data()
{
    QTest::addColumn<int>("field");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("LabeledEdit%d", n) << n;
}

void TestAddDialogWindow::accessKeysWorkFromEveryEdit()
{
    QFETCH(int, field);
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    // The balls are filled so that Alt+P is not refused for an empty edit, and set directly so
    // that no key handling is involved.
    for (int n = 2; n <= 8; ++n)
        edit(n)->setText(QString::number(n));
    edit(field)->setFocus();

    QVERIFY(press(Qt::Key_P, Qt::AltModifier));
    QVERIFY(QTest::qWaitFor([&] { return m_lastPeriodNo == 24001; }));
    QCOMPARE(m_files->fileKeys(), std::vector<std::string>{"24001"});
    QVERIFY(showsProposal(QStringLiteral("24002")));

    // The submit moved the focus to the period, so it is put back before Alt+Q is tried from the
    // same edit.
    edit(field)->setFocus();
    QVERIFY(press(Qt::Key_Q, Qt::AltModifier));
    QVERIFY(QTest::qWaitFor([&] { return m_dialog->isHidden(); }));
    QCOMPARE(m_files->fileKeys(), std::vector<std::string>{"24001"});
    QVERIFY(m_boxes->requests.empty());
}

// Both windows have a button with the access key Q. The key must reach the button of the active
// window and leave the other alone, in both directions.
void TestAddDialogWindow::accessKeysBelongToTheActiveWindow()
{
    start({}, 24000);
    int mainExitClicks = 0;
    auto *mainExit =
        new FlatButton(QStringLiteral("SpeedButton57"), QStringLiteral("退出(&Q)"), m_main.get());
    connect(mainExit, &FlatButton::clicked, [&] { ++mainExitClicks; });
    m_main->setGeometry(0, 0, 200, 100);
    QVERIFY(activate(m_main.get()));

    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(press(Qt::Key_Q, Qt::AltModifier));
    QVERIFY(QTest::qWaitFor([&] { return m_dialog->isHidden(); }));
    QTest::qWait(300); // nor a moment later, as a click that Qt animates would come
    QCOMPARE(mainExitClicks, 0);

    // Now the other direction: the dialog stays open behind the active main window.
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(activate(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_Q, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return mainExitClicks == 1; }));
    QVERIFY(m_dialog->isVisible());
    // The main window has no button for P. If the key reached the dialog, its empty balls would
    // bring up a refusal box, so the box check below matters as much as the file check.
    QTest::keyClick(m_main.get(), Qt::Key_P, Qt::AltModifier);
    QTest::qWait(300);
    QVERIFY(m_files->fileKeys().empty());
    QVERIFY(m_boxes->requests.empty());
}

// Esc is a common way to dismiss a dialog, and here it would take a half-typed draw out of sight.
// The first, second and last edits are tried, then the dialog itself.
void TestAddDialogWindow::escDoesNothing()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(type(QStringLiteral("5")));

    for (int n : {2, 1, 8}) {
        edit(n)->setFocus();
        QVERIFY(press(Qt::Key_Escape));
        // Gives a hide that is queued rather than immediate the time to show.
        QTest::qWait(50);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(focused(), edit(n));
    }
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(texts(), (QStringList{"24001", "5", "", "", "", "", "", ""}));
    QVERIFY(m_boxes->requests.empty());
}

void TestAddDialogWindow::hidingKeepsTextsAndPosition()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    m_dialog->move(620, 340);
    // Read back instead of assuming 620, 340, since the window system may place the window
    // differently.
    const QPoint moved = m_dialog->pos();
    QVERIFY(type(QStringLiteral("24005")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(type(QStringLiteral("12")));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(type(QStringLiteral("3")));

    QVERIFY(press(Qt::Key_Q, Qt::AltModifier));
    QVERIFY(QTest::qWaitFor([&] { return m_dialog->isHidden(); }));
    QCOMPARE(texts(), (QStringList{"24005", "12", "3", "", "", "", "", ""}));

    // The main window takes over, as it does when the dialog goes. (The offscreen platform
    // itself would keep the hidden dialog as its focus window and never activate it again.)
    QVERIFY(activate(m_main.get()));

    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QCOMPARE(m_dialog->pos(), moved);
    // Reopening writes the period alone: 24005 gives way to the proposal, while the balls 12 and 3
    // are still there.
    QCOMPARE(texts(), (QStringList{"24001", "12", "3", "", "", "", "", ""}));
    QVERIFY(showsProposal(QStringLiteral("24001")));
    QVERIFY(m_files->fileKeys().empty());
}

void TestAddDialogWindow::openingAgainOverwritesThePeriodAndRaises()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(type(QStringLiteral("24777")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(focused(), edit(2));

    // The dialog is left visible behind the main window, so the next call has to bring an open
    // dialog forward, replace 24777 and take the focus back from edit 2.
    QVERIFY(activate(m_main.get()));
    m_dialog->openWithProposal(QStringLiteral("24002"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(showsProposal(QStringLiteral("24002")));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(focused(), edit(2));
}

void TestAddDialogWindow::openingRestoresAMinimizedDialog_data()
{
    QTest::addColumn<bool>("hiddenWhileMinimized");
    QTest::newRow("minimized") << false;
    QTest::newRow("minimized, then hidden") << true;
}

void TestAddDialogWindow::openingRestoresAMinimizedDialog()
{
    QFETCH(bool, hiddenWhileMinimized);
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    m_dialog->move(620, 340);
    const QPoint moved = m_dialog->pos();
    QVERIFY(type(QStringLiteral("24777")));

    // As the window manager's minimize does it: the dialog iconic, the main window active.
    m_dialog->setWindowState(Qt::WindowMinimized);
    if (hiddenWhileMinimized)
        m_dialog->hide();
    QVERIFY(activate(m_main.get()));
    // Holds for both rows: hiding a minimized window does not clear its minimized state, so
    // showing it again is not enough to bring it back.
    QVERIFY(m_dialog->isMinimized());

    m_dialog->openWithProposal(QStringLiteral("24002"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QVERIFY(m_dialog->isVisible());
    // The active flag is masked out because the dialog has just been activated; no other state may
    // remain.
    QCOMPARE(m_dialog->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QCOMPARE(m_dialog->pos(), moved);
    QCOMPARE(m_dialog->size(), QSize(265, 274));
    QVERIFY(showsProposal(QStringLiteral("24002")));
    // Shows that keys really arrive after the restore and that the selected proposal is replaced,
    // not added to.
    QVERIFY(type(QStringLiteral("24003")));
    QCOMPARE(edit(1)->text(), QStringLiteral("24003"));
}

// As a window manager's maximize does it, though the dialog offers no such button.
void TestAddDialogWindow::dialogCannotBeMaximized()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    const QRect placed = m_dialog->frameGeometry();

    // Set on the window handle, below the widget, because that is where a change made by the
    // window system arrives.
    m_dialog->windowHandle()->setWindowState(Qt::WindowMaximized);
    // The return to normal may take a few turns of the event loop, so the state and the frame are
    // polled instead of being compared once.
    QTRY_COMPARE(m_dialog->windowHandle()->windowState(), Qt::WindowNoState);
    QCOMPARE(m_dialog->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QTRY_COMPARE(m_dialog->frameGeometry(), placed);
    QCOMPARE(m_dialog->size(), QSize(265, 274));
}

QTEST_MAIN(TestAddDialogWindow)
#include "tst_adddialogwindow.moc"
