// The baseline of bench_startup: an empty Qt window of the main window's size, ending the
// process right after its first paint.
#include "firstpaintexit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(579, 415);
    static int exitCode = 0;
    FirstPaintExit exitAfterPaint(&window, &exitCode);
    window.show();
    return QApplication::exec();
}
