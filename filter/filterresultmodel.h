#pragma once

#include "ticket.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The surviving combinations as a list of bet lines, made when shown: the model keeps only the
// red masks (8 bytes a combination) and the chosen blues, so a million rows cost 8 MB.
class FilterResultModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setResult(std::shared_ptr<const std::vector<RedMask>> reds, BlueMask blues);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString line(int row) const;
    QStringList lines() const;

private:
    std::shared_ptr<const std::vector<RedMask>> m_reds;
    BlueMask m_blues = 0;
};
