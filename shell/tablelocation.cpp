#include "tablelocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString TableFileName = QStringLiteral("DATA.db");

} // namespace

bool folderWritable(const QString &folder)
{
    // AT_EACCESS asks with the effective identity and capabilities of this thread; plain
    // access() would ask with the real ones, under which root may write anywhere.
    const QByteArray path = QFile::encodeName(folder);
    return QFileInfo(folder).isDir() &&
           faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString tableFolder(const QString &programFolder, const QString &userFolder)
{
    if (QFileInfo::exists(QDir(programFolder).filePath(TableFileName)) ||
        folderWritable(programFolder))
        return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

QString userTableFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The XDG rules make a relative XDG_DATA_HOME invalid, to be ignored; Qt takes it as given,
    // which puts the table under whatever folder the program was started from.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isRelativePath(dataHome))
        return folder;
    const QString given = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::homePath() + QStringLiteral("/.local/share") + folder.mid(given.size());
}
