/*
 * Turns a range of draws into a painted table and its texts. setFont derives the cell size, the
 * fonts and the column edges that painting, hit testing and tooltips read; setRows chooses the
 * draws. Rows count from the first chosen draw, so m_first + row is the index into both the
 * history and the stored table. Header, body and footer are painted alike: visibleColumns picks
 * the columns, the painter is shifted and clipped for the scrolled part, and both are undone
 * before the period column is painted. Painting fills mutable caches, so the const paint methods
 * still change state inside the sheet.
 */
#include "trendsheet.h"

#include "balltext.h"
#include "drawtable.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

const QColor RedHeaderText(178, 24, 24);
const QColor BlueHeaderText(22, 72, 170);
const QColor OmissionText(160, 160, 160);
const QColor GridLine(226, 226, 226);
const QColor ZoneLine(150, 150, 150);
const QColor AreaLine(80, 80, 80);
const QColor HeaderBackground(238, 240, 244);
const QColor FooterBackground(246, 244, 232);
const QColor OddRowBackground(250, 250, 250);
const QColor RedAreaTint(255, 247, 247);
const QColor BlueAreaTint(246, 249, 255);
const QColor InvalidBackground(228, 228, 228);
const QColor InvalidText(140, 140, 140);
const QColor BlueLineColour(30, 96, 214, 150);

bool isRedColumn(int column)
{
    return column >= 0 && column < RedBallCount;
}

bool isBlueColumn(int column)
{
    return column >= RedBallCount && column < TrendSheet::BallColumnCount;
}

// Both colours count from 1: columns 0 to 32 give 1 to 33, and column 33, the first blue one,
// gives 33 - 33 + 1 = 1.
int ballNumber(int column)
{
    return isRedColumn(column) ? column + 1 : column - RedBallCount + 1;
}

QString ballName(int column)
{
    return (isRedColumn(column) ? QStringLiteral("红球 ") : QStringLiteral("蓝球 ")) +
           ballText(ballNumber(column));
}

bool drawHolds(const DrawBalls &draw, int column)
{
    if (isRedColumn(column))
        return draw.hasRed(column + 1);
    // Whatever is not a red column is compared with the blue ball's, so column must be a ball
    // column. The blue number is turned into a column only for a valid draw.
    return draw.isValid() && blueBallIndex(draw.blue) == column;
}

} // namespace

TrendSheet::TrendSheet(const QFont &font)
{
    setFont(font);
}

// All sizes are derived again here, in an order that matters: the cell from the font, the small
// font from the cell, the fitted fonts from the small font, then the caches and the column edges.
// A view of the sheet has to renew its scroll ranges afterwards.
void TrendSheet::setFont(const QFont &font)
{
    m_font = font;
    const QFontMetrics metrics(font);
    // Square cells, so that the balls are round and hold two digits.
    m_cell = std::max(metrics.horizontalAdvance(QStringLiteral("00")) + 12, metrics.height() + 8);
    m_smallFont = font;
    // In whole pixels: a cell of 24 gives 216 / 20 = 10. Cells below 18 would give 7 or less and
    // get 8 instead.
    m_smallFont.setPixelSize(std::max(8, m_cell * 9 / 20));
    // The largest sizes at which the widest figures of their kind leave room of gap pixels in
    // the cell.
    const auto fitted = [this](const QStringList &widest, int gap) {
        QFont fitting = m_smallFont;
        const auto fits = [&fitting, &widest, gap, this] {
            const QFontMetrics fittingMetrics(fitting);
            return std::all_of(widest.begin(), widest.end(), [&](const QString &text) {
                return fittingMetrics.horizontalAdvance(text) <= m_cell - gap;
            });
        };
        // Shrinks by a pixel at a time from the small font, so a fitted font is never larger than
        // that one. At 7 pixels it stops whether or not the texts fit.
        while (fitting.pixelSize() > 7 && !fits())
            fitting.setPixelSize(fitting.pixelSize() - 1);
        return fitting;
    };
    m_narrowFont = fitted({QStringLiteral("99.9")}, 5);
    // Measured in the table's own font. When three digits leave less than 3 pixels, figureStamps
    // draws them in the compact font instead.
    m_threeFitInFont = metrics.horizontalAdvance(QStringLiteral("999")) <= m_cell - 3;
    m_compactFont = fitted({QStringLiteral("9999"), QStringLiteral("99万")}, 3);
    m_ballFont = font;
    m_ballFont.setBold(true);
    m_ballFont.setPixelSize(std::max(9, m_cell / 2));
    // Each cache draws at the size last given to it, so one left out here would keep the old size
    // inside the new cells.
    m_texts.setFont(m_font);
    m_omissionTexts.setFont(m_smallFont);
    m_narrowTexts.setFont(m_narrowFont);
    m_compactTexts.setFont(m_compactFont);
    m_balls.setCell(m_cell, m_ballFont);
    m_periodWidth = std::max(metrics.horizontalAdvance(QStringLiteral("0000000")),
                             metrics.horizontalAdvance(QStringLiteral("出现次数"))) +
                    16;
    // Starts over from one edge at 0, because setFont can run again on the same sheet. Each column
    // then appends its right edge, which makes ColumnCount + 1 entries: columnWidth relies on the
    // extra one for the last column, and scrollWidth returns it.
    m_columnX.assign(1, 0);
    for (int column = 0; column < BallColumnCount; ++column)
        m_columnX.push_back(m_columnX.back() + m_cell);
    const int figureWidth = std::max(metrics.horizontalAdvance(QStringLiteral("奇偶比")),
                                     metrics.horizontalAdvance(QStringLiteral("10-10-10"))) +
                            14;
    for (int figure = 0; figure < DrawFigureCount; ++figure)
        m_columnX.push_back(m_columnX.back() + figureWidth);
}

