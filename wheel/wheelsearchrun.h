#pragma once

#include "wheelsearch.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

// A live wheel search in a thread of its own, so that the window keeps painting and hears the
// cancel button. Progress and the end come back on the window's thread as signals. Destroying the
// run cancels the search and waits for its thread.
class WheelSearchRun : public QObject
{
    Q_OBJECT
public:
    explicit WheelSearchRun(QObject *parent = nullptr);
    ~WheelSearchRun() override;

    void start(const WheelDesign &design, WheelSearchOptions options);
    void cancel();
    bool running() const { return m_running; }

    // After finished(): the proven wheel (empty when cancelled before the first one), whether it
    // was cancelled, and the failure's message when the search failed.
    const WheelSearchResult &result() const { return m_result; }
    QString failure() const { return m_failure; }

signals:
    void progressed(int percent, int bestSize);
    void finished();

private:
    void join();

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    // Signals of a run that was replaced by a newer one are dropped.
    int m_generation = 0;
    WheelSearchResult m_result;
    QString m_failure;
};
