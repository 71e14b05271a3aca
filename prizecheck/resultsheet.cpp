/*
 * Flattens a result sheet into tab-separated text or CSV bytes, both in the order title, header,
 * rows, summary.
 */
#include "resultsheet.h"

#include "csvline.h"

#include <QByteArray>

QString sheetClipboardText(const ResultSheet &sheet)
{
    QStringList lines{sheet.title, sheet.header.join(QLatin1Char('\t'))};
    for (const QStringList &row : sheet.rows)
        lines << row.join(QLatin1Char('\t'));
    lines << sheet.summary;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray sheetCsv(const ResultSheet &sheet)
{
    QStringList lines{csvLine({sheet.title}), csvLine(sheet.header)};
    for (const QStringList &row : sheet.rows)
        lines << csvLine(row);
    for (const QString &line : sheet.summary)
        lines << csvLine({line});
    // join puts CRLF only between lines, so the last one gets its own here.
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
}
