#pragma once

#include "editedticketlines.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

// The box's lines that are not blank, one row each: line number, bets, cost, and the kind or the
// reason it was refused. It holds the parsed lines, so that an edit parses only the lines it
// touched and the view paints only the rows in sight, however many lines the box holds.
class TicketLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TicketLinesModel(QObject *parent = nullptr);

    // Lines [first, first + removed) of the box became texts.
    void replaceLines(int first, int removed, const std::vector<std::string> &texts);
    const EditedTicketLines &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    EditedTicketLines m_lines;
};
