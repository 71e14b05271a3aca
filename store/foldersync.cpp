/*
 * Flushes a folder's own entries to disk, so that a file just created or renamed there keeps its
 * name after a crash; errors are ignored.
 */
#include "foldersync.h"

#include <fcntl.h>
#include <unistd.h>

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFolderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    // Keeps the slash, so that "/a" gives "/"; an empty folder would mean the current one.
    syncFolder(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}
