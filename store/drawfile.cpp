#include "drawfile.h"

#include "fileops.h"
#include "foldersync.h"
#include "newtablefile.h"
#include "sqlitecolumns.h"
#include "storeerror.h"
#include "storetext.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BusyTimeoutMs = 2000;

// Owns a prepared statement for the length of a scope.
class ScopedStatement
{
public:
    ScopedStatement(sqlite3 *db, const char *sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~ScopedStatement() { sqlite3_finalize(m_stmt); }
    ScopedStatement(const ScopedStatement &) = delete;
    ScopedStatement &operator=(const ScopedStatement &) = delete;

    int prepareResult() const { return m_rc; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// SQLite's rule for a column's affinity: a declared type holding "INT" is an integer column;
// otherwise one holding "CHAR", "CLOB" or "TEXT" keeps text as written.
bool hasTextAffinity(std::string type)
{
    for (char &c : type)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    if (type.find("INT") != std::string::npos)
        return false;
    return type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
           type.find("TEXT") != std::string::npos;
}

// Why SQLite could not read the file, in words for the user.
std::string readFailure(sqlite3 *db, int rc, const std::string &path)
{
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        return "文件 " + quoted(path) +
               " 不是数据表文件（不是 SQLite 数据库）。文件没有被改动；"
               "请换用正确的 DATA.db，或把这个文件移走后重新启动程序以新建数据表";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据表文件 " + quoted(path) +
               " 正被其他程序锁定，无法读取。请关闭正在使用它的程序后重试";
    case SQLITE_CORRUPT:
        return "数据表文件 " + quoted(path) + " 已经损坏，无法读取。文件没有被改动；请用备份替换它";
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
        return "无法读取数据表文件 " + quoted(path) + "（" + sqlite3_errmsg(db) +
               "）。请检查文件的访问权限";
    default:
        return "无法打开数据表文件 " + quoted(path) + "（" + sqlite3_errmsg(db) + "）";
    }
}

std::string writeFailure(sqlite3 *db, int rc, const std::string &path)
{
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据表文件 " + quoted(path) + " 正被其他程序使用，这次修改没有保存。请稍后再试";
    case SQLITE_FULL:
        return "磁盘空间已满，这次修改没有保存到数据表文件 " + quoted(path) +
               "。请腾出磁盘空间后再试";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "数据表文件 " + quoted(path) + " 不能写入，这次修改没有保存。请检查文件的访问权限";
    default:
        return "这次修改没有保存到数据表文件 " + quoted(path) + "（" + sqlite3_errmsg(db) +
               "）。请检查磁盘和文件后再试";
    }
}

// How a row whose BH is not a text is named to the user: by its balls, as it has no period.
std::string unusableRow(sqlite3_stmt *row)
{
    std::string text = "号码为";
    for (int field = 1; field < FieldCount; ++field)
        text += " " + (columnView(row, field).empty() ? "（空）" : columnText(row, field));
    return text + (sqlite3_column_type(row, FieldBH) == SQLITE_NULL ? " 的记录（期号是空值）"
                                                                    : " 的记录（期号不是文本）");
}

// The table finds a stored row again by its BH text alone (to delete it). A row whose BH is NULL
// or not a text has no such address, and a table with one is refused rather than risk changing
// another row in its place; only a foreign file whose BH allows NULL can hold one.
std::string unusableRowsMessage(const std::string &path, const std::vector<std::string> &rows)
{
    constexpr std::size_t Named = 5;
    std::string text = "文件 " + quoted(path) + " 中有 " + std::to_string(rows.size()) +
                       " 条记录没有可用的期号，程序无法分辨它们，所以不打开这个数据表：";
    for (std::size_t i = 0; i < rows.size() && i < Named; ++i)
        text += (i == 0 ? "" : "；") + rows[i];
    if (rows.size() > Named)
        text += "；等等";
    return text + "。文件没有被改动；请用其他程序给这些记录填上期号或删去它们，"
                  "或换用本程序建立的 DATA.db";
}

// SQLite reads a file too short for its header as an empty database; such a file is not one.
bool startsAsSqlite(const std::string &path)
{
    static constexpr char Magic[] = "SQLite format 3";
    char header[sizeof Magic] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return read && std::memcmp(header, Magic, sizeof Magic) == 0;
}

} // namespace

