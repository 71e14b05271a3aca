#include "filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {

FileDialogHook &currentHook()
{
    static FileDialogHook hook;
    return hook;
}

std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

} // namespace

void setFileDialogHook(FileDialogHook hook)
{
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
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QFileInfo(suggestedName).suffix();
    folder = QFileInfo(path).absolutePath();
    return path;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(QString("无法写入文件“%1”：%2。请换一个文件夹或文件名再试")
                          .arg(shown, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw failure(QString("写入文件“%1”时出错：%2。文件没有保存，请换一个文件夹再试")
                          .arg(shown, file.errorString()));
}
