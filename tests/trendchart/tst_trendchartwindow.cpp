#include "../mainwindow/mainwindowfixture.h"
#include "../mainwindow/transferfixture.h"
#include "colours.h"
#include "filebytes.h"
#include "filedialogs.h"
#include "frequencypage.h"
#include "preparedtrendhistory.h"
#include "rowchoice.h"
#include "trendchartopener.h"
#include "trendchartwindow.h"
#include "trendexport.h"
#include "trendview.h"

#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QToolTip>
#include <QtTest>

namespace {

// More than 30 and fewer than 50, so that the choice of the last 30 cuts rows off and those of 50
// and 100 do not.
constexpr int DrawCount = 40;
// Counted from 0, so this is period 07006. It lies before the last 30 draws, which start at index
// 10.
constexpr int InvalidDraw = 5;

QString period(int index)
{
    // The index counts from 0 and the period from 1, padded to three digits: period(0) is "07001"
    // and period(39) "07040".
    return QString("07%1").arg(index + 1, 3, 10, QChar('0'));
}

// Draw i holds the reds (7i + 5k) mod 33 + 1, k = 0..5, and the blue i mod 16 + 1: draw 0 has
// 1 6 11 16 21 26, draw 1 has 8 13 18 23 28 33, draw 2 has 15 20 25 30 2 7. One draw is invalid.
std::vector<DrawRecord> history()
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < DrawCount; ++i) {
        DrawRecord draw;
        draw.bh = period(i).toStdString();
        // The six reds of a draw differ, as 5k stays below 33. They are not in rising order: draw
        // 2 is stored as 15 20 25 30 2 7.
        for (int k = 0; k < RedsPerDraw; ++k)
            draw.h[k] = QString::number((7 * i + 5 * k) % 33 + 1).toStdString();
        draw.h[6] = QString::number(i % 16 + 1).toStdString();
        // Reds run from 1 to 33, so 34 makes the draw invalid while its period and blue stay as
        // the formula gives them.
        if (i == InvalidDraw)
            draw.h[0] = "34";
        draws.push_back(draw);
    }
    return draws;
}

// The middle of a cell of the view: column as the sheet counts them, row among all rows.
QPoint cellCentre(const TrendView &view, const TrendSheet &sheet, int column, int row)
{
    // Cells are squares with the row height as their side. The horizontal scroll bar counts pixels
    // and is subtracted as it is, while vertical scrolling is counted in rows and is turned into
    // pixels below. The result is in viewport coordinates and may lie outside the viewport when
    // the cell is scrolled away.
    const int x = sheet.periodWidth() + column * sheet.rowHeight() + sheet.rowHeight() / 2 -
                  view.horizontalScrollBar()->value();
    const int y = sheet.headerHeight() + (row - view.firstVisibleRow()) * sheet.rowHeight() +
                  sheet.rowHeight() / 2;
    return {x, y};
}

} // namespace

// Each test function, and each data row of one, gets a new main window and an open chart from
// init. The chart belongs to the main window, so m_chart is only a borrowed pointer and a test
// that reopens the main window has to fetch it again.
class TestTrendChartWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensFromTheGridShortcutAndMenu();
    void historyIsReadAheadBeforeTheFirstOpening();
    void rowChoices_data();
    void rowChoices();
    void followsAnAddedDrawAndARange();
    void followsADeletedDraw();
    void followsAnImport();
    void hoverTellsBallPeriodAndOmission();
    void omissionNumbersCanBeHidden();
    void anInvalidDrawStandsInOneCellOverItsReds();
    void frequencyBarsReachTheLimitAsTheMainWindowsCells();
    void frequencyChartsShowTheChosenRowsWhenTheirPageIsShown();
    void frequencyBarsInTheirBallsColoursWithTheLimitMarked();
    void exportsTheTableAsCsv();
    void exportsTheChartAsPng();
    void theFrequencyPageExportsItsBarsAndHasNoOmissionSwitch();
    void escapeAndCtrlWClose_data();
    void escapeAndCtrlWClose();

private:
    TrendChartWindow *openChart();
    void choose(RowChoice choice);

    TrendChartWindow *m_chart = nullptr;
};

void TestTrendChartWindow::init()
{
    // The order matters: the history has to be in the table before the main window opens on it,
    // and the chart is opened from that window's grid.
    QVERIFY(setUpFixture());
    QVERIFY(reopenWith(history()));
    m_chart = openChart();
    QVERIFY(m_chart);
}

void TestTrendChartWindow::cleanup()
{
    // The hooks set by the export tests refer to local variables of those tests, which are gone by
    // now, so the hook is removed before anything else can call it.
    setFileDialogHook(nullptr);
    m_chart = nullptr;
    tearDownFixture();
}

