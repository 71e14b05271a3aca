#include "userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

} // namespace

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
