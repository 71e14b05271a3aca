#pragma once

#include "trendhistory.h"

#include <QWidget>

class ChartMaker;
class QVBoxLayout;

// The hits of every red and every blue within the chosen draws as bars, with the level each ball
// would reach if all were drawn equally often and the high-rate limit as lines. Bars are in their
// balls' colour; a bar whose percentage reaches the limit (as the main window's cell of that ball
// turns red) is outlined and has a mark above it. A bar's tooltip gives its count. The bars and
// lines are made only while the page is shown, since they cost more than the rest of the window;
// the first showing loads the chart module.
class FrequencyPage : public QWidget
{
    Q_OBJECT
public:
    explicit FrequencyPage(QWidget *parent = nullptr);

    // rows: the number of chosen draws; limits in percent.
    void setCounts(const TrendHistory::Summaries &summaries, int rows, double redLimit,
                   double blueLimit);
    // Whether ball (trend index) is drawn as at or over its limit.
    bool isOverLimit(int ball) const { return m_overLimit[ball]; }
    // What the pointer resting on ball's bar shows: the ball, its count and share.
    QString barToolTip(int ball) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeCharts();
    bool makeViews();

    QVBoxLayout *m_layout = nullptr;
    ChartMaker *m_maker = nullptr;
    QWidget *m_red = nullptr;
    QWidget *m_blue = nullptr;
    bool m_failed = false;
    TrendHistory::Summaries m_summaries{};
    int m_rows = 0;
    double m_redLimit = 0;
    double m_blueLimit = 0;
    bool m_chartsStale = true;
    std::array<bool, BallButtonCount> m_overLimit{};
};
