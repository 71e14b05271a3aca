// Tmain's controls: where each sits, how it looks, and the keyboard order through them.

#include "mainp.h"

#include "balltext.h"
#include "checklistbox.h"
#include "colours.h"
#include "drawgrid.h"
#include "flatbutton.h"
#include "gbkwidthvalidator.h"
#include "percentagecell.h"
#include "pictures.h"
#include "shadowlabel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Shadow colour of the banner, COLORREF 0xFFFBF0.
const QColor BannerShadow(240, 251, 255);

constexpr int PeriodFieldWidth = 5; // GBK bytes

// Left edges of the ball buttons and their cells, in ball order within each row.
constexpr int Row1ButtonLefts[] = {16,  48,  80,  112, 144, 176, 209, 241, 273,
                                   305, 337, 370, 402, 434, 466, 498, 531};
// The second and third rows hold 16 buttons each and share these edges. They end where the first
// row does: 529 + 34 and 531 + 32 both give 563.
constexpr int Row23ButtonLefts[] = {16,  51,  85,  119, 153, 187, 221, 255,
                                    290, 324, 358, 392, 427, 461, 495, 529};
// A cell starts 0 to 2 pixels left of its button. The first row has an even step of 32, so
// cellGeometry() computes its edges instead.
constexpr int Row23CellLefts[] = {16,  50,  84,  118, 152, 186, 220, 254,
                                  289, 323, 357, 391, 425, 459, 493, 528};
// A button is 22 high and a cell 21: the first buttons end at 254, their cells run from 256 to
// 277, and the next buttons start at 280. Moving a row means changing both arrays.
constexpr int ButtonTops[] = {232, 280, 328};
constexpr int CellTops[] = {256, 304, 352};
// The reds take the first two rows, 17 and 16 buttons; the blues the third.
constexpr int Row1Count = 17;
// 33 - 17 = 16. The blue row is just as long, so ballButtonGeometry() uses this count to find its
// last button too.
constexpr int Row2Count = RedBallCount - Row1Count;

// The size is in pixels, not points, so that the text keeps its proportion to the fixed pixel
// geometry at other screen resolutions.
QFont fontOf(const QString &family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Changes one role in a copy of the widget's palette and keeps the rest. The role must be the one
// the widget paints its text with: WindowText for labels, ButtonText for buttons, Text for the
// ticket list.
void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Row (0..2) and place within the row of ball button n (1..49).
std::pair<int, int> ballPlace(int n)
{
    // Ball button 17 gives {0, 16}, 18 gives {1, 0}, 33 gives {1, 15}, 34 gives {2, 0} and 49
    // gives {2, 15}. The place becomes an array index, so n has to stay within 1..49.
    if (n <= Row1Count)
        return {0, n - 1};
    if (n <= Row1Count + Row2Count)
        return {1, n - Row1Count - 1};
    return {2, n - Row1Count - Row2Count - 1};
}

QRect ballButtonGeometry(int n)
{
    const auto [row, place] = ballPlace(n);
    if (row == 0)
        return {Row1ButtonLefts[place], ButtonTops[row], 32, 22};
    // The two end buttons are a pixel wider than the others, which brings the row out to 563.
    const bool wide = place == 0 || place == Row2Count - 1;
    return {Row23ButtonLefts[place], ButtonTops[row], wide ? 34 : 33, 22};
}

QRect cellGeometry(int n)
{
    const auto [row, place] = ballPlace(n);
    // Place 16 gives 16 + 32 * 16 = 528, and with the width of 35 the row ends at 563, as its
    // buttons do. The button edges are less even, so a cell can start up to 3 pixels left of its
    // button.
    const int left = row == 0 ? 16 + 32 * place : Row23CellLefts[place];
    return {left, CellTops[row], 35, 21};
}

} // namespace

