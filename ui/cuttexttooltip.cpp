/*
 * Finds out at the moment of hovering whether a cell's text is cut, by laying the cell out again
 * through the view's style and measuring the text. Nothing is remembered between events, so
 * changed column widths and texts count at once.
 */
#include "cuttexttooltip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

bool CutTextToolTipDelegate::isCut(const QAbstractItemView *view, const QModelIndex &index)
{
    // A cell served by another kind of delegate counts as not cut.
    auto *delegate = qobject_cast<CutTextToolTipDelegate *>(view->itemDelegateForIndex(index));
    if (!delegate || !index.isValid())
        return false;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = view->visualRect(index);
    // Fills in the text and font for this index, so the measuring below uses the cell's own font.
    delegate->initStyleOption(&option, index);
    if (option.text.isEmpty())
        return false;
    QStyle *style = view->style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // The style leaves this much room on either side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // With a text rectangle 100 wide and a margin of 3, a text of 95 is cut and one of 94 is not.
    return option.fontMetrics.horizontalAdvance(option.text) > textRect.width() - 2 * margin;
}

bool CutTextToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                       const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() ||
        index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (!isCut(view, index)) {
        // A neighbouring cell's tooltip may still be showing.
        QToolTip::hideText();
        return true;
    }
    // The rectangle ties the tooltip to this cell: it goes away once the mouse leaves it.
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                       option.rect);
    return true;
}

void showCutTextInToolTips(QAbstractItemView *view)
{
    // A view does not take ownership of its delegate, so the view is made its parent and deletes
    // it.
    view->setItemDelegate(new CutTextToolTipDelegate(view));
}
