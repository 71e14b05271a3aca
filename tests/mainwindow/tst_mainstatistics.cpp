// The statistics run and the limits as the user sees them in the main window: the 49 percentage
// cells, their colours, the grid after a run, the limit fields and their errors.

#include "mainwindowfixture.h"

#include "ballstatistics.h"
#include "colours.h"
#include "drawgrid.h"
#include "flatbutton.h"

#include "tablefixture.h"

#include <QLineEdit>
#include <QLocale>

#include <map>
#include <numeric>
#include <optional>

// Lets QTest carry the draws in a data column. The macro has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(std::vector<DrawRecord>)

namespace {

using Balls = std::array<std::string, 7>;

// Periods follow the position in the list, from 07001 on, so the nth set of balls is draw n of
// year 07.
std::vector<DrawRecord> numbered(const std::vector<Balls> &balls)
{
    std::vector<DrawRecord> draws;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        char period[8];
        std::snprintf(period, sizeof period, "07%03d", int(i + 1));
        draws.push_back(DrawRecord{period, balls[i]});
    }
    return draws;
}

// Eight draws: red 5 three times, reds 1..14 but 5 twice, 15..33 once; blues 1..8 once each.
const std::vector<Balls> EightDraws = {
    {"01", "02", "03", "04", "05", "06", "01"}, {"05", "07", "08", "09", "10", "11", "02"},
    {"05", "12", "13", "14", "15", "16", "03"}, {"17", "18", "19", "20", "21", "22", "04"},
    {"23", "24", "25", "26", "27", "28", "05"}, {"29", "30", "31", "32", "33", "01", "06"},
    {"02", "03", "04", "06", "07", "08", "07"}, {"09", "10", "11", "12", "13", "14", "08"},
};

// Cell texts in ball order (Edit1..Edit49): `others` everywhere but the cells given.
QStringList cells(const std::map<int, QString> &given, const QString &others)
{
    QStringList texts;
    for (int n = 1; n <= 49; ++n) {
        const auto it = given.find(n);
        texts << (it == given.end() ? others : it->second);
    }
    return texts;
}

// The colour each cell must have: red from the texts' values and the limits.
QList<QColor> coloursFor(const QStringList &texts, double redLimit, double blueLimit)
{
    QList<QColor> colours;
    for (int n = 1; n <= 49; ++n) {
        const double value = texts[n - 1].toDouble();
        colours << (value >= (n <= 33 ? redLimit : blueLimit) ? clRed : clBlue);
    }
    return colours;
}

} // namespace

class TestMainStatistics : public QObject, private MainWindowFixture
{
    Q_OBJECT
private slots:
    // The limits and the hit counters are used apart from the window, and tests here change both.
    // They have to start from known values, such as the limits 3.5 and 10.
    void init() { resetSharedState(); }
    void cleanup();

    void runShowsEachRateUnderItsBall_data();
    void runShowsEachRateUnderItsBall();
    void accessKeyRunsTheStatistics();
    void runEndsOnTheRangesLastDrawAndCountsOnlyTheRange();
    void ballThatIsNoNumberStopsTheRunOnItsDraw();
    void emptyRangeLeavesTheCellsAlone();
    void coloursChangeOnlyWithTheTexts();
    void limitsButton_data();
    void limitsButton();
    void commaLocale();

private:
    [[nodiscard]] bool start(const std::vector<DrawRecord> &draws);
    void runStatistics()
    {
        QTest::mouseClick(control<FlatButton>("SpeedButton51"), Qt::LeftButton);
    }
    [[nodiscard]] bool setLimits(const QString &red, const QString &blue);
    QStringList cellTexts() const;
    QList<QColor> cellColours() const;
    QStringList errorTexts() const;

    std::unique_ptr<TableFixture> m_files;
    // Set only by the test that changes the default locale; otherwise empty, and then cleanup()
    // leaves the locale alone.
    std::optional<QLocale> m_savedLocale;
};

