#pragma once

#include "ledgermoney.h"

#include <QChartView>

// The running net of the drawn periods of a span as a line over the periods in order, with
// zero marked, so that a player sees at a glance whether the bets have paid so far.
class NetChart : public QChartView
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
};