// History and table are kept as pointers and read at each paint and tooltip, so they must stay
// alive as long as the sheet shows them. The summaries are copied, and have to be set again when
// the range changes.
void TrendSheet::setRows(const TrendHistory *history, const DrawTable *table, int first, int last,
                         const TrendHistory::Summaries &summaries)
{
    m_history = history;
    m_table = table;
    m_first = first;
    // A last before first means no rows, so rowCount never goes negative: first 50 and last 40
    // store 50 and 50.
    m_last = std::max(first, last);
    m_summaries = summaries;
}

// Gives the half-open range of columns that touch the view right of the period column. With cells
// of 24, an xOffset of 30 and 70 pixels of room, left is 30 and right is 100. The first edge
// beyond 30 is 48, at index 2, so column 1 (24 to 47) is the first; the first edge not before 100
// is 120, at index 5, so the range ends before column 5.
std::pair<int, int> TrendSheet::visibleColumns(int xOffset, int width) const
{
    const int left = xOffset;
    const int right = xOffset + width - m_periodWidth;
    const auto begin = std::upper_bound(m_columnX.begin(), m_columnX.end(), left);
    const auto end = std::lower_bound(m_columnX.begin(), m_columnX.end(), right);
    const int first = std::max(0, int(begin - m_columnX.begin()) - 1);
    // When the view reaches past the last edge, the search ends at ColumnCount + 1, which is no
    // column; the limit brings it back.
    const int last = std::min(ColumnCount, int(end - m_columnX.begin()));
    return {first, last};
}

// Cell borders, the zone lines after reds 11 and 22, and the lines around the blue area.
void TrendSheet::paintGrid(QPainter &painter, int y, int height) const
{
    // The x positions are those of the shifted painter, so callers translate and clip first. The
    // light line is drawn at nearly every edge and the darker pens then cover it at 11, 22 and the
    // area borders; in the reverse order it would cut through them.
    painter.setPen(GridLine);
    for (int column = 1; column < ColumnCount; ++column)
        painter.drawLine(columnX(column), y, columnX(column), y + height - 1);
    painter.setPen(QPen(ZoneLine, 1));
    for (int column : {11, 22})
        painter.drawLine(columnX(column), y, columnX(column), y + height - 1);
    painter.setPen(QPen(AreaLine, 2));
    for (int column : {0, RedBallCount, BallColumnCount})
        painter.drawLine(columnX(column), y, columnX(column), y + height - 1);
}

