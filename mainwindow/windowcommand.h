#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

// A command of the main window that opens a window of our own: an entry in the context menus of
// some of the main window's parts (the grid, the ticket list) and a shortcut that works wherever
// the focus is in the main window, a field included.
//
// The shortcut belongs to one action on the main window. The menu entries show it beside their
// text but do not hold it themselves: two actions with the same keys, one on the focused part
// and one on its window, would make Qt call the shortcut ambiguous and run neither.
class WindowCommand : public QObject
{
    Q_OBJECT
public:
    WindowCommand(QWidget &mainWindow, const QString &text, const QKeySequence &keys,
                  const QString &objectName);

    // Adds the command to owner's context menu, after a separator, as an action named
    // objectName. Owners are asked in the order they were added.
    QAction *addToMenu(QWidget &owner, const QString &objectName);

    QAction *shortcutAction() const { return m_shortcut; }
    QKeySequence keys() const { return m_keys; }

    // The menu text of a command: its text, a tab, and its keys, which the menu shows at the
    // right the way it shows an action's own shortcut.
    static QString menuText(const QString &text, const QKeySequence &keys);

signals:
    // Chosen from owner's menu, or by the shortcut: then owner is the menu owner that holds the
    // focus, or the first one added when none does.
    void triggered(QWidget *owner);

private:
    QWidget *ownerWithFocus() const;

    QKeySequence m_keys;
    QString m_text;
    QAction *m_shortcut = nullptr;
    QList<QPointer<QWidget>> m_owners;
};