TrendChartWindow *TestTrendChartWindow::openChart()
{
    // Ctrl+T goes to the grid as a user would press it. The result is null when no chart came up
    // or it was not exposed in time, which callers check. With a chart already there, the same
    // window is returned.
    auto *grid = control<DrawGrid>("RxDBGrid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    auto *chart = m_main->findChild<TrendChartWindow *>("trendChart");
    if (!chart || !QTest::qWaitForWindowExposed(chart))
        return nullptr;
    return chart;
}

void TestTrendChartWindow::choose(RowChoice choice)
{
    // The entries of the box stand in the order of the RowChoice values, so the value serves as
    // the index. Qt signals a change only when the index differs from the current one.
    m_chart->findChild<QComboBox *>("rowChoice")->setCurrentIndex(int(choice));
}

void TestTrendChartWindow::opensFromTheGridShortcutAndMenu()
{
    QCOMPARE(m_chart->windowTitle(), QString("走势图"));
    // The chart is a child of the main window and yet a window of its own.
    QVERIFY(m_chart->isWindow());
    auto *grid = control<DrawGrid>("RxDBGrid1");
    auto *action = grid->findChild<QAction *>("trendChartAction");
    QVERIFY(action);
    // With Qt::ActionsContextMenu the menu is built from the grid's action list, so being in that
    // list is what puts the entry in the menu.
    QVERIFY(grid->actions().contains(action));
    QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The menu shows the keys, which belong to the main window's own action.
    QCOMPARE(action->text(), QString("走势图…\tCtrl+T"));
    auto *shortcut = m_main->findChild<QAction *>("trendChartShortcut");
    QVERIFY(shortcut);
    QCOMPARE(shortcut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // If an action of the grid had the same keys too, Qt would find the shortcut ambiguous and
    // trigger neither action.
    for (QAction *other : grid->actions())
        QVERIFY2(other->shortcut() != shortcut->shortcut(), qPrintable(other->text()));
    // Closed and opened again from the menu: the same window, shown again.
    m_chart->close();
    QVERIFY(!m_chart->isVisible());
    action->trigger();
    QVERIFY(m_chart->isVisible());
    // Closing only hides the chart, so m_chart stays valid and opening it again makes no second
    // window.
    QCOMPARE(m_main->findChildren<TrendChartWindow *>().size(), 1);
}

// The main window reads the chart's history once the table is read, and follows the table with
// it, so that the first opening reads nothing.
void TestTrendChartWindow::historyIsReadAheadBeforeTheFirstOpening()
{
    // A new main window on the same table; its chart was never opened.
    QVERIFY(reopenWith({}));
    // Held by reference, so that the checks below see the changes the opener makes to it later.
    const PreparedTrendHistory &prepared =
        m_main->findChild<TrendChartOpener *>()->preparedHistory();
    // The reading ends some time after the window has opened, so this waits while events are
    // handled.
    QTRY_VERIFY(prepared.ready());
    QCOMPARE(prepared.history().size(), DrawCount);
    // Red r is bit r - 1 of the mask: reds 2 and 7 give 0x42, 15 gives 0x4000, 20 gives 0x80000,
    // 25 and 30 give 0x21000000. The order in which the draw stores its reds does not matter.
    QCOMPARE(prepared.history().draw(2).reds, uint64_t(0x21084042)); // 2 7 15 20 25 30
    m_table->insert();
    m_table->setFieldText("BH", "07041");
    // The field after BH belongs to the first ball, hence ball + 1. The new draw gets the numbers
    // 1, 2, 3 and so on.
    for (int ball = 0; ball < BallsPerDraw; ++ball)
        m_table->setFieldText(FieldNames[ball + 1], std::to_string(ball + 1));
    m_table->post();
    // There is no waiting here: the history must have taken in the new draw by the time post
    // returns.
    QVERIFY(prepared.ready());
    QCOMPARE(prepared.history().size(), DrawCount + 1);

    // The pointer from init belonged to the main window that was replaced above.
    m_chart = openChart();
    QVERIFY(m_chart);
    // Compares addresses: the chart has to use the very history that was read ahead, not one of
    // its own.
    QCOMPARE(&m_chart->history(), &prepared.history());
    choose(RowChoice::All);
    QCOMPARE(m_chart->sheet().rowCount(), DrawCount + 1);
    QCOMPARE(m_chart->sheet().periodText(DrawCount), QString("07041"));
}

void TestTrendChartWindow::rowChoices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstPeriod");

    QTest::newRow("range, none in force") << int(RowChoice::Range) << DrawCount << period(0);
    // The last 30 of 40 start at index 10, period 07011. The choices of 50 and 100 have too few
    // draws to fill them and show the whole history.
    QTest::newRow("last 30") << int(RowChoice::Last30) << 30 << period(DrawCount - 30);
    QTest::newRow("last 50 of 40") << int(RowChoice::Last50) << DrawCount << period(0);
    QTest::newRow("last 100 of 40") << int(RowChoice::Last100) << DrawCount << period(0);
    QTest::newRow("all") << int(RowChoice::All) << DrawCount << period(0);
}

void TestTrendChartWindow::rowChoices()
{
    QFETCH(int, choice);
    QFETCH(int, rows);
    QFETCH(QString, firstPeriod);
    choose(RowChoice(choice));
    const TrendSheet &sheet = m_chart->sheet();
    QCOMPARE(sheet.rowCount(), rows);
    QCOMPARE(sheet.periodText(0), firstPeriod);
    // The last row is the newest draw under each choice; only the first row moves.
    QCOMPARE(sheet.periodText(rows - 1), period(DrawCount - 1));
    // Opened at the latest draw.
    const auto *view = m_chart->findChild<TrendView *>("trendView");
    QVERIFY(view->showsLastRow());
}

void TestTrendChartWindow::followsAnAddedDrawAndARange()
{
    choose(RowChoice::All);
    m_table->insert();
    const QStringList texts = {"07041", "01", "02", "03", "04", "05", "06", "16"};
    // The texts stand in the order of FieldNames: the period, six reds and the blue.
    for (int field = 0; field < FieldCount; ++field)
        m_table->setFieldText(FieldNames[field], texts[field].toStdString());
    m_table->post();
    const TrendSheet &sheet = m_chart->sheet();
    QCOMPARE(sheet.rowCount(), DrawCount + 1);
    QCOMPARE(sheet.periodText(DrawCount), QString("07041"));
    // Blue 16 was last drawn in draw 31.
    QCOMPARE(sheet.footerText(int(FooterRow::CurrentOmission), blueBallIndex(16)), QString("0"));
    // Blue 15 was last drawn in draw 30. Draws 31 to 39 are nine misses and the added draw is the
    // tenth, which is 40 - 30.
    QCOMPARE(sheet.footerText(int(FooterRow::CurrentOmission), blueBallIndex(15)),
             QString::number(DrawCount - 30));

    choose(RowChoice::Range);
    QVERIFY(filter("07010", "07020"));
    // Both ends of the range belong to it: 07010 to 07020 are the draws with index 9 to 19, eleven
    // rows.
    QCOMPARE(sheet.rowCount(), 11);
    QCOMPARE(sheet.periodText(0), QString("07010"));
    QCOMPARE(sheet.periodText(10), QString("07020"));
    // Omissions still count from the first stored draw: blue 1, drawn in draws 0 and 16, misses
    // 9 to 15 draws in the rows of draws 9 to 15, then 1 to 3.
    const int blue1 = blueBallIndex(1);
    QCOMPARE(sheet.footerText(int(FooterRow::MaxOmission), blue1), QString("15"));
    QCOMPARE(sheet.footerText(int(FooterRow::CurrentOmission), blue1), QString("3"));
    // Unlike the omissions, appearances are counted in the shown rows only: draw 16 is among them,
    // draw 0 is not.
    QCOMPARE(sheet.footerText(int(FooterRow::Appearances), blue1), QString("1"));
    // Hidden, the window still follows; it shows the new state when it opens again.
    m_chart->close();
    m_table->cancelRange();
    m_chart->show();
    // 41 rows, as the draw added above is still in the table. The reference to the sheet taken
    // before closing stays good, since the window was only hidden.
    QCOMPARE(sheet.rowCount(), DrawCount + 1);
}

// Ctrl+Delete in the grid and Yes in the question, with the chart open.
void TestTrendChartWindow::followsADeletedDraw()
{
    choose(RowChoice::All);
    auto *grid = control<DrawGrid>("RxDBGrid1");
    const QModelIndex row = grid->model()->index(16, 0);
    QCOMPARE(row.data().toString(), period(16));
    // The click needs the row in view, because its position is taken from the row's rectangle in
    // the viewport.
    grid->scrollTo(row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(row).center());
    // Set before the key is sent: the question is asked and answered while keyClick runs.
    m_boxes->answer = QMessageBox::Yes;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->requests.front().text, QString("Delete record?"));

    QVERIFY(m_chart->isVisible());
    const TrendSheet &sheet = m_chart->sheet();
    QCOMPARE(sheet.rowCount(), DrawCount - 1);
    // Row 15 is unchanged and row 16 now holds the draw that followed the deleted one, so no empty
    // row is left behind.
    QCOMPARE(sheet.periodText(15), period(15));
    QCOMPARE(sheet.periodText(16), period(17));
    // Blue 1 was drawn in draws 0, 16 and 32; without draw 16 its gap runs over 30 rows.
    const int blue1 = blueBallIndex(1);
    QCOMPARE(sheet.footerText(int(FooterRow::Appearances), blue1), QString("2"));
    // Draws 1 to 15 and 17 to 31 make 15 + 15 misses. Invalid draw 5 is one of them, so an invalid
    // draw still counts as a row in a gap.
    QCOMPARE(sheet.footerText(int(FooterRow::MaxOmission), blue1), QString("30"));
    QCOMPARE(
        m_chart->findChild<QLabel *>("rowsLabel")->text(),
        QString("共 %1 期（%2 至 %3）").arg(DrawCount - 1).arg(period(0), period(DrawCount - 1)));
    const auto *view = m_chart->findChild<TrendView *>("trendView");
    QVERIFY(view->showsLastRow());
}

