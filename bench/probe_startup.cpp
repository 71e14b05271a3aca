// Starts Tessalo on the DATA.db in the folder given as the first argument and ends the process
// right after the main window's first paint: the timed part of bench_startup. Exit code 3 tells
// that a message box came up (the failure is printed), which would spoil the figure.
#include "firstpaintexit.h"
#include "mainp.h"
#include "messagebox.h"
#include "program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_startup FOLDER\n");
        return 2;
    }
    static int exitCode = 0;
    setMessageBoxHook([](const MessageBoxRequest &request) {
        std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
        exitCode = 3;
        return QMessageBox::Ok;
    });
    Program program(QString::fromLocal8Bit(argv[1]));
    FirstPaintExit exitAfterPaint(&program.mainWindow(), &exitCode);
    program.show();
    return QApplication::exec();
}
