#include "paradoxmigration.h"

#include "drawbulkfile.h"
#include "fileops.h"
#include "foldersync.h"
#include "newtablefile.h"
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
#include <optional>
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

// The extension of one of a Paradox table's own files, beside the table: its primary index,
// memo file, secondary indexes (.Xnn, .Ynn, .XGn, .YGn), validity checks, view settings, family
// list, forms and reports. Anything else with the table's name (a user's DATA.txt) is not ours.
bool isCompanionExtension(std::string ext)
{
    for (char &c : ext)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    static const std::set<std::string> fixed = {"PX", "MB", "VAL", "TV", "TVF", "FAM", "F", "R"};
    if (fixed.count(ext) != 0)
        return true;
    const auto alnum = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    };
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    if (ext.size() == 3 && (ext[0] == 'X' || ext[0] == 'Y'))
        return alnum(ext[1]) && alnum(ext[2]);
    // Numbered forms and reports: .F1 .. .F99, .R1 .. .R99.
    return (ext.size() == 2 || ext.size() == 3) && (ext[0] == 'F' || ext[0] == 'R') &&
           digit(ext[1]) && (ext.size() == 2 || digit(ext[2]));
}

// The table's own other files: STEM.ext with any case of the stem and a companion extension.
std::vector<std::string> companionFiles(const PathParts &table)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(table.folder.empty() ? "." : table.folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos || name.find('.', dot + 1) != std::string::npos ||
            !equalsIgnoringCase(name.substr(0, dot), table.stem) ||
            !isCompanionExtension(name.substr(dot + 1)) || !isRegularFile(table.folder + name))
            continue;
        names.push_back(table.folder + name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool startsLikeParadoxTable(const std::string &path)
{
    if (!isRegularFile(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    char header[0x80];
    in.read(header, sizeof header);
    return looksLikeParadoxTable(std::string_view(header, static_cast<std::size_t>(in.gcount())));
}

// The old table: DATA.db itself, or, when there is no DATA.db, a file whose name differs from it
// only in case (DATA.DB, copied from Windows). Empty when there is none.
std::string oldTablePath(const std::string &dbPath)
{
    if (pathExists(dbPath))
        return startsLikeParadoxTable(dbPath) ? dbPath : std::string();
    const PathParts db = splitPath(dbPath);
    const std::string name = fileName(dbPath);
    std::vector<std::string> found;
    DIR *dir = ::opendir(db.folder.empty() ? "." : db.folder.c_str());
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir)) {
        if (equalsIgnoringCase(entry->d_name, name) &&
            startsLikeParadoxTable(db.folder + entry->d_name))
            found.push_back(db.folder + entry->d_name);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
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
        if (std::none_of(names.begin(), names.end(), pathExists))
            return names;
    }
    throw StoreError("文件夹 " + quoted(folderOf(originals.front())) +
                     " 中已有太多旧版数据表的备份，旧版开奖数据表没有转换。"
                     "原来的文件都没有改动；请整理文件夹后重新启动程序");
}

// Builds the new table beside DATA.db under the name the builder gives it.
void buildNewTable(std::optional<NewTableFile> &table, const std::string &dbPath,
                   const std::string &oldPath, const std::vector<DrawRecord> &draws)
{
    try {
        table.emplace(dbPath);
        appendDraws(table->path(), draws);
        table->sync();
    } catch (const StoreError &error) {
        table.reset();
        throw StoreError("旧版开奖数据表 " + quoted(oldPath) + " 没有转换为新格式：" +
                         error.what() + "。原来的文件都没有改动");
    }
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

// Moves the old table to its backup name and the new one to DATA.db. When the old table is
// DATA.db itself, a hard link keeps its bytes under the backup name while the new table replaces
// it in one rename, so there is never a moment without a DATA.db.
void placeNewTable(NewTableFile &newTable, const std::string &oldPath, const std::string &dbPath,
                   const std::string &backup, RenameJournal &journal)
{
    const bool linked = oldPath == dbPath && ::link(oldPath.c_str(), backup.c_str()) == 0;
    if (linked) {
        journal.linked(backup);
    } else if ((oldPath == dbPath && errno == EEXIST) || !renameNoReplace(oldPath, backup)) {
        failRename(oldPath, oldPath, errno);
    } else {
        journal.moved(oldPath, backup);
    }
    const bool placed =
        linked ? ::rename(newTable.path().c_str(), dbPath.c_str()) == 0 : newTable.placeNoReplace();
    if (!placed)
        failRename(oldPath, newTable.path(), errno);
    newTable.placed();
}

} // namespace

bool needsParadoxMigration(const std::string &dbPath)
{
    return !oldTablePath(dbPath).empty();
}

ParadoxMigration migrateParadoxTable(const std::string &dbPath, const MigrationOptions &options)
{
    const std::string oldPath = oldTablePath(dbPath);
    if (oldPath.empty())
        throw StoreError("文件 " + quoted(dbPath) +
                         " 不是旧版的开奖数据表（Paradox 格式），不能转换。文件没有被改动");
    const std::string bytes = readWholeFile(oldPath);
    const std::vector<DrawRecord> draws = readParadoxDraws(bytes, oldPath);
    checkUniquePeriods(draws, oldPath);

    const PathParts old = splitPath(oldPath);
    std::vector<std::string> originals = companionFiles(old);
    originals.insert(originals.begin(), oldPath);
    const std::vector<std::string> backups = backupNames(originals, options.now);
    std::optional<NewTableFile> newTable;
    buildNewTable(newTable, dbPath, oldPath, draws);

    RenameJournal journal;
    try {
        // The companions first: until the old table itself is moved, a run that is cut off finds
        // it still at its place and converts it again.
        for (std::size_t i = 1; i < originals.size(); ++i) {
            if (options.beforeRename)
                options.beforeRename(originals[i]);
            if (!renameNoReplace(originals[i], backups[i]))
                failRename(oldPath, originals[i], errno);
            journal.moved(originals[i], backups[i]);
        }
        if (options.beforeRename)
            options.beforeRename(oldPath);
        placeNewTable(*newTable, oldPath, dbPath, backups[0], journal);
    } catch (...) {
        journal.undo();
        newTable.reset();
        syncFolder(old.folder);
        throw;
    }
    syncFolder(old.folder);

    ParadoxMigration result;
    result.drawCount = static_cast<int>(draws.size());
    result.backupPaths = backups;
    return result;
}

std::string migrationMessage(const ParadoxMigration &migration)
{
    std::string text = "旧版的开奖数据表已经转换为新的格式，共 " +
                       std::to_string(migration.drawCount) +
                       " 期开奖数据。\n\n原来的文件改了名字，仍在文件夹 " +
                       quoted(folderOf(migration.backupPaths.front())) + " 中：\n";
    for (const std::string &path : migration.backupPaths)
        text += fileName(path) + "\n";
    text += "\n确认开奖数据无误后，可以删除这些文件。";
    return text;
}
