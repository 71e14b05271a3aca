/*
 * Drives a DrawGrid and its DrawGridModel over a DrawTable in a temporary file, and checks that
 * the table's current record, the model's rows and the grid's selection stay in step in both
 * directions. Each test starts from five stored draws with the first one current. The model tests
 * build a model straight on that table; the others call makeWindow() first, because the grid does
 * not exist before that. Input arrives as simulated clicks and keys, and message boxes are
 * answered by BoxRecorder or by a hook. Results are then read from the model, the table or the
 * file.
 */
#include "add.h"
#include "boxrecorder.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "drawtable.h"
#include "flatbutton.h"
#include "modeltexts.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Holds bare pointers, not copies, so the texts must outlive the Draw. Literals do;
// moveWithPendingRecord() keeps a QByteArray alive for the period it builds at run time.
struct Draw
{
    const char *bh;
    // Entries 0 to 6 go to the fields H1 to H7, which the grid shows in columns 1 to 7; column 0
    // is the period.
    std::array<const char *, 7> balls;
};

// Ascending and without duplicate periods, so grid row n shows SampleDraws[n] as long as no range,
// insertion or deletion intervenes. The tests count on this: a click on row 2 means 07003.
const std::vector<Draw> SampleDraws = {
    {"07001", {"01", "02", "03", "04", "05", "06", "07"}},
    {"07002", {"08", "09", "10", "11", "12", "13", "14"}},
    {"07003", {"15", "16", "17", "18", "19", "20", "15"}},
    {"07004", {"21", "22", "23", "24", "25", "26", "16"}},
    {"07005", {"27", "28", "29", "30", "31", "32", "01"}},
};

// Fills the record being inserted but does not post it, so a test can hold a written, still
// unstored record or watch post() fail.
void writeDraw(DrawTable &table, const Draw &draw)
{
    table.setFieldText("BH", draw.bh);
    // Field names count from 1 and the array from 0: balls[0] goes to H1, balls[6] to H7.
    for (int ball = 0; ball < 7; ++ball)
        table.setFieldText("H" + std::to_string(ball + 1), draw.balls[ball]);
}

// The period must be new, since post() throws StoreError on a duplicate. The stored draw is the
// current one afterwards, even when the active range excludes it.
void addDraw(DrawTable &table, const Draw &draw)
{
    table.insert();
    writeDraw(table, draw);
    table.post();
}

} // namespace

// QtTest calls init() before and cleanup() after each test function, and again for each row of a
// _data() function, so no test sees another's changes.
class TestDrawGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelFollowsTableChanges();
    void modelShowsPendingRecord();
    void modelColumns();

    void viewSetUp();
    void cellColoursAsDrawn();
    void selectionFollowsTable();
    void selectingRowMovesTable();
    void moveWithPendingRecord_data();
    void moveWithPendingRecord();
    void ctrlDeleteAsksFirst_data();
    void ctrlDeleteAsksFirst();
    void ctrlDeleteOnEmptySetDoesNothing();
    void ctrlDeleteWithoutSelectedRowDoesNothing();
    void deleteTakesTheDrawTheBoxAskedAbout();
    void deleteRefusesWhenTheDrawIsGone();
    void escDropsPendingInsertion();
    void insertAddsNothing();
    void doubleClickInside_data();
    void doubleClickInside();
    void tabLeavesGrid();
    void doubleClickOnColumnBorderKeepsTheWidth();
    void letterClicksAccessKeyButton_data();
    void letterClicksAccessKeyButton();

private:
    // The grid in a window with a field on either side, as the main window has.
    [[nodiscard]] bool makeWindow();
    QString path() const { return m_dir->filePath(QStringLiteral("DATA.db")); }
    // Reads "bh" where writeDraw() wrote "BH": the table takes field names in either case.
    QString currentBh() const { return QString::fromStdString(m_table->fieldText("bh")); }
    // The periods in the file, read by a table of its own.
    QStringList storedBhs() const
    {
        // A second table on the same file has no range and no pending record of m_table's, so it
        // also sees draws the grid hides.
        DrawTable reader;
        reader.open(path().toStdString());
        QStringList stored;
        for (reader.first(); !reader.eof(); reader.next())
            stored << QString::fromStdString(reader.fieldText("bh"));
        return stored;
    }
    QPoint cellCentre(int row, int column) const
    {
        // The point is in viewport coordinates, so clicks that use it must go to
        // m_grid->viewport(), not to m_grid, whose origin lies above the column titles.
        return m_grid->visualRect(m_grid->model()->index(row, column)).center();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DrawTable> m_table;
    std::unique_ptr<QWidget> m_window;
    // The three widgets below belong to m_window as Qt children; these pointers dangle once
    // m_window is reset.
    DrawGrid *m_grid = nullptr;
    QLineEdit *m_before = nullptr;
    QLineEdit *m_after = nullptr;
};

