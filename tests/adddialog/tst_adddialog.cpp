#include "add.h"
#include "drawtable.h"
#include "flatbutton.h"
#include "gbk.h"
#include "messagebox.h"
#include "periodtext.h"

#include "../store/tablefixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString emptyFieldText = QStringLiteral("输入数据有错误,请检查.");

DrawRecord draw(const std::string &bh, const std::array<std::string, 7> &balls)
{
    return DrawRecord{bh, balls};
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Types text into whatever has the keyboard focus, one key at a time. Characters outside ASCII
// come as key events carrying their text, as an input method without composition sends them.
void type(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *target = focused();
        QVERIFY(target);
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// An input method's commit of a whole text at once.
void commit(const QString &text)
{
    QVERIFY(focused());
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(focused());
    QTest::keyClick(focused(), key, modifiers);
}

} // namespace

class TestAddDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndControls_data();
    void windowAndControls();
    void windowHasNoTitleBarButtonsAndStartsHidden();
    void tabCyclesThroughTheEdits();
    void typesDrawsWithEnterOnly_data();
    void typesDrawsWithEnterOnly();
    void tenDrawsSurviveARestart();
    void emptyFieldIsRefused_data();
    void emptyFieldIsRefused();
    void emptyFieldBoxBlocksOnlyTheDialog();
    void duplicatePeriodKeepsTheTexts();
    void unreadablePeriodIsStoredButNotProposed();
    void typingLimitCountsGbkBytes_data();
    void typingLimitCountsGbkBytes();
    void accessKeysWorkFromEveryEdit_data();
    void accessKeysWorkFromEveryEdit();
    void accessKeysBelongToTheActiveWindow();
    void escDoesNothing();
    void hidingKeepsTextsAndPosition();
    void openingAgainOverwritesThePeriodAndRaises();

private:
    // Opens a dialog on a table holding these draws; LastPeriodNo is the last one's value.
    void start(const std::vector<DrawRecord> &stored, int32_t lastPeriodNo);
    void destroyDialogAndTable();
    QLineEdit *edit(int number) const;
    QStringList texts() const;
    // Answers nothing new was stored and nothing changed outside the dialog.
    void verifyNothingStored(const std::vector<DrawRecord> &stored, int32_t lastPeriodNo,
                             const QString &endText);
    // The period field holds the proposal, selected, with the focus.
    void verifyProposal(const QString &proposal);
    void activate(QWidget *window);

    std::unique_ptr<TableFixture> m_files;
    std::unique_ptr<DrawTable> m_table;
    std::unique_ptr<QWidget> m_main; // stands in for the main window
    QLineEdit *m_endField = nullptr;
    int32_t m_lastPeriodNo = 0;
    std::unique_ptr<Ttj> m_dialog;
    std::vector<MessageBoxRequest> m_boxes;
};

void TestAddDialog::init()
{
    m_boxes.clear();
    setMessageBoxHook([this](const MessageBoxRequest &request) {
        m_boxes.push_back(request);
        return QMessageBox::Ok;
    });
}

void TestAddDialog::cleanup()
{
    destroyDialogAndTable();
    m_main.reset();
    m_files.reset();
    setMessageBoxHook({});
}

void TestAddDialog::start(const std::vector<DrawRecord> &stored, int32_t lastPeriodNo)
{
    m_files = std::make_unique<TableFixture>();
    m_files->createWith(stored);
    m_table = std::make_unique<DrawTable>();
    m_table->open(m_files->path());

    m_main = std::make_unique<QWidget>();
    m_main->setObjectName(QStringLiteral("main"));
    m_endField = new QLineEdit(m_main.get());
    m_endField->setObjectName(QStringLiteral("LabeledEdit2"));
    m_endField->setText(stored.empty() ? QString() : QString::fromStdString(stored.back().bh));
    m_lastPeriodNo = lastPeriodNo;

    m_dialog = std::make_unique<Ttj>(*m_table, *m_endField, m_lastPeriodNo);
}

