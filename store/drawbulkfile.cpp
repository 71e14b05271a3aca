/*
 * Reads all draws of a table file, or adds many in one transaction. appendDraws opens the file and
 * hands over to insertDrawsAtomically, which owns BEGIN, COMMIT and rollback, while
 * insertDrawsInTransaction only inserts and reports a failure by throwing, relying on its caller
 * to undo the rows already written. SQLite errors leave as StoreError with a message for the user.
 */
#include "drawbulkfile.h"

#include "drawbulkinsert.h"
#include "drawsql.h"
#include "sqlite.h"
#include "storeerror.h"
#include "storefailure.h"
#include "storetext.h"

namespace {

void bindDraw(sqlite::Statement &insert, const DrawRecord &draw)
{
    insert.bindText(1, draw.bh);
    // An empty ball is stored as NULL, as the table stores a field that was never written.
    for (std::size_t i = 0; i < draw.h.size(); ++i) {
        // SQLite numbers parameters from 1 and the period takes the first, so ball 0 goes to
        // parameter 2.
        const int index = static_cast<int>(i) + 2;
        if (draw.h[i].empty())
            insert.bindNull(index);
        else
            insert.bindText(index, draw.h[i]);
    }
}

} // namespace

void insertDrawsInTransaction(const sqlite::Connection &db, const std::string &dbPath,
                              const std::vector<DrawRecord> &draws, const ImportProgress &progress)
{
    sqlite::Statement insert;
    try {
        insert = sqlite::Statement(db, drawsql::insert());
    } catch (const sqlite::Error &error) {
        throw StoreError("数据表文件 " + quoted(dbPath) + " 中的数据表结构不对（" + error.what() +
                         "），" + ImportNotSaved);
    }
    std::size_t done = 0;
    for (const DrawRecord &draw : draws) {
        bindDraw(insert, draw);
        const int rc = insert.step();
        // The statement must be reset before the next draw can be bound to it; rc keeps the result
        // of the step for the checks below.
        insert.reset();
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
            throw StoreError("期号 " + draw.bh +
                             " 已经保存在数据表中了，这次导入的开奖数据一期也没有保存。"
                             "请重新导入，已保存的期号会列为已有或冲突");
        if (rc != SQLITE_DONE)
            throw StoreError(writeFailure(rc, db.errorMessage(), dbPath, ImportNotSaved));
        // Counts after the insert, so the first report is 1. An exception thrown from here ends
        // the loop and leads to the rollback.
        reportImportProgress(progress, ++done, draws.size());
    }
}

std::vector<DrawRecord> readStoredDraws(const std::string &dbPath)
{
    const std::string failure = "无法读取数据表文件 " + quoted(dbPath);
    try {
        sqlite::Connection db;
        db.open(dbPath, SQLITE_OPEN_READONLY);
        sqlite::Statement rows(db, drawsql::selectInKeyOrder());
        std::vector<DrawRecord> draws;
        int rc;
        while ((rc = rows.step()) == SQLITE_ROW) {
            DrawRecord draw;
            draw.bh = rows.columnText(0);
            for (std::size_t i = 0; i < draw.h.size(); ++i)
                draw.h[i] = rows.columnText(static_cast<int>(i) + 1);
            draws.push_back(std::move(draw));
        }
        // The loop ends on any code but SQLITE_ROW. Only SQLITE_DONE means that all rows were
        // read; otherwise a partial list would pass for the whole table.
        if (rc != SQLITE_DONE)
            throw sqlite::Error(rc, db.errorMessage());
        return draws;
    } catch (const sqlite::Error &error) {
        throw StoreError(failure + "（" + error.what() + "）");
    }
}

void appendDraws(const std::string &dbPath, const std::vector<DrawRecord> &draws,
                 const ImportProgress &progress)
{
    // With nothing to store the file is not even opened, so a missing one goes unnoticed here.
    if (draws.empty())
        return;
    sqlite::Connection db;
    try {
        // No SQLITE_OPEN_CREATE: the draws go into the table that is there, never into a new
        // file.
        db.open(dbPath, SQLITE_OPEN_READWRITE);
        // Has to come before BEGIN: SQLite refuses to change this setting inside a transaction.
        sqlite::exec(db, "PRAGMA synchronous=FULL");
    } catch (const sqlite::Error &error) {
        throw StoreError("无法打开数据表文件 " + quoted(dbPath) + "（" + error.what() + "），" +
                         ImportNotSaved);
    }
    insertDrawsAtomically(db, dbPath, draws, progress);
}

// The connection must not be in a transaction already, since SQLite does not nest BEGIN.
void insertDrawsAtomically(const sqlite::Connection &db, const std::string &dbPath,
                           const std::vector<DrawRecord> &draws, const ImportProgress &progress)
{
    try {
        // IMMEDIATE takes the write lock at once, so a competing writer shows up before the first
        // insert.
        sqlite::exec(db, "BEGIN IMMEDIATE");
        insertDrawsInTransaction(db, dbPath, draws, progress);
        sqlite::exec(db, "COMMIT");
    } catch (const sqlite::Error &error) {
        sqlite::rollback(db);
        throw StoreError(writeFailure(error.code(), error.what(), dbPath, ImportNotSaved));
    } catch (...) {
        // Covers a StoreError from the inserts and a stopped import: both pass on unchanged once
        // the rows are undone.
        sqlite::rollback(db);
        throw;
    }
}