void TestDrawGrid::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    DrawTable::create(path().toStdString());
    m_table = std::make_unique<DrawTable>();
    m_table->open(path().toStdString());
    for (const Draw &draw : SampleDraws)
        addDraw(*m_table, draw);
    // Adding the samples leaves 07005 current. Going back to the first draw gives the tests a
    // known start, with row 0 selected once a grid is made.
    m_table->first();
}

void TestDrawGrid::cleanup()
{
    // The grid's model listens to the table: it goes first.
    m_window.reset();
    m_grid = nullptr;
    // The table lets go of its file before the QTemporaryDir destructor removes the directory.
    m_table.reset();
    m_dir.reset();
}

// Returns the outcome instead of using QVERIFY, which would leave only this helper and let the
// test run on. Callers therefore wrap the call in QVERIFY.
bool TestDrawGrid::makeWindow()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 260);
    m_before = new QLineEdit(m_window.get());
    m_before->setGeometry(350, 10, 40, 20);
    m_grid = new DrawGrid(*m_table, m_window.get());
    m_grid->setGeometry(16, 40, 329, 185);
    m_after = new QLineEdit(m_window.get());
    m_after->setGeometry(350, 40, 40, 20);
    // The two calls chain the fields as m_before, m_grid, m_after; tabLeavesGrid() relies on this
    // order.
    QWidget::setTabOrder(m_before, m_grid);
    QWidget::setTabOrder(m_grid, m_after);
    m_window->show();
    // Drawing and mouse tests need a window that is really on screen.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    // hasFocus() is true only in the active window, so activation comes before the focus is set.
    m_window->activateWindow();
    m_grid->setFocus();
    return true;
}