// No add dialog is attached here, unlike in the range tests: these tests use the filter,
// statistics and limits buttons, an access key and the grid.
bool TestMainStatistics::start(const std::vector<DrawRecord> &draws)
{
    m_files = std::make_unique<TableFixture>();
    m_files->createWith(draws);
    m_boxes = std::make_unique<BoxRecorder>();
    m_table = std::make_unique<DrawTable>();
    m_main = std::make_unique<Tmain>(*m_table, m_files->filePath(QString()));
    return showActive();
}

void TestMainStatistics::cleanup()
{
    tearDownFixture();
    m_files.reset();
    // A failed check returns from the test function at once, but cleanup() still runs. Restoring
    // the locale here keeps a failure from passing the German locale on to later tests.
    if (m_savedLocale) {
        QLocale::setDefault(*m_savedLocale);
        m_savedLocale.reset();
    }
}

// True means that both texts were entered and the button was clicked, not that the limits were
// accepted. Callers check the limits and the error boxes for that.
bool TestMainStatistics::setLimits(const QString &red, const QString &blue)
{
    if (!enterText(control<QLineEdit>("LabeledEdit3"), red) ||
        !enterText(control<QLineEdit>("LabeledEdit4"), blue))
        return false;
    QTest::mouseClick(control<FlatButton>("SpeedButton53"), Qt::LeftButton);
    return true;
}

// The order is that of Edits: indexes 0 to 32 are the reds, 33 to 48 the blues.
QStringList TestMainStatistics::cellTexts() const
{
    QStringList texts;
    for (const QLineEdit *cell : m_main->Edits)
        texts << cell->text();
    return texts;
}

QList<QColor> TestMainStatistics::cellColours() const
{
    QList<QColor> colours;
    for (const QLineEdit *cell : m_main->Edits)
        colours << cell->palette().color(QPalette::Text);
    return colours;
}

QStringList TestMainStatistics::errorTexts() const
{
    QStringList texts;
    for (const MessageBoxRequest &box : m_boxes->errorBoxes())
        texts << box.text;
    return texts;
}

// Rates are shares of six reds and one blue per draw, whether or not a ball is valid. Three draws
// therefore divide by 18 and 3: red 5 drawn six times gives 33.3, one valid red 5.6, and one valid
// blue 33.3. "03", "+3" and "3" are the same ball, so red 3 gets 16.7.
void TestMainStatistics::runShowsEachRateUnderItsBall_data()
{
    QTest::addColumn<std::vector<DrawRecord>>("draws");
    QTest::addColumn<QStringList>("texts");

    // One of six reds is 16.7 percent. The only blue, 7, takes its whole share in cell 40.
    QTest::newRow("one draw") << numbered({{"01", "02", "03", "04", "05", "06", "07"}})
                              << cells({{1, "16.7"},
                                        {2, "16.7"},
                                        {3, "16.7"},
                                        {4, "16.7"},
                                        {5, "16.7"},
                                        {6, "16.7"},
                                        {40, "100.0"}},
                                       "0.0");

    std::map<int, QString> eight;
    // Eight draws hold 48 reds: two hits are 4.2 percent and one hit is 2.1.
    for (int red = 1; red <= 33; ++red)
        eight[red] = red <= 14 ? "4.2" : "2.1";
    // Replaces the loop's value for red 5. Three of 48 is exactly 6.25, so the text also pins the
    // rounding of a half, which goes up to 6.3.
    eight[5] = "6.3";
    for (int blue = 1; blue <= 8; ++blue)
        eight[33 + blue] = "12.5";
    QTest::newRow("eight draws, red 5 three times") << numbered(EightDraws) << cells(eight, "0.0");

    // Balls outside their numbers are passed over but their draws count: the shares of each
    // colour add up to less than 100. Six times "05" counts six times.
    QTest::newRow("balls outside their numbers")
        << numbered({{"05", "05", "05", "05", "05", "05", "17"},
                     {"34", "-1", "00", "01", "02", "33", "16"},
                     {"99", "03", "+3", "3", "-0", "0", "00"}})
        << cells({{1, "5.6"}, {2, "5.6"}, {3, "16.7"}, {5, "33.3"}, {33, "5.6"}, {49, "33.3"}},
                 "0.0");
}

