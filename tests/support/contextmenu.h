#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

// Context menus driven as a user drives them: a right click on a widget, then an entry chosen
// with the keyboard while the menu runs its own event loop.

// Runs handle on the context menu once it is up.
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

// Right-clicks owner (a scroll area's viewport, which hands the click to the area's menu) and
// chooses the entry that matches; returns whether there was one. shortcut gets the keys the
// entry shows.
inline bool chooseFromContextMenu(QWidget *owner, const std::function<bool(QAction *)> &matches,
                                  QString *shortcut = nullptr)
{
    bool chosen = false;
    whenMenuShows([&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (!matches(action))
                continue;
            if (shortcut && action->isShortcutVisibleInContextMenu())
                *shortcut = action->shortcut().toString();
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            chosen = true;
            return;
        }
        menu->close();
    });
    auto *area = qobject_cast<QAbstractScrollArea *>(owner);
    QWidget *target = area ? area->viewport() : owner;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    return QTest::qWaitFor([&] { return chosen; }, 2000);
}
