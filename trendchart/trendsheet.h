#pragma once

#include "ballpixmaps.h"
#include "drawfigures.h"
#include "textstamps.h"
#include "trendhistory.h"

#include <QFont>
#include <QString>

#include <vector>

class DrawTable;
class QPainter;

// The trend chart's table: the period column, the 33 red and 16 blue ball columns and the figure
// columns; a header row, one row per chosen draw, and the footer rows. It knows the sizes of
// everything from its font and paints any part of itself, for the view and for the exported
// picture alike. The period column stays put: the other columns are painted shifted left by
// xOffset and clipped to the right of it.
class TrendSheet
{
public:
    static constexpr int BallColumnCount = BallButtonCount;
    static constexpr int ColumnCount = BallColumnCount + DrawFigureCount;
    static constexpr int PeriodColumn = -1;
    static constexpr int NoColumn = -2;

    explicit TrendSheet(const QFont &font = QFont());

    void setFont(const QFont &font);
    // The draws [first, last) of history, whose periods are read from table (which must hold the
    // same draws), and their footer figures.
    void setRows(const TrendHistory *history, const DrawTable *table, int first, int last,
                 const TrendHistory::Summaries &summaries);
    void setOmissionShown(bool shown) { m_omissionShown = shown; }
    bool omissionShown() const { return m_omissionShown; }

    int rowCount() const { return m_last - m_first; }
    int firstDraw() const { return m_first; }
    int rowHeight() const { return m_cell; }
    int headerHeight() const { return m_cell; }
    int footerHeight() const { return m_cell * FooterRowCount; }
    int periodWidth() const { return m_periodWidth; }
    // The width of the columns right of the period column.
    int scrollWidth() const { return m_columnX.back(); }

    void paintHeader(QPainter &painter, int xOffset, int width) const;
    // Rows firstRow .. firstRow + count - 1, the first at y.
    void paintBody(QPainter &painter, int firstRow, int count, int y, int xOffset, int width) const;
    void paintFooter(QPainter &painter, int y, int xOffset, int width) const;

    // The column under x (PeriodColumn, 0..ColumnCount - 1, or NoColumn).
    int columnAt(int x, int xOffset) const;
    QString headerToolTip(int column) const;
    QString bodyToolTip(int row, int column) const;
    QString footerToolTip(int footerRow, int column) const;

    // The texts as the table shows them: the period, a drawn ball's number or the omission, a
    // figure; and a footer row's title and figures.
    QString periodText(int row) const;
    QString cellText(int row, int column, int omission) const;
    QString footerText(int footerRow, int column) const;
    // A ball's footer figure as its cell shows it: figures too wide for the cell are shortened
    // (counts of ten thousand and more in whole 万, fractions of long averages dropped); the
    // whole figure is in the cell's tooltip and in the CSV.
    static QString shownFigure(const QString &figure);
    // The texts (of one font) a figure is drawn with in a ball's footer cell, whose width it
    // fits.
    TextStamps &figureStamps(const QString &shown) const;
    static QString columnTitle(int column);
    const TrendHistory *history() const { return m_history; }

private:
    int columnX(int column) const { return m_columnX[column]; }
    int columnWidth(int column) const { return m_columnX[column + 1] - m_columnX[column]; }
    void paintGrid(QPainter &painter, int y, int height) const;
    void paintRowBackground(QPainter &painter, int row, int y) const;
    void paintOmissions(QPainter &painter, int row, int y, const TrendHistory::Omissions &omissions,
                        int firstColumn, int lastColumn) const;
    void paintRowTexts(QPainter &painter, int row, int y, int firstColumn, int lastColumn) const;
    void paintInvalidDraw(QPainter &painter, int row, int y) const;
    void paintBalls(QPainter &painter, int row, int y, int firstColumn, int lastColumn) const;
    void paintBlueLine(QPainter &painter, int firstRow, int count, int y) const;
    std::pair<int, int> visibleColumns(int xOffset, int width) const;

    QFont m_font;
    QFont m_smallFont;
    QFont m_narrowFont;  // footer figures of four characters with a point ("16.4")
    QFont m_compactFont; // other footer figures of four characters or more ("1091", "18万"),
                         // and of three where the font leaves them no gap
    bool m_threeFitInFont = true;
    QFont m_ballFont;
    int m_cell = 24;
    int m_periodWidth = 64;
    std::vector<int> m_columnX; // left edges of the columns right of the period, and the end
    const TrendHistory *m_history = nullptr;
    const DrawTable *m_table = nullptr;
    int m_first = 0;
    int m_last = 0;
    TrendHistory::Summaries m_summaries{};
    bool m_omissionShown = true;
    // What painting keeps for the next paint: texts laid out and balls shaded once.
    mutable TextStamps m_texts;
    mutable TextStamps m_omissionTexts;
    mutable TextStamps m_narrowTexts;
    mutable TextStamps m_compactTexts;
    mutable BallPixmaps m_balls;
};
