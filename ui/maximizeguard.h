#pragma once

#include <QObject>

class QWidget;

// Keeps a top-level window at the size it was given. Some window managers (openbox among them)
// offer maximizing whatever the window's hints say; when the window's state turns maximized or
// full screen, the guard returns it to its normal state at once, so that the window keeps its
// geometry and whatever resizes it later (the program's own toggles) goes on working.
class MaximizeGuard : public QObject
{
    Q_OBJECT
public:
    // Watches window from now on; the guard is a child of the window and goes with it.
    explicit MaximizeGuard(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
