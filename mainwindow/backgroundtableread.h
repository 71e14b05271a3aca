#pragma once

#include "drawtable.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QProgressBar;
class QWidget;

// Reads the rest of the draw table from the event loop once the window has painted, a step
// each turn, so that the window shows at the same speed whatever the table's size. An operation
// that needs the whole table before then reads the rest at once; when that takes longer than a
// blink, a progress bar over the grid shows how far it is. A reading failure closes the table
// and is shown in the error box, as at opening.
class BackgroundTableRead : public QObject, private DrawTableWatcher
{
    Q_OBJECT
public:
    // The bar is centred on area, a child of window.
    BackgroundTableRead(DrawTable &table, QWidget &window, QWidget &area);
    ~BackgroundTableRead() override;

    // Tests hold the reading to try operations on a table still being read.
    void setPaused(bool paused);
    // How long a wait goes without the bar (a blink by default).
    void setBarDelay(int milliseconds) { m_barDelayMs = milliseconds; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A table opened again is read again.
    void drawsChanged() override;
    void readStep();
    void showProgress(int loaded, int total);
    void endWait();

    DrawTable &m_table;
    QWidget &m_window;
    QWidget &m_area;
    QTimer m_steps;
    QProgressBar *m_bar;
    QElapsedTimer m_waited;
    qint64 m_barDelayMs;
    bool m_painted = false;
    bool m_paused = false;
    bool m_waiting = false;
};