void Tmain::createLabels()
{
    RxLabel1 = new ShadowLabel(QStringLiteral("RxLabel1"), QStringLiteral("Tessalo"), this);
    RxLabel1->setGeometry(0, 12, 577, 25);
    RxLabel1->setAlignment(Qt::AlignCenter);
    RxLabel1->setFont(fontOf(QStringLiteral("宋体"), 21, true));
    RxLabel1->setShadowColor(BannerShadow);

    // Lies over the banner's box, so it is made after it and drawn above it.
    RxLabel5 = new ShadowLabel(QStringLiteral("RxLabel5"), QStringLiteral("Ver 0.1"), this);
    // Only the corner is fixed for this label and the two below; their size is left to
    // setAutoSize().
    RxLabel5->move(408, 20);
    RxLabel5->setFont(fontOf(QStringLiteral("宋体"), 12));
    setTextColour(RxLabel5, QPalette::WindowText, clRed);
    RxLabel5->setAutoSize(true);

    RxLabel2 = new ShadowLabel(QStringLiteral("RxLabel2"), QStringLiteral("祝君中大奖"), this);
    RxLabel2->move(360, 160);
    RxLabel2->setFont(fontOf(QStringLiteral("幼圆"), 21, true));
    setTextColour(RxLabel2, QPalette::WindowText, clRed);
    RxLabel2->setAutoSize(true);

    RxLabel3 =
        new ShadowLabel(QStringLiteral("RxLabel3"), QStringLiteral("88,88,88,88,88,88,88"), this);
    RxLabel3->move(360, 196);
    RxLabel3->setFont(fontOf(QStringLiteral("Arial Black"), 13));
    setTextColour(RxLabel3, QPalette::WindowText, clRed);
    RxLabel3->setAutoSize(true);
}

void Tmain::createGrid()
{
    RxDBGrid1 = new DrawGrid(Table1, this);
    RxDBGrid1->setGeometry(16, 40, 329, 185);
    // The model comes from the grid; DataSource1 is just a shorter way to it.
    DataSource1 = RxDBGrid1->gridModel();
}

// Stores the buttons at indexes 49 to 56 without growing SpeedButtons, so the vector must already
// hold 57 entries.
void Tmain::createCommandButtons()
{
    struct Command
    {
        int number;
        QRect geometry;
        const char *caption;
        const char *hint;
    };
    const Command commands[] = {
        {50, {540, 88, 23, 22}, "", "过滤"},
        {51, {434, 40, 55, 22}, "统计(&S)", "统计出现概率"},
        {52, {360, 40, 55, 22}, "添加(&A)", "添加记录"},
        {53, {540, 128, 23, 22}, "", "设置高出现率的界限"},
        {54, {508, 40, 55, 22}, "退出(&Q)", "退出本程序"},
        {55, {16, 440, 89, 22}, "机选(&J)", ""},
        {56, {16, 472, 89, 22}, "清除(&C)", ""},
        {57, {559, 505, 20, 10}, ">>>", ""},
    };
    for (const Command &command : commands) {
        auto *button = new FlatButton(QStringLiteral("SpeedButton%1").arg(command.number),
                                      QString::fromUtf8(command.caption), this);
        button->setGeometry(command.geometry);
        button->setToolTip(QString::fromUtf8(command.hint));
        SpeedButtons[command.number - 1] = button;
    }
    // These are second names for entries the loop has just filled, so they can be taken only after
    // it.
    SpeedButton50 = SpeedButtons[49];
    SpeedButton51 = SpeedButtons[50];
    SpeedButton52 = SpeedButtons[51];
    SpeedButton53 = SpeedButtons[52];
    SpeedButton54 = SpeedButtons[53];
    SpeedButton55 = SpeedButtons[54];
    SpeedButton56 = SpeedButtons[55];
    SpeedButton57 = SpeedButtons[56];

    // These two have no caption and are recognised by their picture and tooltip.
    for (FlatButton *pictureButton : {SpeedButton50, SpeedButton53}) {
        pictureButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        pictureButton->setIconSize(QSize(16, 16));
    }
    SpeedButton50->setIcon(tablePicture());
    SpeedButton53->setIcon(prohibitionPicture());

    // Its face was the vertical-writing 宋体; here the text runs horizontally.
    SpeedButton57->setFont(fontOf(QStringLiteral("宋体"), 13));
}

void Tmain::createBallButtons()
{
    const QFont ballFont = fontOf(QStringLiteral("Arial Black"), 13);
    for (int n = 1; n <= BallButtonCount; ++n) {
        const bool red = n <= RedBallCount;
        // Blue numbers start again at 1: button 34 shows ball 1 and button 49 shows ball 16.
        const int ball = red ? n : n - RedBallCount;
        auto *button = new FlatButton(QStringLiteral("SpeedButton%1").arg(n), ballText(ball), this);
        button->setGeometry(ballButtonGeometry(n));
        button->setFont(ballFont);
        setTextColour(button, QPalette::ButtonText, red ? clRed : clNavy);
        SpeedButtons[n - 1] = button;
    }
}

void Tmain::createPercentageCells()
{
    // Cells are stored by index, so the vector gets its full size first. Creation order shows on
    // screen: cells in the first row overlap by 3 pixels, and the later one lies on top.
    Edits.resize(BallButtonCount);
    for (int n = 1; n <= BallButtonCount; ++n) {
        auto *cell = new PercentageCell(QStringLiteral("Edit%1").arg(n), this);
        cell->setGeometry(cellGeometry(n));
        Edits[n - 1] = cell;
    }
}

