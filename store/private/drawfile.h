#pragma once

#include "drawlist.h"
#include "importprogress.h"
#include "sqlite.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The SQLite file behind the draw table: creating it, opening and checking an existing one
// without changing it, loading its draws and writing draws. Each write is one transaction with
// synchronous=FULL, so it is on disk when the transaction is committed. Failures throw StoreError
// with a message for the user. Private to the store.
class DrawFile
{
public:
    enum class InsertResult { Stored, Duplicate };

    DrawFile() = default;
    ~DrawFile();
    DrawFile(const DrawFile &) = delete;
    DrawFile &operator=(const DrawFile &) = delete;

    // Creates a new file holding the empty table DATA; refuses when anything is at the path.
    // The file appears whole or not at all.
    static void create(const std::string &path);
    // Creates the file when nothing is at the path or the file there holds nothing (see
    // holdsNothing); returns whether it did. Any other file is left exactly as it is.
    static bool createIfMissing(const std::string &path);
    // Creates the file unless another process puts one at the path meanwhile; returns whether
    // it did.
    static bool createUnlessMade(const std::string &path);
    // Zero bytes, or an SQLite file without a table (so without a draw).
    static bool holdsNothing(const std::string &path);

    // Opens an existing file read-write without creating it and checks that it holds the table
    // DATA with our fields. Reads only: the file is left exactly as it was, even when this fails.
    void open(const std::string &path);
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    // Loading in steps: startLoad begins a read transaction, in which readLastRow reads and
    // the first loadSome reads a step of rows; every step ends its transaction, so that nothing
    // keeps other connections from writing between steps (a box may wait for the user then).
    // Each later step reads on after the last key read, in a read transaction of its own.
    // countRows gives the number of rows (for the room to reserve and the progress; a write
    // between steps may change it). loadSome appends up to maxRows more and returns true once
    // every row is in (putting the draws in key order is the caller's). A failure ends the load
    // and throws StoreError; draws then hold a part of the table, for the caller to drop.
    void startLoad(DrawList &draws);
    int countRows();
    bool loadSome(DrawList &draws, int maxRows);
    bool loading() const { return m_loading; }
    // The texts of the row that comes last in key order, read within the first step's
    // transaction.
    std::array<std::string, FieldCount> readLastRow();
    // A row without a usable BH was met, or the last row has none: the load will fail. Such rows
    // sort before (NULL, numbers) or after (blobs) every text, so the first rows and the last
    // tell.
    bool meetsUnusableRows() const { return !m_unusableRows.empty() || !m_lastRowUsable; }

    // Another connection (another copy of the program) changed the file since the draws were
    // read, or between two steps of the reading, so memory may differ from the file. Writes of
    // this connection do not count.
    bool changedSinceRead();
    // Reads every row again, in key order, in one read transaction (or in the write transaction
    // the caller holds); afterwards memory is in step with the file. Throws StoreError, and then
    // draws are as they were.
    void readAll(DrawList &draws);

    // A write: beginWrite takes the file's write lock (waiting for another copy's write to end),
    // the writes below run inside, and commitWrite stores them all, synced, or none; a failure
    // in between is undone with rollbackWrite. lost says what a failure loses, for its message.
    void beginWrite(const char *lost);
    void commitWrite(const char *lost);
    void rollbackWrite() noexcept;

    // Unwritten fields are stored as NULL, except BH, which is NOT NULL and gets the empty text.
    InsertResult insert(const std::array<std::string, FieldCount> &texts,
                        const std::array<bool, FieldCount> &written);
    void remove(const std::string &fileKey);
    // Stores draws (see appendDraws for the failures and progress).
    void insertAll(const std::vector<DrawRecord> &draws, const ImportProgress &progress);

private:
    void openChecked();
    void checkSchema();
    [[noreturn]] void failLoad(const std::string &message);
    // The file's change counter for other connections (PRAGMA data_version); starts a read
    // transaction when none is open. Throws sqlite::Error.
    int64_t dataVersion() const;
    // The rows of the table; throws sqlite::Error.
    int rowCount() const;
    // Ends the read transaction of a step, if one is open.
    void endStep();

    // Declared before the statements, which go first.
    sqlite::Connection m_db;
    sqlite::Statement m_insert;
    sqlite::Statement m_delete;
    // Prepared once: every write runs them, and parsing them each time took longer than running
    // them.
    sqlite::Statement m_begin;
    sqlite::Statement m_commit;
    mutable sqlite::Statement m_dataVersion;
    sqlite::Statement m_loadRows;
    std::vector<std::string> m_unusableRows;
    bool m_loading = false;
    bool m_lastRowUsable = true;
    // The BH text of the last row a step read, where the next step reads on.
    std::string m_lastKey;
    // dataVersion() when the draws in memory were read; m_mixed when it changed between steps.
    int64_t m_readVersion = 0;
    bool m_mixed = false;
    std::string m_path;
};
