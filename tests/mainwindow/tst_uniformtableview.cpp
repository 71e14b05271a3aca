// The grid's view keeps nothing per row; it must still behave as Qt's table view does. Both views
// are set up alike on the same rows and driven by the same keys and clicks.
#include "uniformtableview.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int Rows = 100;
constexpr int RowHeight = 17;
// The eight columns add up to 299 pixels, less than the 329 of each view, which leaves an empty
// strip on the right for the click test.
const int Widths[] = {47, 35, 35, 35, 35, 35, 35, 42};

using Keys = QList<QPair<int, int>>; // key, modifiers

} // namespace

// Lets the key lists be a test data column. The alias is needed because the macro would split the
// full type at its comma, and the macro must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Keys)

class TestUniformTableView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keysMoveAsInATableView_data();
    void keysMoveAsInATableView();
    void clicksSelectAsInATableView_data();
    void clicksSelectAsInATableView();
    void cellsAndScrollRangeAsInATableView();
    void rowsAddedAndRemovedMoveOnlyTheScrollRange();

private:
    // Shared by both views, so a difference between them cannot come from the data. It is declared
    // before the window and so destroyed after the views that use it.
    QStandardItemModel m_model{Rows, 8};
    std::unique_ptr<QWidget> m_window;
    // Both views are children of the window; these pointers are valid only from init() until
    // cleanup() resets it.
    UniformTableView *m_ours = nullptr;
    QTableView *m_theirs = nullptr;
};

void TestUniformTableView::init()
{
    // Filled anew for each test, since cleanup() leaves the cells empty. Each cell has its own
    // text, such as "9.3", so a cell painted in the wrong place shows in the image comparison. The
    // model owns the items.
    for (int row = 0; row < m_model.rowCount(); ++row)
        for (int column = 0; column < 8; ++column)
            m_model.setItem(row, column,
                            new QStandardItem(QStringLiteral("%1.%2").arg(row).arg(column)));
    m_window = std::make_unique<QWidget>();
    m_ours = new UniformTableView(m_window.get());
    m_theirs = new QTableView(m_window.get());
    m_theirs->verticalHeader()->hide();
    m_theirs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's view takes its row heights from the vertical header even while that is hidden; the
    // minimum is set as well, so that the style's own minimum does not stand in the way of 17
    // pixels.
    m_theirs->verticalHeader()->setMinimumSectionSize(RowHeight);
    m_theirs->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_ours->setRowHeight(RowHeight);
    int x = 0;
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(m_ours), static_cast<QAbstractItemView *>(m_theirs)}) {
        view->setModel(&m_model);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setTabKeyNavigation(false);
        // Equal sizes matter, because page steps, scroll ranges and cell positions depend on them.
        // The second view starts at 340, 11 pixels after the first one ends.
        view->setGeometry(x, 0, 329, 185);
        x += 340;
    }
    // Widths come after the model is set, because the header has no sections to resize before
    // that.
    for (int column = 0; column < 8; ++column) {
        m_ours->setColumnWidth(column, Widths[column]);
        m_theirs->setColumnWidth(column, Widths[column]);
    }
    m_window->resize(700, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Whichever view took the focus when the window showed made its first cell current.
    m_ours->selectionModel()->clearCurrentIndex();
    m_theirs->selectionModel()->clearCurrentIndex();
}

void TestUniformTableView::cleanup()
{
    // The views go first, so they never see the model being emptied. Clearing also drops the row
    // and column counts, which init() relies on, so they are put back to 100 and 8.
    m_window.reset();
    m_model.clear();
    m_model.setRowCount(Rows);
    m_model.setColumnCount(8);
}

void TestUniformTableView::keysMoveAsInATableView_data()
{
    QTest::addColumn<Keys>("keys");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("down and up") << Keys{
        {Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}};
    QTest::newRow("up at the top")
        << Keys{{Qt::Key_Down, none}, {Qt::Key_Up, none}, {Qt::Key_Up, none}};
    // Ends on row 12. At most ten rows of 17 pixels fit into 185, even without the header, so the
    // view has to scroll.
    QTest::newRow("down past the screen") << Keys(12, {Qt::Key_Down, none});
    QTest::newRow("pages down and up") << Keys{{Qt::Key_Down, none},
                                               {Qt::Key_PageDown, none},
                                               {Qt::Key_PageDown, none},
                                               {Qt::Key_PageUp, none}};
    QTest::newRow("page up near the top")
        << Keys{{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_PageUp, none}};
    // Ctrl+End and Up lead to row 98, so the page down has just one row left to go and must stop
    // at row 99.
    QTest::newRow("page down near the end") << Keys{
        {Qt::Key_Down, none}, {Qt::Key_End, ctrl}, {Qt::Key_Up, none}, {Qt::Key_PageDown, none}};
    QTest::newRow("ctrl end and home")
        << Keys{{Qt::Key_Down, none}, {Qt::Key_End, ctrl}, {Qt::Key_Home, ctrl}};
    // Within row 1 the current column goes to 7, 6, 0 and then 1.
    QTest::newRow("end and home in the row") << Keys{{Qt::Key_Down, none},
                                                     {Qt::Key_End, none},
                                                     {Qt::Key_Left, none},
                                                     {Qt::Key_Home, none},
                                                     {Qt::Key_Right, none}};
}

