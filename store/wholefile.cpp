#include "wholefile.h"

#include "fileops.h"
#include "foldersync.h"
#include "storeerror.h"
#include "storetext.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileSaveFault &currentFault()
{
    static FileSaveFault fault;
    return fault;
}

// The errno the test's fault gives for the step, 0 when the step is to run.
int injected(FileSaveStep step)
{
    return currentFault() ? currentFault()(step) : 0;
}

// Where the bytes really go: the file a link names, else path itself.
std::string savedPath(const std::string &path)
{
    struct stat link
    {
    };
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A name beside target that nothing holds yet, opened for writing; -1 with errno when the folder
// takes no new file. The umask applies to a new file's mode as to any file the program makes.
int createBeside(const std::string &target, std::string &name)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + "." + std::to_string(::getpid()) + "-" +
               std::to_string(counter++) + ".part";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Runs a step unless the test's fault fails it; false with errno set when it failed.
template <typename Step> bool run(FileSaveStep which, Step step)
{
    if (const int error = injected(which)) {
        errno = error;
        return false;
    }
    return step();
}

std::string notSaved(const std::string &path, int error)
{
    return "写入文件 " + quoted(path) + " 时出错：" + writeReason(error) +
           "。文件没有保存，原来的文件保持不变；请换一个文件夹再试";
}

} // namespace

void setFileSaveFault(FileSaveFault fault)
{
    currentFault() = std::move(fault);
}

void saveWholeFile(const std::string &path, std::string_view bytes)
{
    const std::string target = savedPath(path);
    struct stat existing
    {
    };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Renaming over a pipe or a device node would put a plain file in its place.
    if (exists && !S_ISREG(existing.st_mode))
        throw StoreError(quoted(path) +
                         " 不是普通文件（是文件夹、管道或设备），不能保存到这里，它保持不变。"
                         "请换一个文件名再试");

    std::string temporary;
    int fd = -1;
    if (!run(FileSaveStep::Create, [&] { return (fd = createBeside(target, temporary)) >= 0; }))
        throw StoreError("无法写入文件 " + quoted(path) + "：" + writeReason(errno) +
                         "。请换一个文件夹或文件名再试");
    // A file replaced keeps its permissions, as it would had it been written in place.
    const bool written =
        (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0 || errno == EPERM) &&
        run(FileSaveStep::Write, [&] { return writeAll(fd, bytes); }) &&
        run(FileSaveStep::Sync, [&] { return ::fsync(fd) == 0; });
    const int error = errno;
    // close() reports a write the system still held back (on network file systems).
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int cause = written ? errno : error;
        ::unlink(temporary.c_str());
        throw StoreError(notSaved(path, cause));
    }
    if (!run(FileSaveStep::Rename,
             [&] { return ::rename(temporary.c_str(), target.c_str()) == 0; })) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        throw StoreError(notSaved(path, cause));
    }
    syncFolderOf(target);
}
