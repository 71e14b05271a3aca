#pragma once

#include "chartmaker.h"
#include "ledgermoney.h"

#include <QList>
#include <QPointF>
#include <QWidget>

class ChartMaker;

// The running net of the drawn periods of a span as a line over the periods in order, with
// zero marked, so that a player sees at a glance whether the bets have paid so far. The chart
// is drawn by the chart module, loaded the first time it is shown.
class NetChart : public QWidget
{
    Q_OBJECT
public:
    explicit NetChart(QWidget *parent = nullptr);

    void showTotals(const LedgerTotals &totals);
    // The values the line shows, for tests: one per period.
    QList<QPointF> points() const;

    // A modest wish: the chart takes the room the window has left, and never asks the window
    // to scroll for it (a graphics view asks for much of the screen by default).
    QSize sizeHint() const override { return QSize(480, minimumHeight()); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeChart();

    NetChartContent m_content;
    ChartMaker *m_maker = nullptr;
    QWidget *m_view = nullptr;
    bool m_stale = true;
    bool m_failed = false;
};
