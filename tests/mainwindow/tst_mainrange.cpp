// The period fields and the range as the user sees them in the main window: the first showing,
// the filter button and the add button.

#include "mainwindowfixture.h"

#include "add.h"
#include "drawgrid.h"
#include "drawgridmodel.h"
#include "flatbutton.h"
#include "modeltexts.h"

#include "tablefixture.h"

#include <QDate>
#include <QLineEdit>

namespace {

// The current year's last two digits, zero-padded (2007 gives "07"). The empty-table row builds
// its expected texts from this, because an empty table has no stored period to take a year from.
QString yearText()
{
    return QStringLiteral("%1").arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'));
}

// The draws share one set of balls because the range tests look at the period keys alone. The keys
// go in exactly as given, so a test can also store one that is no number, such as "xx".
std::vector<DrawRecord> periods(const QStringList &keys)
{
    std::vector<DrawRecord> draws;
    for (const QString &key : keys)
        draws.push_back(DrawRecord{key.toStdString(), {"01", "02", "03", "04", "05", "06", "07"}});
    return draws;
}

} // namespace

// Each test calls start() itself, since the draws differ from test to test. From then on the
// table, the grid and the period fields are checked against one another.
class TestMainRange : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    void init() { resetSharedState(); }
    void cleanup();

    void firstShowingFillsTheFieldsFromTheStoredDraws_data();
    void firstShowingFillsTheFieldsFromTheStoredDraws();
    void firstShowingWithANonNumericLastPeriodLeavesTheFieldsEmpty();
    void firstShowingAfterAFailedOpeningShowsNoSecondBox();
    void filterShowsTheDrawsBetweenTheBounds_data();
    void filterShowsTheDrawsBetweenTheBounds();
    void sameBoundsAgainKeepTheCurrentDraw();
    void filterFailsWhileADuplicateIsPending();
    void addButtonCancelsTheRangeAndProposesTheNextPeriod();

private:
    // The program's two windows on a DATA.db holding these draws (no file: bytes written as is),
    // the main window shown and active.
    [[nodiscard]] bool start(const std::vector<DrawRecord> &draws,
                             const QByteArray &fileBytes = {});
    [[nodiscard]] bool clickAdd();
    QStringList gridPeriods() const;
    int selectedGridRow() const;
    // Reads the table's current record, not the grid's. Tests pair it with selectedGridRow() to
    // show that the two moved together.
    std::string currentPeriod() const { return m_main->Table1.fieldText("BH"); }
    QStringList errorTexts() const;

    std::unique_ptr<TableFixture> m_files;
    std::unique_ptr<Ttj> m_tj;
};

// Given bytes win over the draws, which are then ignored. Empty bytes mean that the draws are
// used, so an empty file cannot be requested this way.
bool TestMainRange::start(const std::vector<DrawRecord> &draws, const QByteArray &fileBytes)
{
    m_files = std::make_unique<TableFixture>();
    if (fileBytes.isEmpty())
        m_files->createWith(draws);
    else if (!m_files->writeBytes(fileBytes))
        return false;
    // The recorder comes before the table and the windows, so it is in place for a box raised
    // while they open or first show.
    m_boxes = std::make_unique<BoxRecorder>();
    // As the program starts: the main window, then the dialog hidden on its table and field.
    m_table = std::make_unique<DrawTable>();
    m_main = std::make_unique<Tmain>(*m_table, m_files->filePath(QString()));
    // The dialog is built on the main window's end-period field and on LastPeriodNo, so the main
    // window has to exist first.
    m_tj = std::make_unique<Ttj>(*m_table, *control<QLineEdit>("LabeledEdit2"), LastPeriodNo);
    m_tj->hide();
    m_main->setAddDialog(m_tj.get());
    return showActive();
}

void TestMainRange::cleanup()
{
    // The dialog goes first because it was built on the fixture's table and on a field of the main
    // window. The files go last. A test that stopped early may leave these pointers null, which
    // reset() accepts.
    m_tj.reset();
    tearDownFixture();
    m_files.reset();
}

bool TestMainRange::clickAdd()
{
    QTest::mouseClick(control<FlatButton>("SpeedButton52"), Qt::LeftButton);
    // Waits in the event loop until the dialog is active and gives false on a timeout. Tests that
    // type into the dialog afterwards depend on this activation.
    return QTest::qWaitForWindowActive(m_tj.get());
}