// One model object lives through an insertion, a range, a deletion, a close and a reopening, which
// shows that it follows the table and need not be rebuilt.
void TestDrawGrid::modelFollowsTableChanges()
{
    DrawGridModel model(*m_table);
    // Checks the model's signals and indexes at each change and reports a breach as a failure of
    // this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.objectName(), QStringLiteral("DataSource1"));
    QCOMPARE(columnTexts(model, 0), QStringList({"07001", "07002", "07003", "07004", "07005"}));
    // Row 2 is 07003 and column 7 is its last ball, balls[6].
    QCOMPARE(model.index(2, 7).data().toString(), QStringLiteral("15"));

    // A new draw lands in key order.
    addDraw(*m_table, {"07000", {"33", "32", "31", "30", "29", "28", "12"}});
    QCOMPARE(columnTexts(model, 0).first(), QStringLiteral("07000"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("33"));

    // Both ends belong to the range, so 07002 and 07004 stay.
    applyRange(*m_table, "07002", "07004");
    QCOMPARE(columnTexts(model, 0), QStringList({"07002", "07003", "07004"}));

    // The range starts on its first draw, 07002, so one step reaches 07003, the draw then deleted.
    m_table->next();
    m_table->deleteCurrent();
    QCOMPARE(columnTexts(model, 0), QStringList({"07002", "07004"}));

    // The five samples plus 07000 less 07003 leave five rows, the same number that must come back
    // after reopening.
    m_table->cancelRange();
    QCOMPARE(columnTexts(model, 0), QStringList({"07000", "07001", "07002", "07004", "07005"}));

    m_table->close();
    QCOMPARE(model.rowCount(), 0);
    m_table->open(path().toStdString());
    QCOMPARE(model.rowCount(), 5);
}

void TestDrawGrid::modelShowsPendingRecord()
{
    DrawGridModel model(*m_table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Has to exist before the table moves, or the signals of last() and insert() would go
    // uncounted.
    QSignalSpy currentRows(&model, &DrawGridModel::currentGridRowChanged);
    m_table->last();
    m_table->insert();
    QCOMPARE(model.rowCount(), 6);
    // Asked of the table rather than written as a number, so the test does not fix where an
    // insertion at the last draw is shown.
    const int pending = m_table->currentGridRow();
    QCOMPARE(currentRows.last().at(0).toInt(), pending);
    QCOMPARE(model.index(pending, 0).data().toString(), QString());

    // The duplicate is refused and stays pending, with what was written.
    writeDraw(*m_table, SampleDraws[1]);
    // The written period shows before post(): the model reads the pending record as it stands, not
    // only stored ones.
    QCOMPARE(model.index(pending, 0).data().toString(), QStringLiteral("07002"));
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->post());
    QCOMPARE(model.rowCount(), 6);
    // Column 3 is the third ball of SampleDraws[1], "10", so the refusal lost none of the fields.
    QCOMPARE(model.index(pending, 3).data().toString(), QStringLiteral("10"));

    m_table->cancel();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(columnTexts(model, 0), QStringList({"07001", "07002", "07003", "07004", "07005"}));
}

void TestDrawGrid::modelColumns()
{
    const DrawGridModel model(*m_table);
    const QStringList titles = {"期号", "1", "2", "3", "4", "5", "6", "特别号"};
    const QStringList fields = {"bh", "h1", "h2", "h3", "h4", "h5", "h6", "h7"};
    // One colour per column: green for the period, red for the six balls, navy for the last
    // number.
    const QColor backgrounds[] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(255, 0, 0),
                                  QColor(255, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0),
                                  QColor(255, 0, 0), QColor(0, 0, 128)};
    QCOMPARE(model.columnCount(), 8);
    for (int column = 0; column < 8; ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), titles[column]);
        // The first row shows the current draw, the first one.
        QCOMPARE(model.index(0, column).data().toString(),
                 QString::fromStdString(m_table->fieldText(fields[column].toStdString())));
        const QFont titleFont =
            model.headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>();
        QCOMPARE(titleFont.family(), QStringLiteral("宋体"));
        QCOMPARE(titleFont.pixelSize(), 13);
        QCOMPARE(
            model.headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
            QColor(Qt::black));
        QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));

        const QModelIndex cell = model.index(0, column);
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), backgrounds[column]);
        QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
        QVERIFY(model.flags(cell) & Qt::ItemIsSelectable);
    }
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(model.index(0, 7).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    // The outer columns have a fixed white text, while the ball columns take theirs from the
    // application palette and so change with it.
    QCOMPARE(model.index(0, 3).data(Qt::ForegroundRole).value<QBrush>().color(),
             QGuiApplication::palette().color(QPalette::WindowText));
}

