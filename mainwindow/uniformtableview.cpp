/*
 * Lays out, scrolls and paints a table from three numbers: the row height, the vertical bar's
 * value, which counts rows, and the header's offset, which counts pixels. verticalOffset() turns
 * the bar's value into pixels, and hit testing, cell rectangles, selection regions and painting
 * start from it, so they agree on where a row is. Changes to the model's rows, the row height or
 * the column widths lead to updateGeometries(), which sets the bars' ranges and the header's
 * place. The model knows columns by logical index, while key moves, selection and painting walk
 * them in visual order.
 */
#include "uniformtableview.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

UniformTableView::UniformTableView(QWidget *parent)
    : QAbstractItemView(parent), m_header(new QHeaderView(Qt::Horizontal, this))
{
    m_header->setSectionsClickable(true);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(m_header, &QHeaderView::sectionMoved, viewport(), QOverload<>::of(&QWidget::update));
    connect(m_header, &QHeaderView::geometriesChanged, this, &UniformTableView::updateGeometries);
}

void UniformTableView::setModel(QAbstractItemModel *model)
{
    // Runs while model() still gives the old model. Without it the old row signals would keep
    // calling rowsChanged(), and setting that model again later would connect them twice.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    m_header->setModel(model);
    if (!model)
        return;
    // Row changes only move the scroll bar's end: nothing is kept per row.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { rowsChanged(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { rowsChanged(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged(); });
}

void UniformTableView::rowsChanged()
{
    updateGeometries();
    viewport()->update();
}

void UniformTableView::setRowHeight(int height)
{
    // At least 1, as rows are found by dividing by the height.
    m_rowHeight = qMax(1, height);
    updateGeometries();
    viewport()->update();
}

int UniformTableView::columnWidth(int column) const
{
    return m_header->sectionSize(column);
}

void UniformTableView::setColumnWidth(int column, int width)
{
    m_header->resizeSection(column, width);
}

void UniformTableView::setShowGrid(bool show)
{
    m_showGrid = show;
    viewport()->update();
}

int UniformTableView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int UniformTableView::columnCount() const
{
    return model() ? model()->columnCount(rootIndex()) : 0;
}

int UniformTableView::topRow() const
{
    return verticalScrollBar()->value();
}

int UniformTableView::fullRowsVisible() const
{
    // A viewport 100 high with rows of 30 gives 3. One only 20 high would give 0, and Page Up and
    // Page Down would then stand still.
    return qMax(1, viewport()->height() / m_rowHeight);
}

int UniformTableView::columnViewportPosition(int column) const
{
    return m_header->sectionViewportPosition(column);
}

int UniformTableView::rowAt(int y) const
{
    // Division rounds toward zero, so without this y = -10 at offset 0 would give row 0.
    if (y < 0)
        return -1;
    const int row = (y + verticalOffset()) / m_rowHeight;
    return row < rowCount() ? row : -1;
}

int UniformTableView::columnAt(int x) const
{
    return m_header->logicalIndexAt(x);
}

QRect UniformTableView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() ||
        m_header->isSectionHidden(index.column()))
        return QRect();
    // With the grid shown a cell gives up its last pixel on the right and at the bottom, where
    // paintEvent() draws the lines: row 5 of height 30 at offset 60 starts at y = 90 and is 29
    // high.
    const int gridLine = m_showGrid ? 1 : 0;
    return QRect(columnViewportPosition(index.column()),
                 index.row() * m_rowHeight - verticalOffset(),
                 columnWidth(index.column()) - gridLine, m_rowHeight - gridLine);
}

void UniformTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int top = topRow();
    const int full = fullRowsVisible();
    // For EnsureVisible, row 17 with top 10 and 5 full rows gives 13, so that 13 to 17 show. A
    // result outside the bar's range, such as -3 for row 1 with PositionAtBottom, is brought back
    // into it by setValue().
    int newTop = top;
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            newTop = row;
        else if (row >= top + full)
            newTop = row - full + 1;
        break;
    case PositionAtTop:
        newTop = row;
        break;
    case PositionAtBottom:
        newTop = row - full + 1;
        break;
    case PositionAtCenter:
        newTop = row - full / 2;
        break;
    }
    verticalScrollBar()->setValue(newTop);

    // A column cut off on the right is moved in just far enough: left 300, width 100 and 250 shown
    // give 150. One wider than the viewport shows its left edge instead: width 200 with 150 shown
    // would give 350, so qMin takes 300.
    const int left = m_header->sectionPosition(index.column());
    const int width = columnWidth(index.column());
    const int shown = viewport()->width();
    const int offset = horizontalOffset();
    if (left < offset)
        horizontalScrollBar()->setValue(left);
    else if (left + width > offset + shown)
        horizontalScrollBar()->setValue(qMin(left, left + width - shown));
}

