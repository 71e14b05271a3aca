/*
 * Checks the main window as the user meets it: place, text, font and colour of the controls, then
 * how focus, keys and mouse clicks work on them. Each test runs between the fixture's set-up and
 * tear-down and finds controls by object name; tests that need real focus first show and activate
 * the window. The 49 ball buttons and their cells share one numbering: 1 to 33 are the reds, 34 to
 * 49 the blues 1 to 16. The window opens lower than its contents, so some controls lie below its
 * visible part and still answer keys.
 */
#include "mainwindowfixture.h"

#include "drawgrid.h"
#include "flatbutton.h"
#include "shadowlabel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

const QColor Red(255, 0, 0);
const QColor Navy(0, 0, 128);

// The step is 32 pixels with a 33 now and then, as from 176 to 209, so the places are listed
// instead of computed. Entry n - 1 belongs to SpeedButton n, for n from 1 to 17.
const int Row1ButtonLefts[] = {16,  48,  80,  112, 144, 176, 209, 241, 273,
                               305, 337, 370, 402, 434, 466, 498, 531};
// Shared by the buttons of red 18 to 33 and those of blue 1 to 16, which differ only in their top.
const int Row23ButtonLefts[] = {16,  51,  85,  119, 153, 187, 221, 255,
                                290, 324, 358, 392, 427, 461, 495, 529};
// The cells do not sit exactly below their buttons: the second cell starts at 50, its button at
// 51.
const int Row23CellLefts[] = {16,  50,  84,  118, 152, 186, 220, 254,
                              289, 323, 357, 391, 425, 459, 493, 528};

// The control's name doubles as the tag of the row, so a failure says which control is out of
// place.
void addRow(const QString &name, const QRect &geometry)
{
    QTest::newRow(qPrintable(name)) << name << geometry;
}

} // namespace

// moc needs QObject as the first base class. The fixture is a private base, which still gives the
// tests its members, such as m_main and control().
class TestMainLayout : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    // When QVERIFY fails in init(), Qt Test skips the test function, so the tests can use m_main
    // without checking it again.
    void init() { QVERIFY(setUpFixture()); }
    void cleanup() { tearDownFixture(); }

    void geometry_data();
    void geometry();
    void autoSizedLabelsStartAtTheirPlaceAndHoldTheirText_data();
    void autoSizedLabelsStartAtTheirPlaceAndHoldTheirText();
    void captionsAndStartTexts();
    void fontsAndColours();
    void hints_data();
    void hints();
    void tabOrder_data();
    void tabOrder();
    void gridHasTheFocusAtFirstShow();
    void percentageCellsTakeFocusButNoTyping();
    void periodFieldsCountGbkBytes_data();
    void periodFieldsCountGbkBytes();
    void accessKeys_data();
    void accessKeys();
    void letterAloneFromControlsThatTakeNoTyping_data();
    void letterAloneFromControlsThatTakeNoTyping();
    void choiceGroupIsEnteredAtItsChoice_data();
    void choiceGroupIsEnteredAtItsChoice();
    void ticketListWrapsIntoThreeColumnsOfSixteenPixelRows();
    void ticketListTicksOnTheBoxAndWithSpace();

private:
    QListWidget *ticketListWith(int lines);
};

