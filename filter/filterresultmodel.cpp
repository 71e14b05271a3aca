/*
 * Makes each bet line from a red mask and the shared blue mask when asked, so a new result only
 * swaps a pointer and a mask.
 */
#include "filterresultmodel.h"

#include "filtersetfile.h"

void FilterResultModel::setResult(std::shared_ptr<const std::vector<RedMask>> reds, BlueMask blues)
{
    beginResetModel();
    m_reds = std::move(reds);
    m_blues = blues;
    endResetModel();
}

int FilterResultModel::rowCount(const QModelIndex &parent) const
{
    // With no blue chosen there is no bet, so the list is empty even when reds survive; line()
    // itself checks nothing.
    return parent.isValid() || !m_reds || m_blues == 0 ? 0 : int(m_reds->size());
}

QVariant FilterResultModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return line(index.row());
}

QString FilterResultModel::line(int row) const
{
    return QString::fromStdString(betLine((*m_reds)[std::size_t(row)], m_blues));
}

QStringList FilterResultModel::lines() const
{
    QStringList result;
    result.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        result << line(row);
    return result;
}
