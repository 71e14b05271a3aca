/*
 * Sends each window shortcut to several fields of the main window and checks that the matching
 * window opens as a top-level one. Two of the tests run from data tables whose columns are read
 * back with QFETCH, and the fixture is set up again before each row. Windows are looked up by
 * object name below the main window, so a null lookup means that the shortcut did nothing. The
 * menu test reads the actions of a widget without showing a menu, and the hint test searches a
 * plain text.
 */
#include "drawgrid.h"
#include "mainwindowfixture.h"
#include "numbereddraws.h"
#include "prizecheckwindow.h"
#include "trendchartwindow.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

// The commands that open the windows of our own: their shortcuts work wherever the focus is in
// the main window, and their menu entries show them.
class TestWindowCommands : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(setUpFixture());
        QVERIFY(reopenWith(numberedDraws(30)));
    }
    void cleanup() { tearDownFixture(); }

    void shortcutsWorkFromEveryField_data();
    void shortcutsWorkFromEveryField();
    void menusShowTheShortcuts_data();
    void menusShowTheShortcuts();
    void firstStartHintNamesTheShortcuts();

private:
    // Gives null while no child of the main window has that name, which the caller must check.
    QWidget *window(const QString &name) const;
};

QWidget *TestWindowCommands::window(const QString &name) const
{
    return m_main->findChild<QWidget *>(name);
}

void TestWindowCommands::shortcutsWorkFromEveryField_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opened");
    const QStringList fields = {"LabeledEdit1", "LabeledEdit2", "RxDBGrid1", "CheckListBox1"};
    // Four fields with three keys each give twelve rows; the field's name in the row's title tells
    // which focus failed.
    for (const QString &field : fields) {
        QTest::addRow("Ctrl+J in %s", qPrintable(field)) << field << int(Qt::Key_J) << "prizeCheck";
        QTest::addRow("Ctrl+T in %s", qPrintable(field)) << field << int(Qt::Key_T) << "trendChart";
        QTest::addRow("Ctrl+L in %s", qPrintable(field)) << field << int(Qt::Key_L) << "ledger";
    }
}

void TestWindowCommands::shortcutsWorkFromEveryField()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, opened);
    auto *field = control<QWidget>(focus);
    // Focus is only real in the active window, so activation comes first; without it hasFocus()
    // below could fail before the key is tried.
    QApplication::setActiveWindow(m_main.get());
    field->setFocus();
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key(key), Qt::ControlModifier);
    QWidget *shown = window(opened);
    QVERIFY2(shown, qPrintable(opened));
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // The window is a QObject child of the main window, yet must not be embedded in it.
    QVERIFY(shown->isWindow());
}

void TestWindowCommands::menusShowTheShortcuts_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("text");
    QTest::newRow("grid 兑奖") << "RxDBGrid1"
                               << "兑奖…\tCtrl+J";
    QTest::newRow("grid 走势图") << "RxDBGrid1"
                                 << "走势图…\tCtrl+T";
    QTest::newRow("list 兑奖") << "CheckListBox1"
                               << "兑奖…\tCtrl+J";
    QTest::newRow("grid 投注记录") << "RxDBGrid1"
                                   << "投注记录…\tCtrl+L";
    QTest::newRow("list 投注记录") << "CheckListBox1"
                                   << "投注记录…\tCtrl+L";
}

void TestWindowCommands::menusShowTheShortcuts()
{
    QFETCH(QString, owner);
    QFETCH(QString, text);
    auto *widget = control<QWidget>(owner);
    // With this policy Qt builds the context menu from the widget's actions, so reading actions()
    // is enough to know its entries.
    QCOMPARE(widget->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction *action : widget->actions()) {
        texts << action->text();
        // The keys belong to the window's own action alone, or Qt would call them ambiguous.
        QVERIFY2(action->shortcut().isEmpty() || action->text() != text, qPrintable(text));
    }
    // The tab is part of the compared text: Qt's menus draw what follows it in the shortcut
    // column. A failure prints the texts found, joined by bars.
    QVERIFY2(texts.contains(text), qPrintable(texts.join(" | ")));
}

void TestWindowCommands::firstStartHintNamesTheShortcuts()
{
    const QString hint = DrawGrid::firstStartHint();
    for (const char *part :
         {"右击表格选择导入", "Ctrl+O", "Ctrl+J", "Ctrl+T", "Ctrl+F", "Ctrl+R", "Ctrl+L"})
        QVERIFY2(hint.contains(QString::fromUtf8(part)), part);
}

QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
