#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;

// The ticket list's context menu: "复制" puts the ticket lines on the clipboard, "导出…" writes
// them to a text file, one line each. Both take the checked lines, or every line when none is
// checked. Every action runs under the guard.
class TicketTransfer : public QObject
{
    Q_OBJECT
public:
    // Adds the actions to list; owned by list.
    explicit TicketTransfer(QListWidget &list);

    void copyTickets();
    void exportTickets();

    // The checked lines in list order, or all of them when none is checked.
    static QStringList chosenLines(const QListWidget &list);

private:
    void inform(const QString &text) const;

    QListWidget &m_list;
    QString m_lastFolder;
};