void TestAddDialog::destroyDialogAndTable()
{
    m_dialog.reset();
    m_table.reset();
}

QLineEdit *TestAddDialog::edit(int number) const
{
    auto *found = m_dialog->findChild<QLineEdit *>(QStringLiteral("LabeledEdit%1").arg(number));
    Q_ASSERT(found);
    return found;
}

QStringList TestAddDialog::texts() const
{
    QStringList all;
    for (int n = 1; n <= 8; ++n)
        all << edit(n)->text();
    return all;
}

void TestAddDialog::activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestAddDialog::verifyNothingStored(const std::vector<DrawRecord> &stored, int32_t lastPeriodNo,
                                        const QString &endText)
{
    QCOMPARE(m_files->fileDraws(), stored);
    QCOMPARE(m_lastPeriodNo, lastPeriodNo);
    QCOMPARE(m_endField->text(), endText);
}

void TestAddDialog::verifyProposal(const QString &proposal)
{
    QCOMPARE(edit(1)->text(), proposal);
    QCOMPARE(edit(1)->selectedText(), proposal);
    QCOMPARE(focused(), edit(1));
}

// ---------------------------------------------------------------------------------------------

void TestAddDialog::windowAndControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption"); // the button's text, or the edit's label

    const char *labels[] = {"期号：", "一球：", "二球：", "三球：",
                            "四球：", "五球：", "六球：", "特号："};
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("LabeledEdit%1").arg(n);
        QTest::newRow(qPrintable(name))
            << name << QRect(56, 16 + (n - 1) * 32, 73, 21) << QString::fromUtf8(labels[n - 1]);
    }
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(168, 16, 81, 22) << "提交(&P)";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(168, 48, 81, 22) << "退出(&Q)";
}

void TestAddDialog::windowAndControls()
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
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->autoRaise());
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(control);
    QVERIFY(edit);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(edit->focusPolicy() & Qt::TabFocus);
    QLabel *label = nullptr;
    for (QLabel *candidate : m_dialog->findChildren<QLabel *>())
        if (candidate->buddy() == edit)
            label = candidate;
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->geometry(), QRect(14, geometry.top() + 4, 39, 13));
}

void TestAddDialog::windowHasNoTitleBarButtonsAndStartsHidden()
{
    start({}, 24000);
    Ttj &dialog = *m_dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("tj"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加"));
    QVERIFY(dialog.isWindow());
    QVERIFY(!dialog.parentWidget());
    QVERIFY(dialog.isHidden());

    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        QVERIFY(!(flags & hint));
    QVERIFY(!(flags & Qt::MSWindowsFixedSizeDialogHint));

    QCOMPARE(dialog.pos(), QPoint(500, 300));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(265, 274));
    QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(500, 300));
    QCOMPARE(dialog.font().family(), QStringLiteral("宋体"));
    QCOMPARE(dialog.font().pixelSize(), 13);
    QCOMPARE(dialog.palette().color(QPalette::Window), dialog.palette().color(QPalette::Button));
}

void TestAddDialog::tabCyclesThroughTheEdits()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    for (int n : {2, 3, 4, 5, 6, 7, 8, 1}) {
        press(Qt::Key_Tab);
        QCOMPARE(focused(), edit(n));
    }
    for (int n : {8, 7, 6, 5, 4, 3, 2, 1}) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), edit(n));
    }
}

// ---------------------------------------------------------------------------------------------

