#pragma once

#include "filedialogs.h"

#include <QByteArray>
#include <QString>

// Reading a file the user picked for importing, whole. The dialogs and writing a file whole are
// in filedialogs.h. Failures throw std::runtime_error with a message for the user.

// Files larger than this are not read: a draw history of many years is well under a megabyte.
constexpr qint64 MaxImportFileSize = 32 * 1024 * 1024;

// The file's bytes; refuses anything but a plain file, and a file above MaxImportFileSize.
QByteArray readImportFile(const QString &path);
