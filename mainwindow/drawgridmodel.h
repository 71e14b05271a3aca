#pragma once

#include "drawtable.h"

#include <QAbstractTableModel>

// The grid's data source (DataSource1): the table's grid rows as a read-only model. Listens to
// the table and turns its notifications into the model's row signals.
class DrawGridModel : public QAbstractTableModel, public DrawTableListener
{
    Q_OBJECT
public:
    explicit DrawGridModel(DrawTable &table, QObject *parent = nullptr);
    ~DrawGridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The rows grow while the table is still being read; scrolled to the bottom, the view reads
    // the next draws at once.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // True while the table inserts or removes rows: a view's current row moving then is the
    // table's doing, not the user's.
    bool isChangingRows() const { return m_changingRows; }

signals:
    // The table's current grid row moved (-1: none).
    void currentGridRowChanged(int row);

private:
    void rowsAboutToBeInserted(int first, int last) override;
    void rowsInserted() override;
    void rowsAboutToBeRemoved(int first, int last) override;
    void rowsRemoved() override;
    void rowChanged(int row) override;
    void currentRowChanged(int row) override;

    DrawTable &m_table;
    bool m_changingRows = false;
};