// Draws imported from a file chosen in the grid's menu, with the chart open on the range in
// force.
void TestTrendChartWindow::followsAnImport()
{
    choose(RowChoice::Range);
    // A range of 11 rows is in force first, so that the import has one to lift and the chart must
    // grow from 11 rows to 43.
    QVERIFY(filter("07010", "07020"));
    QCOMPARE(m_chart->sheet().rowCount(), 11);
    const QString path = m_dir->filePath("开奖数据.txt");
    QVERIFY(writeBytes(path, "07041 01 02 03 04 05 06 16\r\n"
                             "07042 01 02 03 04 05 07 16\r\n"
                             "07043 01 02 03 04 05 08 16\r\n"));
    // Both answers have to be in place before the menu entry is chosen, since the dialogs come up
    // during that call, and they have to live until it is over.
    FileDialogAnswer files(path);
    SummaryAnswer summary(true);
    auto *grid = control<DrawGrid>("RxDBGrid1");
    chooseFromContextMenu(grid->viewport(), grid->viewport()->rect().center(),
                          QStringLiteral("导入开奖数据…"));
    QVERIFY(summary.shown());
    QCOMPARE(summary.newCount, QString("3 期"));
    QVERIFY(m_boxes->errorBoxes().empty());

    // The import shows every draw with no range, and so does the chart.
    QVERIFY(!m_table->hasRange());
    const TrendSheet &sheet = m_chart->sheet();
    QCOMPARE(sheet.rowCount(), DrawCount + 3);
    QCOMPARE(sheet.periodText(0), period(0));
    QCOMPARE(sheet.periodText(DrawCount + 2), QString("07043"));
    // Blue 16, drawn in draws 15 and 31, now ends the history three times in a row.
    const int blue16 = blueBallIndex(16);
    // Draws 15 and 31 and the three imported ones make five. The run of three ends in the last
    // row, so the current omission is 0.
    QCOMPARE(sheet.footerText(int(FooterRow::Appearances), blue16), QString("5"));
    QCOMPARE(sheet.footerText(int(FooterRow::LongestRun), blue16), QString("3"));
    QCOMPARE(sheet.footerText(int(FooterRow::CurrentOmission), blue16), QString("0"));
    QCOMPARE(m_chart->history().size(), DrawCount + 3);
}

