#pragma once

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;

// The bet list on paper: the rich text laid out on the device's pages in a font that holds the
// Chinese texts, large enough to read at the shop's counter.
void printBetList(const QString &html, QPagedPaintDevice &device);

// The bet list as the bytes of an A4 PDF file.
QByteArray betListPdf(const QString &html, const QString &title);