void TestMainLayout::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    addRow("RxLabel1", {0, 12, 577, 25});
    addRow("RxDBGrid1", {16, 40, 329, 185});
    addRow("SpeedButton52", {360, 40, 55, 22});
    addRow("SpeedButton51", {434, 40, 55, 22});
    addRow("SpeedButton54", {508, 40, 55, 22});
    addRow("SpeedButton50", {540, 88, 23, 22});
    addRow("SpeedButton53", {540, 128, 23, 22});
    addRow("SpeedButton55", {16, 440, 89, 22});
    addRow("SpeedButton56", {16, 472, 89, 22});
    addRow("LabeledEdit1", {360, 88, 73, 21});
    addRow("LabeledEdit2", {468, 88, 73, 21});
    addRow("LabeledEdit3", {360, 128, 73, 21});
    addRow("LabeledEdit4", {468, 128, 73, 21});
    addRow("LabeledEdit1Label", {360, 72, 52, 13});
    addRow("LabeledEdit2Label", {468, 72, 52, 13});
    addRow("LabeledEdit3Label", {360, 112, 59, 13});
    addRow("LabeledEdit4Label", {468, 112, 59, 13});
    addRow("RadioGroup1", {16, 392, 89, 41});
    addRow("CheckListBox1", {120, 392, 443, 105});

    for (int n = 1; n <= 17; ++n) {
        addRow(QStringLiteral("SpeedButton%1").arg(n), {Row1ButtonLefts[n - 1], 232, 32, 22});
        // Each cell is 35 wide but the next starts 32 further on, so neighbours overlap by 3
        // pixels: Edit1 covers 16 to 50 and Edit2 starts at 48.
        addRow(QStringLiteral("Edit%1").arg(n), {16 + 32 * (n - 1), 256, 35, 21});
    }
    const int buttonTops[] = {280, 328};
    const int cellTops[] = {304, 352};
    for (int row = 0; row < 2; ++row) {
        for (int place = 0; place < 16; ++place) {
            // The numbering runs on from the first row: row 0 gives 18 to 33 and row 1 gives 34 to
            // 49. Place 15 of row 1 is 18 + 16 + 15 = 49.
            const int n = 18 + 16 * row + place;
            // The first and the last button of a row are one pixel wider than those between them.
            const int width = place == 0 || place == 15 ? 34 : 33;
            addRow(QStringLiteral("SpeedButton%1").arg(n),
                   {Row23ButtonLefts[place], buttonTops[row], width, 22});
            addRow(QStringLiteral("Edit%1").arg(n), {Row23CellLefts[place], cellTops[row], 35, 21});
        }
    }
}

void TestMainLayout::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *widget = control<QWidget>(name);
    QVERIFY2(widget, qPrintable(name));
    // geometry() is relative to the parent widget, so moving a control into another container
    // changes the value even if it looks the same on the screen.
    QCOMPARE(widget->geometry(), geometry);
}

void TestMainLayout::autoSizedLabelsStartAtTheirPlaceAndHoldTheirText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("text");
    // Only the corner is given as a number, since the size follows from the text and the font the
    // machine offers.
    QTest::newRow("RxLabel5") << "RxLabel5" << QPoint(408, 20) << "Ver 0.1";
    QTest::newRow("RxLabel2") << "RxLabel2" << QPoint(360, 160) << "祝君中大奖";
    QTest::newRow("RxLabel3") << "RxLabel3" << QPoint(360, 196) << "88,88,88,88,88,88,88";
}

void TestMainLayout::autoSizedLabelsStartAtTheirPlaceAndHoldTheirText()
{
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, text);
    auto *label = control<ShadowLabel>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), topLeft);
    const QFontMetrics metrics(label->font());
    // The label must be strictly wider than the advance of its text, while its height may equal
    // that of the font.
    QVERIFY(label->width() > metrics.horizontalAdvance(text));
    QVERIFY(label->height() >= metrics.height());

    // A longer text widens the label; its corner stays.
    label->setText(text + text);
    QVERIFY(label->width() > metrics.horizontalAdvance(text + text));
    QCOMPARE(label->pos(), topLeft);
}

