#include "netchart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// Beyond this many periods only some are named under the axis, evenly spread.
constexpr int NamedPeriods = 8;

} // namespace

NetChart::NetChart(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("netChart"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setTitle(QStringLiteral("累计净收益（元）"));
    setMinimumHeight(220);
}

void NetChart::showTotals(const LedgerTotals &totals)
{
    QChart *chart = this->chart();
    chart->removeAllSeries();
    // A removed axis is the caller's again.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }

    auto *line = new QLineSeries(chart);
    line->setName(QStringLiteral("累计净收益"));
    line->setPointsVisible(totals.periods.size() <= 60);
    auto *zero = new QLineSeries(chart);
    zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    int64_t low = 0;
    int64_t high = 0;
    const int count = int(totals.periods.size());
    for (int i = 0; i < count; ++i) {
        const int64_t net = totals.periods[size_t(i)].runningNet;
        line->append(i, double(net));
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
        periods->append(QString::fromStdString(totals.periods[size_t(i)].period), i);
    periods->setRange(0, last);
    periods->setTitleText(QStringLiteral("期号"));
    auto *money = new QValueAxis(chart);
    const int64_t margin = std::max<int64_t>(10, (high - low) / 10);
    money->setRange(double(low - margin), double(high + margin));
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

QList<QPointF> NetChart::points() const
{
    const QList<QAbstractSeries *> series = chart()->series();
    if (series.isEmpty())
        return {};
    return static_cast<QLineSeries *>(series.last())->points();
}