void TestTrendChartWindow::hoverTellsBallPeriodAndOmission()
{
    choose(RowChoice::All);
    auto *view = m_chart->findChild<TrendView *>("trendView");
    // The chart opens at the latest draw, while the cells looked at here are in the first rows.
    view->verticalScrollBar()->setValue(0);
    const TrendSheet &sheet = m_chart->sheet();
    // Red 1 came in draw 0 and not in draws 1 and 2, so the row of draw 2 shows an omission of 2:
    // the row's own draw counts as a miss.
    QCOMPARE(view->toolTipAt(cellCentre(*view, sheet, 0, 2)),
             QString("红球 01　第 07003 期\n遗漏 2 期"));
    QCOMPARE(view->toolTipAt(cellCentre(*view, sheet, 6, 2)),
             QString("红球 07　第 07003 期\n本期开出"));
    QCOMPARE(view->toolTipAt(cellCentre(*view, sheet, blueBallIndex(1), 3)),
             QString("蓝球 01　第 07004 期\n遗漏 3 期"));
    QVERIFY(view->toolTipAt(cellCentre(*view, sheet, 0, InvalidDraw))
                .endsWith(QString::fromUtf8(invalidDrawDefinition())));
    // A footer row tells its definition.
    const QPoint footer(cellCentre(*view, sheet, 0, 0).x(),
                        view->viewport()->height() - sheet.footerHeight() + 2);
    // The footer is measured from the bottom of the viewport, and the point lies two pixels below
    // its top edge, inside its first row.
    QVERIFY(view->toolTipAt(footer).contains(QString::fromUtf8(footerRowDefinition(FooterRow(0)))));

    // Sending the help event directly spares the wait that Qt keeps before it shows a tooltip for
    // a resting mouse.
    QHelpEvent help(QEvent::ToolTip, cellCentre(*view, sheet, 0, 2),
                    view->viewport()->mapToGlobal(cellCentre(*view, sheet, 0, 2)));
    QApplication::sendEvent(view->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QString("红球 01　第 07003 期\n遗漏 2 期"));
}