void TestMainLayout::captionsAndStartTexts()
{
    QCOMPARE(m_main->objectName(), QStringLiteral("main"));
    // Only the start and the end of the title are compared; what stands between them is left open.
    QVERIFY(m_main->windowTitle().startsWith(QStringLiteral("双色球-QQ:")));
    QVERIFY(m_main->windowTitle().endsWith(QStringLiteral("  Vorlind")));
    const Qt::WindowFlags flags = m_main->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_main->windowIcon().isNull());

    QCOMPARE(control<QLabel>("RxLabel1")->text(), QStringLiteral("Tessalo"));
    QCOMPARE(control<QLabel>("RxLabel1")->alignment(), Qt::AlignCenter);
    for (int n = 1; n <= 49; ++n) {
        // The blues start again at one: SpeedButton34 shows 01 and SpeedButton49 shows 16, padded
        // to two digits like the reds.
        const int ball = n <= 33 ? n : n - 33;
        QCOMPARE(control<FlatButton>(QStringLiteral("SpeedButton%1").arg(n))->text(),
                 QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0')));
        auto *cell = control<QLineEdit>(QStringLiteral("Edit%1").arg(n));
        QVERIFY(cell->isReadOnly());
        QVERIFY(cell->text().isEmpty());
    }
    QCOMPARE(control<FlatButton>("SpeedButton57")->text(), QStringLiteral(">>>"));
    QVERIFY(!control<FlatButton>("SpeedButton50")->icon().isNull());
    QVERIFY(!control<FlatButton>("SpeedButton53")->icon().isNull());

    QCOMPARE(control<QLabel>("LabeledEdit1Label")->text(), QStringLiteral("起期号："));
    QCOMPARE(control<QLabel>("LabeledEdit2Label")->text(), QStringLiteral("止期号："));
    QCOMPARE(control<QLabel>("LabeledEdit3Label")->text(), QStringLiteral("红球界限:"));
    QCOMPARE(control<QLabel>("LabeledEdit4Label")->text(), QStringLiteral("蓝球界限:"));
    QCOMPARE(control<QLabel>("LabeledEdit4Label")->buddy(), control<QWidget>("LabeledEdit4"));
    QCOMPARE(control<QLineEdit>("LabeledEdit3")->text(), QStringLiteral("3.5"));
    QCOMPARE(control<QLineEdit>("LabeledEdit4")->text(), QStringLiteral("10"));

    QCOMPARE(control<QGroupBox>("RadioGroup1")->title(), QStringLiteral("注数"));
    // findChildren lists siblings in the order they were added, so index 0 is the first choice of
    // the group.
    const auto choices = control<QGroupBox>("RadioGroup1")->findChildren<QRadioButton *>();
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices[0]->text(), QStringLiteral("1注"));
    QCOMPARE(choices[1]->text(), QStringLiteral("5注"));
    QVERIFY(choices[0]->isChecked());
    QCOMPARE(control<QListWidget>("CheckListBox1")->count(), 0);
    QCOMPARE(m_main->DataSource1->objectName(), QStringLiteral("DataSource1"));
}

void TestMainLayout::fontsAndColours()
{
    // Family, pixel size and weight, as "宋体 21px bold".
    const auto font = [](const QWidget *widget) {
        // A control that is not found becomes a text that fails the comparison, where a null
        // pointer would end the whole run.
        if (!widget)
            return QStringLiteral("missing control");
        // family() gives the name that was asked for, not the font the system chose for it, so the
        // checks hold on machines without these fonts. pixelSize() would be -1 for a font set in
        // points.
        const QFont &shown = widget->font();
        return QStringLiteral("%1 %2px%3")
            .arg(shown.family())
            .arg(shown.pixelSize())
            .arg(shown.bold() ? QStringLiteral(" bold") : QString());
    };
    QCOMPARE(font(m_main.get()), "宋体 13px");
    QCOMPARE(font(control<QWidget>("Edit7")), "宋体 13px");
    QCOMPARE(font(control<QWidget>("RxDBGrid1")), "宋体 13px");
    QCOMPARE(font(control<QWidget>("RxLabel1")), "宋体 21px bold");
    QCOMPARE(font(control<QWidget>("RxLabel5")), "宋体 12px");
    QCOMPARE(font(control<QWidget>("RxLabel2")), "幼圆 21px bold");
    QCOMPARE(font(control<QWidget>("RxLabel3")), "Arial Black 13px");
    QCOMPARE(font(control<QWidget>("SpeedButton5")), "Arial Black 13px");
    QCOMPARE(font(control<QWidget>("SpeedButton40")), "Arial Black 13px");
    QCOMPARE(font(control<QWidget>("CheckListBox1")), "Arial 13px");
    QCOMPARE(font(control<QWidget>("SpeedButton57")), "宋体 13px");

    // The ball's colour is how a red ball button is told from a blue one.
    for (int n = 1; n <= 49; ++n) {
        auto *ball = control<QWidget>(QStringLiteral("SpeedButton%1").arg(n));
        QCOMPARE(ball->palette().color(QPalette::ButtonText), n <= 33 ? Red : Navy);
    }
    QCOMPARE(control<QWidget>("CheckListBox1")->palette().color(QPalette::Text), Red);
    QCOMPARE(control<QWidget>("RxLabel2")->palette().color(QPalette::WindowText), Red);
    QCOMPARE(control<ShadowLabel>("RxLabel1")->shadowColor(), QColor(240, 251, 255));
    auto *version = control<ShadowLabel>("RxLabel5");
    // This shadow follows the light colour of the palette, unlike the fixed colour of RxLabel1.
    QCOMPARE(version->shadowColor(), version->palette().color(QPalette::Light));
}

