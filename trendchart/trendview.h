#pragma once

#include <QAbstractScrollArea>

class TrendSheet;

// Shows a trend sheet: the header at the top and the footer rows at the bottom stay in view, and
// so does the period column when scrolling sideways. The vertical scroll bar counts rows, so a
// screen costs the same anywhere in the history.
class TrendView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    TrendView(const TrendSheet &sheet, QWidget *parent = nullptr);

    // The sheet's rows or sizes changed; atEnd keeps the last row in view.
    void sheetChanged(bool atEnd);
    bool showsLastRow() const;
    // The first row in view.
    int firstVisibleRow() const;
    int visibleRowCount() const;
    // The tooltip for a point of the viewport.
    QString toolTipAt(const QPoint &position) const;
    // The red ball whose header cell is at a point of the viewport, 0 when none.
    int headerRedAt(const QPoint &position) const;
    QSize sizeHint() const override;

signals:
    // The header's context action "加入缩水号码池" on a red ball's cell.
    void redForFilter(int ball);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void updateScrollBars();
    int footerTop() const;

    const TrendSheet &m_sheet;
};
