#include "checklistbox.h"

#include "checklistdelegate.h"

CheckListBox::CheckListBox(const QString &objectName, int columns, int rowHeight, QWidget *parent)
    : QListWidget(parent), m_columns(columns), m_rowHeight(rowHeight)
{
    setObjectName(objectName);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CheckListDelegate(this));

    QAbstractItemModel *lines = model();
    connect(lines, &QAbstractItemModel::rowsInserted, this,
            &CheckListBox::allowScrollBarWhenNeeded);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &CheckListBox::allowScrollBarWhenNeeded);
    connect(lines, &QAbstractItemModel::modelReset, this, &CheckListBox::allowScrollBarWhenNeeded);
}

void CheckListBox::resizeEvent(QResizeEvent *event)
{
    setGridSize(QSize((width() - 2 * frameWidth()) / m_columns, m_rowHeight));
    allowScrollBarWhenNeeded();
    QListWidget::resizeEvent(event);
}

// The list's model outlives this part of the object and empties itself when it goes: by then
// there is no list left to lay out.
CheckListBox::~CheckListBox()
{
    disconnect(model(), nullptr, this, nullptr);
}

// A wrapping top-to-bottom list lays out its rows as if its scroll bar were shown whenever the
// bar may appear, which would cost a row. The bar is allowed only once the lines no longer fit
// in the visible columns, as it then shows anyway.
void CheckListBox::allowScrollBarWhenNeeded()
{
    const QSize inside = size() - 2 * QSize(frameWidth(), frameWidth());
    const int rows = inside.height() / gridSize().height();
    const int columns = inside.width() / gridSize().width();
    setHorizontalScrollBarPolicy(count() > rows * columns ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
}
