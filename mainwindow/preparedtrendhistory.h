#pragma once

#include "drawtable.h"
#include "trendhistory.h"

#include <QObject>
#include <QTimer>

// The trend chart's history, read ahead from the event loop a slice at a time once the table has
// been read whole, and kept in step with the table from then on, so that opening the chart is
// only laying out a window. A slice takes a few milliseconds; a change of the table reads only
// the draws it touched when they are few, and starts the slices again otherwise. The chart reads
// whatever is left at once when it is opened before the slices are done.
class PreparedTrendHistory : public QObject, private DrawTableWatcher
{
    Q_OBJECT
public:
    static constexpr int SliceDraws = 65536;

    PreparedTrendHistory(DrawTable &table, QObject *parent);
    ~PreparedTrendHistory() override;

    TrendHistory &history() { return m_history; }
    const TrendHistory &history() const { return m_history; }
    // The history holds every stored draw of the table as it is now.
    bool ready() const;

private:
    void drawsChanged() override;
    void readSlice();

    DrawTable &m_table;
    TrendHistory m_history;
    QTimer m_slices;
};
