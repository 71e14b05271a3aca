#pragma once

#include "trendhistory.h"

#include <QWidget>

class QChartView;

// The hits of every red and every blue within the chosen draws as bars, with the level each ball
// would reach if all were drawn equally often and the high-rate limit as lines. A bar whose
// percentage reaches the limit is red, as the main window's cell of that ball.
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

private:
    QChartView *m_red = nullptr;
    QChartView *m_blue = nullptr;
    std::array<bool, BallButtonCount> m_overLimit{};
};
