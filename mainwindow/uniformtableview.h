#pragma once

#include <QAbstractItemView>

class QHeaderView;

// A table view whose rows all have one height. It keeps nothing per row: a row's place follows
// from its number, so a million rows cost what ten do. Columns have a horizontal header of
// their own (movable and resizable as in QTableView); there are no row titles. Rows are
// scrolled a row at a time, columns a pixel at a time. Selection and keys behave as in
// QTableView.
class UniformTableView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit UniformTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    QHeaderView *horizontalHeader() const { return m_header; }
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool show);
    // The row at y in the viewport, -1 below the last.
    int rowAt(int y) const;
    int columnAt(int x) const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowCount() const;
    int columnCount() const;
    int topRow() const;
    // Rows wholly inside the viewport, at least one.
    int fullRowsVisible() const;
    int columnViewportPosition(int column) const;
    void rowsChanged();

    QHeaderView *m_header;
    int m_rowHeight = 30;
    bool m_showGrid = true;
    bool m_updatingGeometries = false;
};
