#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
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

// Right-clicks widget and chooses the entry with this text from its context menu by keyboard.
// Returns whether the entry was there; shortcutShown gets the keys the menu shows beside it.
inline bool chooseFromContextMenu(QWidget *widget, const QString &text,
                                  QString *shortcutShown = nullptr)
{
    bool chosen = false;
    whenMenuShows([&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            // A command's entry reads "text<tab>keys".
            if (action->text().section('\t', 0, 0) != text)
                continue;
            if (shortcutShown)
                *shortcutShown = action->text().section('\t', 1);
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            chosen = true;
            return;
        }
        menu->close();
    });
    // A right click lands on the scroll area's viewport, which hands it to the area's menu.
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    QWidget *target = area ? area->viewport() : widget;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    return chosen;
}