// Reads column 0 from the model, so rows scrolled out of view count too.
QStringList TestMainRange::gridPeriods() const
{
    return columnTexts(*control<DrawGrid>("RxDBGrid1")->model(), 0);
}

// The one selected row, also the grid's current row; -1 for none, -2 when they disagree.
int TestMainRange::selectedGridRow() const
{
    const QModelIndexList rows = control<DrawGrid>("RxDBGrid1")->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // Selection and current index are separate in Qt and can drift apart. No test expects -2, so a
    // disagreement fails the comparison with a number of its own.
    if (rows.size() != 1 ||
        rows.first().row() != control<DrawGrid>("RxDBGrid1")->currentIndex().row())
        return -2;
    return rows.first().row();
}

// Holds the error boxes alone. Tests that must rule out other boxes also check the recorder's full
// request list.
QStringList TestMainRange::errorTexts() const
{
    QStringList texts;
    for (const MessageBoxRequest &box : m_boxes->errorBoxes())
        texts << box.text;
    return texts;
}

// The start is the first stored period, the end is the last one, lastPeriodNo is the end as a
// number, and the proposal is that number plus one.
void TestMainRange::firstShowingFillsTheFieldsFromTheStoredDraws_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("lastPeriodNo");
    QTest::addColumn<QString>("proposal");

    // With no draws the number is the year times 1000: for year 26 the start is "26000",
    // LastPeriodNo is 26000 and the proposal is "26001". The end field stays empty.
    const int year = QDate::currentDate().year() % 100;
    QTest::newRow("empty table") << QStringList() << yearText() + "000" << QString() << year * 1000
                                 << yearText() + "001";
    QStringList year2007;
    for (const DrawRecord &draw : drawsOfYear("07", 153))
        year2007 << QString::fromStdString(draw.bh);
    // 07153 becomes the number 7153, and the proposal 7154 has to get its leading zero back to
    // read "07154".
    QTest::newRow("07001 to 07153") << year2007 << "07001"
                                    << "07153" << 7153 << "07154";
    // A single draw is both first and last, so both fields show it. Its period need not end in
    // 001.
    QTest::newRow("one draw") << QStringList{"08000"} << "08000"
                              << "08000" << 8000 << "08001";
}

void TestMainRange::firstShowingFillsTheFieldsFromTheStoredDraws()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, lastPeriodNo);
    QFETCH(QString, proposal);
    // The fetched column named start hides the method, hence the explicit this.
    QVERIFY(this->start(periods(stored)));

    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), start);
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), end);
    QCOMPARE(LastPeriodNo, lastPeriodNo);
    // No range: the grid shows every draw from the first, which is current and selected.
    QVERIFY(!m_main->Table1.hasRange());
    // A suspension left on after the first showing would keep the grid from following the table.
    QVERIFY(!m_main->Table1.refreshSuspended());
    QCOMPARE(gridPeriods(), stored);
    QCOMPARE(selectedGridRow(), stored.isEmpty() ? -1 : 0);

    // The proposal is read only after the click, when the dialog has been opened.
    QVERIFY(clickAdd());
    QCOMPARE(m_tj->LabeledEdit1->text(), proposal);
}

// "xx" sorts after the digits, so it is the last period and the one whose conversion fails.
void TestMainRange::firstShowingWithANonNumericLastPeriodLeavesTheFieldsEmpty()
{
    QVERIFY(start(periods({"07001", "07002", "xx"})));

    QCOMPARE(errorTexts(), QStringList{"'xx' is not a valid integer value."});
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    // The first period, 07001, would convert, yet its field stays empty too: the fields are filled
    // together or not at all.
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QString());
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QString());
    // The grid is back at the first draw, refreshing, and follows the keys.
    QVERIFY(!m_main->Table1.refreshSuspended());
    QCOMPARE(gridPeriods(), QStringList({"07001", "07002", "xx"}));
    QCOMPARE(currentPeriod(), std::string("07001"));
    QCOMPARE(selectedGridRow(), 0);
    control<DrawGrid>("RxDBGrid1")->setFocus();
    // One Down has to move the table's record and the grid's selection together, from row 0 to row
    // 1. That shows the link between them survived the error.
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_Down);
    QCOMPARE(currentPeriod(), std::string("07002"));
    QCOMPARE(selectedGridRow(), 1);
}