void TestTrendChartWindow::omissionNumbersCanBeHidden()
{
    auto *view = m_chart->findChild<TrendView *>("trendView");
    const TrendSheet &sheet = m_chart->sheet();
    const int row = DrawCount - 1;
    // Red 1 is not in the last draw: its cell holds a grey number while shown.
    const QRect cell(cellCentre(*view, sheet, 0, row) -
                         QPoint(sheet.rowHeight() / 2 - 2, sheet.rowHeight() / 2 - 2),
                     QSize(sheet.rowHeight() - 4, sheet.rowHeight() - 4));
    // Takes a new picture of the cell at each call and counts the pixels darker than 220 on a
    // scale to 255. The rectangle leaves out two pixels at each side, so that the cell's border is
    // not counted as part of a number.
    const auto greyPixels = [&] {
        const QImage image = view->viewport()->grab(cell).toImage();
        int grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                grey += qGray(image.pixel(x, y)) < 220;
        return grey;
    };
    QVERIFY(greyPixels() > 0);
    m_chart->findChild<QCheckBox *>("omissionShown")->click();
    QVERIFY(!sheet.omissionShown());
    // Hidden numbers leave the cell blank, so not one dark pixel may remain.
    QCOMPARE(greyPixels(), 0);
}

// No cell border or zone line crosses the stored texts of an invalid draw, as they do a valid
// draw's row.
void TestTrendChartWindow::anInvalidDrawStandsInOneCellOverItsReds()
{
    choose(RowChoice::All);
    auto *view = m_chart->findChild<TrendView *>("trendView");
    const TrendSheet &sheet = m_chart->sheet();
    const int cell = sheet.rowHeight();
    view->verticalScrollBar()->setValue(0);
    // Scrolled so that red 10 is the first column in view: both zone lines show.
    view->horizontalScrollBar()->setValue(9 * cell);
    // A scroll bar cuts a value down to its maximum. If that happened here, the columns would lie
    // elsewhere and the positions below would be wrong.
    QCOMPARE(view->horizontalScrollBar()->value(), 9 * cell);
    const QImage image = view->viewport()->grab().toImage();
    // Looks two pixels below the top of the row, and at each chosen column compares the pixel on
    // its left edge with one three pixels further in; a line shows as a difference. Column 9, red
    // 10, is the first in view and is therefore subtracted. A picture too narrow for a column
    // gives -1, which matches no expected count.
    const auto linesCrossed = [&](int row) {
        const int y = sheet.headerHeight() + row * cell + 2;
        int crossed = 0;
        for (int column : {10, 11, 12, 21, 22}) {
            const int x = sheet.periodWidth() + (column - 9) * cell;
            if (x + 3 >= image.width())
                return -1;
            crossed += image.pixel(x, y) != image.pixel(x + 3, y);
        }
        return crossed;
    };
    // The valid rows above and below show that the probe does find the five lines, so the 0
    // between them means something.
    QCOMPARE(linesCrossed(InvalidDraw - 1), 5);
    QCOMPARE(linesCrossed(InvalidDraw), 0);
    QCOMPARE(linesCrossed(InvalidDraw + 1), 5);
}

void TestTrendChartWindow::frequencyBarsReachTheLimitAsTheMainWindowsCells()
{
    // The limits the main window holds, read when the chart is drawn. Over 30 draws a red
    // reaches 3.3 % with 6 hits (3.3 %), not with 5 (2.8 %); a blue reaches 6.6 % with 2 hits
    // (6.7 %), not with 1 (3.3 %).
    RedLimit = 3.3;
    BlueLimit = 6.6;
    choose(RowChoice::Last30);
    // The end is not included: draws 10 to 39, the same 30 rows the chart shows.
    const auto summaries = m_chart->history().summarize(DrawCount - 30, DrawCount);
    const auto *page = m_chart->findChild<FrequencyPage *>("frequencyPage");
    int over = 0;
    for (int ball = 0; ball < BallButtonCount; ++ball) {
        const int hits = summaries[ball].appearances;
        const bool expected = ball < RedBallCount ? hits >= 6 : hits >= 2;
        QCOMPARE(page->isOverLimit(ball), expected);
        over += expected;
    }
    // Some balls must reach the limit and some must not, or the loop would have tested only one of
    // the two cases.
    QVERIFY(over > 0 && over < BallButtonCount);
}

