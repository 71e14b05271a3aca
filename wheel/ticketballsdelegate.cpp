/*
 * Paints a ticket line in two layers: the style draws the item without its text, then each number
 * in the line is drawn as a ball on top. The ball pixmaps are shared by all delegates and built on
 * first use.
 */
#include "ticketballsdelegate.h"

#include "ballpixmaps.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int Cell = 24;
constexpr int Gap = 10;

BallPixmaps &ticketBalls()
{
    static BallPixmaps pixmaps = [] {
        BallPixmaps p;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(10);
        font.setBold(true);
        p.setCell(Cell, font);
        return p;
    }();
    return pixmaps;
}

} // namespace

void TicketBallsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Only the copy loses its text, so selection and background look as usual and no digits show
    // between the balls.
    plain.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    const QString line = index.data(Qt::DisplayRole).toString();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    int x = option.rect.left() + 4;
    const int y = option.rect.top() + (option.rect.height() - Cell) / 2;
    bool blue = false;
    for (const QString &part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("+")) {
            blue = true;
            x += Gap;
            continue;
        }
        // toInt() gives 0 for a part that is not a number; such a part is skipped and takes no
        // room.
        const int number = part.toInt();
        if (number < 1)
            continue;
        painter->drawPixmap(
            x, y, blue ? ticketBalls().blue(number, ratio) : ticketBalls().red(number, ratio));
        x += Cell;
    }
}

QSize TicketBallsDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // In a line with a plus sign the spaces equal the balls: six reds and two blues have 8 spaces,
    // so the width is 8 + 10 + 192 = 210.
    const int balls = int(index.data(Qt::DisplayRole).toString().count(QLatin1Char(' ')));
    return {8 + Gap + balls * Cell, Cell + 4};
}
