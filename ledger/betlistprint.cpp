/*
 * Lays out the bet list's HTML as a text document and prints it to a paged device; the PDF is the
 * same printing sent to a writer over a memory buffer.
 */
#include "betlistprint.h"

#include "apptitle.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>

void printBetList(const QString &html, QPagedPaintDevice &device)
{
    QTextDocument document;
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(12);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.print(&device);
}

QByteArray betListPdf(const QString &html, const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so no output is still
        // to come.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(applicationTitle());
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        printBetList(html, writer);
    }
    return buffer.data();
}