// The bars of a chart view, over and under the limit added up per ball, from its first ball on.
QList<int> barHits(const QChartView *view)
{
    QList<int> hits;
    // The bars are expected as the first series of the chart. If they are not there the list stays
    // empty and the caller's comparison fails.
    const auto *bars = qobject_cast<QStackedBarSeries *>(view->chart()->series().value(0));
    if (!bars)
        return hits;
    for (int i = 0; i < bars->barSets().value(0)->count(); ++i) {
        // A ball's hits stand in one of the two sets, over or under the limit, with 0 in the
        // other, so the sum is its number of hits.
        int sum = 0;
        for (const QBarSet *set : bars->barSets())
            sum += int(set->at(i));
        hits << sum;
    }
    return hits;
}

QList<int> summaryHits(const TrendHistory::Summaries &summaries, int first, int count)
{
    // Reds and blues share one array of summaries, reds first, so each chart is compared with its
    // own slice.
    QList<int> hits;
    for (int ball = first; ball < first + count; ++ball)
        hits << summaries[ball].appearances;
    return hits;
}

void TestTrendChartWindow::frequencyChartsShowTheChosenRowsWhenTheirPageIsShown()
{
    // Chosen while the page is hidden, then shown.
    choose(RowChoice::Last30);
    auto *pages = m_chart->findChild<QTabWidget *>("pages");
    auto *page = m_chart->findChild<FrequencyPage *>("frequencyPage");
    // Shows the page for the first time after the choice was made, so the charts have to catch up
    // with it now.
    pages->setCurrentWidget(page);
    QVERIFY(page->isVisible());
    const auto *red = page->findChild<QChartView *>("redFrequency");
    const auto *blue = page->findChild<QChartView *>("blueFrequency");
    QVERIFY(red && blue);
    auto summaries = m_chart->history().summarize(DrawCount - 30, DrawCount);
    QCOMPARE(barHits(red), summaryHits(summaries, 0, RedBallCount));
    QCOMPARE(barHits(blue), summaryHits(summaries, RedBallCount, BlueBallCount));
    QVERIFY(red->chart()->title().contains("30"));
    // Chosen while it is shown.
    choose(RowChoice::All);
    summaries = m_chart->history().summarize(0, DrawCount);
    QCOMPARE(barHits(red), summaryHits(summaries, 0, RedBallCount));
    QCOMPARE(barHits(blue), summaryHits(summaries, RedBallCount, BlueBallCount));
    QVERIFY(red->chart()->title().contains(QString::number(DrawCount)));
}

