/*
 * Keeps the betting ledger in an SQLite database that is recognised by its application id and
 * upgraded by schema version. Opening creates a missing file, then checks the file step by step
 * before upgrading it; a failed open leaves the connection closed. Reading takes place in one
 * transaction and each change in its own, so a change is stored whole or not at all. SQLite errors
 * leave here as StoreError messages for the user, worded by whether opening, reading or writing
 * failed.
 */
#include "ledgerfile.h"

#include "fileops.h"
#include "foldersync.h"
#include "newtablefile.h"
#include "sqlite.h"
#include "storeerror.h"
#include "storefailure.h"
#include "storetext.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks a file as a ledger of ours in the SQLite header ("TSLG").
constexpr int64_t LedgerApplicationId = 0x54534C47;

const char *const NotSaved = "这次修改没有保存到投注记录";

// The schema's history: step v makes version v + 1 out of version v (0 being an empty file).
// A new ledger runs every step; an older one the steps it lacks. A step is never changed once
// released, so that an old ledger upgrades to exactly what a new one is.
const char *const SchemaSteps[LedgerFile::SchemaVersion] = {
    // Version 1: the bets and what the player entered per period.
    "CREATE TABLE entries (id INTEGER PRIMARY KEY, period TEXT NOT NULL, line TEXT NOT NULL,"
    " multiple INTEGER NOT NULL, source INTEGER NOT NULL, added INTEGER NOT NULL,"
    " note TEXT NOT NULL);"
    "CREATE INDEX entries_period ON entries(period);"
    "CREATE TABLE periods (period TEXT NOT NULL PRIMARY KEY, first_prize INTEGER,"
    " second_prize INTEGER, lucky INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;",
    // Version 2: the draw of each period whose result the player has seen, so that a result
    // not seen yet is known after a restart. (Rows with seen = 0 came from earlier versions,
    // which also kept the checks not seen yet.)
    "CREATE TABLE checks (period TEXT NOT NULL PRIMARY KEY, draw TEXT NOT NULL,"
    " checked INTEGER NOT NULL, seen INTEGER NOT NULL) WITHOUT ROWID;",
};

// The tables each version has, for telling a ledger from a foreign file.
const char *const TablesOfVersion[LedgerFile::SchemaVersion] = {"entries periods",
                                                                "entries periods checks"};

// Joins the steps from index from up to, but not including, to, then stamps the id and version.
// Going from 1 to 2 runs SchemaSteps[1], which creates checks, and sets user_version to 2.
std::string schemaUpTo(int from, int to)
{
    std::string sql;
    for (int step = from; step < to; ++step)
        sql += SchemaSteps[step];
    sql += "PRAGMA application_id = " + std::to_string(LedgerApplicationId) + ";";
    sql += "PRAGMA user_version = " + std::to_string(to) + ";";
    return sql;
}

// The text promises that the file was not changed, so it fits failures found before an upgrade has
// been committed.
std::string refusal(const std::string &path, const std::string &why)
{
    return "不能打开投注记录文件 " + quoted(path) + "：" + why +
           "。文件没有被改动；投注记录暂时不能使用，程序的其他功能照常。请把这个文件移走或改名，"
           "程序会在需要时新建投注记录";
}

// Why SQLite could not read the file, for the refusal.
std::string openFailure(int code, const std::string &sqliteMessage, const std::string &path)
{
    // The low byte of an extended result code is the primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // becomes 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return refusal(path, "它不是投注记录文件（不是 SQLite 数据库）");
    case SQLITE_CORRUPT:
        return refusal(path, "它已经损坏（" + sqliteMessage + "）");
    // A lock passes, so this message asks for a retry instead of telling the user to move the file
    // away as refusal does.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "投注记录文件 " + quoted(path) +
               " 正被其他程序锁定，暂时不能使用。请关闭正在使用它的"
               "程序后重试";
    default:
        return refusal(path, "读取时出错（" + sqliteMessage + "）");
    }
}

int64_t pragmaValue(const sqlite::Connection &db, const char *sql)
{
    sqlite::Statement statement(db, sql);
    const int rc = statement.step();
    if (rc != SQLITE_ROW)
        throw sqlite::Error(rc, db.errorMessage());
    return statement.columnInt64(0);
}

