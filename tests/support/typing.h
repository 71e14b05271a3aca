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

// One key at a time. Characters outside ASCII come as key events carrying their text, as an
// input method without composition sends them (QTest::keyClicks cannot type them).
inline void type(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *target = focused();
        QVERIFY(target);
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// An input method's commit of a whole text at once.
inline void commit(const QString &text)
{
    QVERIFY(focused());
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(focused());
    QTest::keyClick(focused(), key, modifiers);
}
