/*
 * Scrolls a trend sheet and passes its mouse events on as tooltips and a header menu. The vertical
 * scroll value is the index of the top row and the horizontal one a pixel offset; painting and hit
 * testing both start from these two and from footerTop, so what is under the mouse agrees with
 * what is painted. The view does not watch the sheet: after a change of rows or font, sheetChanged
 * has to renew the ranges and repaint.
 */
#include "trendview.h"

#include "trendsheet.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int DefaultRowsInView = 24;

} // namespace

// The sheet is kept by reference and read at once for the scroll ranges, so it must exist before
// the view and outlive it.
TrendView::TrendView(const TrendSheet &sheet, QWidget *parent)
    : QAbstractScrollArea(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("trendView"));
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    updateScrollBars();
}

QSize TrendView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {m_sheet.periodWidth() + m_sheet.scrollWidth() + frame +
                verticalScrollBar()->sizeHint().width(),
            m_sheet.headerHeight() + DefaultRowsInView * m_sheet.rowHeight() +
                m_sheet.footerHeight() + frame + horizontalScrollBar()->sizeHint().height()};
}

int TrendView::visibleRowCount() const
{
    const int body = viewport()->height() - m_sheet.headerHeight() - m_sheet.footerHeight();
    // Counts whole rows only: 500 pixels of body with rows of 24 give 20. At least 1 is returned,
    // so that a tiny window still has a usable page step.
    return std::max(1, body / m_sheet.rowHeight());
}

int TrendView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

bool TrendView::showsLastRow() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

// The ranges come first, because a scroll bar limits its value to the range it has; setting the
// value earlier would stop at the old end.
void TrendView::sheetChanged(bool atEnd)
{
    updateScrollBars();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TrendView::updateScrollBars()
{
    const int rows = visibleRowCount();
    // With 100 rows and 20 in view the maximum is 80, where rows 80 to 99 are shown. When all rows
    // fit, the range is 0 to 0 and showsLastRow is true.
    verticalScrollBar()->setRange(0, std::max(0, m_sheet.rowCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    const int width = viewport()->width() - m_sheet.periodWidth();
    horizontalScrollBar()->setRange(0, std::max(0, m_sheet.scrollWidth() - width));
    horizontalScrollBar()->setPageStep(std::max(1, width));
    // Ball columns are as wide as a row is high, so one step moves by one ball.
    horizontalScrollBar()->setSingleStep(m_sheet.rowHeight());
}

void TrendView::resizeEvent(QResizeEvent *event)
{
    // Has to be read before the range changes: shrinking from 20 rows to 15 raises the maximum
    // from 80 to 85, and a value of 80 would no longer count as the end.
    const bool atEnd = showsLastRow();
    QAbstractScrollArea::resizeEvent(event);
    sheetChanged(atEnd);
}

// Right under the last row when the rows end early, else at the bottom.
int TrendView::footerTop() const
{
    const int rowsEnd =
        m_sheet.headerHeight() + (m_sheet.rowCount() - firstVisibleRow()) * m_sheet.rowHeight();
    // With 500 pixels of body, rows of 24 and a header of 24, the last 20 rows end at 504, so the
    // footer starts there and not at 524.
    return std::min(rowsEnd, viewport()->height() - m_sheet.footerHeight());
}

void TrendView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int xOffset = horizontalScrollBar()->value();
    const int footer = footerTop();
    // Rounded up, so that a row cut off by the footer is painted too: 500 pixels take (500 + 23) /
    // 24 = 21 rows.
    const int rows =
        (footer - m_sheet.headerHeight() + m_sheet.rowHeight() - 1) / m_sheet.rowHeight();
    painter.save();
    painter.setClipRect(0, m_sheet.headerHeight(), width, footer - m_sheet.headerHeight());
    m_sheet.paintBody(painter, firstVisibleRow(), rows, m_sheet.headerHeight(), xOffset, width);
    painter.restore();
    // Header and footer must follow the body. paintBody sets a clip of its own, which replaces the
    // one above for the scrolled columns, so a partial last row can run below the footer's top
    // until the footer covers it.
    m_sheet.paintHeader(painter, xOffset, width);
    m_sheet.paintFooter(painter, footer, xOffset, width);
}

QString TrendView::toolTipAt(const QPoint &position) const
{
    const int column = m_sheet.columnAt(position.x(), horizontalScrollBar()->value());
    const int y = position.y();
    if (y < m_sheet.headerHeight())
        return m_sheet.headerToolTip(column);
    const int footer = footerTop();
    if (y >= footer)
        return m_sheet.footerToolTip((y - footer) / m_sheet.rowHeight(), column);
    // Whole rows below the header, counted from the top one: at scroll value 80, y = 100 gives 80
    // + 76 / 24 = 83.
    const int row = firstVisibleRow() + (y - m_sheet.headerHeight()) / m_sheet.rowHeight();
    return m_sheet.bodyToolTip(row, column);
}

int TrendView::headerRedAt(const QPoint &position) const
{
    if (position.y() < 0 || position.y() >= m_sheet.headerHeight())
        return 0;
    const int column = m_sheet.columnAt(position.x(), horizontalScrollBar()->value());
    return column >= 0 && column < RedBallCount ? column + 1 : 0;
}

bool TrendView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        const auto *request = static_cast<QContextMenuEvent *>(event);
        const int ball = headerRedAt(request->pos());
        if (ball == 0)
            return true;
        // popup returns at once, so the menu lives on the heap and deletes itself on closing, and
        // the action holds its own copy of the ball.
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("trendHeaderMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *add = menu->addAction(QStringLiteral("加入缩水号码池"));
        add->setObjectName(QStringLiteral("addToFilterPool"));
        connect(add, &QAction::triggered, this, [this, ball] { emit redForFilter(ball); });
        menu->popup(request->globalPos());
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