void TestAddDialog::typesDrawsWithEnterOnly_data()
{
    QTest::addColumn<int32_t>("lastPeriodNo");
    QTest::addColumn<QString>("period"); // empty: Enter accepts the proposal
    QTest::addColumn<QStringList>("balls");
    QTest::addColumn<QString>("storedPeriod");
    QTest::addColumn<QStringList>("storedBalls");
    QTest::addColumn<int32_t>("newLastPeriodNo");

    const QStringList plain{"03", "11", "17", "22", "28", "33", "09"};
    QTest::newRow("proposal accepted") << 7001 << "" << plain << "07002" << plain << 7002;
    QTest::newRow("older missing period") << 7001 << "06150" << plain << "06150" << plain << 6150;
    QTest::newRow("six digits stored as five")
        << 7001 << "070021" << plain << "07002" << plain << 7002;
    const QStringList loose{"7", "07", "99", "ab", "7", " ", "0"};
    QTest::newRow("balls as typed, nothing refused")
        << 7001 << "" << loose << "07002" << loose << 7002;
    QTest::newRow("Chinese balls cut to two bytes")
        << 7001 << "" << QStringList{"一", "二三", "1中", "ab", "壹贰", "6", "蓝"} << "07002"
        << QStringList{"一", "二", "1", "ab", "壹", "6", "蓝"} << 7002;
}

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
    verifyProposal(QStringLiteral("07002"));

    type(period); // replaces the selected proposal
    press(Qt::Key_Return);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(focused(), edit(i + 2));
        type(balls.at(i));
        QCOMPARE(edit(i + 2)->text(), storedBalls.at(i));
        // Enter moves on whatever modifiers are held, and the keypad's Enter does too.
        if (i == 2)
            press(Qt::Key_Return, Qt::ShiftModifier);
        else
            press(i == 6 ? Qt::Key_Return : Qt::Key_Enter);
    }

    DrawRecord stored{storedPeriod.toStdString(), {}};
    for (int i = 0; i < 7; ++i)
        stored.h[static_cast<std::size_t>(i)] = storedBalls.at(i).toStdString();
    std::vector<DrawRecord> expected{first, stored};
    std::sort(expected.begin(), expected.end(),
              [](const DrawRecord &a, const DrawRecord &b) { return a.bh < b.bh; });
    QCOMPARE(m_files->fileDraws(), expected);
    QVERIFY(m_boxes.empty());

    QCOMPARE(m_lastPeriodNo, newLastPeriodNo);
    QCOMPARE(m_endField->text(), QString::fromStdString(periodText(newLastPeriodNo)));
    verifyProposal(QString::fromStdString(periodText(newLastPeriodNo + 1)));
    QCOMPARE(texts().mid(1), QStringList(7, QString()));
    QVERIFY(m_dialog->isVisible());
}

void TestAddDialog::tenDrawsSurviveARestart()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    const std::vector<DrawRecord> typed = drawsOfYear("24", 10);
    for (const DrawRecord &d : typed) {
        verifyProposal(QString::fromStdString(d.bh));
        press(Qt::Key_Return);
        for (const std::string &ball : d.h) {
            type(QString::fromStdString(ball));
            press(Qt::Key_Return);
        }
    }
    QVERIFY(m_boxes.empty());
    QCOMPARE(m_lastPeriodNo, 24010);
    QCOMPARE(m_endField->text(), QStringLiteral("24010"));

    destroyDialogAndTable();
    DrawTable reopened;
    reopened.open(m_files->path());
    QCOMPARE(reopened.recordCount(), 10);
    std::vector<DrawRecord> found;
    for (reopened.first(); !reopened.eof(); reopened.next()) {
        DrawRecord d{reopened.fieldText("BH"), {}};
        for (int i = 0; i < 7; ++i)
            d.h[static_cast<std::size_t>(i)] = reopened.fieldText("H" + std::to_string(i + 1));
        found.push_back(d);
    }
    QCOMPARE(found, typed);
}

// ---------------------------------------------------------------------------------------------

