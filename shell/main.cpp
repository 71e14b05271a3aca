#include "program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    // DATA.db lives beside the executable, whatever the working directory is.
    return runProgram(QCoreApplication::applicationDirPath());
}