void TestDrawGrid::viewSetUp()
{
    QVERIFY(makeWindow());
    QCOMPARE(m_grid->objectName(), QStringLiteral("RxDBGrid1"));
    QCOMPARE(m_grid->model()->objectName(), QStringLiteral("DataSource1"));
    // Together 47 + 6 * 35 + 42 = 299 pixels, which fits the 329 that makeWindow() gives the grid.
    const int widths[] = {47, 35, 35, 35, 35, 35, 35, 42};
    for (int column = 0; column < 8; ++column)
        QCOMPARE(m_grid->columnWidth(column), widths[column]);
    QVERIFY(m_grid->horizontalHeader()->isVisible());
    // No row titles: the column titles are the only header, the cells start at the left edge.
    QCOMPARE(m_grid->findChildren<QHeaderView *>().size(), 1);
    QCOMPARE(m_grid->visualRect(m_grid->model()->index(0, 0)).left(), 0);
    QCOMPARE(m_grid->rowHeight(), 17);
    QVERIFY(m_grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(m_grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QVERIFY(m_grid->showGrid());
    QCOMPARE(m_grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(m_grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(m_grid->selectionMode(), QAbstractItemView::SingleSelection);
}

// Reads the colours off the drawn grid: column backgrounds, and the selected row highlighted
// while another control has the focus.
void TestDrawGrid::cellColoursAsDrawn()
{
    QVERIFY(makeWindow());
    // Takes the focus away first, because styles often draw a selection differently without it.
    m_after->setFocus();
    QVERIFY(!m_grid->hasFocus());
    const QImage image = m_grid->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        // Five pixels below the centre of a row 17 high is still inside the cell but under the
        // digits, so the background is read and not the text.
        return QColor(image.pixel(cellCentre(row, column) + QPoint(0, 5)));
    };
    // Uses row 1, since row 0 is selected and its column colours are covered by the highlight.
    QCOMPARE(colourAt(1, 0), QColor(0, 128, 0));
    QCOMPARE(colourAt(1, 4), QColor(255, 0, 0));
    QCOMPARE(colourAt(1, 7), QColor(0, 0, 128));
    // Takes the highlight of the Active group on purpose: the selected row must not fade when the
    // focus is elsewhere.
    const QColor highlight = m_grid->palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(colourAt(0, 0), highlight);
    QCOMPARE(colourAt(0, 7), highlight);
}

void TestDrawGrid::selectionFollowsTable()
{
    QVERIFY(makeWindow());
    const auto selectedRows = [this] {
        QList<int> rows;
        // selectedRows() lists a row only when all its columns are selected, so this also proves
        // whole-row selection.
        for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    };
    QCOMPARE(selectedRows(), QList<int>({0}));
    m_table->last();
    QCOMPARE(m_grid->currentIndex().row(), 4);
    QCOMPARE(selectedRows(), QList<int>({4}));

    // Suspended, the grid stays where it was; resuming shows the table's current row.
    m_table->suspendRefresh();
    // The table goes from row 4 to 0 and then to 1, while the selection stays at 4 and jumps
    // straight to 1 on resuming.
    m_table->first();
    m_table->next();
    QCOMPARE(selectedRows(), QList<int>({4}));
    m_table->resumeRefresh();
    QCOMPARE(selectedRows(), QList<int>({1}));

    m_table->insert();
    QCOMPARE(selectedRows(), QList<int>({m_table->currentGridRow()}));
}

// The opposite direction to selectionFollowsTable(): here the user moves the selection, by mouse
// or by key, and the table's current draw must follow.
void TestDrawGrid::selectingRowMovesTable()
{
    QVERIFY(makeWindow());
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
    QCOMPARE(currentBh(), QStringLiteral("07004"));
    QTest::keyClick(m_grid, Qt::Key_Up);
    QCOMPARE(currentBh(), QStringLiteral("07003"));
    QTest::keyClick(m_grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(currentBh(), QStringLiteral("07005"));
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
}

void TestDrawGrid::moveWithPendingRecord_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("currentAfter");
    QTest::addColumn<bool>("refused");
    // The new record is posted first; the row clicked is 07003 either way.
    QTest::newRow("stored") << "07010"
                            << "07003" << false;
    // The expected current draw is left empty because the refused branch never reads it.
    QTest::newRow("duplicate refused") << "07004"
                                       << "" << true;
}

void TestDrawGrid::moveWithPendingRecord()
{
    QFETCH(QString, period);
    QFETCH(QString, currentAfter);
    QFETCH(bool, refused);
    QVERIFY(makeWindow());
    BoxRecorder boxes;
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    m_table->insert();
    // Only the period differs from the first sample; the balls are reused as they are.
    Draw draw = SampleDraws[0];
    const QByteArray bh = period.toLatin1();
    draw.bh = bh.constData();
    writeDraw(*m_table, draw);
    const int pending = m_table->currentGridRow();
    // The insertion appears at the row that was current. The rows are now 07001, the pending one,
    // 07002, 07003 and so on, so the click on row 3 below hits 07003.
    QCOMPARE(pending, 1);

    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(3, 0));
    QCOMPARE(boxes.requests.size(), size_t(refused ? 1 : 0));
    if (refused) {
        QCOMPARE(boxes.requests[0].icon, QMessageBox::Critical);
        QCOMPARE(m_table->state(), TableState::Inserting);
    } else {
        QCOMPARE(m_table->state(), TableState::Browsing);
        QCOMPARE(currentBh(), currentAfter);
    }
    // Must be read after the click: once 07010 is posted it sorts to the end, and 07003 moves from
    // row 3 up to row 2.
    const int row = m_table->currentGridRow();
    QCOMPARE(m_grid->currentIndex().row(), refused ? pending : row);
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), row);
}