// Keeps NULL apart from 0: a prize that was not entered comes back as nullopt, while columnInt64
// alone would give 0 for both.
std::optional<int64_t> optionalColumn(const sqlite::Statement &row, int column)
{
    if (row.columnType(column) == SQLITE_NULL)
        return std::nullopt;
    return row.columnInt64(column);
}

void bindOptional(sqlite::Statement &statement, int index, const std::optional<int64_t> &value)
{
    if (value)
        statement.bindInt64(index, *value);
    else
        statement.bindNull(index);
}

} // namespace

struct LedgerFile::Impl
{
    sqlite::Connection db;
    std::string path;

    void openChecked();
    void checkTables(int version);
    // Runs body in one transaction, synced when it commits; a failure rolls it back and throws
    // StoreError.
    template <typename Body> void write(Body &&body);
    void step(sqlite::Statement &statement);
};

// The order matters: the file tests come before SQLite opens the file, and the application id
// before the version, whose meaning depends on it. An sqlite::Error from the queries passes to
// open, which words it.
void LedgerFile::Impl::openChecked()
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        throw StoreError("无法访问投注记录文件 " + quoted(path) + "：" + systemReason(errno));
    if (!S_ISREG(info.st_mode))
        throw StoreError(refusal(path, "它不是一个文件"));
    // SQLite would take an empty file for a new, empty database; the header test refuses it first.
    if (!startsAsSqlite(path))
        throw StoreError(refusal(path, "它不是投注记录文件（不是 SQLite 数据库）"));
    db.open(path, SQLITE_OPEN_READWRITE);
    // SQLite falls back to read-only access when a file cannot be opened for writing, so a
    // successful open does not prove that bets can be stored.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        throw StoreError("投注记录文件 " + quoted(path) +
                         " 是只读的，不能记入新的投注。请检查文件的访问权限");
    sqlite::exec(db, "PRAGMA synchronous=FULL");
    if (pragmaValue(db, "PRAGMA application_id") != LedgerApplicationId)
        throw StoreError(refusal(path, "它是别的程序的数据库，不是投注记录文件"));
    const int64_t version = pragmaValue(db, "PRAGMA user_version");
    // Versions outside 1..SchemaVersion must stop here and just below: checkTables reads
    // TablesOfVersion[version - 1], and an upgrade starts at SchemaSteps[version].
    if (version > SchemaVersion)
        throw StoreError(refusal(path, "它是更新版本的程序建立的（格式版本 " +
                                           std::to_string(version) + "，本程序认识到版本 " +
                                           std::to_string(SchemaVersion) +
                                           "）。请用新版本的程序打开它"));
    if (version < 1)
        throw StoreError(refusal(path, "它的格式版本不对"));
    checkTables(int(version));
    if (version < SchemaVersion) {
        const std::string upgrade = schemaUpTo(int(version), SchemaVersion);
        try {
            // Takes the write lock before the first schema statement. user_version is part of the
            // transaction, so after a rollback the file still counts as its old version.
            sqlite::exec(db, "BEGIN IMMEDIATE");
            sqlite::exec(db, upgrade.c_str());
            sqlite::exec(db, "COMMIT");
        } catch (const sqlite::Error &error) {
            sqlite::rollback(db);
            throw StoreError(writeFailure(error.code(), error.what(), path,
                                          "投注记录文件没有升级到新的格式，文件保持原样"));
        }
    }
}

