// Build-time tool: writes the installed icons from the code that draws the window's icon, so the
// menu, the package and the title bar show one picture.
//
// Usage: iconrender OUTPUT_FOLDER ICON_NAME
// Writes OUTPUT_FOLDER/<n>x<n>/apps/ICON_NAME.png for each hicolor size and
// OUTPUT_FOLDER/scalable/apps/ICON_NAME.svg.

#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};
// The SVG's own coordinate size; it scales to any size when shown.
constexpr int SvgSize = 256;

bool makeFolder(const QString &folder)
{
    if (QDir().mkpath(folder))
        return true;
    std::fprintf(stderr, "iconrender: cannot create %s\n", qPrintable(folder));
    return false;
}

bool writePng(const QString &root, const QString &name, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!makeFolder(folder))
        return false;
    if (applicationIconImage(size).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeSvg(const QString &root, const QString &name)
{
    const QString folder = root + QStringLiteral("/scalable/apps");
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!makeFolder(folder))
        return false;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(SvgSize, SvgSize));
    svg.setViewBox(QRect(0, 0, SvgSize, SvgSize));
    svg.setTitle(QStringLiteral("Tessalo"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(path));
        return false;
    }
    drawApplicationIcon(painter, SvgSize);
    return painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    // Painting needs no screen: the tool runs on build machines without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconrender OUTPUT_FOLDER ICON_NAME\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : IconSizes) {
        if (!writePng(root, name, size))
            return 1;
    }
    return writeSvg(root, name) ? 0 : 1;
}