void TestDrawGrid::ctrlDeleteAsksFirst_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("yes") << QMessageBox::Yes << QStringList({"07001", "07002", "07004", "07005"});
    QTest::newRow("no") << QMessageBox::No
                        << QStringList({"07001", "07002", "07003", "07004", "07005"});
}

void TestDrawGrid::ctrlDeleteAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, remaining);
    QVERIFY(makeWindow());
    BoxRecorder boxes;
    boxes.answer = answer;
    // Row 2 is 07003, the draw missing from the "yes" list.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    QTest::keyClick(m_grid, Qt::Key_Delete, Qt::ControlModifier);

    QCOMPARE(boxes.requests.size(), size_t(1));
    const MessageBoxRequest &box = boxes.requests[0];
    // Every window is blocked while the question is up, centred on the grid's window.
    QCOMPARE(box.owner, MessageBoxRequest::Owner::Application);
    QCOMPARE(box.window, m_window.get());
    QCOMPARE(box.caption, QStringLiteral("Confirm"));
    QCOMPARE(box.text, QStringLiteral("Delete record?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::Yes);
    // Enter confirms the deletion, but Esc or closing the box keeps the draw.
    QCOMPARE(box.escapeButton, QMessageBox::No);
    // The old program's button texts, not Qt's translated ones.
    QCOMPARE(box.buttonTexts.value(QMessageBox::Yes), QStringLiteral("&Yes"));
    QCOMPARE(box.buttonTexts.value(QMessageBox::No), QStringLiteral("&No"));

    QCOMPARE(columnTexts(*m_grid->model(), 0), remaining);
    // What the grid shows is what the file holds.
    m_window.reset();
    // m_grid dangles from here on, so the rest of the test reads the table only.
    m_table->close();
    m_table->open(path().toStdString());
    QStringList stored;
    for (m_table->first(); !m_table->eof(); m_table->next())
        stored << currentBh();
    QCOMPARE(stored, remaining);
}

void TestDrawGrid::ctrlDeleteOnEmptySetDoesNothing()
{
    QVERIFY(makeWindow());
    BoxRecorder boxes;
    // No sample period lies in this range, so the grid has no rows although the file still holds
    // five draws.
    applyRange(*m_table, "08001", "08100");
    QCOMPARE(m_grid->model()->rowCount(), 0);
    QTest::keyClick(m_grid, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(boxes.requests.empty());
    // Plain Delete must not bring up the question either.
    QTest::keyClick(m_grid, Qt::Key_Delete);
    QVERIFY(boxes.requests.empty());
}

void TestDrawGrid::ctrlDeleteWithoutSelectedRowDoesNothing()
{
    QVERIFY(makeWindow());
    BoxRecorder boxes;
    applyRange(*m_table, "07001", "07003");
    // Stored while the range excludes it, as the add dialog does: current, but no grid row.
    addDraw(*m_table, {"07009", {"01", "02", "03", "04", "05", "06", "07"}});
    QCOMPARE(currentBh(), QStringLiteral("07009"));
    QCOMPARE(m_grid->model()->rowCount(), 3);
    QVERIFY(m_grid->selectionModel()->selectedRows().isEmpty());

    // The current record is 07009, which the user cannot see. Deleting by the current record
    // instead of the selected row would remove it.
    QTest::keyClick(m_grid, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(boxes.requests.empty());
    QCOMPARE(storedBhs().size(), 6);
    QVERIFY(storedBhs().contains(QStringLiteral("07009")));
}

// While the question is up a draw is stored through the add dialog and becomes current; Yes
// still deletes the draw the user was asked about.
void TestDrawGrid::deleteTakesTheDrawTheBoxAskedAbout()
{
    QVERIFY(makeWindow());
    // Declared before the dialog, which gets them by reference, so that they are destroyed after
    // it.
    QLineEdit endField;
    int32_t lastPeriodNo = 7005;
    Ttj dialog(*m_table, endField, lastPeriodNo);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    QCOMPARE(currentBh(), QStringLiteral("07003"));

    std::vector<MessageBoxRequest> requests;
    // Runs inside the Ctrl+Delete key press below, at the moment the box would be up.
    setMessageBoxHook([&](const MessageBoxRequest &request) {
        requests.push_back(request);
        // Only the delete question opens the dialog; any other box is merely recorded and answered
        // Yes, so the dialog is not entered twice.
        if (request.text == QStringLiteral("Delete record?")) {
            dialog.openWithProposal(QStringLiteral("07006"));
            QLineEdit *const balls[] = {
                dialog.LabeledEdit2, dialog.LabeledEdit3, dialog.LabeledEdit4, dialog.LabeledEdit5,
                dialog.LabeledEdit6, dialog.LabeledEdit7, dialog.LabeledEdit8};
            for (QLineEdit *ball : balls)
                QTest::keyClicks(ball, QStringLiteral("01"));
            // Return in the last ball field stores the draw, and 07006 becomes current before the
            // hook answers Yes.
            QTest::keyClick(dialog.LabeledEdit8, Qt::Key_Return);
        }
        return QMessageBox::Yes;
    });
    QTest::keyClick(m_grid, Qt::Key_Delete, Qt::ControlModifier);
    // The hook refers to local variables, so it is removed before they go out of scope.
    setMessageBoxHook(nullptr);

    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(lastPeriodNo, 7006); // the dialog did store its draw
    // 07003 is gone and 07006 is kept; a deletion of whatever was current after the answer would
    // have taken 07006.
    QCOMPARE(storedBhs(), QStringList({"07001", "07002", "07004", "07005", "07006"}));
    QCOMPARE(columnTexts(*m_grid->model(), 0), storedBhs());
}

void TestDrawGrid::deleteRefusesWhenTheDrawIsGone()
{
    QVERIFY(makeWindow());
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    std::vector<MessageBoxRequest> requests;
    setMessageBoxHook([&](const MessageBoxRequest &request) {
        requests.push_back(request);
        if (request.text == QStringLiteral("Delete record?"))
            m_table->deleteCurrent(); // gone by another way while the box was up
        return QMessageBox::Yes;
    });
    QTest::keyClick(m_grid, Qt::Key_Delete, Qt::ControlModifier);
    setMessageBoxHook(nullptr);

    // The question comes first, then an error box that names the missing period.
    QCOMPARE(requests.size(), size_t(2));
    QCOMPARE(requests[1].icon, QMessageBox::Critical);
    QVERIFY(requests[1].text.contains(QStringLiteral("07003")));
    // Only the draw that went while the box was up is missing.
    QCOMPARE(storedBhs(), QStringList({"07001", "07002", "07004", "07005"}));
}

void TestDrawGrid::escDropsPendingInsertion()
{
    QVERIFY(makeWindow());
    BoxRecorder boxes;
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    m_table->insert();
    writeDraw(*m_table, SampleDraws[4]);
    // 07005 is already stored, so the insertion is refused and stays pending as a sixth row for
    // Esc to drop.
    QVERIFY_THROWS_EXCEPTION(StoreError, m_table->post());
    QCOMPARE(m_grid->model()->rowCount(), 6);

    QTest::keyClick(m_grid, Qt::Key_Escape);
    QCOMPARE(m_table->state(), TableState::Browsing);
    QCOMPARE(m_grid->model()->rowCount(), 5);
    // The table returns to the draw that was current before insert(), the one clicked at row 1.
    QCOMPARE(currentBh(), QStringLiteral("07002"));
    // The table works normally again.
    m_table->first();
    QCOMPARE(currentBh(), QStringLiteral("07001"));

    // With nothing pending, Esc changes no row and asks nothing.
    QTest::keyClick(m_grid, Qt::Key_Escape);
    QCOMPARE(m_grid->model()->rowCount(), 5);
    QVERIFY(boxes.requests.empty());
}

void TestDrawGrid::insertAddsNothing()
{
    QVERIFY(makeWindow());
    QTest::keyClick(m_grid, Qt::Key_Insert);
    QCOMPARE(m_table->state(), TableState::Browsing);
    QCOMPARE(m_grid->model()->rowCount(), 5);
    // Typing goes nowhere: no cell opens for editing.
    QTest::keyClick(m_grid, Qt::Key_F2);
    QTest::keyClick(m_grid, Qt::Key_Return);
    // An open cell editor would be a QLineEdit inside the viewport.
    QVERIFY(m_grid->viewport()->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(m_grid->model()->index(0, 0).data().toString(), QStringLiteral("07001"));
}

void TestDrawGrid::doubleClickInside_data()
{
    QTest::addColumn<bool>("onTitles");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("emitted");
    QTest::newRow("cells, left") << false << Qt::LeftButton << 1;
    QTest::newRow("titles, left") << true << Qt::LeftButton << 1;
    QTest::newRow("cells, right") << false << Qt::RightButton << 0;
}

void TestDrawGrid::doubleClickInside()
{
    QFETCH(bool, onTitles);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, emitted);
    QVERIFY(makeWindow());
    QSignalSpy spy(m_grid, &DrawGrid::doubleClickedInside);
    // The titles are a widget of their own, so a double click there reaches the grid's signal by
    // another way than one on the cells.
    QWidget *target = onTitles ? m_grid->horizontalHeader()->viewport() : m_grid->viewport();
    // On the titles, x = 60 lies well inside column 1, which spans 47 to 82, away from the resize
    // borders. In the cells the point is near the bottom edge, below the five rows that end at 5 *
    // 17 = 85, so the blank area counts as inside too.
    const QPoint point = onTitles ? QPoint(60, 8) : QPoint(60, m_grid->viewport()->height() - 5);
    QTest::mouseDClick(target, button, {}, point);
    QCOMPARE(spy.count(), emitted);
}

void TestDrawGrid::doubleClickOnColumnBorderKeepsTheWidth()
{
    QVERIFY(makeWindow());
    QHeaderView *titles = m_grid->horizontalHeader();
    // The left edge of column 1, at 47, is the resize handle of column 0. By default a table view
    // fits a column to its contents on a double click there.
    const int border = titles->sectionViewportPosition(1);
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, QPoint(border, 8));
    QCOMPARE(m_grid->columnWidth(0), 47);
    QCOMPARE(m_grid->columnWidth(1), 35);
}

void TestDrawGrid::tabLeavesGrid()
{
    QVERIFY(makeWindow());
    QVERIFY(m_grid->hasFocus());
    // By default a table view moves from cell to cell on Tab; here the key must go to the
    // neighbouring field.
    QTest::keyClick(m_grid, Qt::Key_Tab);
    QVERIFY(m_after->hasFocus());
    m_grid->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
    QTest::keyClick(m_grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(m_before->hasFocus());
    QCOMPARE(currentBh(), QStringLiteral("07001"));
}

// The letter works without Alt, with or without Shift, while Ctrl+S must not press the button.
void TestDrawGrid::letterClicksAccessKeyButton_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("s") << Qt::Key_S << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+S") << Qt::Key_S << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+S") << Qt::Key_S << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("other letter") << Qt::Key_X << Qt::KeyboardModifiers() << false;
    // No search by typed text either: the current draw stays.
    QTest::newRow("digit") << Qt::Key_0 << Qt::KeyboardModifiers() << false;
}

void TestDrawGrid::letterClicksAccessKeyButton()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, clicked);
    QVERIFY(makeWindow());
    // Out of view, as the ticket buttons are at the start-up height.
    auto *button =
        new FlatButton(QStringLiteral("SpeedButton51"), QStringLiteral("统计(&S)"), m_window.get());
    // The window is only 260 high, so at y = 400 the button is shown but cannot be seen.
    button->setGeometry(16, 400, 55, 22);
    // A child added to a window already on screen stays hidden until it is shown itself.
    button->show();
    QSignalSpy spy(button, &QToolButton::clicked);
    QTest::keyClick(m_grid, key, modifiers);
    if (clicked) {
        // The click may arrive after keyClick() has returned, so the test waits for it.
        QVERIFY(QTest::qWaitFor([&] { return spy.count() == 1; }));
    } else {
        // Gives a late click time to arrive; counting at once could pass too early.
        QTest::qWait(150);
        QCOMPARE(spy.count(), 0);
    }
    QCOMPARE(currentBh(), QStringLiteral("07001"));
}

// Supplies a main() with a QApplication, which the widgets need. The include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDrawGrid)
#include "tst_drawgrid.moc"