void TestMainStatistics::runShowsEachRateUnderItsBall()
{
    QFETCH(std::vector<DrawRecord>, draws);
    QFETCH(QStringList, texts);
    QVERIFY(start(draws));
    // The starting text colour must be neither of the two result colours, or a cell that the run
    // never coloured could pass.
    const QColor windowText = m_main->Edits.front()->palette().color(QPalette::Text);
    QVERIFY(windowText != clRed && windowText != clBlue);

    runStatistics();
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(cellTexts(), texts);
    QCOMPARE(cellColours(), coloursFor(texts, 3.5, 10));
    // The counters hold this run's counts: six reds and one blue per draw in range.
    int redBalls = 0;
    int blueBalls = 0;
    // Recounts the balls from the input, independently of the program. The position decides the
    // colour: the first six must lie in 1 to 33, the seventh in 1 to 16. The row with balls
    // outside their numbers gives 12 reds and 1 blue.
    for (const DrawRecord &draw : draws) {
        for (int i = 0; i < 7; ++i) {
            bool ok = false;
            const int value = QString::fromStdString(draw.h[std::size_t(i)]).toInt(&ok);
            if (ok && value >= 1 && value <= (i < 6 ? 33 : 16))
                ++(i < 6 ? redBalls : blueBalls);
        }
    }
    // Comparing the sums also shows that passed-over balls were not counted under some other
    // number.
    QCOMPARE(std::accumulate(RedHits.begin(), RedHits.end(), 0), redBalls);
    QCOMPARE(std::accumulate(BlueHits.begin(), BlueHits.end(), 0), blueBalls);
}

// The grid has the focus when the key is pressed, so the access key must work from there and not
// only from the button.
void TestMainStatistics::accessKeyRunsTheStatistics()
{
    QVERIFY(start(numbered({{"01", "02", "03", "04", "05", "06", "07"}})));
    control<DrawGrid>("RxDBGrid1")->setFocus();
    QTest::keyClick(m_main.get(), 's', Qt::AltModifier);
    // Waits for the cell of blue 7, which becomes 100.0 when the run has filled it. Red 1 at 16.7
    // is then over its limit, and red 7 at 0.0 is under it.
    QVERIFY(QTest::qWaitFor([&] { return m_main->Edits[39]->text() == "100.0"; }));
    QCOMPARE(m_main->Edits[0]->text(), QStringLiteral("16.7"));
    QCOMPARE(m_main->Edits[0]->palette().color(QPalette::Text), clRed);
    QCOMPARE(m_main->Edits[6]->palette().color(QPalette::Text), clBlue);
    QCOMPARE(RedHits[0], 1);
}

