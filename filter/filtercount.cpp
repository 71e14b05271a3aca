#include "filtercount.h"

#include "redfilter.h"

#include <QMetaObject>

FilterCount::FilterCount(QObject *parent) : QObject(parent)
{
}

FilterCount::~FilterCount()
{
    stopThread();
}

void FilterCount::stopThread()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void FilterCount::cancel()
{
    stopThread();
    ++m_generation;
    m_running = false;
}

void FilterCount::start(const FilterSet &set, std::shared_ptr<const std::vector<RedMask>> draws,
                        int first, int last)
{
    // The count under way stops within a millisecond or two: it looks at its flag between the
    // first balls and every 65,536 draws.
    stopThread();
    const quint64 generation = ++m_generation;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_running = true;
    // The thread ends before this object goes: the destructor joins it.
    m_thread = std::thread([this, set, draws, first, last, generation, cancel = m_cancel] {
        auto outcome = std::make_shared<FilterOutcome>();
        outcome->set = set;
        outcome->shares = historyShares(set, *draws, first, last, cancel.get());
        const FilterReference reference = referenceAfter(*draws, int(draws->size()), set);
        if (!RedFilter(set, reference).list(outcome->reds, cancel.get()) || cancel->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, outcome, generation] {
                if (generation != m_generation)
                    return;
                m_running = false;
                emit finished(outcome);
            },
            Qt::QueuedConnection);
    });
}
