#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as bytes, for tests that make or compare files directly.

// The file's bytes; empty when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the file, or replaces its contents, with the bytes; false when that failed. Call it as
// QVERIFY(writeBytes(...)).
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("%s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return file.write(bytes) == bytes.size() && file.flush();
}
