#include "frequencypage.h"

#include "numbertext.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const QColor OverLimitBar(214, 40, 40);
const QColor UnderLimitBar(30, 96, 214);
const QColor ExpectedLine(30, 150, 70);
const QColor LimitLine(230, 120, 0);

struct BallBars
{
    QString title;
    int first;   // trend index of the first ball
    int count;   // balls
    int perDraw; // balls of this colour per draw
    double limit;
};

QLineSeries *levelLine(const QString &name, double level, int balls, const QColor &colour,
                       Qt::PenStyle style)
{
    auto *line = new QLineSeries;
    line->setName(name);
    // Bars sit at 0 .. balls - 1 on the category axis: the line spans them whole.
    line->append(-0.5, level);
    line->append(balls - 0.5, level);
    line->setPen(QPen(colour, 2, style));
    return line;
}

// Whether each ball's hits reach its limit, decided as the main window colours its cells.
void markOverLimit(const BallBars &bars, const TrendHistory::Summaries &summaries, int rows,
                   std::array<bool, BallButtonCount> &overLimit)
{
    const NumberFormat format;
    for (int i = 0; i < bars.count; ++i) {
        const int ball = bars.first + i;
        overLimit[ball] = rows > 0 && cellColour(percentText(summaries[ball].appearances,
                                                             int64_t(rows) * bars.perDraw, format),
                                                 bars.limit, format) == CellColour::Red;
    }
}

QChart *ballChart(const BallBars &bars, const TrendHistory::Summaries &summaries, int rows,
                  const std::array<bool, BallButtonCount> &overLimit)
{
    auto *chart = new QChart;
    chart->setTitle(bars.title);
    auto *over = new QBarSet(QStringLiteral("达到上限"));
    auto *under = new QBarSet(QStringLiteral("未达上限"));
    over->setColor(OverLimitBar);
    under->setColor(UnderLimitBar);
    over->setBorderColor(OverLimitBar);
    under->setBorderColor(UnderLimitBar);
    QStringList categories;
    int highest = 0;
    for (int i = 0; i < bars.count; ++i) {
        const int ball = bars.first + i;
        const int hits = summaries[ball].appearances;
        const bool reaches = overLimit[ball];
        *over << (reaches ? hits : 0);
        *under << (reaches ? 0 : hits);
        categories << QString::number(i + 1).rightJustified(2, QLatin1Char('0'));
        highest = std::max(highest, hits);
    }
    auto *series = new QStackedBarSeries;
    series->append(over);
    series->append(under);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    const double expected = double(rows) * bars.perDraw / bars.count;
    const double limitHits = bars.limit / 100.0 * rows * bars.perDraw;
    auto *expectedLine = levelLine(QStringLiteral("期望 %1").arg(expected, 0, 'f', 1), expected,
                                   bars.count, ExpectedLine, Qt::DashLine);
    auto *limitLine =
        levelLine(QStringLiteral("上限 %1%（%2 次）").arg(bars.limit).arg(limitHits, 0, 'f', 1),
                  limitHits, bars.count, LimitLine, Qt::SolidLine);
    chart->addSeries(expectedLine);
    chart->addSeries(limitLine);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto *axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setRange(0, std::max({double(highest), expected, limitHits, 1.0}) * 1.12);
    axisY->applyNiceNumbers();
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QChartView *chartView(const QString &name, QWidget *parent)
{
    auto *view = new QChartView(parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    return view;
}

BallBars redBars(int rows, double limit)
{
    return {QStringLiteral("红球出现次数（%1 期）").arg(rows), 0, RedBallCount, RedsPerDraw, limit};
}

BallBars blueBars(int rows, double limit)
{
    return {QStringLiteral("蓝球出现次数（%1 期）").arg(rows), RedBallCount, BlueBallCount, 1,
            limit};
}

} // namespace

FrequencyPage::FrequencyPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frequencyPage"));
    m_red = chartView(QStringLiteral("redFrequency"), this);
    m_blue = chartView(QStringLiteral("blueFrequency"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_red, 3);
    layout->addWidget(m_blue, 2);
}

void FrequencyPage::setCounts(const TrendHistory::Summaries &summaries, int rows, double redLimit,
                              double blueLimit)
{
    m_summaries = summaries;
    m_rows = rows;
    m_redLimit = redLimit;
    m_blueLimit = blueLimit;
    markOverLimit(redBars(rows, redLimit), summaries, rows, m_overLimit);
    markOverLimit(blueBars(rows, blueLimit), summaries, rows, m_overLimit);
    m_chartsStale = true;
    if (isVisible())
        makeCharts();
}

void FrequencyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_chartsStale)
        makeCharts();
}

void FrequencyPage::makeCharts()
{
    QChart *oldRed = m_red->chart();
    QChart *oldBlue = m_blue->chart();
    m_red->setChart(ballChart(redBars(m_rows, m_redLimit), m_summaries, m_rows, m_overLimit));
    m_blue->setChart(ballChart(blueBars(m_rows, m_blueLimit), m_summaries, m_rows, m_overLimit));
    delete oldRed;
    delete oldBlue;
    m_chartsStale = false;
}
