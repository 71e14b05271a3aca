#include "frequencypage.h"

#include "balltext.h"
#include "colours.h"
#include "numbertext.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

const QColor ExpectedLine(30, 150, 70);
const QColor LimitLine(230, 120, 0);
// A bar at or over its limit is outlined in this colour and has a mark of it above.
const QColor AtLimitMark(20, 20, 20);

struct BallBars
{
    QString title;
    QString colourName; // 红球 or 蓝球
    QColor colour;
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

// A count of hits with at most one decimal: 735, 5.9.
QString hitsText(double hits)
{
    return QString::number(std::round(hits * 10) / 10);
}

QChart *ballChart(const BallBars &bars, const TrendHistory::Summaries &summaries, int rows,
                  const std::array<bool, BallButtonCount> &overLimit)
{
    auto *chart = new QChart;
    chart->setTitle(bars.title);
    // Every bar in its balls' colour; one at or over the limit also outlined and marked above.
    auto *over = new QBarSet(QStringLiteral("达到界限（加框，上标▲）"));
    auto *under = new QBarSet(QStringLiteral("未达界限"));
    over->setColor(bars.colour);
    under->setColor(bars.colour);
    over->setPen(QPen(AtLimitMark, 2.5));
    under->setBorderColor(bars.colour);
    auto *marks = new QScatterSeries;
    marks->setName(QStringLiteral("达到界限"));
    marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    marks->setMarkerSize(9);
    marks->setColor(AtLimitMark);
    marks->setBorderColor(AtLimitMark);
    QStringList categories;
    int highest = 0;
    for (int i = 0; i < bars.count; ++i) {
        const int hits = summaries[bars.first + i].appearances;
        highest = std::max(highest, hits);
    }
    for (int i = 0; i < bars.count; ++i) {
        const int ball = bars.first + i;
        const int hits = summaries[ball].appearances;
        const bool reaches = overLimit[ball];
        *over << (reaches ? hits : 0);
        *under << (reaches ? 0 : hits);
        if (reaches)
            marks->append(i, hits + std::max(highest, 1) * 0.05);
        categories << ballText(i + 1);
    }
    auto *series = new QStackedBarSeries;
    series->append(over);
    series->append(under);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    const double expected = double(rows) * bars.perDraw / bars.count;
    const double limitHits = bars.limit / 100.0 * rows * bars.perDraw;
    auto *expectedLine = levelLine(QStringLiteral("期望 %1 次").arg(hitsText(expected)), expected,
                                   bars.count, ExpectedLine, Qt::DashLine);
    auto *limitLine =
        levelLine(QStringLiteral("%1界限 %2%（主窗口设定）：%3 次")
                      .arg(bars.colourName, QString::number(bars.limit), hitsText(limitHits)),
                  limitHits, bars.count, LimitLine, Qt::SolidLine);
    chart->addSeries(expectedLine);
    chart->addSeries(limitLine);
    chart->addSeries(marks);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto *axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setRange(0, std::max({double(highest), expected, limitHits, 1.0}) * 1.15);
    axisY->applyNiceNumbers();
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    // The marks are explained by the outlined bars' entry.
    for (QLegendMarker *marker : chart->legend()->markers(marks))
        marker->setVisible(false);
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
    return {QStringLiteral("红球出现次数（%1 期）").arg(rows),
            QStringLiteral("红球"),
            ShadedRedBall,
            0,
            RedBallCount,
            RedsPerDraw,
            limit};
}

BallBars blueBars(int rows, double limit)
{
    return {QStringLiteral("蓝球出现次数（%1 期）").arg(rows),
            QStringLiteral("蓝球"),
            ShadedBlueBall,
            RedBallCount,
            BlueBallCount,
            1,
            limit};
}

// Shows a bar's count when the pointer rests on it.
void showCountsOnHover(QChartView *view, const BallBars &bars, const FrequencyPage &page)
{
    const auto *series = qobject_cast<QStackedBarSeries *>(view->chart()->series().value(0));
    if (!series)
        return;
    for (QBarSet *set : series->barSets()) {
        QObject::connect(set, &QBarSet::hovered, view, [view, bars, &page](bool status, int index) {
            if (status)
                QToolTip::showText(QCursor::pos(), page.barToolTip(bars.first + index), view);
            else
                QToolTip::hideText();
        });
    }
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
    const BallBars red = redBars(m_rows, m_redLimit);
    const BallBars blue = blueBars(m_rows, m_blueLimit);
    m_red->setChart(ballChart(red, m_summaries, m_rows, m_overLimit));
    m_blue->setChart(ballChart(blue, m_summaries, m_rows, m_overLimit));
    showCountsOnHover(m_red, red, *this);
    showCountsOnHover(m_blue, blue, *this);
    delete oldRed;
    delete oldBlue;
    m_chartsStale = false;
}

QString FrequencyPage::barToolTip(int ball) const
{
    const bool red = ball < RedBallCount;
    const int number = red ? ball + 1 : ball - RedBallCount + 1;
    const int hits = m_summaries[std::size_t(ball)].appearances;
    const int64_t balls = int64_t(m_rows) * (red ? RedsPerDraw : 1);
    const QString share =
        balls > 0 ? QString::fromStdString(percentText(hits, balls, NumberFormat())) : QString();
    QString text =
        QStringLiteral("%1 %2：出现 %3 次").arg(red ? "红球" : "蓝球", ballText(number)).arg(hits);
    if (!share.isEmpty())
        text += QStringLiteral("（%1%）").arg(share);
    if (m_overLimit[std::size_t(ball)])
        text += QStringLiteral("，达到界限");
    return text;
}
