/*
 * Places tool windows, remembers where they were and gives them their closing keys.
 * setUpToolWindow() attaches an event filter that computes the outer frame when the program shows
 * the window and records the client geometry when it hides. The records sit in one hash for the
 * whole process, so a later window with the same key finds them. Frames are computed in outer
 * coordinates and turned back into client ones, which is what setGeometry() takes.
 */
#include "toolwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeySequence>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

// Client geometries by window object name, for the rest of the run.
QHash<QString, QRect> &keptPlaces()
{
    static QHash<QString, QRect> places;
    return places;
}

// A window is known by its object name, or by its class when it has none.
QString placeKey(const QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Margins marginsOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // QRect's right and bottom are the last pixel inside, on both rectangles, so the differences
    // need no correction: a frame starting at x 100 and a client area at 108 give a left margin of
    // 8.
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QRect clientOf(const QRect &frame, const Margins &m)
{
    return frame.adjusted(m.left, m.top, -m.right, -m.bottom);
}

QRect frameOf(const QRect &client, const Margins &m)
{
    return client.adjusted(-m.left, -m.top, m.right, m.bottom);
}

// Places the window whenever it is shown by the program and keeps its geometry when it hides.
class ToolWindowPlacer : public QObject
{
public:
    ToolWindowPlacer(QWidget *window, QSize preferred, QWidget *owner)
        : QObject(window), m_window(window), m_preferred(preferred), m_owner(owner)
    {
        // The window is also this object's parent, so the filter lives exactly as long as the
        // window it watches.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous shows and hides come from the window system (minimizing, desktops).
        if (watched == m_window && !event->spontaneous()) {
            // Qt sends this event before it puts the window on screen, so the window appears in
            // its final place.
            if (event->type() == QEvent::Show)
                place();
            else if (event->type() == QEvent::Hide)
                keptPlaces().insert(placeKey(m_window), m_window->geometry());
        }
        // The base returns false, so the window still gets its show and hide events.
        return QObject::eventFilter(watched, event);
    }

private:
    // Until the window manager has framed the window its frame is unknown: the owner's frame,
    // made by the same window manager, stands in for it.
    Margins frameMargins() const
    {
        if (m_window->testAttribute(Qt::WA_WState_Created) &&
            m_window->frameGeometry() != m_window->geometry())
            return marginsOf(m_window);
        // With no owner the margins are zero, and the client area is taken as the whole frame.
        return m_owner ? marginsOf(m_owner) : Margins{};
    }

    void place()
    {
        QScreen *screen = m_owner ? m_owner->screen() : m_window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        const Margins margins = frameMargins();
        const auto kept = keptPlaces().constFind(placeKey(m_window));
        QRect frame;
        if (kept != keptPlaces().constEnd()) {
            const QRect keptFrame = frameOf(*kept, margins);
            // The kept frame serves as size and owner alike: centring it on itself leaves it in
            // place, and only the cut and the move into the available area change it.
            frame = toolWindowFrame(keptFrame.size(), keptFrame, available);
        } else {
            // The client size is raised to the window's minimum and then widened to an outer size:
            // 780 by 580 with margins of 1, 30, 1 and 1 becomes 782 by 611.
            const QSize wanted = m_preferred.expandedTo(m_window->minimumSizeHint()) +
                                 QSize(margins.left + margins.right, margins.top + margins.bottom);
            const QRect owner = m_owner ? m_owner->frameGeometry() : available;
            frame = toolWindowFrame(wanted, owner, available);
        }
        m_window->setGeometry(clientOf(frame, margins));
    }

    QWidget *m_window;
    QSize m_preferred;
    QWidget *m_owner;
};

void addCloseKeys(QWidget *window, const ToolWindowTask &task)
{
    // A default task has empty functions, and calling an empty std::function throws, so it is
    // tested first and counts as not running.
    const auto running = [task] {
        return task.running && task.running();
    };
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setObjectName(QStringLiteral("toolWindowEscape"));
    QObject::connect(escape, &QShortcut::activated, window, [window, task, running] {
        if (running())
            task.cancel();
        else
            window->close();
    });
    auto *closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
    closeKey->setObjectName(QStringLiteral("toolWindowClose"));
    QObject::connect(closeKey, &QShortcut::activated, window, [window, task, running] {
        if (running())
            task.cancel();
        window->close();
    });
}

} // namespace

QRect toolWindowFrame(QSize wanted, const QRect &owner, const QRect &available)
{
    // The cut has to come before the clamping: std::clamp needs its lower bound no greater than
    // its upper, which holds only for a size that fits.
    const QSize size = wanted.boundedTo(available.size());
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(owner.center());
    // The + 1 makes up for right() being the last pixel inside: in an area from 0 to 1919, a frame
    // 782 wide may start at 1138 at most.
    frame.moveLeft(
        std::clamp(frame.left(), available.left(), available.right() - size.width() + 1));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - size.height() + 1));
    return frame;
}

void setUpToolWindow(QWidget *window, QSize preferred, ToolWindowTask task, QWidget *owner)
{
    if (!owner && window->parentWidget())
        owner = window->parentWidget()->window();
    new ToolWindowPlacer(window, preferred, owner);
    addCloseKeys(window, task);
}

QWidget *toolWindowContent(QWidget *window)
{
    const QString name = QStringLiteral("toolWindowScroll");
    // A second call returns the widget made by the first. Only direct children are searched, so a
    // scroll area nested among the controls is not taken for this one.
    if (auto *scroll = window->findChild<QScrollArea *>(name, Qt::FindDirectChildrenOnly))
        return scroll->widget();
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget grows with the window, and scroll bars appear only once it would fall below
    // its minimum size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(new QWidget(scroll));
    // The window must not have a layout yet, since a widget accepts only one.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return scroll->widget();
}

void forgetToolWindowPlaces()
{
    keptPlaces().clear();
}
