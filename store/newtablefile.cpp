#include "newtablefile.h"

#include "drawsql.h"
#include "fileops.h"
#include "sqlite.h"
#include "storeerror.h"
#include "storetext.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

} // namespace

NewTableFile::NewTableFile(const std::string &finalPath)
    : NewTableFile(finalPath, drawsql::createTable())
{
}

NewTableFile::NewTableFile(const std::string &finalPath, const std::string &schema)
    : m_finalPath(finalPath), m_schema(schema), m_path(finalPath + ".new")
{
    claim();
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

void NewTableFile::claim()
{
    const std::string failure = "不能新建数据表文件 " + quoted(m_finalPath);
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_lock = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_lock >= 0) {
            // Nobody else can have it locked: the file is new.
            ::flock(m_lock, LOCK_EX | LOCK_NB);
            return;
        }
        if (errno != EEXIST)
            break;
        if (!removeLeftover(m_path))
            throw StoreError(failure + "：另一个程序正在新建它（" + quoted(m_path) +
                             "）。请关闭另一个程序后再试");
    }
    throw StoreError(failure + "：" + systemReason(errno) +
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
