#include "drawgrid.h"
#include "drawtable.h"
#include "tablefixture.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Pixels painted over the background below the first rows, where the hint stands in the middle
// and a short table leaves the viewport blank.
int hintPixels(DrawGrid &grid)
{
    const QColor background = grid.palette().color(QPalette::Base);
    const QImage image = grid.viewport()->grab().toImage();
    int count = 0;
    for (int y = 3 * grid.rowHeight(); y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != background ? 1 : 0;
    }
    return count;
}

void storeDraw(DrawTable &table, const std::string &bh)
{
    table.insert();
    table.setFieldText("BH", bh);
    for (int ball = 1; ball <= 7; ++ball)
        table.setFieldText("H" + std::to_string(ball), std::to_string(ball));
    table.post();
}

} // namespace

// The empty grid tells a newcomer how to fill the table, and says nothing once draws are there.
class TestGridHint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyTableShowsHint();
    void hintGoesWithTheFirstDrawAndComesBackWithTheLast();
    void filteredOutDrawsShowNoHint();
    void closedTableShowsNoHint();

private:
    void makeGrid();

    std::unique_ptr<TableFixture> m_file;
    std::unique_ptr<DrawTable> m_table;
    std::unique_ptr<QWidget> m_window;
    DrawGrid *m_grid = nullptr;
};

void TestGridHint::init()
{
    m_file = std::make_unique<TableFixture>();
    DrawTable::create(m_file->path());
    m_table = std::make_unique<DrawTable>();
    m_table->open(m_file->path());
}

void TestGridHint::cleanup()
{
    m_window.reset();
    m_table.reset();
    m_file.reset();
}

void TestGridHint::makeGrid()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(360, 240);
    m_grid = new DrawGrid(*m_table, m_window.get());
    m_grid->setGeometry(16, 40, 329, 185);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestGridHint::emptyTableShowsHint()
{
    makeGrid();
    QVERIFY(hintPixels(*m_grid) > 100);
}

void TestGridHint::hintGoesWithTheFirstDrawAndComesBackWithTheLast()
{
    makeGrid();
    storeDraw(*m_table, "07001");
    QCOMPARE(m_grid->model()->rowCount(), 1);
    QCOMPARE(hintPixels(*m_grid), 0);

    m_table->first();
    m_table->deleteCurrent();
    QCOMPARE(m_grid->model()->rowCount(), 0);
    QVERIFY(hintPixels(*m_grid) > 100);
}

// A range that leaves no draw in sight is not a newcomer's empty table.
void TestGridHint::filteredOutDrawsShowNoHint()
{
    storeDraw(*m_table, "07001");
    applyRange(*m_table, "08001", "08002");
    makeGrid();
    QCOMPARE(m_grid->model()->rowCount(), 0);
    QCOMPARE(hintPixels(*m_grid), 0);
}

// A table that could not be opened has its own message; the hint would send the user astray.
void TestGridHint::closedTableShowsNoHint()
{
    m_table->close();
    makeGrid();
    QCOMPARE(hintPixels(*m_grid), 0);
}

QTEST_MAIN(TestGridHint)
#include "tst_gridhint.moc"
