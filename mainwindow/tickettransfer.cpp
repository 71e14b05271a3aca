/*
 * Copies the ticket list's lines to the clipboard or writes them to a text file, through two
 * actions on the list itself. Both take their lines from chosenLines() and show the same message
 * when there are none.
 */
#include "tickettransfer.h"

#include "guard.h"
#include "messagebox.h"
#include "userfiles.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>

namespace {

const QString EmptyListText =
    QStringLiteral("号码列表中还没有号码。请先用球号按钮选号，或者点“机选”，再复制或导出。");

} // namespace

// The list is the parent, so this object is deleted with it and the reference stays valid.
TicketTransfer::TicketTransfer(QListWidget &list)
    : QObject(&list), m_list(list), m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("ticketTransfer"));
    auto *copy = new QAction(QStringLiteral("复制"), &m_list);
    copy->setObjectName(QStringLiteral("copyTicketsAction"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Ctrl+C acts only while the list has the focus, which leaves the edit fields their own copy
    // key.
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto *exportAction = new QAction(QStringLiteral("导出…"), &m_list);
    exportAction->setObjectName(QStringLiteral("exportTicketsAction"));
    m_list.addAction(copy);
    m_list.addAction(exportAction);
    m_list.setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(copy, &QAction::triggered, this, guarded([this] { copyTickets(); }));
    connect(exportAction, &QAction::triggered, this, guarded([this] { exportTickets(); }));
}

// Keeps the list's order. With rows 2 and 4 of five ticked it returns those two, with none ticked
// all five; the result is empty only for an empty list.
QStringList TicketTransfer::chosenLines(const QListWidget &list)
{
    QStringList checked;
    QStringList all;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        all << item->text();
        if (item->checkState() == Qt::Checked)
            checked << item->text();
    }
    return checked.isEmpty() ? all : checked;
}

void TicketTransfer::copyTickets()
{
    const QStringList lines = chosenLines(m_list);
    if (lines.isEmpty()) {
        inform(EmptyListText);
        return;
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TicketTransfer::exportTickets()
{
    const QStringList lines = chosenLines(m_list);
    if (lines.isEmpty()) {
        inform(EmptyListText);
        return;
    }
    const QString path =
        askExportFileName(m_list.window(), QStringLiteral("导出号码"), QStringLiteral("号码.txt"),
                          QStringLiteral("文本文件 (*.txt)"), m_lastFolder);
    // No file name was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    // Line ends as the draw export writes them, which Windows editors show too.
    writeWholeFile(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // The path is filled in last, so a percent sign and digit in it are not taken for a
    // placeholder.
    inform(QStringLiteral("已把 %1 注号码导出到“%2”。")
               .arg(lines.size())
               .arg(QDir::toNativeSeparators(path)));
}

void TicketTransfer::inform(const QString &text) const
{
    showInformation(m_list.window(), text);
}
