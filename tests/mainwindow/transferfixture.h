#pragma once

#include "importsummarydialog.h"
#include "userfiles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

// Helpers for driving the import and export actions of the main window as a user would, without
// blocking on the file dialogs, the summary dialog or a context menu.

// While it lives, file dialogs are not shown; each is recorded and answered with `answer`.
struct FileDialogAnswer
{
    std::vector<FileDialogRequest> requests;
    QString answer;

    explicit FileDialogAnswer(const QString &path = QString()) : answer(path)
    {
        setFileDialogHook([this](const FileDialogRequest &request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~FileDialogAnswer() { setFileDialogHook(nullptr); }
    FileDialogAnswer(const FileDialogAnswer &) = delete;
    FileDialogAnswer &operator=(const FileDialogAnswer &) = delete;
};

// Runs `act` once the first modal widget of type W is up (the caller is then blocked inside its
// exec()); keeps looking until then.
template <typename W> class WhenModal
{
public:
    explicit WhenModal(std::function<void(W *)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *widget = qobject_cast<W *>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_seen = true;
                m_act(widget);
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(W *)> m_act;
    QTimer m_timer;
    bool m_seen = false;
};

// The import summary as the user reads it, answered with a click on "导入" or "取消".
struct SummaryAnswer
{
    QString newCount;
    QString sameCount;
    QString conflictCount;
    QString rejectedCount;
    bool importEnabled = false;
    WhenModal<ImportSummaryDialog> watcher;

    explicit SummaryAnswer(bool import)
        : watcher([this, import](ImportSummaryDialog *dialog) {
              const auto label = [dialog](const char *name) {
                  const QLabel *count = dialog->findChild<QLabel *>(name);
                  return count ? count->text() : QString();
              };
              newCount = label("newCount");
              sameCount = label("sameCount");
              conflictCount = label("conflictCount");
              rejectedCount = label("rejectedCount");
              QPushButton *importButton = dialog->findChild<QPushButton *>("importButton");
              importEnabled = importButton && importButton->isEnabled();
              QPushButton *button = import && importEnabled
                                        ? importButton
                                        : dialog->findChild<QPushButton *>("cancelButton");
              if (button)
                  QTest::mouseClick(button, Qt::LeftButton);
              else
                  dialog->reject();
          })
    {
    }
    bool shown() const { return watcher.seen(); }
};

// Opens target's context menu with a right click at pos, reads its entries, and clicks the entry
// `choice` (or closes the menu with Esc when it is empty or missing). Returns the entries' texts,
// separators left out. The chosen action has run when this returns.
inline QStringList chooseFromContextMenu(QWidget *target, const QPoint &pos, const QString &choice)
{
    QStringList texts;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // A command of the main window shows its keys after a tab.
            const QString label = action->text().section('\t', 0, 0);
            texts << label;
            if (label == choice)
                chosen = action;
        }
        if (chosen && chosen->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    timer.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    return texts;
}
