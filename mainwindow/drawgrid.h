#pragma once

#include "drawgridmodel.h"

#include "uniformtableview.h"

#include <string>

class DrawTable;

// The draw grid (RxDBGrid1): the table's visible records, one row per draw, the current record
// selected. Read-only; selecting a row moves the table's current record. The rows cost no memory
// of their own, however many draws the table holds.
class DrawGrid : public UniformTableView
{
    Q_OBJECT
public:
    DrawGrid(DrawTable &table, QWidget *parent);

    DrawGridModel *gridModel() const;

    // What the empty grid of a new table says: where the import and the other windows are.
    static QString firstStartHint();

signals:
    // A left double click anywhere inside the grid (cells or titles).
    void doubleClickedInside();
    // Local files were dropped on the grid's rows.
    void filesDropped(const QStringList &paths);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void followTable(int row);
    void keepSelectionOnTableRow();
    void selectionMoved(const QModelIndex &current);
    void deleteCurrentRecord();
    int selectedRow() const;
    int rowOfStoredDraw(const std::string &bh) const;
    bool showsFirstStartHint() const;

    DrawTable &m_table;
    DrawGridModel *m_model;
    bool m_following = false;
};
