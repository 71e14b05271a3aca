/*
 * Renders a trend sheet as a picture or as CSV bytes. The sheet paints its own header, body and
 * footer, stacked from top to bottom, and the picture holds a limited number of rows. The CSV
 * takes in every row, with the omissions read from the sheet's history block by block.
 */
#include "trendexport.h"

#include "csvline.h"
#include "trendsheet.h"

#include <QPainter>
#include <QStringList>

namespace {

void appendLine(QByteArray &csv, const QStringList &fields)
{
    csv += csvLine(fields).toUtf8();
    csv += "\r\n";
}

// Rows are read a screen at a time so that the omissions come from the nearest checkpoint.
constexpr int RowsPerBlock = 4096;

} // namespace

QImage trendImage(const TrendSheet &sheet)
{
    const int rows = std::min(sheet.rowCount(), ImageRowLimit);
    const int width = sheet.periodWidth() + sheet.scrollWidth();
    const int height = sheet.headerHeight() + rows * sheet.rowHeight() + sheet.footerHeight();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    sheet.paintHeader(painter, 0, width);
    // Starts at the first row kept, so a sheet 5 rows over the limit loses its 5 oldest rows.
    sheet.paintBody(painter, sheet.rowCount() - rows, rows, sheet.headerHeight(), 0, width);
    sheet.paintFooter(painter, sheet.headerHeight() + rows * sheet.rowHeight(), 0, width);
    return image;
}

QByteArray trendCsv(const TrendSheet &sheet)
{
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the
    // Chinese titles.
    QByteArray csv("\xEF\xBB\xBF");
    QStringList header{TrendSheet::columnTitle(TrendSheet::PeriodColumn)};
    for (int column = 0; column < TrendSheet::ColumnCount; ++column) {
        const QString title = TrendSheet::columnTitle(column);
        if (column < RedBallCount)
            header << QStringLiteral("红") + title;
        else if (column < TrendSheet::BallColumnCount)
            header << QStringLiteral("蓝") + title;
        else
            header << title;
    }
    appendLine(csv, header);
    for (int block = 0; block < sheet.rowCount(); block += RowsPerBlock) {
        // The last block may be shorter: 5000 rows are read as 4096 and then 904.
        const int count = std::min(RowsPerBlock, sheet.rowCount() - block);
        // The history counts stored draws, not sheet rows, hence the shift by firstDraw.
        const auto omissions = sheet.history()->omissionRows(sheet.firstDraw() + block, count);
        for (int r = 0; r < count; ++r) {
            QStringList fields{sheet.periodText(block + r)};
            // Omissions exist only for ball columns, and r indexes them within the block; the
            // columns after the balls pass 0.
            for (int column = 0; column < TrendSheet::ColumnCount; ++column)
                fields << sheet.cellText(block + r, column,
                                         column < TrendSheet::BallColumnCount ? omissions[r][column]
                                                                              : 0);
            appendLine(csv, fields);
        }
    }
    for (int footerRow = 0; footerRow < FooterRowCount; ++footerRow) {
        QStringList fields;
        // Starting at PeriodColumn puts the footer's label field under the period, in line with
        // the rows above.
        for (int column = TrendSheet::PeriodColumn; column < TrendSheet::ColumnCount; ++column)
            fields << sheet.footerText(footerRow, column);
        appendLine(csv, fields);
    }
    return csv;
}
