#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the window shows as results, in plain text so that it can be copied and saved as it is
// shown: a header, rows of cells, and summary lines under them. A row may carry rich text for its
// ticket cell, with the matched balls marked.
struct ResultSheet
{
    QString title;
    QStringList header;
    QVector<QStringList> rows;
    QStringList ticketMarkup; // one per row, or empty
    int ticketColumn = 1;
    QStringList summary;
};

// Tab-separated, for the clipboard: title, header, rows, summary lines.
QString sheetClipboardText(const ResultSheet &sheet);
// Comma-separated with the usual quoting, lines ending in CRLF, UTF-8 with a byte-order mark.
QByteArray sheetCsv(const ResultSheet &sheet);