// The run walks the table's own records, so the range limits what is counted and the table is left
// on the last draw visited.
void TestMainStatistics::runEndsOnTheRangesLastDrawAndCountsOnlyTheRange()
{
    QVERIFY(start(numbered(EightDraws)));
    QVERIFY(filter("07002", "07005"));
    runStatistics();

    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(m_main->Table1.fieldText("BH"), std::string("07005"));
    const QModelIndexList selected =
        control<DrawGrid>("RxDBGrid1")->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    // 07005 is the fourth draw of the range, hence row 3. Selection, current index and table must
    // agree on it.
    QCOMPARE(selected.first().row(), 3);
    QCOMPARE(control<DrawGrid>("RxDBGrid1")->currentIndex().row(), 3);
    QVERIFY(!m_main->Table1.refreshSuspended());

    // Draws 2 to 5: 24 reds (5 twice, 7..33 once but 29..33 never), blues 2 to 5 once.
    std::map<int, QString> four;
    // Four draws hold 24 reds, so one hit is 4.2 percent and two are 8.3. One of four blues is
    // 25.0.
    for (int red = 7; red <= 28; ++red)
        four[red] = "4.2";
    four[5] = "8.3";
    for (int blue = 2; blue <= 5; ++blue)
        four[33 + blue] = "25.0";
    QCOMPARE(cellTexts(), cells(four, "0.0"));
    QCOMPARE(RedHits[4], 2);
    // Red 1 occurs in draws 1 and 6, both outside the range, so its counter stays at zero.
    // Counters are indexed by ball minus one.
    QCOMPARE(RedHits[0], 0);
}

void TestMainStatistics::ballThatIsNoNumberStopsTheRunOnItsDraw()
{
    QVERIFY(start(numbered({{"01", "02", "03", "04", "05", "06", "07"},
                            {"08", "09", "ab", "10", "11", "12", "13"},
                            {"20", "21", "22", "23", "24", "25", "16"}})));
    // A first run on the good draw alone fills the cells, so that the failing run has texts and
    // colours it could wrongly change.
    QVERIFY(filter("07001", "07001"));
    runStatistics();
    const QStringList before = cellTexts();
    const QList<QColor> coloursBefore = cellColours();
    QCOMPARE(before[0], QStringLiteral("16.7"));

    QVERIFY(filter("07001", "07003"));
    runStatistics();
    QCOMPARE(errorTexts(), QStringList{"'ab' is not a valid integer value."});
    // Counting fails before anything is written, so the cells still show the earlier run while the
    // counters already hold the partial one.
    QCOMPARE(cellTexts(), before);
    QCOMPARE(cellColours(), coloursBefore);
    // The first draw and the two reds before "ab" were counted.
    RedHitCounts reds{};
    // Reds 1 to 6 are at 1 and not 2, although the earlier run counted the same draw: a run starts
    // its counters from zero.
    for (int red : {1, 2, 3, 4, 5, 6, 8, 9})
        reds[std::size_t(red - 1)] = 1;
    BlueHitCounts blues{};
    // Only blue 7 of the first draw is counted. The failing draw's blue comes after "ab" and is
    // never reached.
    blues[6] = 1;
    QCOMPARE(RedHits, reds);
    QCOMPARE(BlueHits, blues);

    // The grid shows the failing draw as current and keeps following the table.
    QVERIFY(!m_main->Table1.refreshSuspended());
    QCOMPARE(m_main->Table1.fieldText("BH"), std::string("07002"));
    QCOMPARE(control<DrawGrid>("RxDBGrid1")->currentIndex().row(), 1);
    QCOMPARE(control<DrawGrid>("RxDBGrid1")->selectionModel()->selectedRows().size(), 1);
    control<DrawGrid>("RxDBGrid1")->setFocus();
    // Moving on to 07003 shows that the failed run left the grid and the table linked.
    QTest::keyClick(control<DrawGrid>("RxDBGrid1"), Qt::Key_Down);
    QCOMPARE(m_main->Table1.fieldText("BH"), std::string("07003"));
    QCOMPARE(control<DrawGrid>("RxDBGrid1")->currentIndex().row(), 2);
}

