#pragma once

#include "importprogress.h"

#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress of an import's long steps: "正在导入开奖数据…", the step under way, a bar and
// "取消". Nothing shows for an import that is done within the delay; past it, the dialog shows
// over the window, application-modal, and the event loop runs between slices of the work, so
// that the window paints and the button answers while nothing else can start meanwhile. A step
// is told to stop (ImportProgress returns false) once the user chose "取消", pressed Esc or
// closed the dialog.
class ImportProgressDialog
{
public:
    // The delay counts from here.
    ImportProgressDialog(QWidget *window, int delayMs);
    ~ImportProgressDialog();
    ImportProgressDialog(const ImportProgressDialog &) = delete;
    ImportProgressDialog &operator=(const ImportProgressDialog &) = delete;

    // The step now under way, e.g. "正在保存开奖数据…"; its bar starts empty.
    void setStep(const QString &text);
    // What the steps report to; valid while this object lives.
    ImportProgress progress();
    // Hides the dialog before a window of its own (the summary) is shown. The delay counts again
    // from here for the next step, unless the dialog was shown already: the user knows then that
    // this import takes a while, and its next step shows at once.
    void pause();
    bool everShown() const { return m_everShown; }

private:
    bool report(std::size_t done, std::size_t total);
    void show();

    QWidget *m_window;
    int m_delayMs;
    QString m_step;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceEvents;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    bool m_everShown = false;
};
