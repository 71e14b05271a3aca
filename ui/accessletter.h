#pragma once

class QKeyEvent;
class QWidget;

// The letter alone, with or without Shift, clicks the flat button of window whose access key
// it is, as Alt with the letter does. For keys that the focused control takes no typed
// characters from. True when a button was clicked.
bool clickByAccessLetter(QWidget *window, const QKeyEvent &event);
