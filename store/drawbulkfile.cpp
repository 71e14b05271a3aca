#include "drawbulkfile.h"

#include "sqlitecolumns.h"
#include "storeerror.h"
#include "storetext.h"

#include <sqlite3.h>

#include <memory>

namespace {

constexpr int BusyTimeoutMs = 5000;

struct ConnectionCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Connection openConnection(const std::string &path, int flags, const std::string &failure)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        throw StoreError(failure + "（" + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)) + "）");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    return db;
}

Statement prepare(sqlite3 *db, const char *sql, const std::string &failure)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        throw StoreError(failure + "（" + sqlite3_errmsg(db) + "）");
    return Statement(raw);
}

std::string writeFailure(sqlite3 *db, int rc, const std::string &path)
{
    const std::string nothing = "，开奖数据一期也没有保存";
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据表文件 " + quoted(path) + " 正被其他程序使用" + nothing + "。请稍后再试";
    case SQLITE_FULL:
        return "磁盘空间已满" + nothing + "。请腾出磁盘空间后再试";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "数据表文件 " + quoted(path) + " 不能写入" + nothing + "。请检查文件的访问权限";
    default:
        return "写入数据表文件 " + quoted(path) + " 时出错（" + sqlite3_errmsg(db) + "）" +
               nothing + "。请检查磁盘和文件后再试";
    }
}

void bindText(sqlite3_stmt *stmt, int index, const std::string &text, bool emptyAsNull)
{
    if (emptyAsNull && text.empty())
        sqlite3_bind_null(stmt, index);
    else
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace

std::vector<DrawRecord> readStoredDraws(const std::string &dbPath)
{
    const std::string failure = "无法读取数据表文件 " + quoted(dbPath);
    Connection db = openConnection(dbPath, SQLITE_OPEN_READONLY, failure);
    Statement rows =
        prepare(db.get(), "SELECT BH, H1, H2, H3, H4, H5, H6, H7 FROM DATA ORDER BY BH", failure);
    std::vector<DrawRecord> draws;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        DrawRecord draw;
        draw.bh = columnText(rows.get(), 0);
        for (int i = 0; i < 7; ++i)
            draw.h[static_cast<std::size_t>(i)] = columnText(rows.get(), i + 1);
        draws.push_back(std::move(draw));
    }
    if (rc != SQLITE_DONE)
        throw StoreError(failure + "（" + sqlite3_errmsg(db.get()) + "）");
    return draws;
}

void appendDraws(const std::string &dbPath, const std::vector<DrawRecord> &draws)
{
    if (draws.empty())
        return;
    const std::string failure = "无法打开数据表文件 " + quoted(dbPath) + "，开奖数据一期也没有保存";
    // No SQLITE_OPEN_CREATE: the draws go into the table that is there, never into a new file.
    Connection db = openConnection(dbPath, SQLITE_OPEN_READWRITE, failure);
    sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError(writeFailure(db.get(), rc, dbPath));
    // From here on every failure rolls back; a rollback that fails leaves the transaction to be
    // dropped when the connection closes, which SQLite does the same way.
    auto fail = [&](const std::string &message) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError(message);
    };

    sqlite3_stmt *raw = nullptr;
    rc = sqlite3_prepare_v2(db.get(),
                            "INSERT INTO DATA (BH, H1, H2, H3, H4, H5, H6, H7) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                            -1, &raw, nullptr);
    Statement insert(raw);
    if (rc != SQLITE_OK)
        fail("数据表文件 " + quoted(dbPath) + " 中的数据表结构不对（" + sqlite3_errmsg(db.get()) +
             "），开奖数据一期也没有保存");

    for (const DrawRecord &draw : draws) {
        bindText(insert.get(), 1, draw.bh, false);
        for (int i = 0; i < 7; ++i)
            bindText(insert.get(), i + 2, draw.h[static_cast<std::size_t>(i)], true);
        rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
            fail("期号 " + draw.bh +
                 " 已经保存在数据表中了，这次导入的开奖数据一期也没有保存。"
                 "请重新导入，已保存的期号会列为已有或冲突");
        if (rc != SQLITE_DONE)
            fail(writeFailure(db.get(), rc, dbPath));
    }
    insert.reset();

    rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(writeFailure(db.get(), rc, dbPath));
}
