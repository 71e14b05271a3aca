#include "paradoxmigration.h"

#include "drawbulkfile.h"
#include "drawtable.h"
#include "foldersync.h"
#include "paradoxtable.h"
#include "storeerror.h"
#include "storetext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t MaxTableBytes = 256u << 20;
constexpr int MaxNameAttempts = 1000;

struct PathParts
{
    std::string folder; // with its trailing slash, or empty
    std::string stem;   // "DATA"
    std::string ext;    // "db"
};

PathParts splitPath(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    PathParts parts;
    parts.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find('.');
    parts.stem = name.substr(0, dot);
    parts.ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    return parts;
}

std::string fileName(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool exists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool isRegularFile(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size >= 0 && static_cast<std::size_t>(size) <= MaxTableBytes) {
            bytes.resize(static_cast<std::size_t>(size));
            in.seekg(0);
            in.read(bytes.data(), size);
        }
    }
    if (!in)
        throw StoreError("无法读取旧版开奖数据表 " + quoted(path) +
                         "。原来的文件没有被改动；请检查文件的访问权限后重新启动程序");
    return bytes;
}

// The other files of the Paradox table: STEM.ext with any case of the stem and one extension.
std::vector<std::string> companionFiles(const PathParts &db)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(db.folder.empty() ? "." : db.folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos || dot + 1 == name.size() ||
            name.find('.', dot + 1) != std::string::npos ||
            !equalsIgnoringCase(name.substr(0, dot), db.stem) || name == db.stem + "." + db.ext ||
            !isRegularFile(db.folder + name))
            continue;
        names.push_back(db.folder + name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string stamp(std::time_t now)
{
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// DATA.db -> DATA.paradox-20261215-221500.db, DATA.PX -> DATA.paradox-20261215-221500.PX.
std::string backupName(const std::string &path, const std::string &tag)
{
    const PathParts parts = splitPath(path);
    return parts.folder + parts.stem + "." + tag + (parts.ext.empty() ? "" : "." + parts.ext);
}

// One tag for the whole set, with a counter when any of its names is taken.
std::vector<std::string> backupNames(const std::vector<std::string> &originals, std::time_t now)
{
    const std::string base = "paradox-" + stamp(now);
    for (int n = 1; n <= MaxNameAttempts; ++n) {
        const std::string tag = n == 1 ? base : base + "-" + std::to_string(n);
        std::vector<std::string> names;
        for (const std::string &original : originals)
            names.push_back(backupName(original, tag));
        if (std::none_of(names.begin(), names.end(), exists))
            return names;
    }
    throw StoreError("程序所在的文件夹中已有太多旧版数据表的备份，旧版开奖数据表没有转换。"
                     "原来的文件都没有改动；请整理文件夹后重新启动程序");
}

// rename() that never replaces a file at the target.
bool renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: check, then rename.
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void removeTable(const std::string &path)
{
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
}

// Builds the new table under a name of its own beside DATA.db; returns that name.
std::string buildNewTable(const std::string &dbPath, const std::vector<DrawRecord> &draws)
{
    std::string path;
    for (int n = 1; n <= MaxNameAttempts && (path.empty() || exists(path)); ++n)
        path = dbPath + ".new" + (n == 1 ? "" : "-" + std::to_string(n));
    try {
        DrawTable::create(path);
        appendDraws(path, draws);
    } catch (const StoreError &error) {
        removeTable(path);
        throw StoreError("旧版开奖数据表 " + quoted(dbPath) + " 没有转换为新格式：" + error.what() +
                         "。原来的文件都没有改动");
    }
    return path;
}

void checkUniquePeriods(const std::vector<DrawRecord> &draws, const std::string &dbPath)
{
    std::set<std::string> periods;
    for (const DrawRecord &draw : draws)
        if (!periods.insert(draw.bh).second)
            throw StoreError("旧版开奖数据表 " + quoted(dbPath) + " 中期号 " + draw.bh +
                             " 出现了两次，不能转换为新格式。原来的文件都没有改动；"
                             "请用原来的程序删去重复的一条后再启动本程序");
}

// The renames done so far, undone in reverse order when a later step fails.
class RenameJournal
{
public:
    void moved(const std::string &from, const std::string &to) { m_moves.push_back({from, to}); }
    void linked(const std::string &link) { m_links.push_back(link); }

    void undo()
    {
        for (const std::string &link : m_links)
            ::unlink(link.c_str());
        for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move)
            renameNoReplace(move->second, move->first);
        m_moves.clear();
        m_links.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> m_moves;
    std::vector<std::string> m_links;
};

[[noreturn]] void failRename(const std::string &dbPath, const std::string &from, int error)
{
    throw StoreError("旧版开奖数据表 " + quoted(dbPath) + " 没有转换为新格式：文件 " +
                     quoted(from) + " 不能改名（" + std::strerror(error) +
                     "）。原来的文件都没有改动；请检查文件夹的写入权限后重新启动程序");
}

} // namespace

bool needsParadoxMigration(const std::string &dbPath)
{
    if (!isRegularFile(dbPath))
        return false;
    std::ifstream in(dbPath, std::ios::binary);
    char header[0x80];
    in.read(header, sizeof header);
    return looksLikeParadoxTable(std::string_view(header, static_cast<std::size_t>(in.gcount())));
}

ParadoxMigration migrateParadoxTable(const std::string &dbPath, const MigrationOptions &options)
{
    const std::string bytes = readWholeFile(dbPath);
    const std::vector<DrawRecord> draws = readParadoxDraws(bytes, dbPath);
    checkUniquePeriods(draws, dbPath);

    const PathParts db = splitPath(dbPath);
    std::vector<std::string> originals = companionFiles(db);
    originals.insert(originals.begin(), dbPath);
    const std::vector<std::string> backups = backupNames(originals, options.now);
    const std::string newTable = buildNewTable(dbPath, draws);

    RenameJournal journal;
    auto rollBack = [&] {
        journal.undo();
        removeTable(newTable);
        syncFolder(db.folder);
    };
    try {
        // The companions first: until DATA.db itself is replaced, a run that is cut off finds
        // the old table still at its place and converts it again.
        for (std::size_t i = 1; i < originals.size(); ++i) {
            if (options.beforeRename)
                options.beforeRename(originals[i]);
            if (!renameNoReplace(originals[i], backups[i]))
                failRename(dbPath, originals[i], errno);
            journal.moved(originals[i], backups[i]);
        }
        if (options.beforeRename)
            options.beforeRename(dbPath);
        // A hard link keeps the old bytes under the backup name while the new table replaces
        // DATA.db in one rename, so there is never a moment without a DATA.db.
        bool linked = ::link(dbPath.c_str(), backups[0].c_str()) == 0;
        if (linked) {
            journal.linked(backups[0]);
        } else if (errno == EEXIST || !renameNoReplace(dbPath, backups[0])) {
            failRename(dbPath, dbPath, errno);
        } else {
            journal.moved(dbPath, backups[0]);
        }
        const bool placed = linked ? ::rename(newTable.c_str(), dbPath.c_str()) == 0
                                   : renameNoReplace(newTable, dbPath);
        if (!placed)
            failRename(dbPath, newTable, errno);
    } catch (...) {
        rollBack();
        throw;
    }
    syncFolder(db.folder);

    ParadoxMigration result;
    result.drawCount = static_cast<int>(draws.size());
    result.backupPaths = backups;
    return result;
}

std::string migrationMessage(const ParadoxMigration &migration)
{
    std::string text = "旧版的开奖数据表已经转换为新的格式，共 " +
                       std::to_string(migration.drawCount) +
                       " 期开奖数据。\n\n原来的文件改了名字，仍在程序所在的文件夹中：\n";
    for (const std::string &path : migration.backupPaths)
        text += fileName(path) + "\n";
    text += "\n确认开奖数据无误后，可以删除这些文件。";
    return text;
}