void TestMainLayout::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("add") << "SpeedButton52"
                         << "添加记录";
    QTest::newRow("statistics") << "SpeedButton51"
                                << "统计出现概率";
    QTest::newRow("exit") << "SpeedButton54"
                          << "退出本程序";
    QTest::newRow("filter") << "SpeedButton50"
                            << "过滤";
    QTest::newRow("limits") << "SpeedButton53"
                            << "设置高出现率的界限";
    // An empty hint is a check too: from here on the buttons must have no tool tip.
    QTest::newRow("random") << "SpeedButton55"
                            << "";
    QTest::newRow("clear") << "SpeedButton56"
                           << "";
    QTest::newRow(">>>") << "SpeedButton57"
                         << "";
    QTest::newRow("red 01") << "SpeedButton1"
                            << "";
    QTest::newRow("red 33") << "SpeedButton33"
                            << "";
    QTest::newRow("blue 16") << "SpeedButton49"
                             << "";
}

void TestMainLayout::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    auto *button = control<FlatButton>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
    // The buttons refuse the focus, so a click leaves it on the control where the user was
    // working.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->autoRaise());
}

void TestMainLayout::tabOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("grid") << "RxDBGrid1"
                          << "Edit1";
    QTest::newRow("within the cells") << "Edit33"
                                      << "Edit34";
    // Near the end the order departs from the numbering: after Edit48 come the two period fields,
    // then Edit49, then the two limits.
    QTest::newRow("last cell but one") << "Edit48"
                                       << "LabeledEdit1";
    QTest::newRow("start period") << "LabeledEdit1"
                                  << "LabeledEdit2";
    QTest::newRow("end period") << "LabeledEdit2"
                                << "Edit49";
    QTest::newRow("last cell") << "Edit49"
                               << "LabeledEdit3";
    QTest::newRow("red limit") << "LabeledEdit3"
                               << "LabeledEdit4";
    QTest::newRow("blue limit, into the unseen list") << "LabeledEdit4"
                                                      << "CheckListBox1";
    QTest::newRow("list") << "CheckListBox1"
                          << "RadioGroup1Item1";
    // Item1 is the choice checked at the start, so it is the group's stop here, and Tab wraps from
    // it to the grid.
    QTest::newRow("around") << "RadioGroup1Item1"
                            << "RxDBGrid1";
}

void TestMainLayout::tabOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QVERIFY(showActive());
    auto *start = control<QWidget>(from);
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    // Focus may arrive after setFocus() returns; a Tab sent too early would say nothing about the
    // order from this control.
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // Going back must end where the step began, so each row checks its pair in both directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), from);
}

void TestMainLayout::gridHasTheFocusAtFirstShow()
{
    QVERIFY(showActive());
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("RxDBGrid1"));
}

void TestMainLayout::percentageCellsTakeFocusButNoTyping()
{
    QVERIFY(showActive());
    auto *cell = control<QLineEdit>("Edit20");
    cell->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), cell);
    // The cell is read-only: it can hold the focus, but typed characters must neither stay in it
    // nor raise textChanged even for a moment.
    QSignalSpy changes(cell, &QLineEdit::textChanged);
    QVERIFY(type(QStringLiteral("12.5中")));
    QVERIFY(cell->text().isEmpty());
    QCOMPARE(changes.count(), 0);
}

void TestMainLayout::periodFieldsCountGbkBytes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("five digits") << "LabeledEdit1"
                                 << "07001"
                                 << "07001";
    // The field takes five bytes as counted in GBK, where a digit is one byte and a Chinese
    // character two.
    QTest::newRow("a sixth byte is refused") << "LabeledEdit1"
                                             << "070012"
                                             << "07001";
    QTest::newRow("end field too") << "LabeledEdit2"
                                   << "2400199"
                                   << "24001";
    QTest::newRow("Chinese counts two") << "LabeledEdit2"
                                        << "123中"
                                        << "123中";
    // 1234 takes four bytes, so 中 would make six and is refused by itself; the 5 typed after it
    // still fits, which gives 12345.
    QTest::newRow("no room for two") << "LabeledEdit1"
                                     << "1234中5"
                                     << "12345";
    // 中 and 文 take four bytes, 字 would make six and is dropped, and the letter fills the fifth.
    QTest::newRow("two Chinese and one") << "LabeledEdit1"
                                         << "中文字a"
                                         << "中文a";
    // The limit fields keep their start text, 3.5 or 10, and the typed characters are added behind
    // it without a limit.
    QTest::newRow("red limit unbounded") << "LabeledEdit3"
                                         << "123456789中文"
                                         << "3.5123456789中文";
    QTest::newRow("blue limit unbounded") << "LabeledEdit4"
                                          << "0000000"
                                          << "100000000";
}

