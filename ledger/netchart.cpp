/*
 * Holds the latest totals as plain values and draws them only while the widget is visible.
 * showTotals replaces the values and marks them stale; makeChart, called at once or from the next
 * showEvent, clears the mark and hands them to the one view it creates on first use.
 */
#include "netchart.h"

#include "chartloader.h"

#include <QVBoxLayout>

NetChart::NetChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("netChart"));
    setMinimumHeight(220);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void NetChart::showTotals(const LedgerTotals &totals)
{
    m_content = {};
    for (const LedgerPeriodTotal &period : totals.periods) {
        m_content.periods << QString::fromStdString(period.period);
        m_content.nets << double(period.runningNet);
    }
    m_stale = true;
    if (isVisible())
        makeChart();
}

void NetChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        makeChart();
}

void NetChart::makeChart()
{
    m_stale = false;
    // After a failed load this stays false for good, so the notice is added once and no retry
    // happens.
    if (!m_view && !m_failed) {
        QString error;
        m_maker = chartMaker(&error);
        if (!m_maker) {
            m_failed = true;
            layout()->addWidget(chartFailureNotice(error, this));
            return;
        }
        m_view = m_maker->netChartView(this);
        layout()->addWidget(m_view);
    }
    if (m_view)
        m_maker->showNet(m_view, m_content);
}

QList<QPointF> NetChart::points() const
{
    if (m_view && !m_stale)
        return m_maker->netPoints(m_view);
    // Until the view has the current values they are answered from here: nets 5 and -3 give (0, 5)
    // and (1, -3).
    QList<QPointF> points;
    for (int i = 0; i < m_content.nets.size(); ++i)
        points << QPointF(i, m_content.nets[i]);
    return points;
}
