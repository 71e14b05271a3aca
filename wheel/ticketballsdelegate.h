#pragma once

#include <QStyledItemDelegate>

// Paints a ticket line ("01 02 03 04 05 06 + 05 09") as a row of drawn balls, the reds and then
// the blues; the item's text stays the line.
class TicketBallsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
