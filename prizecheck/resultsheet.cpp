#include "resultsheet.h"

#include <QByteArray>

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(','));
}

} // namespace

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
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
}