QModelIndex UniformTableView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    // A row found means the model has rows, so model() is not null below.
    if (row < 0 || column < 0)
        return QModelIndex();
    return model()->index(row, column, rootIndex());
}

// As QTableView moves: a row up or down, a page of whole rows, a column left or right, Home and
// End to the first and last column, with Ctrl to the first and last row.
QModelIndex UniformTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows == 0 || columns == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, m_header->logicalIndex(0), rootIndex());
    int row = current.row();
    // Left and right follow the columns as they stand on screen; the return line turns the visual
    // place back into the model's column.
    int visualColumn = m_header->visualIndex(current.column());
    const int lastRow = rows - 1;
    const int lastColumn = columns - 1;
    switch (cursorAction) {
    case MoveUp:
        row = qMax(0, row - 1);
        break;
    case MoveDown:
        row = qMin(lastRow, row + 1);
        break;
    case MoveLeft:
    case MovePrevious:
        visualColumn = qMax(0, visualColumn - 1);
        break;
    case MoveRight:
    case MoveNext:
        visualColumn = qMin(lastColumn, visualColumn + 1);
        break;
    case MoveHome:
        visualColumn = 0;
        if (modifiers & Qt::ControlModifier)
            row = 0;
        break;
    case MoveEnd:
        visualColumn = lastColumn;
        if (modifiers & Qt::ControlModifier)
            row = lastRow;
        break;
    case MovePageUp:
        row = qMax(0, row - fullRowsVisible());
        break;
    case MovePageDown:
        row = qMin(lastRow, row + fullRowsVisible());
        break;
    }
    return model()->index(row, m_header->logicalIndex(visualColumn), rootIndex());
}

int UniformTableView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

// Scrolled to the end, the last row sits on the bottom edge, as in QTableView.
int UniformTableView::verticalOffset() const
{
    const QScrollBar *bar = verticalScrollBar();
    // With 10 rows of 30 in a viewport 100 high the bar ends at 7. There the offset is 300 - 100 =
    // 200, not 210, so row 6 still shows its lower 10 pixels. A maximum of 0 means there is
    // nothing to scroll: without that test a single row in a viewport 20 high would be drawn 10
    // pixels too far up.
    if (bar->value() == bar->maximum() && bar->maximum() > 0)
        return qMax(0, rowCount() * m_rowHeight - viewport()->height());
    return bar->value() * m_rowHeight;
}

bool UniformTableView::isIndexHidden(const QModelIndex &index) const
{
    return m_header->isSectionHidden(index.column());
}

// As QTableView: the cells under the rectangle's corners bound the selection; a corner outside the
// cells selects nothing.
void UniformTableView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    // A drag up or to the left can give a rectangle of negative size; once normalized, its top
    // left corner has the smaller row.
    const QRect area = rect.normalized();
    const QModelIndex topLeft = indexAt(area.topLeft());
    const QModelIndex bottomRight = indexAt(area.bottomRight());
    if (!topLeft.isValid() || !bottomRight.isValid() ||
        !(model()->flags(topLeft) & Qt::ItemIsEnabled) ||
        !(model()->flags(bottomRight) & Qt::ItemIsEnabled))
        return;
    // Columns between the corners are taken as seen: if the header shows 0, 3, 1, a drag from
    // column 0 to column 1 takes 3 as well. Each column is a range of its own, as neighbours on
    // screen need not be neighbours in the model.
    const int left =
        qMin(m_header->visualIndex(topLeft.column()), m_header->visualIndex(bottomRight.column()));
    const int right =
        qMax(m_header->visualIndex(topLeft.column()), m_header->visualIndex(bottomRight.column()));
    QItemSelection selection;
    for (int visual = left; visual <= right; ++visual) {
        const int column = m_header->logicalIndex(visual);
        selection.select(model()->index(topLeft.row(), column, rootIndex()),
                         model()->index(bottomRight.row(), column, rootIndex()));
    }
    selectionModel()->select(selection, command);
}