// Red balls' bars are red and blue balls' bars blue, whether or not they reach the limit; one
// that reaches it is outlined and has a mark above it; the limit line says what it is.
void TestTrendChartWindow::frequencyBarsInTheirBallsColoursWithTheLimitMarked()
{
    RedLimit = 3.3;
    BlueLimit = 6.6;
    choose(RowChoice::Last30);
    auto *page = m_chart->findChild<FrequencyPage *>("frequencyPage");
    m_chart->findChild<QTabWidget *>("pages")->setCurrentWidget(page);
    // The view is found by its object name; first is where its balls begin in the common ball
    // index, which isOverLimit takes; limitName is the name the limit line must have.
    struct Case
    {
        const char *view;
        QColor colour;
        int first;
        int count;
        QString limitName;
    };
    // 3.3 % of 30 draws of six reds is 5.94 hits; 6.6 % of 30 blues 1.98.
    const Case cases[] = {
        {"redFrequency", ShadedRedBall, 0, RedBallCount, "红球界限 3.3%（主窗口设定）：5.9 次"},
        {"blueFrequency", ShadedBlueBall, RedBallCount, BlueBallCount,
         "蓝球界限 6.6%（主窗口设定）：2 次"}};
    for (const Case &c : cases) {
        const auto *view = page->findChild<QChartView *>(c.view);
        QVERIFY(view && view->chart());
        const auto *bars = qobject_cast<QStackedBarSeries *>(view->chart()->series().value(0));
        QVERIFY(bars);
        // The first set holds the bars that reach the limit, the second those that do not.
        QBarSet *over = bars->barSets().value(0);
        for (QBarSet *set : bars->barSets())
            QCOMPARE(set->color(), c.colour);
        QVERIFY(over->pen().widthF() >= 2);
        QVERIFY(over->pen().color() != c.colour);
        int reaching = 0;
        for (int i = 0; i < c.count; ++i) {
            const bool reaches = page->isOverLimit(c.first + i);
            // Each ball has its bar in exactly one set. The second check needs every ball to have
            // been drawn in the last 30 draws: one without hits would have 0 in both sets and not
            // reach the limit.
            QCOMPARE(over->at(i) > 0, reaches);
            QCOMPARE(bars->barSets().value(1)->at(i) == 0, reaches);
            reaching += reaches;
        }
        QStringList names;
        const QScatterSeries *marks = nullptr;
        // The marks are found by their type, and the names are collected to look for the limit
        // line and to print them if it is not there.
        for (QAbstractSeries *series : view->chart()->series()) {
            names << series->name();
            if (auto *scatter = qobject_cast<QScatterSeries *>(series))
                marks = scatter;
        }
        QVERIFY2(names.contains(c.limitName), qPrintable(names.join(" | ")));
        QVERIFY(marks);
        // One mark for each ball that reaches the limit. Its x is the ball's place in the chart
        // and its y must lie above the top of that bar.
        QCOMPARE(marks->count(), reaching);
        for (const QPointF &mark : marks->points())
            QVERIFY(mark.y() > over->at(int(mark.x())));
    }
    QVERIFY(page->barToolTip(0).startsWith("红球 01：出现 "));
    // Tooltips take the common ball index too: blue 1 follows the last red, so blue 16 is 15
    // further on.
    QVERIFY(page->barToolTip(RedBallCount + 15).startsWith("蓝球 16：出现 "));
}

void TestTrendChartWindow::exportsTheTableAsCsv()
{
    const QString path = m_dir->filePath("trend.csv");
    FileDialogRequest asked;
    // Answers the save dialog with the path and keeps the request for the checks below. It refers
    // to local variables, so it must not outlive the test; cleanup removes it.
    setFileDialogHook([&](const FileDialogRequest &request) {
        asked = request;
        return path;
    });
    choose(RowChoice::All);
    m_chart->findChild<QPushButton *>("exportCsv")->click();
    QVERIFY(m_boxes->errorBoxes().empty());
    QCOMPARE(asked.kind, FileDialogRequest::Kind::Save);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are the UTF-8 byte order mark checked above; left in, they would
    // become part of the first header text.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + DrawCount + FooterRowCount);
    const QStringList header = lines[0].split(',');
    QCOMPARE(header.size(), 1 + TrendSheet::ColumnCount);
    QCOMPARE(header[1], QString("红01"));
    // Column 0 is the period and 1 to 33 are the reds, so the blues take 34 to 49 and the
    // remaining columns start at 50.
    QCOMPARE(header[34], QString("蓝01"));
    QCOMPARE(header.last(), QString("重号"));
    const QStringList third = lines[3].split(',');
    QCOMPARE(third[0], QString("07003"));
    QCOMPARE(third[1], QString("2"));   // red 1: omission
    QCOMPARE(third[2], QString("02"));  // red 2: drawn
    QCOMPARE(third[34], QString("2"));  // blue 1: omission
    QCOMPARE(third[36], QString("03")); // blue 3: drawn
    // The reds add up to 99 and span 30 - 2 = 28; three are odd and three even, and each third of
    // 1 to 33 holds two. The last 0 says that no red is repeated from draw 1, which has 8 13 18 23
    // 28 33.
    QCOMPARE(third.mid(50), QStringList({"99", "28", "3:3", "3:3", "2-2-2", "0", "0"}));
    QCOMPARE(lines[1 + DrawCount].section(',', 0, 0), QString("出现次数"));
    // Done, as the grid's export says it: the count and the file.
    QCOMPARE(m_boxes->requests.size(), size_t(1));
    QCOMPARE(m_boxes->requests[0].text, QString("已把 %1 期走势图表格导出到“%2”。")
                                            .arg(DrawCount)
                                            .arg(QDir::toNativeSeparators(path)));
    // The message must belong to the chart and not to the main window behind it.
    QCOMPARE(m_boxes->requests[0].window, m_chart);
}