void TestMainLayout::periodFieldsCountGbkBytes()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QVERIFY(showActive());
    auto *edit = control<QLineEdit>(field);
    // The first showing fills the period fields; the user types over an emptied field.
    if (field.startsWith(QLatin1String("LabeledEdit1")) || field == QLatin1String("LabeledEdit2"))
        edit->clear();
    edit->setFocus(Qt::TabFocusReason);
    // Focus by Tab selects the whole text of a QLineEdit. Moving to the end without selecting
    // keeps the start text of the limit fields from being typed over.
    edit->end(false);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QVERIFY(type(typed));
    QCOMPARE(edit->text(), shown);
}

void TestMainLayout::accessKeys_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("name");
    QTest::newRow("Alt+A") << 'a' << "SpeedButton52";
    QTest::newRow("Alt+S") << 's' << "SpeedButton51";
    QTest::newRow("Alt+Q") << 'q' << "SpeedButton54";
    QTest::newRow("Alt+J, out of view") << 'j' << "SpeedButton55";
    QTest::newRow("Alt+C, out of view") << 'c' << "SpeedButton56";
}

void TestMainLayout::accessKeys()
{
    QFETCH(char, letter);
    QFETCH(QString, name);
    QVERIFY(showActive());
    // With a frame of 415 pixels, the buttons at y 440 and 472 lie outside the window, which is
    // what the last check of this test relies on.
    QCOMPARE(m_main->frameGeometry().height(), 415);
    auto *button = control<FlatButton>(name);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Focus on a field that takes typed characters: only Alt+letter may click.
    control<QWidget>("LabeledEdit3")->setFocus();
    QTest::keyClick(m_main.get(), letter, Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return clicks.count() == 1; }));
    // The letter must click the button and not also land in the focused field.
    QCOMPARE(control<QLineEdit>("LabeledEdit3")->text(), QStringLiteral("3.5"));
    if (name == "SpeedButton55" || name == "SpeedButton56")
        QVERIFY(button->y() >= m_main->height());
}

void TestMainLayout::letterAloneFromControlsThatTakeNoTyping_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("tickets"); // drawn by "机选(&J)", 0 when it was not clicked
    // The first choice draws 1 ticket and the second 5. The grid row leaves the choice alone and
    // so gets the 1 of the start choice.
    QTest::newRow("grid") << "RxDBGrid1" << 1;
    QTest::newRow("1注") << "RadioGroup1Item1" << 1;
    QTest::newRow("5注") << "RadioGroup1Item2" << 5;
    // Edits keep their letters, the read-only cells too; the list searches by them.
    QTest::newRow("percentage cell") << "Edit20" << 0;
    QTest::newRow("red limit") << "LabeledEdit3" << 0;
    QTest::newRow("ticket list") << "CheckListBox1" << 0;
}

void TestMainLayout::letterAloneFromControlsThatTakeNoTyping()
{
    QFETCH(QString, focus);
    QFETCH(int, tickets);
    QVERIFY(showActive());
    auto *target = control<QWidget>(focus);
    // The choice is checked explicitly and not left to the focus, because it decides how many
    // tickets the click draws.
    if (auto *choice = qobject_cast<QRadioButton *>(target))
        choice->setChecked(true);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    auto *button = control<FlatButton>("SpeedButton55");
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(target, Qt::Key_J);
    // An access key clicks at once.
    QCOMPARE(clicked.count(), tickets > 0 ? 1 : 0);
    // Each drawn ticket is a line of the list, so this shows that the click did its work and was
    // not merely signalled.
    QCOMPARE(control<QListWidget>("CheckListBox1")->count(), tickets);
}

// The choice group is one stop in the tab order, entered at the chosen item from either side.
void TestMainLayout::choiceGroupIsEnteredAtItsChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("1注") << "RadioGroup1Item1";
    QTest::newRow("5注") << "RadioGroup1Item2";
}

