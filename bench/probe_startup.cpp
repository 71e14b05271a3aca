// Starts Tessalo on the DATA.db in the folder given as the first argument and ends the process
// right after the main window's first paint: the timed part of bench_startup. Exit code 3 tells
// that a message box came up (the failure is printed), which would spoil the figure.
//
// With "--describe FILE" after the folder it instead waits until the grid holds every draw, writes
// down what the main window shows for probe_samepixels, saves its pixels beside it (FILE.png, to
// hold against probe_samepixels --grab), and ends.
#include "firstpaintexit.h"
#include "mainp.h"
#include "messagebox.h"
#include "program.h"
#include "windowdescription.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_startup FOLDER [--describe FILE]\n");
        return 2;
    }
    static int exitCode = 0;
    setMessageBoxHook([](const MessageBoxRequest &request) {
        std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
        exitCode = 3;
        return QMessageBox::Ok;
    });
    Program program(QString::fromLocal8Bit(argv[1]));
    if (argc == 4 && QByteArray(argv[2]) == "--describe") {
        program.show();
        const QString path = QString::fromLocal8Bit(argv[3]);
        auto *grid = program.mainWindow().findChild<QAbstractItemView *>("RxDBGrid1");
        // The rest of the table is read in the background; done when the grid stops growing.
        auto *poll = new QTimer(&app);
        int rows = -1;
        QObject::connect(poll, &QTimer::timeout, [&] {
            const int now = grid->model()->rowCount();
            if (now != rows) {
                rows = now;
                return;
            }
            poll->stop();
            const bool written =
                windowdescription::write(windowdescription::describe(program.mainWindow()), path) &&
                program.mainWindow().grab().save(path + ".png");
            QApplication::exit(written ? exitCode : 4);
        });
        poll->start(300);
        return QApplication::exec();
    }
    FirstPaintExit exitAfterPaint(&program.mainWindow(), &exitCode);
    program.show();
    return QApplication::exec();
}