void TrendSheet::paintHeader(QPainter &painter, int xOffset, int width) const
{
    painter.save();
    // Filled before the clip is set, so that the background also reaches under the period title.
    painter.fillRect(0, 0, width, m_cell, HeaderBackground);
    painter.setClipRect(m_periodWidth, 0, width - m_periodWidth, m_cell);
    painter.translate(m_periodWidth - xOffset, 0);
    const auto [first, last] = visibleColumns(xOffset, width);
    for (int column = first; column < last; ++column) {
        painter.setPen(isRedColumn(column)    ? RedHeaderText
                       : isBlueColumn(column) ? BlueHeaderText
                                              : QColor(Qt::black));
        m_texts.draw(painter, QRect(columnX(column), 0, columnWidth(column), m_cell),
                     columnTitle(column));
    }
    paintGrid(painter, 0, m_cell);
    painter.restore();
    painter.setPen(Qt::black);
    m_texts.draw(painter, QRect(0, 0, m_periodWidth, m_cell), columnTitle(PeriodColumn));
    painter.setPen(AreaLine);
    painter.drawLine(0, m_cell - 1, width, m_cell - 1);
}

void TrendSheet::paintBody(QPainter &painter, int firstRow, int count, int y, int xOffset,
                           int width) const
{
    // Callers may ask for more rows than there are: from row 90 of 100, a count of 24 becomes 10.
    // A firstRow past the end gives a negative count, and nothing is painted.
    count = std::min(count, rowCount() - firstRow);
    if (!m_history || count <= 0 || firstRow < 0)
        return;
    // Fetched in one call for the whole block, so omissions[r] belongs to row firstRow + r, not to
    // row r.
    const std::vector<TrendHistory::Omissions> omissions =
        m_history->omissionRows(m_first + firstRow, count);
    const auto [firstColumn, lastColumn] = visibleColumns(xOffset, width);
    painter.save();
    painter.setClipRect(m_periodWidth, y, width - m_periodWidth, count * m_cell);
    painter.translate(m_periodWidth - xOffset, 0);
    // Texts of one font after another, so that the painter changes its font seldom.
    for (int r = 0; r < count; ++r)
        paintRowBackground(painter, firstRow + r, y + r * m_cell);
    if (m_omissionShown) {
        painter.setPen(OmissionText);
        for (int r = 0; r < count; ++r)
            paintOmissions(painter, firstRow + r, y + r * m_cell, omissions[r], firstColumn,
                           lastColumn);
    }
    for (int r = 0; r < count; ++r)
        paintRowTexts(painter, firstRow + r, y + r * m_cell, firstColumn, lastColumn);
    // From here on the order decides what stays visible. An invalid draw's cell has to cover the
    // grid lines over its reds, and the balls come after the blue line so that it passes beneath
    // them.
    paintGrid(painter, y, count * m_cell);
    for (int r = 0; r < count; ++r)
        paintInvalidDraw(painter, firstRow + r, y + r * m_cell);
    paintBlueLine(painter, firstRow, count, y);
    for (int r = 0; r < count; ++r)
        paintBalls(painter, firstRow + r, y + r * m_cell, firstColumn, lastColumn);
    // Drops the shift and the clip, so the period cells below stay at the left edge whatever
    // xOffset is.
    painter.restore();
    painter.save();
    painter.setFont(m_font);
    for (int r = 0; r < count; ++r) {
        const int row = firstRow + r;
        const bool valid = m_history->draw(m_first + row).isValid();
        const QRect cell(0, y + r * m_cell, m_periodWidth, m_cell);
        painter.fillRect(cell, valid ? HeaderBackground : InvalidBackground);
        painter.setPen(valid ? QColor(Qt::black) : InvalidText);
        painter.drawText(cell, Qt::AlignCenter, periodText(row));
        painter.setPen(GridLine);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    painter.restore();
}

void TrendSheet::paintRowBackground(QPainter &painter, int row, int y) const
{
    const int redEnd = columnX(RedBallCount);
    const int blueEnd = columnX(BallColumnCount);
    if (!m_history->draw(m_first + row).isValid()) {
        painter.fillRect(0, y, scrollWidth(), m_cell, InvalidBackground);
    } else {
        // The stripes follow the row's place in the sheet, not on the screen, so a row keeps its
        // tint while scrolling.
        painter.fillRect(0, y, redEnd, m_cell, row % 2 ? RedAreaTint : QColor(Qt::white));
        painter.fillRect(redEnd, y, blueEnd - redEnd, m_cell,
                         row % 2 ? BlueAreaTint : QColor(Qt::white));
        painter.fillRect(blueEnd, y, scrollWidth() - blueEnd, m_cell,
                         row % 2 ? OddRowBackground : QColor(Qt::white));
    }
    painter.setPen(GridLine);
    painter.drawLine(0, y + m_cell - 1, scrollWidth(), y + m_cell - 1);
}

// An invalid draw's reds are not shown: its stored texts stand where they would be.
void TrendSheet::paintOmissions(QPainter &painter, int row, int y,
                                const TrendHistory::Omissions &omissions, int firstColumn,
                                int lastColumn) const
{
    const bool valid = m_history->draw(m_first + row).isValid();
    for (int column = firstColumn; column < std::min(lastColumn, BallColumnCount); ++column) {
        // An omission of 0 means that the ball came in this very draw; paintBalls fills that cell.
        if (omissions[column] != 0 && (valid || !isRedColumn(column)))
            m_omissionTexts.draw(painter, QRect(columnX(column), y, m_cell, m_cell),
                                 omissions[column]);
    }
}

void TrendSheet::paintRowTexts(QPainter &painter, int row, int y, int firstColumn,
                               int lastColumn) const
{
    const int draw = m_first + row;
    const DrawBalls trendDraw = m_history->draw(draw);
    if (!trendDraw.isValid())
        return;
    // The second draw is the one before in the history, not the row above. The first row of a
    // chosen range is thus still compared with its real predecessor, which is not shown.
    const auto figures = drawFigureTexts(trendDraw, m_history->draw(draw - 1));
    painter.setPen(Qt::black);
    for (int figure = 0; figure < DrawFigureCount; ++figure) {
        const int column = BallColumnCount + figure;
        if (column < firstColumn || column >= lastColumn)
            continue;
        m_texts.draw(painter, QRect(columnX(column), y, columnWidth(column), m_cell),
                     QString::fromStdString(figures[figure]));
    }
}

// The stored texts of an invalid draw stand in one cell over its reds, which no line crosses.
void TrendSheet::paintInvalidDraw(QPainter &painter, int row, int y) const
{
    const int draw = m_first + row;
    if (m_history->draw(draw).isValid())
        return;
    QStringList texts;
    // Field 0 holds the period, so the numbers start at field 1. The same index is used for
    // history and table, which is why both must hold the same draws.
    for (int field = 1; field <= BallsPerDraw; ++field) {
        const std::string_view text = m_table->storedText(draw, field);
        texts << QString::fromUtf8(text.data(), int(text.size()));
    }
    const int redEnd = columnX(RedBallCount);
    // Inside the lines around the red area and above the row's bottom line.
    painter.fillRect(1, y, redEnd - 2, m_cell - 1, InvalidBackground);
    painter.setFont(m_font);
    painter.setPen(InvalidText);
    painter.drawText(QRect(0, y, redEnd, m_cell), Qt::AlignCenter,
                     QStringLiteral("无效号码：") + texts.join(QLatin1Char(' ')));
}

void TrendSheet::paintBalls(QPainter &painter, int row, int y, int firstColumn,
                            int lastColumn) const
{
    const DrawBalls draw = m_history->draw(m_first + row);
    if (!draw.isValid())
        return;
    // The balls are asked for at the ratio of the device painted on, which may differ between a
    // screen and a picture.
    const qreal ratio = painter.device()->devicePixelRatio();
    for (int column = std::max(firstColumn, 0); column < std::min(lastColumn, RedBallCount);
         ++column) {
        if (draw.hasRed(column + 1))
            painter.drawPixmap(columnX(column), y, m_balls.red(column + 1, ratio));
    }
    const int blueColumn = blueBallIndex(draw.blue);
    // A draw has one blue ball, so a test against the visible range takes the place of a loop.
    if (blueColumn >= firstColumn && blueColumn < lastColumn)
        painter.drawPixmap(columnX(blueColumn), y, m_balls.blue(draw.blue, ratio));
}

// The line runs from blue ball to blue ball across invalid rows, and on beyond the rows painted
// so that it leaves the screen where it would continue.
void TrendSheet::paintBlueLine(QPainter &painter, int firstRow, int count, int y) const
{
    QPolygonF points;
    // One row more on either side, as far as the sheet has them: for rows 10 to 33 the points come
    // from rows 9 to 34. With y at 24 and cells of 24, row 9 lies at 24 - 24 + 12 = 12, above the
    // body, and the clip set by paintBody cuts the line there.
    const int from = std::max(0, firstRow - 1);
    const int to = std::min(rowCount(), firstRow + count + 1);
    for (int row = from; row < to; ++row) {
        const DrawBalls draw = m_history->draw(m_first + row);
        if (!draw.isValid())
            continue;
        const int column = blueBallIndex(draw.blue);
        points << QPointF(columnX(column) + m_cell / 2.0,
                          y + (row - firstRow) * m_cell + m_cell / 2.0);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(BlueLineColour, 1.6));
    painter.drawPolyline(points);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void TrendSheet::paintFooter(QPainter &painter, int y, int xOffset, int width) const
{
    painter.save();
    painter.fillRect(0, y, width, footerHeight(), FooterBackground);
    painter.setClipRect(m_periodWidth, y, width - m_periodWidth, footerHeight());
    painter.translate(m_periodWidth - xOffset, 0);
    const auto [first, last] = visibleColumns(xOffset, width);
    for (int footerRow = 0; footerRow < FooterRowCount; ++footerRow) {
        const int rowY = y + footerRow * m_cell;
        painter.setPen(GridLine);
        painter.drawLine(0, rowY + m_cell - 1, scrollWidth(), rowY + m_cell - 1);
        // Only balls have footer figures, so the figure columns get just the background and the
        // grid.
        for (int column = first; column < std::min(last, BallColumnCount); ++column) {
            // Figures of four characters or more, such as "16.4", would touch their neighbours.
            const QString text = shownFigure(footerText(footerRow, column));
            painter.setPen(isRedColumn(column) ? RedHeaderText : BlueHeaderText);
            figureStamps(text).draw(painter, QRect(columnX(column), rowY, m_cell, m_cell), text);
        }
    }
    paintGrid(painter, y, footerHeight());
    // The titles are painted without the shift, as in the header, so they stay put when the
    // columns scroll.
    painter.restore();
    painter.setPen(Qt::black);
    for (int footerRow = 0; footerRow < FooterRowCount; ++footerRow)
        m_texts.draw(painter, QRect(0, y + footerRow * m_cell, m_periodWidth, m_cell),
                     footerText(footerRow, PeriodColumn));
    painter.setPen(AreaLine);
    painter.drawLine(0, y, width, y);
}

QString TrendSheet::shownFigure(const QString &figure)
{
    if (figure.size() <= 4)
        return figure;
    // Longer figures are rounded, not cut: "123.4" becomes "123", and "185000" becomes 18.5 and
    // then "19万".
    const double value = figure.toDouble();
    if (value >= 10000)
        return QString::number(qRound(value / 10000)) + QStringLiteral("万");
    // An average omission of a hundred draws and more: its tenths do not fit.
    return QString::number(qRound(value));
}

// The choice goes by the length of the text, so it must be given what shownFigure returned, not
// the whole figure. "16.4" gets the narrow font and "1091" the compact one; "18万" also goes to the
// compact one in spite of its three characters, as 万 is wider than a digit.
TextStamps &TrendSheet::figureStamps(const QString &shown) const
{
    // Two digits always fit: the cell is made for "00".
    if (!shown.contains(u'万') && (shown.size() <= 2 || (shown.size() == 3 && m_threeFitInFont)))
        return m_texts;
    if (shown.size() == 4 && shown.contains(QLatin1Char('.')))
        return m_narrowTexts;
    return m_compactTexts;
}

int TrendSheet::columnAt(int x, int xOffset) const
{
    if (x < 0)
        return NoColumn;
    if (x < m_periodWidth)
        return PeriodColumn;
    // From the viewport to the sheet's own coordinates: with a period column of 64 and an xOffset
    // of 30, x = 70 gives 36, which is in column 1 when cells are 24 wide.
    const int sheetX = x - m_periodWidth + xOffset;
    const auto found = std::upper_bound(m_columnX.begin(), m_columnX.end(), sheetX);
    const int column = int(found - m_columnX.begin()) - 1;
    // Right of the last edge the search yields ColumnCount itself, one more than the last column.
    return column < ColumnCount ? column : NoColumn;
}

QString TrendSheet::columnTitle(int column)
{
    if (column == PeriodColumn)
        return QStringLiteral("期号");
    // PeriodColumn is negative and would pass this test too, so it has to be handled before.
    // NoColumn has no title and must not be passed in.
    if (column < BallColumnCount)
        return ballText(ballNumber(column));
    return QString::fromUtf8(drawFigureTitles()[column - BallColumnCount]);
}

QString TrendSheet::periodText(int row) const
{
    const int draw = m_first + row;
    // Gives an empty text before a table is set and for rows outside it.
    if (!m_table || draw < 0 || draw >= m_table->storedCount())
        return {};
    const std::string_view text = m_table->storedText(draw, 0);
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The caller supplies the omission, so that a whole block can be fetched once instead of cell by
// cell. It is used only for a ball that was not drawn; for the period and the figures any value
// will do. The row is not checked against the range here.
QString TrendSheet::cellText(int row, int column, int omission) const
{
    if (column == PeriodColumn)
        return periodText(row);
    const int draw = m_first + row;
    const DrawBalls trendDraw = m_history->draw(draw);
    if (column >= BallColumnCount) {
        const auto figures = drawFigureTexts(trendDraw, m_history->draw(draw - 1));
        return QString::fromStdString(figures[column - BallColumnCount]);
    }
    return drawHolds(trendDraw, column) ? ballText(ballNumber(column)) : QString::number(omission);
}

QString TrendSheet::footerText(int footerRow, int column) const
{
    const auto row = FooterRow(footerRow);
    if (column == PeriodColumn)
        return QString::fromUtf8(footerRowTitle(row));
    // Keeps the index within the summaries, which hold one entry per ball.
    if (column < 0 || column >= BallColumnCount)
        return {};
    return QString::fromStdString(footerRowText(row, m_summaries[column]));
}

QString TrendSheet::headerToolTip(int column) const
{
    if (column >= 0 && column < BallColumnCount)
        return ballName(column) + QStringLiteral("\n") + QString::fromUtf8(omissionDefinition());
    return {};
}

QString TrendSheet::bodyToolTip(int row, int column) const
{
    // Without rows each row is refused here, before the history is read.
    if (row < 0 || row >= rowCount() || column == NoColumn)
        return {};
    const int draw = m_first + row;
    const DrawBalls trendDraw = m_history->draw(draw);
    QString text = QStringLiteral("第 %1 期").arg(periodText(row));
    // PeriodColumn matches neither branch and keeps the bare period text. A ball's text is rebuilt
    // with its name in front, while a figure's is appended to the period.
    if (column >= 0 && column < BallColumnCount) {
        const int omission = m_history->omissionRows(draw, 1).at(0)[column];
        text = ballName(column) + QStringLiteral("　") + text + QStringLiteral("\n") +
               (omission == 0 ? QStringLiteral("本期开出")
                              : QStringLiteral("遗漏 %1 期").arg(omission));
    } else if (column >= BallColumnCount) {
        text += QStringLiteral("　") + columnTitle(column) + QStringLiteral("：") +
                cellText(row, column, 0);
    }
    if (!trendDraw.isValid())
        text += QStringLiteral("\n") + QString::fromUtf8(invalidDrawDefinition());
    return text;
}

QString TrendSheet::footerToolTip(int footerRow, int column) const
{
    const QString definition = QString::fromUtf8(footerRowDefinition(FooterRow(footerRow)));
    if (column < 0 || column >= BallColumnCount)
        return definition;
    // Uses footerText directly, so a figure that the cell shows as "19万" reads "185000" here.
    return ballName(column) + QStringLiteral("　") +
           QString::fromUtf8(footerRowTitle(FooterRow(footerRow))) + QStringLiteral(" ") +
           footerText(footerRow, column) + QStringLiteral("\n") + definition;
}