// Makes a field and its caption, both children of the window, which deletes them. Only the field
// is returned; the caption can be found by its object name, such as LabeledEdit1Label.
QLineEdit *Tmain::createLabeledEdit(const QString &name, const QString &label, int labelWidth,
                                    const QRect &geometry)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(geometry);

    // The caption stands 3 pixels above the field, aligned with its left edge.
    auto *caption = new QLabel(label, this);
    caption->setObjectName(name + QStringLiteral("Label"));
    // For a field at 88 the caption runs from 72 to 85.
    caption->setGeometry(geometry.left(), geometry.top() - 16, labelWidth, 13);
    caption->setBuddy(edit);
    return edit;
}

void Tmain::createFields()
{
    LabeledEdit1 = createLabeledEdit(QStringLiteral("LabeledEdit1"), QStringLiteral("起期号："), 52,
                                     {360, 88, 73, 21});
    LabeledEdit2 = createLabeledEdit(QStringLiteral("LabeledEdit2"), QStringLiteral("止期号："), 52,
                                     {468, 88, 73, 21});
    LabeledEdit3 = createLabeledEdit(QStringLiteral("LabeledEdit3"), QStringLiteral("红球界限:"),
                                     59, {360, 128, 73, 21});
    LabeledEdit4 = createLabeledEdit(QStringLiteral("LabeledEdit4"), QStringLiteral("蓝球界限:"),
                                     59, {468, 128, 73, 21});
    // The two limit fields get no validator here. Each validator is a child of its field and is
    // deleted with it.
    for (QLineEdit *period : {LabeledEdit1, LabeledEdit2})
        period->setValidator(new GbkWidthValidator(PeriodFieldWidth, period));
    LabeledEdit3->setText(QStringLiteral("3.5"));
    LabeledEdit4->setText(QStringLiteral("10"));
}

void Tmain::createTicketArea()
{
    RadioGroup1 = new QGroupBox(QStringLiteral("注数"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(16, 392, 89, 41);
    // With the group box as parent, the positions count from its corner, and Qt unchecks one item
    // when the other is chosen.
    RadioGroup1Item1 = new QRadioButton(QStringLiteral("1注"), RadioGroup1);
    RadioGroup1Item1->setObjectName(QStringLiteral("RadioGroup1Item1"));
    RadioGroup1Item1->setGeometry(2, 19, 42, 18);
    RadioGroup1Item1->setChecked(true);
    RadioGroup1Item2 = new QRadioButton(QStringLiteral("5注"), RadioGroup1);
    RadioGroup1Item2->setObjectName(QStringLiteral("RadioGroup1Item2"));
    RadioGroup1Item2->setGeometry(45, 19, 42, 18);
    // The group is one stop in the tab order, entered at the chosen item; the arrow keys move
    // between the items.
    const auto tabStopAtChoice = [this] {
        for (QRadioButton *item : {RadioGroup1Item1, RadioGroup1Item2})
            item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // Watching the first item is enough: of two exclusive items, it is toggled whichever way the
    // choice moves. The direct call below sets the policies for the initial choice, which was made
    // before this connection.
    connect(RadioGroup1Item1, &QRadioButton::toggled, this, tabStopAtChoice);
    tabStopAtChoice();

    // Three columns of 16-pixel rows over the visible width.
    CheckListBox1 = new CheckListBox(QStringLiteral("CheckListBox1"), 3, 16, this);
    CheckListBox1->setGeometry(120, 392, 443, 105);
    CheckListBox1->setFont(fontOf(QStringLiteral("Arial"), 13));
    setTextColour(CheckListBox1, QPalette::Text, clRed);
}

// Runs after the grid, cells, fields and ticket controls have been made, since it links their
// pointers. follow() remembers the widget it linked last, so the order of the calls is the order
// of the Tab key.
void Tmain::chainTabOrder()
{
    QWidget *previous = RxDBGrid1;
    const auto follow = [&previous](QWidget *next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    // Stops before the last blue cell, which comes after the two period fields.
    for (int n = 1; n <= 48; ++n)
        follow(Edits[n - 1]);
    follow(LabeledEdit1);
    follow(LabeledEdit2);
    follow(Edits[48]);
    follow(LabeledEdit3);
    follow(LabeledEdit4);
    follow(CheckListBox1);
    follow(RadioGroup1Item1);
    follow(RadioGroup1Item2);
}
