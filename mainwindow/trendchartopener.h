#pragma once

#include <QObject>
#include <QPointer>

class DrawTable;
class PreparedTrendHistory;
class QWidget;
class TrendChartWindow;

// The grid's command "走势图…" (Ctrl+T): opens the trend chart window, made the first time and
// kept, or brings it to the front. The limits are the main window's, read by the chart whenever
// it draws. The chart's history is read ahead from the start, so that even the first opening
// finds it ready.
class TrendChartOpener : public QObject
{
    Q_OBJECT
public:
    TrendChartOpener(DrawTable &table, QWidget &grid, const double &redLimit,
                     const double &blueLimit, QWidget *mainWindow);
    // The window goes first: it works on the history.
    ~TrendChartOpener() override;

    TrendChartWindow *window() const;
    PreparedTrendHistory &preparedHistory() const { return *m_history; }

signals:
    // A red the chart's header sends to the filter's pool.
    void addToFilterPool(int ball);

private:
    void open();

    DrawTable &m_table;
    const double &m_redLimit;
    const double &m_blueLimit;
    QWidget *m_mainWindow;
    PreparedTrendHistory *m_history;
    QPointer<TrendChartWindow> m_window;
};