void TestTrendChartWindow::exportsTheChartAsPng()
{
    const QString path = m_dir->filePath("trend.png");
    FileDialogRequest asked;
    setFileDialogHook([&](const FileDialogRequest &request) {
        asked = request;
        return path;
    });
    choose(RowChoice::All);
    m_chart->findChild<QPushButton *>("exportImage")->click();
    QVERIFY(m_boxes->errorBoxes().empty());
    // The dialog's caption tells the user the largest number of rows a picture takes.
    QVERIFY(asked.caption.contains(QString::number(ImageRowLimit)));
    const QImage image(path);
    QVERIFY(!image.isNull());
    const TrendSheet &sheet = m_chart->sheet();
    // Every row, whole, though the window shows only some of them.
    QCOMPARE(image.width(), sheet.periodWidth() + sheet.scrollWidth());
    // Header, 40 rows and footer follow each other with no gap, so their heights add up to that of
    // the picture.
    QCOMPARE(image.height(),
             sheet.headerHeight() + DrawCount * sheet.rowHeight() + sheet.footerHeight());
    // Draw 2's red 2 is a red ball; its blue 3 a blue ball (above the number, inside the ball).
    const int cell = sheet.rowHeight();
    // The picture starts at row 0 and column 0 whatever the scroll bars say, so positions are
    // counted without them. Four pixels below the top of the row is inside the ball.
    const int y = sheet.headerHeight() + 2 * cell + 4;
    const QColor red = image.pixelColor(sheet.periodWidth() + 1 * cell + cell / 2, y);
    QVERIFY2(red.red() > 150 && red.blue() < 100, qPrintable(red.name()));
    const QColor blue =
        image.pixelColor(sheet.periodWidth() + blueBallIndex(3) * cell + cell / 2, y);
    QVERIFY2(blue.blue() > 150 && blue.red() < 100, qPrintable(blue.name()));
    QCOMPARE(m_boxes->requests.size(), size_t(1));
    QCOMPARE(m_boxes->requests[0].text, QString("已把 %1 期走势图导出为图片“%2”。")
                                            .arg(DrawCount)
                                            .arg(QDir::toNativeSeparators(path)));
}

void TestTrendChartWindow::theFrequencyPageExportsItsBarsAndHasNoOmissionSwitch()
{
    const QString path = m_dir->filePath("bars.png");
    FileDialogRequest asked;
    setFileDialogHook([&](const FileDialogRequest &request) {
        asked = request;
        return path;
    });
    auto *pages = m_chart->findChild<QTabWidget *>("pages");
    auto *omissions = m_chart->findChild<QCheckBox *>("omissionShown");
    QVERIFY(omissions->isEnabled());
    // Page 0 is the table and page 1 the frequency charts, which show no omissions, so the switch
    // has nothing to act on there.
    pages->setCurrentIndex(1);
    QVERIFY(!omissions->isEnabled());
    m_chart->findChild<QPushButton *>("exportImage")->click();
    QVERIFY(m_boxes->errorBoxes().empty());
    QCOMPARE(asked.caption, QStringLiteral("导出出现次数图片"));
    const QImage image(path);
    QVERIFY(!image.isNull());
    const QWidget *page = pages->currentWidget();
    // The page is exported as large as it is on the screen. Widget sizes are in logical pixels, so
    // the ratio turns them into the pixels of the picture.
    QCOMPARE(image.size(), page->size() * page->devicePixelRatio());
    QCOMPARE(m_boxes->requests.size(), size_t(1));
    QCOMPARE(m_boxes->requests[0].text, QString("已把 %1 期的出现次数导出为图片“%2”。")
                                            .arg(m_chart->sheet().rowCount())
                                            .arg(QDir::toNativeSeparators(path)));
    pages->setCurrentIndex(0);
    QVERIFY(omissions->isEnabled());
}

void TestTrendChartWindow::escapeAndCtrlWClose_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void TestTrendChartWindow::escapeAndCtrlWClose()
{
    QFETCH(QKeySequence, keys);
    // The keys are tried with the focus in the combo box and in the view, since either could take
    // a key for itself before the window sees it.
    for (QWidget *focus : {static_cast<QWidget *>(m_chart->findChild<QComboBox *>("rowChoice")),
                           static_cast<QWidget *>(m_chart->findChild<TrendView *>())}) {
        // The first round closes the chart, so the second has to open it again with Ctrl+T, for
        // which the main window must be active.
        QApplication::setActiveWindow(m_main.get());
        QVERIFY(openChart() == m_chart);
        QApplication::setActiveWindow(m_chart);
        // Qt runs a window's shortcuts only while that window is active, so the keys have to wait
        // for this.
        QVERIFY(QTest::qWaitForWindowActive(m_chart));
        focus->setFocus();
        QTest::keySequence(m_chart, keys);
        QVERIFY2(!m_chart->isVisible(), qPrintable(focus->metaObject()->className()));
    }
}

// Makes the QApplication that the widgets need and runs the tests. The .moc file is included
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTrendChartWindow)
#include "tst_trendchartwindow.moc"
