#pragma once

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <functional>

// Runs handle on the context menu once it is up; the menu runs its own event loop.
inline void whenMenuShows(const std::function<void(QMenu *)> &handle, int attempts = 100)
{
    QTimer::singleShot(10, [handle, attempts] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && menu->isVisible())
            handle(menu);
        else if (attempts > 0)
            whenMenuShows(handle, attempts - 1);
    });
}
