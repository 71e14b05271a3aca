#pragma once

#include <string>

// Flushes a folder's entries to disk, so that a file created or renamed in it survives a crash.
// An empty folder is the current one. Failures are ignored: the data itself is already synced.
void syncFolder(const std::string &folder);

// Flushes the entries of the folder that holds path.
void syncFolderOf(const std::string &path);
