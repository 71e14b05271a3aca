#include "userfiles.h"

#include <QDir>
#include <QFile>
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

QByteArray readImportFile(const QString &path)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    // Opening a pipe with no writer, or a device, would wait for good: only plain files are read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw failure(QString("“%1”不是普通文件（是文件夹、管道或设备），不能导入。"
                              "请选择保存开奖数据的文本文件或 CSV 文件")
                          .arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QString("无法读取文件“%1”：%2。请确认文件存在并且可以读取")
                          .arg(shown, file.errorString()));
    const auto tooLarge = [&](qint64 size) {
        return failure(QString("文件“%1”有 %2 MB，太大了，不像开奖数据文件。"
                               "请选择保存开奖数据的文本文件或 CSV 文件")
                           .arg(shown)
                           .arg(size / (1024 * 1024)));
    };
    if (file.size() > MaxImportFileSize)
        throw tooLarge(file.size());
    // A device without a size (a pipe) is read only up to the limit.
    const QByteArray bytes = file.read(MaxImportFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw failure(QString("读取文件“%1”时出错：%2。请确认文件可以读取后再试")
                          .arg(shown, file.errorString()));
    if (bytes.size() > MaxImportFileSize)
        throw tooLarge(bytes.size());
    return bytes;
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
