/*
 * Turns hit counts per ball into two bar charts, reds above blues, and into the tooltip of each
 * bar. setCounts stores the numbers and decides the over-limit marks at once, but draws only if
 * the page is visible; otherwise showEvent draws later. Both go through makeCharts, which has
 * makeViews create the chart widgets on first use. Reds are indexed from 0 and blues from
 * RedBallCount, so both colours share one set of summaries and one array of marks.
 */
#include "frequencypage.h"

#include "balltext.h"
#include "chartloader.h"
#include "colours.h"
#include "numbertext.h"

#include <QCursor>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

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

// Whether each ball's hits reach its limit, decided as the main window colours its cells.
void markOverLimit(const BallBars &bars, const TrendHistory::Summaries &summaries, int rows,
                   std::array<bool, BallButtonCount> &overLimit)
{
    const NumberFormat format;
    for (int i = 0; i < bars.count; ++i) {
        const int ball = bars.first + i;
        // The formatted percentage decides, not the exact quotient, so a mark agrees with the text
        // it is judged by. With no rows there is nothing to divide by and no ball is marked.
        overLimit[ball] = rows > 0 && cellColour(percentText(summaries[ball].appearances,
                                                             int64_t(rows) * bars.perDraw, format),
                                                 bars.limit, format) == CellColour::Red;
    }
}

// A count of hits with at most one decimal: 735, 5.9.
QString hitsText(double hits)
{
    // Rounding to tenths comes first: 5.88 becomes 58.8, then 59, then 5.9. A whole count such as
    // 735 gets no decimal.
    return QString::number(std::round(hits * 10) / 10);
}

// What the chart module is handed for the bars of one colour.
BarChartContent barContent(const BallBars &bars, const TrendHistory::Summaries &summaries, int rows,
                           const std::array<bool, BallButtonCount> &overLimit)
{
    BarChartContent content;
    content.title = bars.title;
    content.colour = bars.colour;
    for (int i = 0; i < bars.count; ++i) {
        const int ball = bars.first + i;
        content.categories << ballText(i + 1);
        content.hits << summaries[std::size_t(ball)].appearances;
        content.reaches << overLimit[std::size_t(ball)];
    }
    // Balls drawn, spread evenly over the bars: 100 draws of one ball over 16 bars give 6.25,
    // which hitsText shows as 6.3.
    content.expected = double(rows) * bars.perDraw / bars.count;
    content.expectedName = QStringLiteral("期望 %1 次").arg(hitsText(content.expected));
    // The percentage limit turned into hits, the unit of the bars: 10% of 100 draws with one ball
    // each is 10.
    content.limit = bars.limit / 100.0 * rows * bars.perDraw;
    content.limitName =
        QStringLiteral("%1界限 %2%（主窗口设定）：%3 次")
            .arg(bars.colourName, QString::number(bars.limit), hitsText(content.limit));
    return content;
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

} // namespace

FrequencyPage::FrequencyPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frequencyPage"));
    m_layout = new QVBoxLayout(this);
}

void FrequencyPage::setCounts(const TrendHistory::Summaries &summaries, int rows, double redLimit,
                              double blueLimit)
{
    // Kept because the charts may be made long after this call, and the tooltips read the same
    // numbers.
    m_summaries = summaries;
    m_rows = rows;
    m_redLimit = redLimit;
    m_blueLimit = blueLimit;
    // The two calls fill separate parts of m_overLimit, so neither overwrites the other's marks.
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

// Returns whether both views exist. A failed load is remembered, so the notice is added once and
// later calls don't try again.
bool FrequencyPage::makeViews()
{
    // m_red stands for both views, since the two are created together.
    if (m_red)
        return true;
    if (m_failed)
        return false;
    QString error;
    m_maker = chartMaker(&error);
    if (!m_maker) {
        m_failed = true;
        m_layout->addWidget(chartFailureNotice(error, this));
        return false;
    }
    const auto view = [this](const QString &name) {
        QWidget *chart = m_maker->barChartView(this);
        chart->setObjectName(name);
        chart->setMinimumHeight(220);
        return chart;
    };
    m_red = view(QStringLiteral("redFrequency"));
    m_blue = view(QStringLiteral("blueFrequency"));
    m_layout->addWidget(m_red, 3);
    m_layout->addWidget(m_blue, 2);
    return true;
}

void FrequencyPage::makeCharts()
{
    // Cleared before the views are tried, so after a failure the next showing does nothing until
    // new counts arrive.
    m_chartsStale = false;
    if (!makeViews())
        return;
    const BallBars red = redBars(m_rows, m_redLimit);
    const BallBars blue = blueBars(m_rows, m_blueLimit);
    // Shows a bar's count when the pointer rests on it.
    const auto hover = [this](QWidget *view, int first) {
        // bar counts from 0 within its own chart, and first shifts it to the trend index: bar 2 of
        // the blues is RedBallCount + 2. A negative bar means the pointer is on none.
        return [this, view, first](int bar) {
            if (bar >= 0)
                QToolTip::showText(QCursor::pos(), barToolTip(first + bar), view);
            else
                QToolTip::hideText();
        };
    };
    m_maker->showBars(m_red, barContent(red, m_summaries, m_rows, m_overLimit),
                      hover(m_red, red.first));
    m_maker->showBars(m_blue, barContent(blue, m_summaries, m_rows, m_overLimit),
                      hover(m_blue, blue.first));
}

QString FrequencyPage::barToolTip(int ball) const
{
    const bool red = ball < RedBallCount;
    // Each colour is numbered from 1, so index RedBallCount is blue 1.
    const int number = red ? ball + 1 : ball - RedBallCount + 1;
    const int hits = m_summaries[std::size_t(ball)].appearances;
    const int64_t balls = int64_t(m_rows) * (red ? RedsPerDraw : 1);
    // Without draws the share stays empty and is left out of the text below.
    const QString share =
        balls > 0 ? QString::fromStdString(percentText(hits, balls, NumberFormat())) : QString();
    QString text =
        QStringLiteral("%1 %2：出现 %3 次").arg(red ? "红球" : "蓝球", ballText(number)).arg(hits);
    if (!share.isEmpty())
        text += QStringLiteral("（%1%）").arg(share);
    // Reads the stored mark instead of comparing again, so the tooltip matches the bar's outline.
    if (m_overLimit[std::size_t(ball)])
        text += QStringLiteral("，达到界限");
    return text;
}
