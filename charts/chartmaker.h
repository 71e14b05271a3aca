#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What a window hands the chart module: the contents of a chart as plain Qt values, so that the
// windows never see a Qt Charts type and the program loads Qt Charts only when a chart is first
// shown.

// Bars of one colour of balls, one a ball, with the level each would reach if all were drawn
// equally often and the high-rate limit as lines. A bar that reaches the limit is outlined and
// has a mark above it.
struct BarChartContent
{
    QString title;
    QColor colour;
    QStringList categories; // one a bar
    QList<int> hits;        // one a bar
    QList<bool> reaches;    // one a bar: at or over the limit
    QString expectedName;
    double expected = 0;
    QString limitName;
    double limit = 0;
};

// The running net over periods: one value a period, in order, named under the axis.
struct NetChartContent
{
    QStringList periods;
    QList<double> nets;
};

// The chart module's maker of chart widgets. Each view it makes is a plain widget to the caller,
// shown with the content handed to it.
class ChartMaker
{
public:
    virtual ~ChartMaker() = default;

    virtual QWidget *barChartView(QWidget *parent) = 0;
    // onHover(bar) when the pointer comes to rest on a bar, onHover(-1) when it leaves.
    virtual void showBars(QWidget *view, const BarChartContent &content,
                          std::function<void(int bar)> onHover) = 0;

    virtual QWidget *netChartView(QWidget *parent) = 0;
    virtual void showNet(QWidget *view, const NetChartContent &content) = 0;
    // The points the net line shows, read back from the chart.
    virtual QList<QPointF> netPoints(QWidget *view) const = 0;
};

// The one symbol the module exports: its maker, which lives as long as the program.
extern "C" ChartMaker *tessaloChartMaker();
using ChartMakerEntry = ChartMaker *(*)();