DrawFile::~DrawFile()
{
    close();
}

void DrawFile::create(const std::string &path)
{
    const std::string failure = "不能新建数据表文件 " + quoted(path);
    const std::string taken = failure + "：这个位置已经有文件了，不会覆盖它";
    if (pathExists(path))
        throw StoreError(taken);
    NewTableFile file(path);
    file.sync();
    if (!file.placeNoReplace()) {
        if (errno == EEXIST)
            throw StoreError(taken);
        throw StoreError(failure + "：" + systemReason(errno) + "。请检查文件夹的写入权限");
    }
    syncFolderOf(path);
}

bool DrawFile::createIfMissing(const std::string &path)
{
    if (!pathExists(path)) {
        create(path);
        return true;
    }
    if (!holdsNothing(path))
        return false;
    NewTableFile file(path);
    file.sync();
    if (!file.exchangeWithFinal())
        throw StoreError("数据表文件 " + quoted(path) +
                         " 是空的，但在这个磁盘上不能用新的数据表"
                         "替换它（" +
                         systemReason(errno) + "）。请删除这个空文件后重新启动程序");
    // The empty file now stands at the new file's name and goes with it, unless something was
    // written to it in the moment between the check and the swap: then it is swapped back.
    if (!holdsNothing(file.path())) {
        file.exchangeWithFinal();
        throw StoreError("数据表文件 " + quoted(path) +
                         " 在新建数据表时被其他程序改动了，没有替换它。请重新启动程序");
    }
    syncFolderOf(path);
    return true;
}

// A file that holds nothing: zero bytes or an SQLite database without a table, and no
// write-ahead log that might hold more. It is opened as open() does, so SQLite first rolls back a
// journal left beside it, which may bring tables back.
bool DrawFile::holdsNothing(const std::string &path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_size > 0 && !startsAsSqlite(path))
        return false;
    if (::stat((path + "-wal").c_str(), &info) == 0 && info.st_size > 0)
        return false;
    sqlite3 *db = nullptr;
    bool empty = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master", -1, &count, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            empty = sqlite3_column_int64(count, 0) == 0;
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return empty;
}

// Only throws: open() closes the connection once the statements of the failing step are gone,
// as a connection with a statement left cannot close.
void DrawFile::failOpen(const std::string &message)
{
    throw StoreError(message);
}

void DrawFile::open(const std::string &path)
{
    close();
    m_path = path;
    try {
        openChecked();
    } catch (...) {
        close();
        throw;
    }
}

void DrawFile::openChecked()
{
    const std::string &path = m_path;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            failOpen("找不到数据表文件 " + quoted(path) + "。请确认文件还在程序所在的文件夹中");
        failOpen("无法访问数据表文件 " + quoted(path) + "：" + systemReason(errno));
    }
    if (!S_ISREG(info.st_mode))
        failOpen(quoted(path) + " 不是一个文件，不能作为数据表打开。请把它移走后重新启动程序");

    // No SQLITE_OPEN_CREATE: opening must never make or change a file.
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        failOpen(readFailure(m_db, rc, path));
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    if (sqlite3_db_readonly(m_db, "main") == 1)
        failOpen("数据表文件 " + quoted(path) +
                 " 是只读的，不能保存新的记录。请检查文件的访问权限");
    // Per connection, nothing is written to the file. No WAL: switching to it rewrites the header.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    checkSchema();

    const char *insertSql = "INSERT INTO DATA (BH, H1, H2, H3, H4, H5, H6, H7) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    if (sqlite3_prepare_v2(m_db, insertSql, -1, &m_insert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, "DELETE FROM DATA WHERE BH = ?1", -1, &m_delete, nullptr) !=
            SQLITE_OK)
        failOpen(readFailure(m_db, sqlite3_errcode(m_db), path));
}

