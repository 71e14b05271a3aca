/*
 * Runs searchWheel() in a worker thread and hands its progress and result back through calls
 * queued on this object's thread. The worker shares only atomics; the result, the running flag and
 * the generation are changed on the object's side.
 */
#include "wheelsearchrun.h"

#include <QMetaObject>

#include <memory>

WheelSearchRun::WheelSearchRun(QObject *parent) : QObject(parent)
{
}

WheelSearchRun::~WheelSearchRun()
{
    m_cancel = true;
    join();
}

void WheelSearchRun::start(const WheelDesign &design, WheelSearchOptions options)
{
    // The flag may be cleared only after the join, or the earlier search could miss its
    // cancellation. This blocks until that search stops.
    cancel();
    join();
    m_cancel = false;
    m_running = true;
    const int generation = ++m_generation;
    m_result = {};
    m_failure.clear();
    auto lastPercent = std::make_shared<std::atomic<int>>(-1);
    options.progress = [this, lastPercent, generation](const WheelSearchProgress &progress) {
        const int percent = static_cast<int>(progress.fraction * 100);
        // Only a new whole percent is posted: 0.421 and 0.428 both give 42 and send one message.
        if (lastPercent->exchange(percent) != percent) {
            const int best = progress.bestSize;
            QMetaObject::invokeMethod(
                this,
                [this, percent, best, generation] {
                    if (generation == m_generation)
                        emit progressed(percent, best);
                },
                Qt::QueuedConnection);
        }
        return !m_cancel.load();
    };
    m_thread = std::thread([this, design, options, generation] {
        WheelSearchResult result;
        QString failure;
        try {
            result = searchWheel(design, options);
        } catch (const std::exception &e) {
            // An exception leaving a thread's function would end the program, so its text is
            // carried over instead.
            failure = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result), failure, generation] {
                if (generation != m_generation)
                    return;
                join();
                m_result = result;
                m_failure = failure;
                // Cleared before the signal, so that slots see the run as idle.
                m_running = false;
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void WheelSearchRun::cancel()
{
    // Only asks: the search learns of it at its next progress call, and running() stays true until
    // the queued end arrives.
    m_cancel = true;
}

void WheelSearchRun::join()
{
    if (m_thread.joinable())
        m_thread.join();
}