void TestUniformTableView::keysMoveAsInATableView()
{
    QFETCH(Keys, keys);
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(m_ours), static_cast<QAbstractItemView *>(m_theirs)}) {
        view->setFocus();
        // Set after the focus, because taking the focus can make a cell current by itself; both
        // views then start from the first cell.
        view->setCurrentIndex(m_model.index(0, 0));
        for (const auto &[key, modifiers] : keys)
            QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(m_ours->currentIndex(), m_theirs->currentIndex());
    QCOMPARE(m_ours->selectionModel()->selectedRows(), m_theirs->selectionModel()->selectedRows());
    // The same current row can be reached with the view scrolled differently, so the top row and
    // the scroll position are compared too.
    QCOMPARE(m_ours->rowAt(0), m_theirs->rowAt(0));
    QCOMPARE(m_ours->verticalScrollBar()->value(), m_theirs->verticalScrollBar()->value());
    QCOMPARE(m_ours->visualRect(m_ours->currentIndex()),
             m_theirs->visualRect(m_theirs->currentIndex()));
}

void TestUniformTableView::clicksSelectAsInATableView_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("first cell") << QPoint(5, 5);
    // The fourth column spans x from 117 to 151 and the third row y from 34 to 50, so (130, 42)
    // lies inside that cell.
    QTest::newRow("third row, fourth column") << QPoint(130, 2 * RowHeight + 8);
    // The last pixel of the first column and of the first row, where an error of one in the
    // position arithmetic would pick a neighbouring cell.
    QTest::newRow("on a grid line") << QPoint(46, RowHeight - 1);
    // Past the 299 pixels of columns, though level with the second row: there is no cell here, and
    // both views must treat the click alike.
    QTest::newRow("right of the columns") << QPoint(310, 20);
}

void TestUniformTableView::clicksSelectAsInATableView()
{
    QFETCH(QPoint, point);
    QTest::mouseClick(m_ours->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseClick(m_theirs->viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(m_ours->indexAt(point), m_theirs->indexAt(point));
    QCOMPARE(m_ours->currentIndex(), m_theirs->currentIndex());
    QCOMPARE(m_ours->selectionModel()->selectedRows(), m_theirs->selectionModel()->selectedRows());
}

void TestUniformTableView::cellsAndScrollRangeAsInATableView()
{
    // The order matters, since scrollTo moves only as far as needed and each step starts from
    // where the last one left the view. Row 50 is far below the first screen and forces a scroll.
    for (int row : {0, 1, 8, 9, 50}) {
        for (int column : {0, 3, 7}) {
            m_ours->scrollTo(m_model.index(row, column));
            m_theirs->scrollTo(m_model.index(row, column));
            QCOMPARE(m_ours->visualRect(m_model.index(row, column)),
                     m_theirs->visualRect(m_model.index(row, column)));
        }
    }
    QCOMPARE(m_ours->viewport()->geometry(), m_theirs->viewport()->geometry());
    QCOMPARE(m_ours->horizontalHeader()->geometry(), m_theirs->horizontalHeader()->geometry());
    QCOMPARE(m_ours->verticalScrollBar()->maximum(), m_theirs->verticalScrollBar()->maximum());
    QCOMPARE(m_ours->verticalScrollBar()->pageStep(), m_theirs->verticalScrollBar()->pageStep());
    // The same pixels.
    m_ours->scrollTo(m_model.index(0, 0));
    m_theirs->scrollTo(m_model.index(0, 0));
    QCOMPARE(m_ours->grab().toImage(), m_theirs->grab().toImage());
}

void TestUniformTableView::rowsAddedAndRemovedMoveOnlyTheScrollRange()
{
    // 100 rows plus 50 at the end less 10 at the start leave 140. The scroll bars may be updated
    // only after control returns to the event loop, so the comparison retries.
    m_model.insertRows(Rows, 50);
    m_model.removeRows(0, 10);
    QTRY_COMPARE(m_ours->verticalScrollBar()->maximum(), m_theirs->verticalScrollBar()->maximum());
    // With no rows left there is nothing to scroll, and a point that used to hit the first cell
    // must give an invalid index.
    m_model.removeRows(0, m_model.rowCount());
    QTRY_COMPARE(m_ours->verticalScrollBar()->maximum(), 0);
    QCOMPARE(m_ours->indexAt(QPoint(5, 5)), QModelIndex());
}

QTEST_MAIN(TestUniformTableView)
#include "tst_uniformtableview.moc"