void TestAddDialog::emptyFieldIsRefused_data()
{
    QTest::addColumn<int>("emptyField");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("LabeledEdit%d", n) << n;
}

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
        if (n == 1 && emptyField == 1)
            press(Qt::Key_Delete);
        else if (n != emptyField)
            type(typed.at(n - 1));
        press(Qt::Key_Return);
    }

    QCOMPARE(m_boxes.size(), std::size_t(1));
    const MessageBoxRequest &box = m_boxes.front();
    QCOMPARE(box.owner, MessageBoxRequest::Owner::Window);
    QCOMPARE(box.window, m_dialog.get());
    QCOMPARE(box.caption, QStringLiteral("错误"));
    QCOMPARE(box.text, emptyFieldText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QStringList expected = typed;
    expected[emptyField - 1].clear();
    QCOMPARE(texts(), expected);
    QCOMPARE(focused(), edit(8));
    verifyNothingStored(stored, 7001, QStringLiteral("07001"));
    QCOMPARE(m_table->state(), TableState::Browsing);
}

void TestAddDialog::emptyFieldBoxBlocksOnlyTheDialog()
{
    start({}, 24000);
    setMessageBoxHook({}); // the real box this time
    int mainClicks = 0;
    auto *mainButton =
        new FlatButton(QStringLiteral("SpeedButton51"), QStringLiteral("统计(&S)"), m_main.get());
    mainButton->setGeometry(10, 10, 81, 22);
    connect(mainButton, &FlatButton::clicked, [&] { ++mainClicks; });
    m_main->setGeometry(0, 0, 200, 100);
    activate(m_main.get());
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    // While the box is up: click the main window's button as the window system would, then
    // close the box. The box runs its own loop, so this happens from timers.
    QPointer<QMessageBox> box;
    QWidget *boxParent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QString caption, text;
    QTimer poll;
    int clicksWhileUp = -1;
    connect(&poll, &QTimer::timeout, [&] {
        if (!box) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxParent = box->parentWidget();
            modality = box->windowModality();
            caption = box->windowTitle();
            text = box->text();
            QTest::mouseClick(m_main->windowHandle(), Qt::LeftButton, {},
                              mainButton->geometry().center());
            return;
        }
        clicksWhileUp = mainClicks;
        box->done(QMessageBox::Ok);
        poll.stop();
    });
    poll.start(20);
    press(Qt::Key_P, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return !poll.isActive(); }));

    QCOMPARE(boxParent, m_dialog.get());
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(caption, QStringLiteral("错误"));
    QCOMPARE(text, emptyFieldText);
    QCOMPARE(clicksWhileUp, 1);
    QVERIFY(m_files->fileKeys().empty());
}

void TestAddDialog::duplicatePeriodKeepsTheTexts()
{
    const std::vector<DrawRecord> stored{draw("07001", {"01", "02", "03", "04", "05", "06", "07"}),
                                         draw("07002", {"08", "09", "10", "11", "12", "13", "14"})};
    start(stored, 7002);
    m_dialog->openWithProposal(QStringLiteral("07003"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    const QStringList typed{"07001", "21", "22", "23", "24", "25", "26", "16"};
    for (const QString &text : typed) {
        type(text);
        press(Qt::Key_Return);
    }
    QCOMPARE(m_boxes.size(), std::size_t(1));
    QCOMPARE(m_boxes.back().owner, MessageBoxRequest::Owner::Application);
    QCOMPARE(m_boxes.back().caption, QStringLiteral("Tessalo"));
    QCOMPARE(m_boxes.back().icon, QMessageBox::Critical);
    QVERIFY2(m_boxes.back().text.contains(QStringLiteral("07001")),
             qPrintable(m_boxes.back().text));
    QCOMPARE(texts(), typed);
    QCOMPARE(focused(), edit(8));
    verifyNothingStored(stored, 7002, QStringLiteral("07002"));
    QCOMPARE(m_table->state(), TableState::Inserting);

    // The refused draw stays pending: a corrected period fails the same way.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), edit(1));
    type(QStringLiteral("07003")); // Tab selected the old text
    press(Qt::Key_P, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m_boxes.size() == 2; }));
    QCOMPARE(m_boxes.back().text, m_boxes.front().text);
    QCOMPARE(edit(1)->text(), QStringLiteral("07003"));
    verifyNothingStored(stored, 7002, QStringLiteral("07002"));

    // Dropping it (Esc in the main window's grid) lets the next submit through.
    m_table->cancel();
    press(Qt::Key_P, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m_lastPeriodNo == 7003; }));
    QCOMPARE(m_boxes.size(), std::size_t(2));
    std::vector<DrawRecord> expected = stored;
    expected.push_back(draw("07003", {"21", "22", "23", "24", "25", "26", "16"}));
    QCOMPARE(m_files->fileDraws(), expected);
    QCOMPARE(m_endField->text(), QStringLiteral("07003"));
    verifyProposal(QStringLiteral("07004"));
}

