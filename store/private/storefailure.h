#pragma once

#include <string>

// Failures of SQLite in words for the user, naming the file. Private to the store.

// Why the file could not be read.
std::string readFailure(int code, const std::string &sqliteMessage, const std::string &path);

// Why a write failed; lost says what was not saved ("这次修改没有保存").
std::string writeFailure(int code, const std::string &sqliteMessage, const std::string &path,
                         const std::string &lost);
