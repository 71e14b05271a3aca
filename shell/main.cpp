#include "program.h"
#include "tablelocation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    // DATA.db lives beside the executable, whatever the working directory is, unless the
    // program is installed where the user cannot write.
    return runProgram(tableFolder(QCoreApplication::applicationDirPath(), userTableFolder()));
}
