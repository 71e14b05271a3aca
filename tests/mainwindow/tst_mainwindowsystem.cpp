// The main window with its add dialog as the keyboard and the window manager drive them: access
// keys click at once, the add button brings back a minimized dialog, and the main window cannot
// be maximized.

#include "mainwindowfixture.h"

#include "add.h"
#include "flatbutton.h"

#include "tablefixture.h"

#include <QLineEdit>
#include <QWindow>

class TestMainWindowSystem : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(setUpFixture()); }
    void cleanup();

    void keysRightAfterTheAddKeyGoToTheDialog_data();
    void keysRightAfterTheAddKeyGoToTheDialog();
    void addKeyBringsBackAMinimizedDialog();
    void windowCannotBeMaximized_data();
    void windowCannotBeMaximized();

private:
    // The two windows as the program makes them, on draws 26001..26008, the main window active.
    [[nodiscard]] bool start();
    QStringList mainFieldTexts() const;

    std::unique_ptr<Ttj> m_tj;
};

bool TestMainWindowSystem::start()
{
    if (!reopenWith(drawsOfYear("26", 8)))
        return false;
    m_tj = std::make_unique<Ttj>(m_main->Table1, *control<QLineEdit>("LabeledEdit2"), LastPeriodNo);
    m_main->setAddDialog(m_tj.get());
    return LastPeriodNo == 26008;
}

void TestMainWindowSystem::cleanup()
{
    if (m_main)
        m_main->setAddDialog(nullptr);
    m_tj.reset();
    tearDownFixture();
}

QStringList TestMainWindowSystem::mainFieldTexts() const
{
    return {control<QLineEdit>("LabeledEdit1")->text(), control<QLineEdit>("LabeledEdit2")->text(),
            control<QLineEdit>("LabeledEdit3")->text(), control<QLineEdit>("LabeledEdit4")->text()};
}

void TestMainWindowSystem::keysRightAfterTheAddKeyGoToTheDialog_data()
{
    QTest::addColumn<QString>("focus"); // the main window's control that has the focus
    QTest::newRow("起期号：") << "LabeledEdit1";
    QTest::newRow("红球界限:") << "LabeledEdit3";
    QTest::newRow("grid") << "RxDBGrid1";
}

// A whole draw typed straight after Alt+A lands in the dialog and is stored; nothing reaches
// the main window's fields.
void TestMainWindowSystem::keysRightAfterTheAddKeyGoToTheDialog()
{
    QFETCH(QString, focus);
    QVERIFY(start());
    control<QWidget>(focus)->setFocus();
    const QStringList fieldsBefore = mainFieldTexts();
    QCOMPARE(fieldsBefore.first(), QStringLiteral("26001"));

    QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(typeQuickly(QStringLiteral("26009")));
    QCOMPARE(m_tj->LabeledEdit1->text(), QStringLiteral("26009"));
    QCOMPARE(mainFieldTexts(), fieldsBefore);

    for (const char *ball :
         {"\r", "03", "\r", "11", "\r", "17", "\r", "22", "\r", "28", "\r", "33", "\r", "09", "\r"})
        QVERIFY(typeQuickly(QString::fromLatin1(ball)));
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(m_main->Table1.recordCount(), 9);
    QCOMPARE(LastPeriodNo, 26009);
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("26009"));
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), fieldsBefore.first());
    QCOMPARE(m_tj->LabeledEdit1->text(), QStringLiteral("26010"));
    QCOMPARE(focused(), m_tj->LabeledEdit1);
}

void TestMainWindowSystem::addKeyBringsBackAMinimizedDialog()
{
    QVERIFY(start());
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(m_tj->isActiveWindow());
    m_tj->move(620, 340);
    const QRect placed = m_tj->geometry();
    QVERIFY(typeQuickly(QStringLiteral("26100")));

    // The window manager's minimize: the dialog iconic, the main window active again.
    m_tj->setWindowState(Qt::WindowMinimized);
    QVERIFY(showActive());
    control<DrawGrid>("RxDBGrid1")->setFocus();
    QVERIFY(m_tj->isMinimized());

    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(m_tj->isActiveWindow());
    QVERIFY(!m_tj->isMinimized());
    QVERIFY(m_tj->isVisible());
    QCOMPARE(m_tj->geometry(), placed);
    QCOMPARE(m_tj->LabeledEdit1->text(), QStringLiteral("26009"));
    QCOMPARE(m_tj->LabeledEdit1->selectedText(), QStringLiteral("26009"));
    QCOMPARE(focused(), m_tj->LabeledEdit1);
}

void TestMainWindowSystem::windowCannotBeMaximized_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

// As the window manager's maximize button does it; the window keeps its place and size, and
// ">>>" still switches its height.
void TestMainWindowSystem::windowCannotBeMaximized()
{
    QFETCH(Qt::WindowState, state);
    QVERIFY(showActive());
    const QRect before = m_main->frameGeometry();
    QCOMPARE(before.height(), 415);

    m_main->windowHandle()->setWindowState(state);
    QTRY_COMPARE(m_main->windowHandle()->windowState(), Qt::WindowNoState);
    QCOMPARE(m_main->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QTRY_COMPARE(m_main->frameGeometry(), before);

    QTest::mouseClick(control<FlatButton>("SpeedButton57"), Qt::LeftButton);
    QTRY_COMPARE(m_main->frameGeometry().height(), 540);
    QCOMPARE(m_main->frameGeometry().topLeft(), before.topLeft());
    QCOMPARE(m_main->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
}

QTEST_MAIN(TestMainWindowSystem)
#include "tst_mainwindowsystem.moc"