void DrawFile::checkSchema()
{
    const std::string wrong = "文件 " + quoted(m_path) + " 中的数据表结构不对：";
    const std::string remedy = "。文件没有被改动；请换用本程序建立的 DATA.db";
    {
        ScopedStatement find(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        if (find.prepareResult() != SQLITE_OK)
            failOpen(readFailure(m_db, find.prepareResult(), m_path));
        bool found = false;
        int rc;
        while ((rc = sqlite3_step(find.get())) == SQLITE_ROW)
            found = found || equalsIgnoringCase(columnView(find.get(), 0), "DATA");
        if (rc != SQLITE_DONE)
            failOpen(readFailure(m_db, rc, m_path));
        if (!found)
            failOpen(wrong + "没有名为 DATA 的表" + remedy);
    }

    ScopedStatement columns(m_db, "PRAGMA table_info(DATA)");
    if (columns.prepareResult() != SQLITE_OK)
        failOpen(readFailure(m_db, columns.prepareResult(), m_path));
    bool seen[FieldCount] = {};
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const std::string name = columnText(columns.get(), 1);
        int field = 0;
        while (field < FieldCount && !equalsIgnoringCase(name, FieldNames[field]))
            ++field;
        if (field == FieldCount)
            failOpen(wrong + "多出了字段 " + name + remedy);
        if (!hasTextAffinity(columnText(columns.get(), 2)))
            failOpen(wrong + "字段 " + name + " 不是文本类型" + remedy);
        const bool primaryKey = sqlite3_column_int(columns.get(), 5) != 0;
        if (primaryKey != (field == FieldBH))
            failOpen(wrong + "主键应当是期号字段 BH，且只有 BH" + remedy);
        seen[field] = true;
    }
    if (rc != SQLITE_DONE)
        failOpen(readFailure(m_db, rc, m_path));
    for (int field = 0; field < FieldCount; ++field)
        if (!seen[field])
            failOpen(wrong + "缺少字段 " + FieldNames[field] + remedy);
}

void DrawFile::close()
{
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_delete);
    m_insert = nullptr;
    m_delete = nullptr;
    // Fails only while a statement is left unfinalized, which is a fault of ours; the connection
    // then closes as soon as that statement goes, rather than never.
    if (sqlite3_close(m_db) != SQLITE_OK)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void DrawFile::load(DrawList &draws)
{
    // One read transaction, so that the count and the rows agree.
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    int rc = SQLITE_OK;
    std::vector<std::string> unusable;
    {
        ScopedStatement count(m_db, "SELECT COUNT(*) FROM DATA");
        rc = count.prepareResult();
        if (rc == SQLITE_OK && (rc = sqlite3_step(count.get())) == SQLITE_ROW) {
            draws.reserve(static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0)));
            rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) {
        ScopedStatement rows(m_db, "SELECT BH, H1, H2, H3, H4, H5, H6, H7 FROM DATA ORDER BY BH");
        rc = rows.prepareResult();
        std::array<std::string_view, FieldCount> fields;
        while (rc == SQLITE_OK && (rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (sqlite3_column_type(rows.get(), FieldBH) != SQLITE_TEXT) {
                unusable.push_back(unusableRow(rows.get()));
                continue;
            }
            for (int field = 0; field < FieldCount; ++field)
                fields[static_cast<std::size_t>(field)] = columnView(rows.get(), field);
            draws.appendLoaded(fields);
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        const std::string message = readFailure(m_db, rc, m_path);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        draws.clear();
        throw StoreError(message);
    }
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (!unusable.empty()) {
        draws.clear();
        throw StoreError(unusableRowsMessage(m_path, unusable));
    }
    // The pages read are in memory now as draws; the connection need not keep them cached.
    sqlite3_db_release_memory(m_db);
    draws.finishLoad();
}

DrawFile::InsertResult DrawFile::insert(const std::array<std::string, FieldCount> &texts,
                                        const std::array<bool, FieldCount> &written)
{
    for (int field = 0; field < FieldCount; ++field) {
        const auto i = static_cast<std::size_t>(field);
        if (written[i] || field == FieldBH)
            sqlite3_bind_text(m_insert, field + 1, texts[i].data(),
                              static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(m_insert, field + 1);
    }
    // Autocommit: the statement is its own transaction, synced before step() returns.
    const int rc = sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    sqlite3_clear_bindings(m_insert);
    if (rc == SQLITE_DONE)
        return InsertResult::Stored;
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return InsertResult::Duplicate;
    throw StoreError(writeFailure(m_db, rc, m_path));
}

void DrawFile::remove(const std::string &fileKey)
{
    sqlite3_bind_text(m_delete, 1, fileKey.data(), static_cast<int>(fileKey.size()),
                      SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    if (rc != SQLITE_DONE)
        throw StoreError(writeFailure(m_db, rc, m_path));
}