void TestAddDialog::unreadablePeriodIsStoredButNotProposed()
{
    const std::vector<DrawRecord> stored{draw("07001", {"01", "02", "03", "04", "05", "06", "07"})};
    start(stored, 7001);
    m_dialog->openWithProposal(QStringLiteral("07002"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));

    const QStringList typed{"07a01", "1", "2", "3", "4", "5", "6", "7"};
    for (const QString &text : typed) {
        type(text);
        press(Qt::Key_Return);
    }
    QCOMPARE(m_boxes.size(), std::size_t(1));
    QCOMPARE(m_boxes.front().owner, MessageBoxRequest::Owner::Application);
    QCOMPARE(m_boxes.front().text, QStringLiteral("'07a01' is not a valid integer value."));

    std::vector<DrawRecord> expected = stored;
    expected.push_back(draw("07a01", {"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(m_files->fileDraws(), expected);
    QCOMPARE(texts(), QStringList(8, QString()));
    QCOMPARE(focused(), edit(1));
    QCOMPARE(m_lastPeriodNo, 7001);
    QCOMPARE(m_endField->text(), QStringLiteral("07001"));
}

// ---------------------------------------------------------------------------------------------

void TestAddDialog::typingLimitCountsGbkBytes_data()
{
    QTest::addColumn<int>("field");
    // Strokes in order: plain text is typed key by key, "ime:" text is one input-method commit.
    QTest::addColumn<QStringList>("strokes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("period, seven digits") << 1 << QStringList{"1234567"} << "123456";
    QTest::newRow("period, Chinese") << 1 << QStringList{"一二三四"} << "一二三";
    QTest::newRow("period, mixed") << 1 << QStringList{"12一二3"} << "12一二";
    QTest::newRow("period, odd byte left") << 1 << QStringList{"12345一"} << "12345";
    QTest::newRow("period, commit cut") << 1 << QStringList{"1", "ime:二三四五"} << "1二三";
    QTest::newRow("ball, three digits") << 2 << QStringList{"123"} << "12";
    QTest::newRow("ball, two Chinese keys") << 5 << QStringList{"中文"} << "中";
    QTest::newRow("ball, Chinese after a digit") << 8 << QStringList{"1中"} << "1";
    QTest::newRow("ball, commit of two") << 3 << QStringList{"ime:中文"} << "中";
    QTest::newRow("ball, commit after a letter") << 7 << QStringList{"a", "ime:中"} << "a";
    QTest::newRow("ball, commit of mixed") << 4 << QStringList{"ime:a中b"} << "a";
}

void TestAddDialog::typingLimitCountsGbkBytes()
{
    QFETCH(int, field);
    QFETCH(QStringList, strokes);
    QFETCH(QString, shown);
    start({}, 24000);
    activate(m_dialog.get());
    edit(field)->setFocus();
    QCOMPARE(focused(), edit(field));

    for (const QString &stroke : strokes) {
        if (stroke.startsWith(QLatin1String("ime:")))
            commit(stroke.mid(4));
        else
            type(stroke);
    }
    QCOMPARE(edit(field)->text(), shown);

    const int limit = field == 1 ? 6 : 2;
    if (gbkWidth(shown.toStdString()) < limit)
        return;
    // A key typed at the start of a full field does not push text out at the end.
    press(Qt::Key_Home);
    type(QStringLiteral("9"));
    QCOMPARE(edit(field)->text(), shown);
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    type(QStringLiteral("9"));
    QCOMPARE(edit(field)->text(), shown.chopped(1) + QLatin1Char('9'));
}

void TestAddDialog::accessKeysWorkFromEveryEdit_data()
{
    QTest::addColumn<int>("field");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("LabeledEdit%d", n) << n;
}

void TestAddDialog::accessKeysWorkFromEveryEdit()
{
    QFETCH(int, field);
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    for (int n = 2; n <= 8; ++n)
        edit(n)->setText(QString::number(n));
    edit(field)->setFocus();

    press(Qt::Key_P, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m_lastPeriodNo == 24001; }));
    QCOMPARE(m_files->fileKeys(), std::vector<std::string>{"24001"});
    verifyProposal(QStringLiteral("24002"));

    edit(field)->setFocus();
    press(Qt::Key_Q, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m_dialog->isHidden(); }));
    QCOMPARE(m_files->fileKeys(), std::vector<std::string>{"24001"});
    QVERIFY(m_boxes.empty());
}

