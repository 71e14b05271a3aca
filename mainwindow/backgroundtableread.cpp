#include "backgroundtableread.h"

#include "drawtable.h"
#include "guard.h"

#include <QEvent>
#include <QProgressBar>
#include <QWidget>

namespace {

// A wait shorter than this shows nothing.
constexpr qint64 BlinkMs = 150;

} // namespace

BackgroundTableRead::BackgroundTableRead(DrawTable &table, QWidget &window, QWidget &area)
    : QObject(&window), m_table(table), m_window(window), m_area(area),
      m_bar(new QProgressBar(&window)), m_barDelayMs(BlinkMs)
{
    m_bar->setObjectName(QStringLiteral("tableReadProgress"));
    m_bar->setFormat(QStringLiteral("正在读取开奖记录… %p%"));
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->hide();
    m_steps.setInterval(0);
    connect(&m_steps, &QTimer::timeout, this, [this] { readStep(); });
    m_table.setLoadProgress([this](int loaded, int total) { showProgress(loaded, total); });
    m_table.addWatcher(this);
    m_window.installEventFilter(this);
}

BackgroundTableRead::~BackgroundTableRead()
{
    m_table.removeWatcher(this);
    m_table.setLoadProgress(nullptr);
}

void BackgroundTableRead::drawsChanged()
{
    setPaused(m_paused);
}

void BackgroundTableRead::setPaused(bool paused)
{
    m_paused = paused;
    if (paused)
        m_steps.stop();
    else if (m_painted && m_table.loading() && !m_steps.isActive())
        m_steps.start();
}

bool BackgroundTableRead::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_window.removeEventFilter(this);
        setPaused(m_paused);
    }
    return false;
}

void BackgroundTableRead::readStep()
{
    // An operation is waiting for the rest of the table and reads it itself.
    if (m_waiting)
        return;
    bool more = false;
    runGuarded([this, &more] { more = m_table.loadMore(); });
    if (!more)
        m_steps.stop();
}

// Told while an operation waits for the rest of the table, between two steps of the reading. The
// bar is shown and painted at once, without running the event loop: a timer or a queued call run
// in the middle of an operation could reach the table while it is half read and the operation
// half done. Every event waits for the operation, which goes on when the reading is done. The bar
// is hidden when the loop runs again.
void BackgroundTableRead::showProgress(int loaded, int total)
{
    if (!m_waiting) {
        m_waiting = true;
        m_waited.start();
        QTimer::singleShot(0, this, [this] { endWait(); });
    }
    if (m_waited.elapsed() < m_barDelayMs || total <= 0 || m_window.paintingActive())
        return;
    if (m_bar->isHidden()) {
        const QRect area = m_area.geometry();
        const int width = area.width() * 3 / 4;
        const int height = m_bar->sizeHint().height();
        m_bar->setGeometry(area.x() + (area.width() - width) / 2,
                           area.y() + (area.height() - height) / 2, width, height);
        m_bar->setRange(0, total);
        m_bar->raise();
        m_bar->show();
    }
    m_bar->setValue(loaded);
    m_bar->repaint();
}

void BackgroundTableRead::endWait()
{
    m_waiting = false;
    m_bar->hide();
}
