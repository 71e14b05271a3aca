#pragma once

#include <QByteArray>
#include <QImage>

class TrendSheet;

// The most rows a picture of the chart holds: more would make an image of hundreds of megabytes.
constexpr int ImageRowLimit = 1000;

// The chart as a picture: the header, the last ImageRowLimit rows at most, whole, and the footer.
QImage trendImage(const TrendSheet &sheet);
// The table as CSV text, UTF-8 with a byte-order mark: the header, every row, the footer rows.
QByteArray trendCsv(const TrendSheet &sheet);
