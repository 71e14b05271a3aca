/*
 * Filters the window's own events and strips the maximized and full-screen flags as soon as a
 * state change brings them.
 */
#include "maximizeguard.h"

#include <QEvent>
#include <QWidget>

MaximizeGuard::MaximizeGuard(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

// Minimizing is left alone, also when it comes together with maximizing.
bool MaximizeGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates state = m_window->windowState();
        // Setting the state causes another change event; that one finds neither flag, so the
        // exchange ends there.
        if (state & enlarged)
            m_window->setWindowState(state & ~enlarged);
    }
    return QObject::eventFilter(watched, event);
}
