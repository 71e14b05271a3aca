/*
 * Lets a typed letter click the first enabled flat button in a window with that access key, unless
 * a modifier other than Shift or the keypad's is held.
 */
#include "accessletter.h"

#include "flatbutton.h"

#include <QKeyEvent>
#include <QWidget>

bool clickByAccessLetter(QWidget *window, const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isLetter())
        return false;
    // Compared in upper case, so "a" and "A" both find the key 'A'.
    const QChar letter = text.at(0).toUpper();
    const auto buttons = window->findChildren<FlatButton *>();
    for (FlatButton *button : buttons) {
        if (button->accessKey() == letter && button->isEnabled()) {
            button->accessKeyClick();
            return true;
        }
    }
    return false;
}
