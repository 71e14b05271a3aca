/*
 * Turns two kinds of action into one signal, triggered(owner): a menu entry passes the widget it
 * was added to, while the shortcut works out the owner from the focus at the moment it fires.
 */
#include "windowcommand.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

WindowCommand::WindowCommand(QWidget &mainWindow, const QString &text, const QKeySequence &keys,
                             const QString &objectName)
    : QObject(&mainWindow), m_keys(keys), m_text(text)
{
    m_shortcut = new QAction(text, &mainWindow);
    m_shortcut->setObjectName(objectName);
    m_shortcut->setShortcut(keys);
    m_shortcut->setShortcutContext(Qt::WindowShortcut);
    mainWindow.addAction(m_shortcut);
    connect(m_shortcut, &QAction::triggered, this, [this] { emit triggered(ownerWithFocus()); });
}

QString WindowCommand::menuText(const QString &text, const QKeySequence &keys)
{
    return text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
}

QAction *WindowCommand::addToMenu(QWidget &owner, const QString &objectName)
{
    auto *separator = new QAction(&owner);
    separator->setSeparator(true);
    owner.addAction(separator);
    auto *action = new QAction(menuText(m_text, m_keys), &owner);
    action->setObjectName(objectName);
    owner.addAction(action);
    // With this policy the context menu is made of the owner's own actions, so the separator and
    // the entry appear in the order they were added.
    owner.setContextMenuPolicy(Qt::ActionsContextMenu);
    m_owners.append(&owner);
    QWidget *ownerPointer = &owner;
    connect(action, &QAction::triggered, this,
            [this, ownerPointer] { emit triggered(ownerPointer); });
    return action;
}

QWidget *WindowCommand::ownerWithFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    for (const QPointer<QWidget> &owner : m_owners) {
        // Focus on a child of an owner counts as well, and an owner deleted since it was added is
        // skipped.
        if (owner && focus && (focus == owner || owner->isAncestorOf(focus)))
            return owner;
    }
    return m_owners.isEmpty() ? nullptr : m_owners.first().data();
}
