#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <unistd.h>

// Ends the process with *exitCode as soon as the watched window's first paint is done, without
// the shut-down, so that a timed run covers start-up only.
class FirstPaintExit : public QObject
{
public:
    FirstPaintExit(QObject *window, const int *exitCode) : m_exitCode(exitCode)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: runs once the paint and the flush to the screen have finished.
            const int *code = m_exitCode;
            QTimer::singleShot(0, [code] { _exit(*code); });
        }
        return false;
    }

private:
    const int *m_exitCode;
};
