// The chart module: every widget of the program that Qt Charts draws. The program loads it (and
// with it Qt Charts and OpenGL) only when a window first shows a chart.

#include "chartmaker.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor ExpectedLine(30, 150, 70);
const QColor LimitLine(230, 120, 0);
// A bar at or over its limit is outlined in this colour and has a mark of it above.
const QColor AtLimitMark(20, 20, 20);
// Beyond this many periods only some are named under the net chart's axis, evenly spread.
constexpr int NamedPeriods = 8;

QLineSeries *levelLine(const QString &name, double level, int bars, const QColor &colour,
                       Qt::PenStyle style)
{
    auto *line = new QLineSeries;
    line->setName(name);
    // Bars sit at 0 .. bars - 1 on the category axis: the line spans them whole.
    line->append(-0.5, level);
    line->append(bars - 0.5, level);
    line->setPen(QPen(colour, 2, style));
    return line;
}

QChart *barChart(const BarChartContent &content)
{
    auto *chart = new QChart;
    chart->setTitle(content.title);
    // Every bar in its balls' colour; one at or over the limit also outlined and marked above.
    auto *over = new QBarSet(QStringLiteral("达到界限（加框，上标▲）"));
    auto *under = new QBarSet(QStringLiteral("未达界限"));
    over->setColor(content.colour);
    under->setColor(content.colour);
    over->setPen(QPen(AtLimitMark, 2.5));
    under->setBorderColor(content.colour);
    auto *marks = new QScatterSeries;
    marks->setName(QStringLiteral("达到界限"));
    marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    marks->setMarkerSize(9);
    marks->setColor(AtLimitMark);
    marks->setBorderColor(AtLimitMark);
    const int bars = int(content.hits.size());
    const int highest = bars > 0 ? *std::max_element(content.hits.begin(), content.hits.end()) : 0;
    for (int i = 0; i < bars; ++i) {
        const int hits = content.hits[i];
        const bool reaches = content.reaches.value(i);
        *over << (reaches ? hits : 0);
        *under << (reaches ? 0 : hits);
        if (reaches)
            marks->append(i, hits + std::max(highest, 1) * 0.05);
    }
    auto *series = new QStackedBarSeries;
    series->append(over);
    series->append(under);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    chart->addSeries(
        levelLine(content.expectedName, content.expected, bars, ExpectedLine, Qt::DashLine));
    chart->addSeries(levelLine(content.limitName, content.limit, bars, LimitLine, Qt::SolidLine));
    chart->addSeries(marks);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(content.categories);
    auto *axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setRange(0, std::max({double(highest), content.expected, content.limit, 1.0}) * 1.15);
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

void showNetOn(QChart *chart, const NetChartContent &content)
{
    chart->removeAllSeries();
    // A removed axis is the caller's again.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto *line = new QLineSeries(chart);
    line->setName(QStringLiteral("累计净收益"));
    const int count = int(std::min(content.nets.size(), content.periods.size()));
    line->setPointsVisible(count <= 60);
    auto *zero = new QLineSeries(chart);
    zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    double low = 0;
    double high = 0;
    for (int i = 0; i < count; ++i) {
        const double net = content.nets[i];
        line->append(i, net);
        low = std::min(low, net);
        high = std::max(high, net);
    }
    const int last = std::max(1, count - 1);
    zero->append(0, 0);
    zero->append(last, 0);
    chart->addSeries(zero);
    chart->addSeries(line);

    auto *periods = new QCategoryAxis(chart);
    periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int step = std::max(1, (count + NamedPeriods - 1) / NamedPeriods);
    for (int i = 0; i < count; i += step)
        periods->append(content.periods[i], i);
    periods->setRange(0, last);
    periods->setTitleText(QStringLiteral("期号"));
    auto *money = new QValueAxis(chart);
    const double margin = std::max(10.0, std::trunc((high - low) / 10));
    money->setRange(low - margin, high + margin);
    money->applyNiceNumbers();
    money->setLabelFormat(QStringLiteral("%.0f"));
    money->setTitleText(QStringLiteral("元"));
    chart->addAxis(periods, Qt::AlignBottom);
    chart->addAxis(money, Qt::AlignLeft);
    for (QLineSeries *series : {zero, line}) {
        series->attachAxis(periods);
        series->attachAxis(money);
    }
}

// A graphics view asks for much of the screen by default; these take the room the window has
// left and never ask it to scroll.
class ModestChartView : public QChartView
{
public:
    using QChartView::QChartView;
    QSize sizeHint() const override { return QSize(480, minimumHeight()); }
};

class QtChartMaker : public ChartMaker
{
public:
    QWidget *barChartView(QWidget *parent) override
    {
        auto *view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void showBars(QWidget *view, const BarChartContent &content,
                  std::function<void(int bar)> onHover) override
    {
        auto *chartView = qobject_cast<QChartView *>(view);
        if (!chartView)
            return;
        QChart *old = chartView->chart();
        chartView->setChart(barChart(content));
        delete old;
        const auto *series =
            qobject_cast<QStackedBarSeries *>(chartView->chart()->series().value(0));
        if (!series || !onHover)
            return;
        for (QBarSet *set : series->barSets())
            QObject::connect(set, &QBarSet::hovered, view,
                             [onHover](bool status, int index) { onHover(status ? index : -1); });
    }

    QWidget *netChartView(QWidget *parent) override
    {
        auto *view = new ModestChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        view->chart()->legend()->hide();
        view->chart()->setTitle(QStringLiteral("累计净收益（元）"));
        return view;
    }

    void showNet(QWidget *view, const NetChartContent &content) override
    {
        if (auto *chartView = qobject_cast<QChartView *>(view))
            showNetOn(chartView->chart(), content);
    }

    QList<QPointF> netPoints(QWidget *view) const override
    {
        const auto *chartView = qobject_cast<QChartView *>(view);
        const QList<QAbstractSeries *> series =
            chartView ? chartView->chart()->series() : QList<QAbstractSeries *>();
        if (series.isEmpty())
            return {};
        return static_cast<QLineSeries *>(series.last())->points();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT ChartMaker *tessaloChartMaker()
{
    static QtChartMaker maker;
    return &maker;
}