void TestMainRange::firstShowingAfterAFailedOpeningShowsNoSecondBox()
{
    QVERIFY(start({}, QByteArray("This is not a draw table.\n")));

    // One request in total and one error box together mean that the only box is the error from
    // opening. The first showing finds the table closed and must add none.
    QCOMPARE(m_boxes->requests.size(), std::size_t(1));
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    QVERIFY(!m_main->Table1.isOpen());
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QString());
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QString());
    QCOMPARE(gridPeriods(), QStringList());
}

// Both bounds belong to the range, and periods are compared as texts.
void TestMainRange::filterShowsTheDrawsBetweenTheBounds_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("shown");

    QStringList eleven;
    // Gives 07010 to 07020, eleven periods with both bounds counted.
    for (int n = 10; n <= 20; ++n)
        eleven << QStringLiteral("070%1").arg(n);
    QTest::newRow("07010 to 07020") << "07010"
                                    << "07020" << eleven;
    // The bounds are not swapped: no text is at least 07020 and at most 07010, so the range is
    // valid but empty.
    QTest::newRow("bounds the wrong way round") << "07020"
                                                << "07010" << QStringList();
    QTest::newRow("one period") << "07153"
                                << "07153" << QStringList{"07153"};
    // A bound need not be a stored period. 06100 sorts before 07001, so the range begins at the
    // first draw.
    QTest::newRow("bounds outside the stored periods") << "06100"
                                                       << "07002" << QStringList{"07001", "07002"};
    QTest::newRow("empty start: open at the bottom")
        << ""
        << "07003" << QStringList{"07001", "07002", "07003"};
    // "0715" is a prefix of "07150" and sorts just before it, while "08" sorts after every 07
    // period. Compared as numbers, 715 to 8 would hold nothing.
    QTest::newRow("short texts compare as texts")
        << "0715"
        << "08" << QStringList{"07150", "07151", "07152", "07153"};
}

void TestMainRange::filterShowsTheDrawsBetweenTheBounds()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, shown);
    QVERIFY(start(drawsOfYear("07", 153)));

    QVERIFY(filter(from, to));
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(m_main->Table1.hasRange());
    QCOMPARE(gridPeriods(), shown);
    // With a range set, the count covers the range and not the 153 stored draws.
    QCOMPARE(m_main->Table1.recordCount(), int(shown.size()));
    // The first draw of the range is current, and the grid selects it.
    QCOMPARE(selectedGridRow(), shown.isEmpty() ? -1 : 0);
    // first() must not be called on an empty list, and an empty range has no first period to
    // compare.
    if (!shown.isEmpty())
        QCOMPARE(QString::fromStdString(currentPeriod()), shown.first());
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), from);
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), to);
}

void TestMainRange::sameBoundsAgainKeepTheCurrentDraw()
{
    QVERIFY(start(drawsOfYear("07", 153)));
    QVERIFY(filter("07010", "07020"));
    control<DrawGrid>("RxDBGrid1")->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_Down);
    QCOMPARE(currentPeriod(), std::string("07013"));

    // The texts are unchanged, so this asks for the range already in force. The draw three below
    // 07010 stays current at row 3 instead of jumping back to the first.
    QTest::mouseClick(control<FlatButton>("SpeedButton50"), Qt::LeftButton);
    QCOMPARE(currentPeriod(), std::string("07013"));
    QCOMPARE(selectedGridRow(), 3);
    QCOMPARE(gridPeriods().size(), 11);

    // Other bounds are a new range, entered at its first draw.
    QVERIFY(filter("07010", "07021"));
    QCOMPARE(currentPeriod(), std::string("07010"));
    QCOMPARE(selectedGridRow(), 0);
    QCOMPARE(gridPeriods().size(), 12);
    QVERIFY(m_boxes->requests.empty());
}

