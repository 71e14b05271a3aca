/*
 * Examines, moves and deletes files through direct system calls, and turns errno values into the
 * Chinese phrases that user messages are built from. The wording functions build on each other:
 * the folder diagnosis uses the write phrasing, which falls back to the general one.
 */
#include "fileops.h"

#include "storetext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool pathExists(const std::string &path)
{
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link counts as existing; so does a path
    // whose lookup fails for a reason other than ENOENT.
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool isRegularFile(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Another error, such as EEXIST, is final and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: check, then rename.
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void removeTableFile(const std::string &path)
{
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
}

std::string systemReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "没有访问权限";
    case EROFS:
        return "所在的磁盘是只读的";
    case ENOENT:
    case ENOTDIR:
        return "文件夹不存在";
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间已满";
    case EFBIG:
        return "文件超出了允许的大小";
    case EIO:
        return "磁盘读写出错";
    case ENAMETOOLONG:
        return "文件名太长";
    default:
        return std::strerror(error);
    }
}

std::string writeReason(int error)
{
    return error == EACCES || error == EPERM ? "没有写入权限" : systemReason(error);
}

std::string cannotCreateIn(const std::string &folder, int error)
{
    if (error != ENOENT && error != ENOTDIR)
        return "在文件夹 " + quoted(folder) + " 中不能新建文件（" + writeReason(error) + "）";
    // The nearest folder above that is there: the folders below it cannot be made for a reason
    // it gives.
    std::string above = folder;
    struct stat info;
    do
        above = folderOf(above);
    while (::stat(above.c_str(), &info) != 0 && above != "/" && above != ".");
    const std::string missing = "文件夹 " + quoted(folder) + " 不存在，也不能建立：";
    if (!S_ISDIR(info.st_mode))
        return missing + quoted(above) + " 不是文件夹";
    // Creating an entry needs write and search permission together; AT_EACCESS tests them for the
    // effective user, as the real creation would.
    if (::faccessat(AT_FDCWD, above.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return missing + "在文件夹 " + quoted(above) + " 中" + writeReason(errno);
    return "文件夹 " + quoted(folder) + " 不存在";
}

bool startsAsSqlite(const std::string &path)
{
    // Sixteen bytes with the terminating zero, which is part of the SQLite header; a shorter file
    // fails the length test on the read.
    static constexpr char Magic[] = "SQLite format 3";
    char header[sizeof Magic] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return read && std::memcmp(header, Magic, sizeof Magic) == 0;
}