// With no draws there is nothing to divide by, so the texts and colours stay, whether the cells
// are still empty or hold an earlier run.
void TestMainStatistics::emptyRangeLeavesTheCellsAlone()
{
    QVERIFY(start(numbered(EightDraws)));
    const QList<QColor> startColours = cellColours();
    QVERIFY(filter("08001", "08153"));
    runStatistics();
    QCOMPARE(cellTexts(), cells({}, QString()));
    QCOMPARE(cellColours(), startColours);

    QVERIFY(filter("07001", "07001"));
    runStatistics();
    const QStringList one = cellTexts();
    const QList<QColor> oneColours = cellColours();
    QCOMPARE(one[33], QStringLiteral("100.0"));

    // The last stored period is 07008, so this range is empty too, but now the cells have results
    // to keep.
    QVERIFY(filter("07009", "07010"));
    runStatistics();
    QVERIFY(m_boxes->requests.empty());
    QCOMPARE(cellTexts(), one);
    QCOMPARE(cellColours(), oneColours);
    // The counters are cleared even though the cells are not, so after an empty range the two no
    // longer describe the same run.
    QCOMPARE(std::accumulate(RedHits.begin(), RedHits.end(), 0), 0);
    QCOMPARE(std::accumulate(BlueHits.begin(), BlueHits.end(), 0), 0);

    // A range with draws updates the cells again.
    QVERIFY(filter("07001", "07008"));
    runStatistics();
    QCOMPARE(m_main->Edits[4]->text(), QStringLiteral("6.3"));
}

// Setting the limits recolours nothing; a cell takes the limit in force when its text changes,
// and keeps its colour while its text stays.
void TestMainStatistics::coloursChangeOnlyWithTheTexts()
{
    QVERIFY(start(numbered(EightDraws)));
    QVERIFY(filter("07001", "07001"));
    runStatistics();
    const QStringList one = cellTexts();
    const QList<QColor> oneColours = coloursFor(one, 3.5, 10);
    QCOMPARE(cellColours(), oneColours);

    // Both limits lie above the shown values: 16.7 is under 50 and 100.0 under 150. If setting
    // them recoloured the cells, the red ones would turn blue.
    QVERIFY(setLimits("50", "150"));
    QCOMPARE(RedLimit, 50.0);
    QCOMPARE(BlueLimit, 150.0);
    QCOMPARE(cellColours(), oneColours);
    // A run over the same range writes the same texts, so the new limits still have no effect on
    // the colours.
    runStatistics();
    QCOMPARE(cellTexts(), one);
    QCOMPARE(cellColours(), oneColours);

    // Every red text and blues 1 to 8 change (16.7 or 0.0 become 4.2, 6.3 or 2.1; 100.0 and 0.0
    // become 12.5) and take the new limits; blues 9 to 16 stay 0.0 and blue.
    QVERIFY(setLimits("5", "20"));
    QVERIFY(filter("07001", "07008"));
    runStatistics();
    const QStringList eight = cellTexts();
    QCOMPARE(eight[0], QStringLiteral("4.2"));
    QCOMPARE(eight[4], QStringLiteral("6.3"));
    QCOMPARE(eight[33], QStringLiteral("12.5"));
    QList<QColor> expected = coloursFor(eight, 5, 20);
    // Cells whose text is the same in both runs are expected in their earlier colour, not in one
    // worked out from the new limits.
    for (int n = 1; n <= 49; ++n) {
        if (eight[n - 1] == one[n - 1])
            expected[n - 1] = oneColours[n - 1];
    }
    QCOMPARE(cellColours(), expected);
    QCOMPARE(cellColours()[0], clBlue); // 4.2 under 5, though red under the old 3.5
    QCOMPARE(cellColours()[4], clRed);
    QCOMPARE(cellColours()[33], clBlue); // 12.5 under 20
    QVERIFY(m_boxes->requests.empty());
}