// Splits the version's list at the spaces and looks for each name in sqlite_master; version 2
// wants entries, periods and checks. Additional tables are ignored.
void LedgerFile::Impl::checkTables(int version)
{
    std::string wanted = TablesOfVersion[version - 1];
    sqlite::Statement find(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    std::vector<std::string> names;
    int rc;
    while ((rc = find.step()) == SQLITE_ROW)
        names.push_back(find.columnText(0));
    if (rc != SQLITE_DONE)
        throw sqlite::Error(rc, db.errorMessage());
    size_t start = 0;
    while (start < wanted.size()) {
        size_t end = wanted.find(' ', start);
        if (end == std::string::npos)
            end = wanted.size();
        const std::string table = wanted.substr(start, end - start);
        bool found = false;
        for (const std::string &name : names)
            found = found || name == table;
        if (!found)
            throw StoreError(refusal(path, "它缺少表 " + table + "，可能已经损坏"));
        start = end + 1;
    }
}

template <typename Body> void LedgerFile::Impl::write(Body &&body)
{
    if (!db.isOpen())
        throw StoreError("投注记录没有打开");
    try {
        // Taking the write lock up front makes a conflict with another writer show here, before
        // body has done anything.
        sqlite::exec(db, "BEGIN IMMEDIATE");
        body();
        sqlite::exec(db, "COMMIT");
    } catch (const sqlite::Error &error) {
        sqlite::rollback(db);
        throw StoreError(writeFailure(error.code(), error.what(), path, NotSaved));
    }
}

void LedgerFile::Impl::step(sqlite::Statement &statement)
{
    const int rc = statement.step();
    // Reset comes before the test so that the statement can take the next row's values; SQLite
    // refuses to bind to one that has been stepped and not reset.
    statement.reset();
    if (rc != SQLITE_DONE)
        throw sqlite::Error(rc, db.errorMessage());
}

LedgerFile::LedgerFile() : d(std::make_unique<Impl>())
{
}

LedgerFile::~LedgerFile() = default;

void LedgerFile::create(const std::string &path, int version)
{
    const std::string failure = "不能新建投注记录文件 " + quoted(path);
    // An early answer before any work; a file that appears after this test is reported through
    // EEXIST below.
    if (pathExists(path))
        throw StoreError(failure + "：这个位置已经有文件了，不会覆盖它");
    NewTableFile file(path, schemaUpTo(0, version));
    // The content is synced before the file gets its name and the folder after it, so that a crash
    // does not leave the name on unfinished content.
    file.sync();
    if (!file.placeNoReplace()) {
        if (errno == EEXIST)
            throw StoreError(failure + "：这个位置已经有文件了，不会覆盖它");
        throw StoreError(failure + "：" + systemReason(errno) + "。请检查文件夹的写入权限");
    }
    syncFolderOf(path);
}

void LedgerFile::open(const std::string &path)
{
    close();
    if (!pathExists(path))
        create(path);
    // Set before the checks because their messages name it; it stays set after a failed open and
    // after close.
    d->path = path;
    try {
        d->openChecked();
    } catch (const sqlite::Error &error) {
        d->db.close();
        throw StoreError(openFailure(error.code(), error.what(), path));
    } catch (...) {
        d->db.close();
        throw;
    }
}

bool LedgerFile::exists(const std::string &path)
{
    return pathExists(path);
}

void LedgerFile::close()
{
    d->db.close();
}

bool LedgerFile::isOpen() const
{
    return d->db.isOpen();
}

const std::string &LedgerFile::path() const
{
    return d->path;
}

LedgerContents LedgerFile::readAll()
{
    LedgerContents contents;
    try {
        // One transaction gives the three queries the same snapshot, so that a change by another
        // program cannot fall between them.
        sqlite::exec(d->db, "BEGIN");
        sqlite::Statement count(d->db, "SELECT COUNT(*) FROM entries");
        if (count.step() == SQLITE_ROW)
            contents.entries.reserve(size_t(count.columnInt64(0)));
        sqlite::Statement entries(
            d->db,
            "SELECT id, period, line, multiple, source, added, note FROM entries ORDER BY id");
        int rc;
        while ((rc = entries.step()) == SQLITE_ROW) {
            LedgerEntryRecord entry;
            entry.id = entries.columnInt64(0);
            entry.period = entries.columnText(1);
            entry.line = entries.columnText(2);
            entry.multiple = int(entries.columnInt64(3));
            entry.source = int(entries.columnInt64(4));
            entry.added = entries.columnInt64(5);
            entry.note = entries.columnText(6);
            contents.entries.push_back(std::move(entry));
        }
        // Ending without SQLITE_DONE is a failure: returning the rows read so far would pass off
        // part of the ledger as the whole.
        if (rc != SQLITE_DONE)
            throw sqlite::Error(rc, d->db.errorMessage());
        sqlite::Statement periods(
            d->db, "SELECT period, first_prize, second_prize, lucky FROM periods ORDER BY period");
        while ((rc = periods.step()) == SQLITE_ROW)
            contents.periods.push_back({periods.columnText(0), optionalColumn(periods, 1),
                                        optionalColumn(periods, 2), periods.columnInt64(3) != 0});
        if (rc != SQLITE_DONE)
            throw sqlite::Error(rc, d->db.errorMessage());
        sqlite::Statement checks(d->db,
                                 "SELECT period, draw, checked, seen FROM checks ORDER BY period");
        while ((rc = checks.step()) == SQLITE_ROW)
            contents.checks.push_back({checks.columnText(0), checks.columnText(1),
                                       checks.columnInt64(2), checks.columnInt64(3) != 0});
        if (rc != SQLITE_DONE)
            throw sqlite::Error(rc, d->db.errorMessage());
        sqlite::exec(d->db, "COMMIT");
    } catch (const sqlite::Error &error) {
        sqlite::rollback(d->db);
        throw StoreError(readFailure(error.code(), error.what(), d->path));
    }
    return contents;
}

void LedgerFile::addEntries(std::vector<LedgerEntryRecord> &entries)
{
    // The ids are collected here and handed to the caller's entries after the commit, so a
    // rollback leaves those untouched. ids[i] belongs to entries[i] because the rows are inserted
    // in order; an id already in an entry is ignored and overwritten.
    std::vector<int64_t> ids;
    d->write([&] {
        sqlite::Statement insert(d->db, "INSERT INTO entries (period, line, multiple, source,"
                                        " added, note) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const LedgerEntryRecord &entry : entries) {
            insert.bindText(1, entry.period);
            insert.bindText(2, entry.line);
            insert.bindInt64(3, entry.multiple);
            insert.bindInt64(4, entry.source);
            insert.bindInt64(5, entry.added);
            insert.bindText(6, entry.note);
            d->step(insert);
            ids.push_back(sqlite3_last_insert_rowid(d->db.get()));
        }
    });
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].id = ids[i];
}

