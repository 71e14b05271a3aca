/*
 * Presents the box's lines as table rows: replaceLines parses the new texts, swaps them into
 * m_lines and notifies the views, and data() reads the cells back from m_lines on demand. Two
 * countings run side by side, box lines with the blank ones and rows without them; listedRowFrom
 * and listedLine convert between them.
 */
#include "ticketlinesmodel.h"

#include "colours.h"
#include "prizerules.h"

#include <algorithm>

namespace {

enum Column { LineColumn, BetsColumn, CostColumn, KindColumn, ColumnCount };

QString kindName(TicketKind kind)
{
    return kind == TicketKind::Single     ? QStringLiteral("单式")
           : kind == TicketKind::Multiple ? QStringLiteral("复式")
                                          : QStringLiteral("胆拖");
}

// Blank lines get no row; refused lines do, so they count here.
int listedIn(const std::vector<EditedTicketLines::Line> &lines)
{
    return int(std::count_if(lines.begin(), lines.end(), [](const EditedTicketLines::Line &line) {
        return line.state != EditedTicketLines::State::Blank;
    }));
}

} // namespace

TicketLinesModel::TicketLinesModel(QObject *parent) : QAbstractTableModel(parent)
{
}

// An edit that keeps the number of listed rows changes them in place; any other removes the rows
// it replaced and inserts the new ones. After an edit that added or removed lines, the rows
// after it show new line numbers.
void TicketLinesModel::replaceLines(int first, int removed, const std::vector<std::string> &texts)
{
    std::vector<EditedTicketLines::Line> parsed = EditedTicketLines::parse(texts);
    const int firstRow = m_lines.listedRowFrom(first);
    // The distance between two row positions is the number of listed rows among the replaced
    // lines: positions 4 and 6 mean that rows 4 and 5 go.
    const int oldRows = m_lines.listedRowFrom(first + removed) - firstRow;
    // Counted now, because parsed is moved from below.
    const int newRows = listedIn(parsed);
    const bool renumbered = int(texts.size()) != removed;
    if (newRows == oldRows) {
        m_lines.replace(first, removed, std::move(parsed));
    } else {
        // Lines still to be taken out. It drops to 0 once the removal below has run, so that the
        // second replace only inserts and leaves the lines that follow alone.
        int left = removed;
        if (oldRows > 0) {
            beginRemoveRows(QModelIndex(), firstRow, firstRow + oldRows - 1);
            m_lines.replace(first, left, {});
            endRemoveRows();
            left = 0;
        }
        if (newRows > 0)
            beginInsertRows(QModelIndex(), firstRow, firstRow + newRows - 1);
        // Runs even without new rows: blank lines must still enter m_lines, or the line numbers
        // after them would be wrong. If only blank lines were replaced, this call also removes
        // them.
        m_lines.replace(first, left, std::move(parsed));
        if (newRows > 0)
            endInsertRows();
    }
    // Turning one ticket line into that ticket plus a blank line keeps one row but shifts every
    // later line number, so the refresh runs to the last row. When no row is left from firstRow
    // on, lastRow falls below it and nothing is emitted.
    const int lastRow = renumbered ? m_lines.listedCount() - 1 : firstRow + newRows - 1;
    if (lastRow >= firstRow)
        emit dataChanged(index(firstRow, 0), index(lastRow, ColumnCount - 1));
}

int TicketLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lines.listedCount();
}

int TicketLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TicketLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.listedCount())
        return {};
    const int lineIndex = m_lines.listedLine(index.row());
    const EditedTicketLines::Line &line = m_lines.line(lineIndex);
    const bool ticket = line.state == EditedTicketLines::State::Ticket;
    if (role == Qt::ForegroundRole && !ticket && index.column() == KindColumn)
        return BallRed;
    // A refused line's reason tells itself whole when it is hovered, cut or not.
    const bool reasonTip = role == Qt::ToolTipRole && !ticket && index.column() == KindColumn;
    if (role != Qt::DisplayRole && !reasonTip)
        return {};
    const int64_t bets = ticket ? line.ticket.bets() : 0;
    switch (index.column()) {
    case LineColumn:
        // The line's place in the box, blank lines included: after two blank lines, the first row
        // shows 3.
        return QString::number(lineIndex + 1);
    case BetsColumn:
        return ticket ? QString::number(bets) : QString();
    case CostColumn:
        return ticket ? QString::number(bets * BetPrice) : QString();
    default:
        // Both texts go in with a single arg call, so a "%1" or "%2" typed in the line itself is
        // not taken for a placeholder.
        return ticket ? kindName(line.ticket.kind)
                      : QStringLiteral("无效：%1（%2）")
                            .arg(QString::fromStdString(line.error.message),
                                 QString::fromStdString(line.text).trimmed());
    }
}

QVariant TicketLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case LineColumn:
        return QStringLiteral("行");
    case BetsColumn:
        return QStringLiteral("注数");
    case CostColumn:
        return QStringLiteral("金额（元）");
    default:
        return QStringLiteral("类型或无效原因");
    }
}
