#pragma once

#include <string>

// File-system steps shared by the store's writers. Private to the store.

// True when anything (file, folder, dangling link) is at the path, or it cannot be told.
bool pathExists(const std::string &path);
bool isRegularFile(const std::string &path);

// rename() that never replaces a file at the target; errno is set when it fails.
bool renameNoReplace(const std::string &from, const std::string &to);

// Removes a table file of our own making and the rollback journal SQLite keeps beside it.
void removeTableFile(const std::string &path);

// The file begins with SQLite's header. SQLite reads a file too short for its header as an
// empty database; such a file is not one.
bool startsAsSqlite(const std::string &path);

// A reason for errno in words for the user.
std::string systemReason(int error);
// The same for a failed write: a refused one is for want of the right to write.
std::string writeReason(int error);

// Why no file can be made in folder, which creating one there failed with error: a folder that
// is missing is named with the folder above it that keeps it from being made.
std::string cannotCreateIn(const std::string &folder, int error);