// Leaves source and added as stored, although the record carries them. An id without a row is no
// error, because an UPDATE that matches nothing also ends in SQLITE_DONE.
void LedgerFile::updateEntry(const LedgerEntryRecord &entry)
{
    d->write([&] {
        sqlite::Statement update(d->db, "UPDATE entries SET period = ?2, line = ?3, multiple = ?4,"
                                        " note = ?5 WHERE id = ?1");
        update.bindInt64(1, entry.id);
        update.bindText(2, entry.period);
        update.bindText(3, entry.line);
        update.bindInt64(4, entry.multiple);
        update.bindText(5, entry.note);
        d->step(update);
    });
}

// An id that is not there is no error. The id column has no AUTOINCREMENT, so SQLite may give the
// id of a removed last entry to the next new one.
void LedgerFile::removeEntry(int64_t id)
{
    d->write([&] {
        sqlite::Statement remove(d->db, "DELETE FROM entries WHERE id = ?1");
        remove.bindInt64(1, id);
        d->step(remove);
    });
}

// Replaces the whole row of the period, its primary key: a prize left unset in the record is
// stored as NULL and erases an earlier value, so pass the complete record.
void LedgerFile::setPeriod(const LedgerPeriodRecord &period)
{
    d->write([&] {
        sqlite::Statement upsert(d->db, "INSERT OR REPLACE INTO periods (period, first_prize,"
                                        " second_prize, lucky) VALUES (?1, ?2, ?3, ?4)");
        upsert.bindText(1, period.period);
        bindOptional(upsert, 2, period.firstPrize);
        bindOptional(upsert, 3, period.secondPrize);
        upsert.bindInt64(4, period.lucky ? 1 : 0);
        d->step(upsert);
    });
}

// Saves and deletions share one transaction. The deletions run last, so a period in both lists
// ends up removed; if checks repeats a period, its last record stays.
void LedgerFile::applyChecks(const std::vector<LedgerCheckRecord> &checks,
                             const std::vector<std::string> &cleared)
{
    d->write([&] {
        sqlite::Statement upsert(d->db, "INSERT OR REPLACE INTO checks (period, draw, checked,"
                                        " seen) VALUES (?1, ?2, ?3, ?4)");
        for (const LedgerCheckRecord &check : checks) {
            upsert.bindText(1, check.period);
            upsert.bindText(2, check.draw);
            upsert.bindInt64(3, check.checked);
            upsert.bindInt64(4, check.seen ? 1 : 0);
            d->step(upsert);
        }
        sqlite::Statement remove(d->db, "DELETE FROM checks WHERE period = ?1");
        for (const std::string &period : cleared) {
            remove.bindText(1, period);
            d->step(remove);
        }
    });
}
