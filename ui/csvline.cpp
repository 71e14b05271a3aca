/*
 * Builds the file from the inside out: fields become lines, lines become one text, and that text
 * is encoded once at the end.
 */
#include "csvline.h"

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on, so that pair stays single: a"b
    // becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(','));
}

QByteArray csvFileBytes(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += csvLine(row) + QStringLiteral("\r\n");
    // Without rows the file is just the three mark bytes.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
