#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// A task a window runs on the event loop (a back-test, ...): whether it is running now, and how
// to stop it.
struct ToolWindowTask
{
    std::function<bool()> running;
    std::function<void()> cancel;
};

// Makes window, a top-level window of our own, behave as every such window of the program does:
// - The first time it shows, its outer frame takes preferred (its client size) cut to the
//   available area of the owner's screen, centred over the owner and moved inside that area.
// - The size and place it has when it hides or closes are kept for the rest of the run, by the
//   window's object name (so a window made again under the same name takes them too), and given
//   back when it shows again, moved inside the available area if the screen changed. A window
//   without an object name is known by its class.
// - Esc closes it; while task.running() says the task runs, Esc cancels the task and the window
//   stays. Ctrl+W cancels a running task and closes.
// owner is the window it opens over, by default window->parentWidget()->window(). Call it once,
// after the window's controls are made and before it first shows.
void setUpToolWindow(QWidget *window, QSize preferred, ToolWindowTask task = {},
                     QWidget *owner = nullptr);

// The widget to lay out window's controls on, made the first time: it sits in a scroll area that
// fills the window, so that on a screen smaller than the controls' least size (a small screen,
// a large scale factor) the window still fits and every control can be scrolled to.
QWidget *toolWindowContent(QWidget *window);

// The outer frame of a window that would like an outer size of wanted, over an owner whose
// frame is owner, inside available: no larger than available, centred over owner, then moved
// just enough to lie inside available.
QRect toolWindowFrame(QSize wanted, const QRect &owner, const QRect &available);

// Tests: forgets every kept size and place, as a new run would.
void forgetToolWindowPlaces();
