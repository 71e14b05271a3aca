#pragma once

#include "filterconditions.h"
#include "filterset.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// What one count gives: the surviving red combinations and the history shares of the set.
struct FilterOutcome
{
    FilterSet set;
    std::vector<RedMask> reds;
    HistoryShares shares;
};

// Counts a filter set on a thread of its own, so that the window keeps working: a new start
// cancels the count under way, whose result is then never shown. Finished results arrive on the
// window's thread.
class FilterCount : public QObject
{
    Q_OBJECT
public:
    explicit FilterCount(QObject *parent = nullptr);
    ~FilterCount() override;

    // draws: every stored draw's reds; the shares are of draws [first, last).
    void start(const FilterSet &set, std::shared_ptr<const std::vector<RedMask>> draws, int first,
               int last);
    void cancel();
    bool running() const { return m_running; }

signals:
    void finished(std::shared_ptr<const FilterOutcome> outcome);

private:
    void stopThread();

    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_generation = 0;
    bool m_running = false;
};
