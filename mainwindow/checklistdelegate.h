#pragma once

#include <QStyledItemDelegate>

// Draws the items of a check list the way a classic check-list box does: a 13-pixel check box
// two pixels from the left, the text right after it, the selection behind the text only. Keeps
// the text of narrow columns whole where the style's own margins would elide it.
class CheckListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the check box of an item drawn in itemRect sits.
    static QRect checkRect(const QRect &itemRect);
    static QRect textRect(const QRect &itemRect);
};
