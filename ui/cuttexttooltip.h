#pragma once

#include <QStyledItemDelegate>

// Paints cells as usual; a cell whose text does not fit its width, and is shown cut, tells its
// whole text in a tooltip. A tooltip the model gives is shown as it is.
class CutTextToolTipDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Whether the cell at index shows its text cut in view.
    static bool isCut(const QAbstractItemView *view, const QModelIndex &index);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

// Installs the delegate on every cell of view.
void showCutTextInToolTips(QAbstractItemView *view);