void TestAddDialog::accessKeysBelongToTheActiveWindow()
{
    start({}, 24000);
    int mainExitClicks = 0;
    auto *mainExit =
        new FlatButton(QStringLiteral("SpeedButton57"), QStringLiteral("退出(&Q)"), m_main.get());
    connect(mainExit, &FlatButton::clicked, [&] { ++mainExitClicks; });
    m_main->setGeometry(0, 0, 200, 100);
    activate(m_main.get());

    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    press(Qt::Key_Q, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m_dialog->isHidden(); }));
    QTest::qWait(300); // a click of the other window's button would be animated as long
    QCOMPARE(mainExitClicks, 0);

    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    activate(m_main.get());
    QTest::keyClick(m_main.get(), Qt::Key_Q, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return mainExitClicks == 1; }));
    QVERIFY(m_dialog->isVisible());
    QTest::keyClick(m_main.get(), Qt::Key_P, Qt::AltModifier);
    QTest::qWait(300);
    QVERIFY(m_files->fileKeys().empty());
    QVERIFY(m_boxes.empty());
}

void TestAddDialog::escDoesNothing()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    press(Qt::Key_Return);
    type(QStringLiteral("5"));

    for (int n : {2, 1, 8}) {
        edit(n)->setFocus();
        press(Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(focused(), edit(n));
    }
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(texts(), (QStringList{"24001", "5", "", "", "", "", "", ""}));
    QVERIFY(m_boxes.empty());
}

void TestAddDialog::hidingKeepsTextsAndPosition()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    m_dialog->move(620, 340);
    const QPoint moved = m_dialog->pos();
    type(QStringLiteral("24005"));
    press(Qt::Key_Return);
    type(QStringLiteral("12"));
    press(Qt::Key_Return);
    type(QStringLiteral("3"));

    press(Qt::Key_Q, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return m_dialog->isHidden(); }));
    QCOMPARE(texts(), (QStringList{"24005", "12", "3", "", "", "", "", ""}));

    // The main window takes over, as it does when the dialog goes. (The offscreen platform
    // itself would keep the hidden dialog as its focus window and never activate it again.)
    activate(m_main.get());

    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QCOMPARE(m_dialog->pos(), moved);
    QCOMPARE(texts(), (QStringList{"24001", "12", "3", "", "", "", "", ""}));
    verifyProposal(QStringLiteral("24001"));
    QVERIFY(m_files->fileKeys().empty());
}

void TestAddDialog::openingAgainOverwritesThePeriodAndRaises()
{
    start({}, 24000);
    m_dialog->openWithProposal(QStringLiteral("24001"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    type(QStringLiteral("24777"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), edit(2));

    activate(m_main.get());
    m_dialog->openWithProposal(QStringLiteral("24002"));
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    verifyProposal(QStringLiteral("24002"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), edit(2));
}

QTEST_MAIN(TestAddDialog)
#include "tst_adddialog.moc"