QRegion UniformTableView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int offset = verticalOffset();
    const int top = offset / m_rowHeight;
    // One row can be cut off at the top and one at the bottom, so two more than the full rows can
    // be in sight. Clipping to them keeps the region small however many rows are selected.
    const int bottom = top + fullRowsVisible() + 1;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const int first = qMax(range.top(), top);
        const int last = qMin(range.bottom(), bottom);
        if (first > last)
            continue;
        region += QRect(0, first * m_rowHeight - offset, viewport()->width(),
                        (last - first + 1) * m_rowHeight);
    }
    return region;
}

void UniformTableView::updateGeometries()
{
    // Changing the margins resizes the viewport, and that or the header's geometriesChanged can
    // lead back here.
    if (m_updatingGeometries)
        return;
    m_updatingGeometries = true;
    const int titleHeight = qMax(m_header->minimumHeight(), m_header->sizeHint().height());
    // The margin comes first: it frees a strip above the viewport, and the header is then placed
    // by the viewport's new geometry.
    setViewportMargins(0, m_header->isHidden() ? 0 : titleHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - titleHeight, area.width(), titleHeight);

    const int full = fullRowsVisible();
    verticalScrollBar()->setRange(0, qMax(0, rowCount() - full));
    verticalScrollBar()->setPageStep(full);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, qMax(0, m_header->length() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(qMax(1, m_rowHeight));
    m_header->setOffset(horizontalOffset());
    m_updatingGeometries = false;
    // Comes last, since the base class places widgets in cells, such as open editors, by
    // visualRect(), which needs the new ranges.
    QAbstractItemView::updateGeometries();
}

void UniformTableView::scrollContentsBy(int dx, int dy)
{
    // dy counts rows, not pixels, and the last step can be shorter: from 6 to 7 in the example in
    // verticalOffset() is 20 pixels, not 30. Redrawing the whole viewport is right for both.
    Q_UNUSED(dy);
    if (dx != 0)
        m_header->setOffset(horizontalOffset());
    viewport()->update();
}

// Cells as QTableView paints them: the row panel, then the delegate; grid lines on the right and
// bottom edge of each cell, as far as the cells go.
void UniformTableView::paintEvent(QPaintEvent *event)
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows == 0 || columns == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.showDecorationSelected = true;
    const QRect dirty = event->rect();
    const int offset = verticalOffset();
    const int top = offset / m_rowHeight;
    const int last = qMin(rows - 1, top + viewport()->height() / m_rowHeight + 1);
    const QModelIndex current = currentIndex();
    const bool focused = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selection = selectionModel();

    for (int row = top; row <= last; ++row) {
        for (int visual = 0; visual < columns; ++visual) {
            const int column = m_header->logicalIndex(visual);
            if (m_header->isSectionHidden(column))
                continue;
            const QModelIndex index = model()->index(row, column, rootIndex());
            QStyleOptionViewItem cell = option;
            cell.rect = visualRect(index);
            if (!cell.rect.intersects(dirty))
                continue;
            if (selection && selection->isSelected(index))
                cell.state |= QStyle::State_Selected;
            // In an enabled view a disabled item takes the disabled colours; in a disabled view
            // each cell keeps the state and colours of the shared option.
            if (option.state & QStyle::State_Enabled) {
                QPalette::ColorGroup group = QPalette::Normal;
                if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                    cell.state &= ~QStyle::State_Enabled;
                    group = QPalette::Disabled;
                }
                cell.palette.setCurrentColorGroup(group);
            }
            if (focused && index == current)
                cell.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
        }
    }
    if (!m_showGrid)
        return;
    const QColor gridColour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    painter.setPen(QPen(gridColour, 1, Qt::SolidLine));
    // Lines stop with the cells, not at the viewport's edge: 3 rows of 30, unscrolled, give a
    // bottom of 89 when the dirty area reaches further.
    const int bottom = qMin(dirty.bottom(), (last + 1) * m_rowHeight - offset - 1);
    const int right = qMin(dirty.right(), m_header->length() - m_header->offset() - 1);
    for (int row = top; row <= last; ++row) {
        // This is the pixel visualRect() left free: unscrolled, row 0 covers y 0 to 28 and its
        // line is at 29.
        const int y = (row + 1) * m_rowHeight - offset - 1;
        painter.drawLine(dirty.left(), y, right, y);
    }
    for (int visual = 0; visual < columns; ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, dirty.top(), x, bottom);
    }
}
