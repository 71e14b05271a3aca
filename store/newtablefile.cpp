#include "newtablefile.h"

#include "drawsql.h"
#include "fileops.h"
#include "sqlite.h"
#include "storeerror.h"
#include "storetext.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes a leftover at path when no process holds its lock and it is still the file that was
// opened (it may have been put in place meanwhile). False when another process is building it.
bool removeLeftover(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return true;
    bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free) {
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            removeTableFile(path);
    }
    ::close(fd);
    return free;
}

// Waits until no process holds the lock of the file at path, for a few seconds at most; false
// when it is still held then.
bool waitForBuilder(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return true;
    bool free = false;
    for (int wait = 0; wait < 500 && !free; ++wait) {
        free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        if (!free)
            ::usleep(10000);
    }
    ::close(fd);
    return free;
}

// Makes a new file at path that holds its lock from the moment it has that name, so that another
// process that finds the name never takes it for a leftover of a cut-off run: the file is made
// without a name (or under a name of its own), locked, and then given path in one step that fails
// when path is taken. The descriptor, or -1 with errno (EEXIST when path is taken).
int createLocked(const std::string &path)
{
    const std::string folder = folderOf(path);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX | LOCK_NB);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        if (error != ENOENT && error != EXDEV && error != EPERM) {
            errno = error;
            return -1;
        }
        // No /proc here: give the file a name of its own instead.
    } else if (errno == ENOENT || errno == ENOTDIR) {
        return -1;
    }
    // A file system without unnamed files: a name of this process's own, then a rename that
    // never replaces. Cut off between the two, the program leaves that name behind.
    static std::atomic<unsigned> serial{0};
    const std::string own =
        path + "." + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    fd = ::open(own.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (renameNoReplace(own, path))
        return fd;
    const int error = errno;
    ::unlink(own.c_str());
    ::close(fd);
    errno = error;
    return -1;
}

} // namespace

NewTableFile::NewTableFile(const std::string &finalPath, WhenBuilding whenBuilding)
    : NewTableFile(finalPath, drawsql::createTable(), whenBuilding)
{
}

NewTableFile::NewTableFile(const std::string &finalPath, const std::string &schema,
                           WhenBuilding whenBuilding)
    : m_finalPath(finalPath), m_schema(schema), m_path(finalPath + ".new")
{
    claim(whenBuilding);
    try {
        createSchema();
    } catch (...) {
        removeTableFile(m_path);
        ::close(m_lock);
        throw;
    }
}

NewTableFile::~NewTableFile()
{
    if (!m_placed)
        removeTableFile(m_path);
    ::close(m_lock);
}

void NewTableFile::claim(WhenBuilding whenBuilding)
{
    const std::string failure = "不能新建数据表文件 " + quoted(m_finalPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_lock = createLocked(m_path);
        if (m_lock >= 0)
            return;
        if (errno != EEXIST)
            break;
        if (!removeLeftover(m_path) &&
            (whenBuilding == WhenBuilding::Refuse || !waitForBuilder(m_path)))
            throw StoreError(failure + "：另一个程序正在新建它（" + quoted(m_path) +
                             "）。请关闭另一个程序后再试");
    }
    const int error = errno;
    // The table's folder is there unless it is the user's data folder, which could not be made.
    if (error == ENOENT || error == ENOTDIR)
        throw StoreError(failure + "：" + cannotCreateIn(folderOf(m_finalPath), error) +
                         "。请让这个位置可以写入后再运行");
    throw StoreError(failure + "：" + cannotCreateIn(folderOf(m_finalPath), error) +
                     "。请把程序放到可以写入的文件夹中再运行");
}

void NewTableFile::createSchema()
{
    try {
        sqlite::Connection db;
        db.open(m_path, SQLITE_OPEN_READWRITE);
        sqlite::exec(db, "PRAGMA synchronous=FULL");
        sqlite::exec(db, m_schema.c_str());
    } catch (const sqlite::Error &error) {
        throw StoreError("不能新建数据表文件 " + quoted(m_finalPath) + "（" + error.what() +
                         "）。请检查磁盘空间和文件夹的写入权限");
    }
}

void NewTableFile::sync()
{
    if (::fsync(m_lock) != 0)
        throw StoreError("不能新建数据表文件 " + quoted(m_finalPath) + "：" + systemReason(errno) +
                         "。请检查磁盘空间和文件夹的写入权限");
}

bool NewTableFile::placeNoReplace()
{
    // A journal named after a file that is not there belongs to no table (SQLite deletes such a
    // journal beside an empty file); left in place it would be played back into the new one.
    if (!pathExists(m_finalPath))
        ::unlink((m_finalPath + "-journal").c_str());
    m_placed = renameNoReplace(m_path, m_finalPath);
    return m_placed;
}

bool NewTableFile::exchangeWithFinal()
{
    return ::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, m_finalPath.c_str(), RENAME_EXCHANGE) ==
           0;
}