// Storing the typed draw fails on its period and leaves the insertion pending. Later range changes
// then run into the same error and must leave the range, the grid and the file as they were.
void TestMainRange::filterFailsWhileADuplicateIsPending()
{
    QVERIFY(start(drawsOfYear("07", 153)));
    QVERIFY(clickAdd());
    // A range set while the dialog is open, then a period that is already stored.
    QVERIFY(filter("07001", "07020"));
    // Filtering worked in the main window. The keys below go to the application's focus widget, so
    // the dialog has to be active again first.
    QApplication::setActiveWindow(m_tj.get());
    QVERIFY(QTest::qWaitForWindowActive(m_tj.get()));
    m_tj->LabeledEdit1->setFocus();
    m_tj->LabeledEdit1->selectAll();
    QVERIFY(type("07005"));
    // Return moves on from the period to the balls, and after the seventh ball it tries to store
    // the draw. That is why the keys follow the focus instead of naming fields.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (const char *ball : {"01", "02", "03", "04", "05", "06", "07"}) {
        QVERIFY(type(ball));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    const QString duplicate = m_boxes->errorBoxes().front().text;
    QVERIFY2(duplicate.contains("07005"), qPrintable(duplicate));
    QCOMPARE(m_main->Table1.state(), TableState::Inserting);
    const QStringList pendingGrid = gridPeriods();
    const int pendingRow = selectedGridRow();
    // The range 07001 to 07020 has 20 stored draws, and the pending one adds a row. recordCount()
    // below leaves that row out and stays at 20.
    QCOMPARE(pendingGrid.size(), 21);
    QVERIFY(pendingRow >= 0);

    QVERIFY(filter("07010", "07012"));
    // The same duplicate text appears a second time, because the filter fails on the pending draw.
    // Had the new range been set, three rows would be left.
    QCOMPARE(errorTexts(), QStringList({duplicate, duplicate}));
    QCOMPARE(gridPeriods(), pendingGrid);
    QCOMPARE(selectedGridRow(), pendingRow);
    QCOMPARE(m_main->Table1.state(), TableState::Inserting);
    QCOMPARE(m_main->Table1.recordCount(), 20);
    QCOMPARE(m_files->fileDraws().size(), std::size_t(153));

    // The add button still proposes the next period, then fails to cancel the range.
    QTest::mouseClick(control<FlatButton>("SpeedButton52"), Qt::LeftButton);
    // The proposal follows the last stored period, 07153, and not the rejected 07005.
    QCOMPARE(m_tj->LabeledEdit1->text(), QStringLiteral("07154"));
    QCOMPARE(errorTexts(), QStringList({duplicate, duplicate, duplicate}));
    QVERIFY(m_main->Table1.hasRange());
    QCOMPARE(gridPeriods(), pendingGrid);
}

void TestMainRange::addButtonCancelsTheRangeAndProposesTheNextPeriod()
{
    QVERIFY(start(drawsOfYear("07", 153)));
    QVERIFY(filter("07010", "07020"));
    control<DrawGrid>("RxDBGrid1")->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_Down);

    QVERIFY(clickAdd());
    QVERIFY(m_boxes->requests.empty());
    QVERIFY(!m_main->Table1.hasRange());
    QCOMPARE(gridPeriods().size(), 153);
    QCOMPARE(currentPeriod(), std::string("07013"));
    // Cancelling the range keeps 07013 current, but its row changes from 3 within the range to 12
    // among all the draws.
    QCOMPARE(selectedGridRow(), 12);
    QCOMPARE(control<QLineEdit>("LabeledEdit1")->text(), QStringLiteral("07010"));
    QCOMPARE(control<QLineEdit>("LabeledEdit2")->text(), QStringLiteral("07020"));

    QVERIFY(m_tj->isVisible());
    QCOMPARE(m_tj->LabeledEdit1->text(), QStringLiteral("07154"));
    // The proposal is selected and has the focus, so typing replaces it at once.
    QCOMPARE(m_tj->LabeledEdit1->selectedText(), QStringLiteral("07154"));
    QCOMPARE(QApplication::focusWidget(), m_tj->LabeledEdit1);

    // The fields kept their texts, so the filter button brings the same range back.
    QApplication::setActiveWindow(m_main.get());
    QTest::mouseClick(control<FlatButton>("SpeedButton50"), Qt::LeftButton);
    QCOMPARE(gridPeriods().size(), 11);
    // The range was cancelled in between, so the same bounds now count as a new range and start at
    // 07010, not at 07013.
    QCOMPARE(currentPeriod(), std::string("07010"));
}

QTEST_MAIN(TestMainRange)
#include "tst_mainrange.moc"
