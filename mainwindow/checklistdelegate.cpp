/*
 * Paints a checkable row as a fixed-size box followed by its text, and flips the check state on a
 * left click in the box or on a key press. Painting and hit testing both take the box from
 * checkRect, so the area that reacts is the one that was drawn. A toggle goes only into the model,
 * and paint reads the state back from there.
 */
#include "checklistdelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int CheckLeft = 2;
constexpr int CheckSize = 13;
constexpr int TextLeft = CheckLeft + CheckSize + 2;

void toggle(QAbstractItemModel *model, const QModelIndex &index)
{
    // Anything but Checked turns into Checked, a partial check included.
    const auto state = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    model->setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace

QRect CheckListDelegate::checkRect(const QRect &itemRect)
{
    // Centred vertically: in a row 17 pixels high the box starts (17 - 13) / 2 = 2 pixels below
    // the top.
    return {itemRect.left() + CheckLeft, itemRect.top() + (itemRect.height() - CheckSize) / 2,
            CheckSize, CheckSize};
}

QRect CheckListDelegate::textRect(const QRect &itemRect)
{
    return itemRect.adjusted(TextLeft, 0, 0, 0);
}

void CheckListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    QStyleOptionViewItem check(item);
    check.rect = checkRect(item.rect);
    // The copied state is cleared first so that the box shows neither selection nor focus; a
    // partial check is then drawn as Off.
    check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange |
                     QStyle::State_Selected | QStyle::State_HasFocus);
    check.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);

    const bool selected = item.state & QStyle::State_Selected;
    const QRect text = textRect(item.rect);
    const QPalette::ColorGroup group =
        item.state & QStyle::State_Enabled
            ? (item.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    painter->save();
    if (selected) {
        // The two extra pixels leave one on each side of the text, which is drawn one pixel in. A
        // 60-pixel text gets a 62-pixel highlight, cut to the text area in a narrow column.
        const int textWidth = item.fontMetrics.horizontalAdvance(item.text) + 2;
        painter->fillRect(
            QRect(text.left(), text.top(), qMin(textWidth, text.width()), text.height()),
            item.palette.brush(group, QPalette::Highlight));
    }
    painter->setFont(item.font);
    painter->setPen(
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, item.text);
    painter->restore();

    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(item);
        focus.rect = text;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

bool CheckListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton ||
            !checkRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        toggle(model, index);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click on the box is a click of its own.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only claims the event. The release that follows does the toggling, so a double click
        // toggles twice and a toggle here would make it three.
        return checkRect(option.rect).contains(mouse->position().toPoint());
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        toggle(model, index);
        return true;
    }
    default:
        return false;
    }
}
