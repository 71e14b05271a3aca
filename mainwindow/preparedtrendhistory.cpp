#include "preparedtrendhistory.h"

#include "guard.h"

namespace {

// How often a table still being read is looked at again.
constexpr int WhileTableReadsMs = 50;

} // namespace

PreparedTrendHistory::PreparedTrendHistory(DrawTable &table, QObject *parent)
    : QObject(parent), m_table(table)
{
    connect(&m_slices, &QTimer::timeout, this, [this] { readSlice(); });
    m_table.addWatcher(this);
    m_slices.start(0);
}

PreparedTrendHistory::~PreparedTrendHistory()
{
    m_table.removeWatcher(this);
}

bool PreparedTrendHistory::ready() const
{
    return !m_table.loading() && m_history.inStepWith(m_table);
}

void PreparedTrendHistory::drawsChanged()
{
    if (!m_table.isOpen())
        return;
    if (!m_table.loading()) {
        if (m_history.inStepWith(m_table))
            return;
        // A draw stored or deleted near the end is read at once, as the chart would when shown.
        if (m_history.followsOneChange(m_table) &&
            m_table.storedCount() - m_table.storedChangeStart() <= SliceDraws) {
            runGuarded([this] { m_history.follow(m_table); });
            return;
        }
    }
    if (!m_slices.isActive())
        m_slices.start(0);
}

// Reading a draw of a table still being read would read the rest of it at once: the slices wait
// for the background reading to end.
void PreparedTrendHistory::readSlice()
{
    if (!m_table.isOpen()) {
        m_slices.stop();
        return;
    }
    if (m_table.loading()) {
        m_slices.setInterval(WhileTableReadsMs);
        return;
    }
    m_slices.setInterval(0);
    bool more = false;
    runGuarded([this, &more] { more = m_history.loadSlice(m_table, SliceDraws); });
    if (!more)
        m_slices.stop();
}
