#pragma once

#include <QObject>

class DrawTable;
class QWidget;
class TrendChartWindow;

// The grid's command "走势图…" (Ctrl+T): opens the trend chart window, made the first time and
// kept, or brings it to the front. The limits are the main window's, read by the chart whenever
// it draws.
class TrendChartOpener : public QObject
{
    Q_OBJECT
public:
    TrendChartOpener(DrawTable &table, QWidget &grid, const double &redLimit,
                     const double &blueLimit, QWidget *mainWindow);

    TrendChartWindow *window() const { return m_window; }

signals:
    // A red the chart's header sends to the filter's pool.
    void addToFilterPool(int ball);

private:
    void open();

    DrawTable &m_table;
    const double &m_redLimit;
    const double &m_blueLimit;
    QWidget *m_mainWindow;
    TrendChartWindow *m_window = nullptr;
};