// Red is converted and stored before blue. A bad blue text therefore leaves the new red limit in
// force, while a bad red text leaves both limits alone and gives a single error.
void TestMainStatistics::limitsButton_data()
{
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("redLimit");
    QTest::addColumn<double>("blueLimit");

    // Spaces around a number are accepted, and so is an exponent: "2e1" is 20.
    QTest::newRow("both convert") << " 4.25 "
                                  << "2e1" << QString() << 4.25 << 20.0;
    QTest::newRow("blue is no number") << "4"
                                       << "x"
                                       << "'x' is not a valid floating point value." << 4.0 << 10.0;
    QTest::newRow("red is no number") << "x"
                                      << "20"
                                      << "'x' is not a valid floating point value." << 3.5 << 10.0;
    // 1e400 is well formed but beyond the range of a double, so it gets the overflow message and
    // not the one for an invalid number.
    QTest::newRow("red too large") << "1e400"
                                   << "20"
                                   << "Floating point overflow." << 3.5 << 10.0;
    QTest::newRow("blue too large") << "4"
                                    << "1e400"
                                    << "Floating point overflow." << 4.0 << 10.0;
    // The comma is rejected, not skipped, so this never becomes a limit of 1000.
    QTest::newRow("thousands separator")
        << "1,000"
        << "20"
        << "'1,000' is not a valid floating point value." << 3.5 << 10.0;
}

void TestMainStatistics::limitsButton()
{
    QFETCH(QString, red);
    QFETCH(QString, blue);
    QFETCH(QString, error);
    QFETCH(double, redLimit);
    QFETCH(double, blueLimit);
    QVERIFY(start({}));

    QVERIFY(setLimits(red, blue));
    QCOMPARE(errorTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(RedLimit, redLimit);
    QCOMPARE(BlueLimit, blueLimit);
    // The fields keep what was typed, including the spaces of " 4.25 " and texts that failed.
    QCOMPARE(control<QLineEdit>("LabeledEdit3")->text(), red);
    QCOMPARE(control<QLineEdit>("LabeledEdit4")->text(), blue);
}

// A locale with a decimal comma: the cells are written with it and the limits must use it.
void TestMainStatistics::commaLocale()
{
    m_savedLocale = QLocale();
    // The default locale applies to QLocale objects made after this call, so it is set before the
    // window is built.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(start(numbered(EightDraws)));

    runStatistics();
    QVERIFY(m_boxes->requests.empty());
    // The cell texts are written out here because coloursFor() cannot read a decimal comma. The
    // rates are those of the eight draws, so only the separator differs.
    QCOMPARE(m_main->Edits[0]->text(), QStringLiteral("4,2"));
    QCOMPARE(m_main->Edits[4]->text(), QStringLiteral("6,3"));
    QCOMPARE(m_main->Edits[14]->text(), QStringLiteral("2,1"));
    QCOMPARE(m_main->Edits[33]->text(), QStringLiteral("12,5"));
    QCOMPARE(m_main->Edits[48]->text(), QStringLiteral("0,0"));
    // Colours must still follow the numbers behind the comma texts: 4,2 is over 3.5 and 12,5 is
    // over 10, while 2,1 and 0,0 are under.
    QCOMPARE(m_main->Edits[0]->palette().color(QPalette::Text), clRed);
    QCOMPARE(m_main->Edits[14]->palette().color(QPalette::Text), clBlue);
    QCOMPARE(m_main->Edits[33]->palette().color(QPalette::Text), clRed);
    QCOMPARE(m_main->Edits[48]->palette().color(QPalette::Text), clBlue);

    // The limit fields start with "3.5", which this locale does not read.
    QTest::mouseClick(control<FlatButton>("SpeedButton53"), Qt::LeftButton);
    QCOMPARE(errorTexts(), QStringList{"'3.5' is not a valid floating point value."});
    QCOMPARE(RedLimit, 3.5);
    QCOMPARE(BlueLimit, 10.0);

    QVERIFY(setLimits("3,5", "12,5"));
    // Still the one error from the click before, so both comma texts were read without a new box.
    QCOMPARE(m_boxes->errorBoxes().size(), std::size_t(1));
    QCOMPARE(RedLimit, 3.5);
    QCOMPARE(BlueLimit, 12.5);
}

QTEST_MAIN(TestMainStatistics)
#include "tst_mainstatistics.moc"
