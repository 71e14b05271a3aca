#pragma once

#include <functional>
#include <string>
#include <string_view>

// Saving a file the user chose (an export): the file at path ends up holding exactly bytes, on
// disk, or it is left as it was. The bytes go to a new file beside it, are flushed and synced,
// and that file is renamed over the old one; then the folder is synced. Every step's result is
// checked, so a full disk is found when it happens instead of being hidden in a buffer.
//
// A symbolic link is followed: the file it names is replaced. Anything at path that is not a
// plain file (a folder, a pipe, a device) is refused and left alone. Throws StoreError naming the
// file and the cause.
void saveWholeFile(const std::string &path, std::string_view bytes);

// The steps of saveWholeFile, for tests that make one fail.
enum class FileSaveStep { Create, Write, Sync, Rename };

// Tests: while set, called before each step; a non-zero errno value makes the step fail with it,
// as the system would.
using FileSaveFault = std::function<int(FileSaveStep)>;
void setFileSaveFault(FileSaveFault fault);