void TestMainLayout::choiceGroupIsEnteredAtItsChoice()
{
    QFETCH(QString, chosen);
    QVERIFY(showActive());
    auto *choice = control<QRadioButton>(chosen);
    choice->setChecked(true);
    auto *grid = control<QWidget>("RxDBGrid1");
    grid->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    // Going back from the grid wraps around to the group. A group entered at its first or last
    // item, whatever the choice, would fail in one of the two rows.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), choice);
    QTest::keyClick(choice, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);

    auto *list = control<QWidget>("CheckListBox1");
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), choice);
    // The item that is not chosen must be passed over: from the second choice the stop before is
    // the list, not the first choice.
    QTest::keyClick(choice, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), list);

    // Within the group the arrow keys move the choice.
    QTest::keyClick(list, Qt::Key_Tab);
    // The first item moves right and the second left, so either row ends on the other item, which
    // must be focused and checked at once.
    const bool first = chosen == QLatin1String("RadioGroup1Item1");
    auto *other = control<QRadioButton>(first ? "RadioGroup1Item2" : "RadioGroup1Item1");
    QTest::keyClick(choice, first ? Qt::Key_Right : Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), other);
    QVERIFY(other->isChecked());
}

// Ticket lines as the window adds them: checkable, unticked.
QListWidget *TestMainLayout::ticketListWith(int lines)
{
    // The list is not cleared here: lines are added behind those already there, and the last
    // number starts at 01 again on each call.
    auto *list = control<QListWidget>("CheckListBox1");
    for (int i = 0; i < lines; ++i) {
        // Giving the list to the constructor appends the item and makes the list its owner, so
        // nothing has to be deleted here.
        auto *item = new QListWidgetItem(
            QStringLiteral("01,02,03,04,05,06,%1").arg(i + 1, 2, 10, QLatin1Char('0')), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag only lets the user change the state; the check box appears once a state has
        // been set, even an unticked one.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

void TestMainLayout::ticketListWrapsIntoThreeColumnsOfSixteenPixelRows()
{
    // The list reaches from y 392 to 497, past the 415 pixels of the frame the window opens with,
    // so this handler runs before the list is shown and measured.
    m_main->SpeedButton57Click();
    QVERIFY(showActive());
    auto *list = control<QListWidget>("CheckListBox1");
    const auto threeFullColumns = [list] {
        // The rows may be laid out some time after they were added, so wait until the last one has
        // a rectangle before reading the others.
        if (!QTest::qWaitFor([list] { return list->visualItemRect(list->item(17)).isValid(); }))
            return false;
        const int column = list->viewport()->width() / 3;
        // 101 pixels inside the frame hold six rows; each column fills before the next.
        for (int i = 0; i < 18; ++i) {
            // Item 7 must stand in column 1, row 1, which is one column width from the left and 16
            // pixels down; item 17 in column 2, row 5, at 80 pixels down.
            const QRect rect = list->visualItemRect(list->item(i));
            if (rect.topLeft() != QPoint(column * (i / 6), 16 * (i % 6)) ||
                rect.right() >= list->viewport()->width())
                return false;
        }
        return !list->horizontalScrollBar()->isVisible();
    };
    ticketListWith(18);
    QVERIFY(threeFullColumns());

    // A fourth column lies beyond the right edge, reached by scrolling.
    ticketListWith(1);
    // The list now has 19 lines, and item 18 is the first that finds no room in the three columns
    // of six.
    QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
    QVERIFY(list->visualItemRect(list->item(18)).left() >= list->viewport()->width());

    // Emptying and refilling must bring the three columns back and leave no scroll bar from the
    // fourth.
    list->clear();
    ticketListWith(18);
    QVERIFY(threeFullColumns());
}

void TestMainLayout::ticketListTicksOnTheBoxAndWithSpace()
{
    m_main->SpeedButton57Click();
    QVERIFY(showActive());
    QListWidget *list = ticketListWith(2);
    QTRY_VERIFY(list->visualItemRect(list->item(1)).isValid());
    const QRect first = list->visualItemRect(list->item(0));

    // Eight pixels in and eight down falls on the box of a row 16 pixels high, while the 60 pixels
    // of the next click fall on the text.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(8, 8));
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    // A click on the text makes the line current but must not toggle it, so the tick set before
    // stays.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(60, 8));
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(list->currentRow(), 0);

    // The keys go on from row 0, where the clicks left the current line: Down moves to row 1 and
    // Space ticks that line, leaving the first as it was.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
}

// The class with Q_OBJECT is defined in a .cpp, so the output of moc has to be included after it,
// as the next line does.
QTEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
