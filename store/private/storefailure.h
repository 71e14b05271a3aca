#pragma once

#include <string>

// Failures of SQLite in words for the user, naming the file. Private to the store.

// Why the file could not be read.
std::string readFailure(int code, const std::string &sqliteMessage, const std::string &path);

// What a failed write lost: one change of the table (a post, a delete), or a whole import.
inline const char *const ChangeNotSaved = "这次修改没有保存";
inline const char *const ImportNotSaved = "开奖数据一期也没有保存";

// Why a write failed; lost says what was not saved (ChangeNotSaved, ImportNotSaved).
std::string writeFailure(int code, const std::string &sqliteMessage, const std::string &path,
                         const std::string &lost);
