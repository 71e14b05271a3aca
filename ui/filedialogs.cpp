/*
 * Sends each question for a file name through askFileName, which turns to the hook if one is set
 * and to Qt's dialogs otherwise. The export dialog is built on top of it, so the hook answers that
 * too. Writing is separate and goes straight to saveWholeFile.
 */
#include "filedialogs.h"

#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

FileDialogHook &currentHook()
{
    // Starts empty, which means that the real dialogs are shown.
    static FileDialogHook hook;
    return hook;
}

} // namespace

void setFileDialogHook(FileDialogHook hook)
{
    // Passing an empty function brings the real dialogs back.
    currentHook() = std::move(hook);
}

QString askFileName(const FileDialogRequest &request)
{
    if (currentHook())
        return currentHook()(request);
    if (request.kind == FileDialogRequest::Kind::Save)
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.path,
                                            request.filter);
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.path,
                                        request.filter);
}

QString askExportFileName(QWidget *parent, const QString &caption, const QString &suggestedName,
                          const QString &filter, QString &folder)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.parent = parent;
    request.caption = caption;
    request.path = QDir(folder).filePath(suggestedName);
    request.filter = filter;
    QString path = askFileName(request);
    // Leaves before folder is touched, so a cancelled dialog does not change where the next one
    // starts.
    if (path.isEmpty())
        return path;
    // With "draws.csv" suggested, "june" becomes "june.csv", while "june.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QFileInfo(suggestedName).suffix();
    folder = QFileInfo(path).absolutePath();
    return path;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // The view only borrows the bytes, which outlive this call.
    saveWholeFile(QFile::encodeName(path).toStdString(),
                  std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
