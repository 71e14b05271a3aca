#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

// Typing as the user does, into whatever has the keyboard focus.

inline QWidget *focused()
{
    return QApplication::focusWidget();
}

// The helpers below return false when nothing has the keyboard focus; call them as
// QVERIFY(type(...)).

// One key at a time. Characters outside ASCII come as key events carrying their text, as an
// input method without composition sends them (QTest::keyClicks cannot type them).
[[nodiscard]] inline bool type(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *target = focused();
        if (!target)
            return false;
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    return true;
}

// Keys as a quick typist sends them: no time passes between two keys, but what the window
// system had pending (the activation of a window just shown) has arrived, as a window manager
// delivers it within a millisecond or two. A click that Qt animates comes a tenth of a second
// late and is still pending here.
[[nodiscard]] inline bool typeQuickly(const QString &text)
{
    for (const QChar ch : text) {
        QCoreApplication::processEvents();
        if (!type(QString(ch)))
            return false;
    }
    return true;
}

// An input method's commit of a whole text at once.
[[nodiscard]] inline bool commit(const QString &text)
{
    if (!focused())
        return false;
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
    return true;
}

[[nodiscard]] inline bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!focused())
        return false;
    QTest::keyClick(focused(), key, modifiers);
    return true;
}
