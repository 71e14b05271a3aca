#include "drawfile.h"

#include "drawbulkinsert.h"
#include "drawsql.h"
#include "fileops.h"
#include "foldersync.h"
#include "newtablefile.h"
#include "storeerror.h"
#include "storefailure.h"
#include "storetext.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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

// How a row whose BH is not a text is named to the user: by its balls, as it has no period.
std::string unusableRow(const sqlite::Statement &row)
{
    std::string text = "号码为";
    for (int field = 1; field < FieldCount; ++field)
        text += " " + (row.columnView(field).empty() ? "（空）" : row.columnText(field));
    return text + (row.columnType(FieldBH) == SQLITE_NULL ? " 的记录（期号是空值）"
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
    if (!pathExists(path))
        return createUnlessMade(path);
    if (!holdsNothing(path))
        return false;
    NewTableFile file(path);
    file.sync();
    if (!file.exchangeWithFinal())
        throw StoreError("数据表文件 " + quoted(path) + " 是空的，但在这个磁盘上不能替换它（" +
                         systemReason(errno) + "）。请删除这个空文件后重新启动程序");
    // The empty file now stands at the new file's name and goes with it, unless something was
    // written to it in the moment between the check and the swap: then it is swapped back.
    if (!holdsNothing(file.path())) {
        if (!file.exchangeWithFinal()) {
            // What was written stays where it is now, whatever else happens.
            file.placed();
            throw StoreError("数据表文件 " + quoted(path) + " 在新建数据表时被其他程序改动了，" +
                             "它现在的名字是 " + quoted(file.path()) +
                             "。请把它改回原来的名字后重新启动程序");
        }
        throw StoreError("数据表文件 " + quoted(path) +
                         " 在新建数据表时被其他程序改动了，没有替换它。请重新启动程序");
    }
    syncFolderOf(path);
    return true;
}

// Another copy of the program started at the same moment may make the table first, while this
// one waits for it or builds its own: then this one leaves its own and opens that one.
bool DrawFile::createUnlessMade(const std::string &path)
{
    NewTableFile file(path, NewTableFile::WhenBuilding::Wait);
    if (pathExists(path))
        return false;
    file.sync();
    if (!file.placeNoReplace()) {
        if (errno == EEXIST)
            return false;
        throw StoreError("不能新建数据表文件 " + quoted(path) + "：" + systemReason(errno) +
                         "。请检查文件夹的写入权限");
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
    try {
        sqlite::Connection db;
        db.open(path, SQLITE_OPEN_READWRITE);
        sqlite::Statement count(db, "SELECT COUNT(*) FROM sqlite_master");
        return count.step() == SQLITE_ROW && count.columnInt64(0) == 0;
    } catch (const sqlite::Error &) {
        return false;
    }
}

void DrawFile::open(const std::string &path)
{
    close();
    m_path = path;
    try {
        openChecked();
    } catch (const sqlite::Error &error) {
        close();
        throw StoreError(readFailure(error.code(), error.what(), m_path));
    } catch (...) {
        close();
        throw;
    }
}

// Throws StoreError for what it finds wrong, sqlite::Error where SQLite fails to read.
void DrawFile::openChecked()
{
    struct stat info
    {
    };
    if (::stat(m_path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw StoreError("找不到数据表文件 " + quoted(m_path) + "。请确认文件还在文件夹 " +
                             quoted(folderOf(m_path)) + " 中");
        throw StoreError("无法访问数据表文件 " + quoted(m_path) + "：" + systemReason(errno));
    }
    if (!S_ISREG(info.st_mode))
        throw StoreError(quoted(m_path) +
                         " 不是一个文件，不能作为数据表打开。请把它移走后重新启动程序");

    // No SQLITE_OPEN_CREATE: opening must never make or change a file.
    m_db.open(m_path, SQLITE_OPEN_READWRITE);
    if (sqlite3_db_readonly(m_db.get(), "main") == 1)
        throw StoreError("数据表文件 " + quoted(m_path) +
                         " 是只读的，不能保存新的记录。请检查文件的访问权限");
    // Per connection, nothing is written to the file. No WAL: switching to it rewrites the header.
    sqlite::exec(m_db, "PRAGMA synchronous=FULL");

    checkSchema();
    m_insert = sqlite::Statement(m_db, drawsql::insert());
    m_delete = sqlite::Statement(m_db, drawsql::deleteByKey());
    m_begin = sqlite::Statement(m_db, "BEGIN IMMEDIATE");
    m_commit = sqlite::Statement(m_db, "COMMIT");
    m_dataVersion = sqlite::Statement(m_db, "PRAGMA data_version");
}

void DrawFile::checkSchema()
{
    const std::string wrong = "文件 " + quoted(m_path) + " 中的数据表结构不对：";
    const std::string remedy = "。文件没有被改动；请换用本程序建立的 DATA.db";
    {
        sqlite::Statement find(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        bool found = false;
        int rc;
        while ((rc = find.step()) == SQLITE_ROW)
            found = found || equalsIgnoringCase(find.columnView(0), "DATA");
        if (rc != SQLITE_DONE)
            throw sqlite::Error(rc, m_db.errorMessage());
        if (!found)
            throw StoreError(wrong + "没有名为 DATA 的表" + remedy);
    }

    sqlite::Statement columns(m_db, "PRAGMA table_info(DATA)");
    bool seen[FieldCount] = {};
    int rc;
    while ((rc = columns.step()) == SQLITE_ROW) {
        const std::string name = columns.columnText(1);
        int field = 0;
        while (field < FieldCount && !equalsIgnoringCase(name, FieldNames[field]))
            ++field;
        if (field == FieldCount)
            throw StoreError(wrong + "多出了字段 " + name + remedy);
        if (!hasTextAffinity(columns.columnText(2)))
            throw StoreError(wrong + "字段 " + name + " 不是文本类型" + remedy);
        const bool primaryKey = columns.columnInt64(5) != 0;
        if (primaryKey != (field == FieldBH))
            throw StoreError(wrong + "主键应当是期号字段 BH，且只有 BH" + remedy);
        seen[field] = true;
    }
    if (rc != SQLITE_DONE)
        throw sqlite::Error(rc, m_db.errorMessage());
    for (int field = 0; field < FieldCount; ++field)
        if (!seen[field])
            throw StoreError(wrong + "缺少字段 " + FieldNames[field] + remedy);
}

void DrawFile::close()
{
    if (m_loading) {
        m_loadRows.finalize();
        sqlite::rollback(m_db);
        m_loading = false;
    }
    m_mixed = false;
    m_insert.finalize();
    m_delete.finalize();
    m_begin.finalize();
    m_commit.finalize();
    m_dataVersion.finalize();
    m_db.close();
}

void DrawFile::startLoad(DrawList &draws)
{
    try {
        sqlite::exec(m_db, "BEGIN");
        m_loading = true;
        m_unusableRows.clear();
        m_lastKey.clear();
        m_mixed = false;
        draws.clear();
        m_readVersion = dataVersion();
        m_loadRows = sqlite::Statement(m_db, drawsql::selectInKeyOrder());
    } catch (const sqlite::Error &error) {
        failLoad(readFailure(error.code(), error.what(), m_path));
    }
}

int64_t DrawFile::dataVersion() const
{
    const int rc = m_dataVersion.step();
    if (rc != SQLITE_ROW) {
        const std::string message = m_db.errorMessage();
        m_dataVersion.reset();
        throw sqlite::Error(rc, message);
    }
    const int64_t version = m_dataVersion.columnInt64(0);
    // Done with it, so that it holds no read transaction of its own.
    m_dataVersion.reset();
    return version;
}

void DrawFile::endStep()
{
    m_loadRows.finalize();
    if (!sqlite3_get_autocommit(m_db.get()))
        sqlite::exec(m_db, "COMMIT");
}

bool DrawFile::changedSinceRead()
{
    try {
        return m_mixed || dataVersion() != m_readVersion;
    } catch (const sqlite::Error &error) {
        throw StoreError(readFailure(error.code(), error.what(), m_path));
    }
}

void DrawFile::readAll(DrawList &draws)
{
    const bool ownTransaction = sqlite3_get_autocommit(m_db.get()) != 0;
    DrawList fresh;
    std::vector<std::string> unusable;
    int64_t version = 0;
    try {
        if (ownTransaction)
            sqlite::exec(m_db, "BEGIN");
        version = dataVersion();
        fresh.reserveForLoad(static_cast<std::size_t>(rowCount()));
        sqlite::Statement rows(m_db, drawsql::selectInKeyOrder());
        std::array<std::string_view, FieldCount> fields;
        int rc;
        while ((rc = rows.step()) == SQLITE_ROW) {
            if (rows.columnType(FieldBH) != SQLITE_TEXT) {
                unusable.push_back(unusableRow(rows));
                continue;
            }
            for (int field = 0; field < FieldCount; ++field)
                fields[static_cast<std::size_t>(field)] = rows.columnView(field);
            fresh.appendLoaded(fields);
        }
        if (rc != SQLITE_DONE)
            throw sqlite::Error(rc, m_db.errorMessage());
        if (ownTransaction)
            sqlite::exec(m_db, "COMMIT");
    } catch (const sqlite::Error &error) {
        if (ownTransaction)
            sqlite::rollback(m_db);
        throw StoreError(readFailure(error.code(), error.what(), m_path));
    } catch (...) {
        if (ownTransaction)
            sqlite::rollback(m_db);
        throw;
    }
    if (!unusable.empty())
        throw StoreError(unusableRowsMessage(m_path, unusable));
    if (!fresh.inKeyOrder())
        fresh.putInKeyOrder();
    draws = std::move(fresh);
    m_readVersion = version;
    m_mixed = false;
    sqlite3_db_release_memory(m_db.get());
}

int DrawFile::rowCount() const
{
    // Counting walks every page of the table: milliseconds at a million draws.
    sqlite::Statement count(m_db, "SELECT COUNT(*) FROM DATA");
    const int rc = count.step();
    if (rc != SQLITE_ROW)
        throw sqlite::Error(rc, m_db.errorMessage());
    return static_cast<int>(count.columnInt64(0));
}

int DrawFile::countRows()
{
    try {
        return rowCount();
    } catch (const sqlite::Error &error) {
        failLoad(readFailure(error.code(), error.what(), m_path));
    }
}

std::array<std::string, FieldCount> DrawFile::readLastRow()
{
    std::array<std::string, FieldCount> texts;
    try {
        sqlite::Statement last(m_db, drawsql::selectLastInKeyOrder());
        const int rc = last.step();
        m_lastRowUsable = rc != SQLITE_ROW || last.columnType(FieldBH) == SQLITE_TEXT;
        if (rc == SQLITE_ROW) {
            for (int field = 0; field < FieldCount; ++field)
                texts[static_cast<std::size_t>(field)] = last.columnText(field);
        } else if (rc != SQLITE_DONE) {
            throw sqlite::Error(rc, m_db.errorMessage());
        }
    } catch (const sqlite::Error &error) {
        failLoad(readFailure(error.code(), error.what(), m_path));
    }
    return texts;
}

bool DrawFile::loadSome(DrawList &draws, int maxRows)
{
    if (!m_loading)
        return true;
    try {
        // A later step: the first one's transaction has ended.
        if (sqlite3_get_autocommit(m_db.get())) {
            sqlite::exec(m_db, "BEGIN");
            if (dataVersion() != m_readVersion)
                m_mixed = true;
            m_loadRows = sqlite::Statement(m_db, drawsql::selectAfterKey());
            m_loadRows.bindText(1, m_lastKey);
        }
    } catch (const sqlite::Error &error) {
        failLoad(readFailure(error.code(), error.what(), m_path));
    }
    std::array<std::string_view, FieldCount> fields;
    int rc = SQLITE_ROW;
    int appended = 0;
    for (int n = 0; n < maxRows && (rc = m_loadRows.step()) == SQLITE_ROW; ++n) {
        if (m_loadRows.columnType(FieldBH) != SQLITE_TEXT) {
            m_unusableRows.push_back(unusableRow(m_loadRows));
            continue;
        }
        for (int field = 0; field < FieldCount; ++field)
            fields[static_cast<std::size_t>(field)] = m_loadRows.columnView(field);
        draws.appendLoaded(fields);
        m_lastKey = fields[FieldBH];
        ++appended;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failLoad(readFailure(rc, m_db.errorMessage(), m_path));
    // A step of rows without a key to read on after fails now rather than reading them again.
    if (!m_unusableRows.empty() && (rc == SQLITE_DONE || appended == 0))
        failLoad(unusableRowsMessage(m_path, m_unusableRows));
    try {
        endStep();
    } catch (const sqlite::Error &error) {
        failLoad(readFailure(error.code(), error.what(), m_path));
    }
    if (rc == SQLITE_ROW)
        return false;
    m_loading = false;
    // The pages read are in memory now as draws; the connection need not keep them cached.
    sqlite3_db_release_memory(m_db.get());
    return true;
}

void DrawFile::failLoad(const std::string &message)
{
    m_loadRows.finalize();
    sqlite::rollback(m_db);
    m_loading = false;
    m_unusableRows.clear();
    m_lastRowUsable = true;
    throw StoreError(message);
}

DrawFile::InsertResult DrawFile::insert(const std::array<std::string, FieldCount> &texts,
                                        const std::array<bool, FieldCount> &written)
{
    for (int field = 0; field < FieldCount; ++field) {
        const auto i = static_cast<std::size_t>(field);
        if (written[i] || field == FieldBH)
            m_insert.bindText(field + 1, texts[i]);
        else
            m_insert.bindNull(field + 1);
    }
    // Inside the caller's write transaction (beginWrite), synced when it is committed.
    const int rc = m_insert.step();
    m_insert.reset();
    if (rc == SQLITE_DONE)
        return InsertResult::Stored;
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return InsertResult::Duplicate;
    throw StoreError(writeFailure(rc, m_db.errorMessage(), m_path, ChangeNotSaved));
}

void DrawFile::remove(const std::string &fileKey)
{
    m_delete.bindText(1, fileKey);
    const int rc = m_delete.step();
    m_delete.reset();
    if (rc != SQLITE_DONE)
        throw StoreError(writeFailure(rc, m_db.errorMessage(), m_path, ChangeNotSaved));
}

void DrawFile::insertAll(const std::vector<DrawRecord> &draws, const ImportProgress &progress)
{
    insertDrawsInTransaction(m_db, m_path, draws, progress);
}

void DrawFile::beginWrite(const char *lost)
{
    // The code and message as sqlite::exec gives them, taken before the reset.
    const bool done = m_begin.step() == SQLITE_DONE;
    const int code = done ? SQLITE_OK : sqlite3_extended_errcode(m_db.get());
    const std::string message = done ? std::string() : m_db.errorMessage();
    m_begin.reset();
    if (!done)
        throw StoreError(writeFailure(code, message, m_path, lost));
}

void DrawFile::commitWrite(const char *lost)
{
    // The code and message as sqlite::exec gives them, taken before the reset.
    const bool done = m_commit.step() == SQLITE_DONE;
    const int code = done ? SQLITE_OK : sqlite3_extended_errcode(m_db.get());
    const std::string message = done ? std::string() : m_db.errorMessage();
    m_commit.reset();
    if (!done) {
        sqlite::rollback(m_db);
        throw StoreError(writeFailure(code, message, m_path, lost));
    }
}

void DrawFile::rollbackWrite() noexcept
{
    sqlite::rollback(m_db);
}
