#pragma once

#include "drawlist.h"
#include "sqlite.h"

#include <array>
#include <string>
#include <vector>

// The SQLite file behind the draw table: creating it, opening and checking an existing one
// without changing it, loading its draws and writing single draws. Each write is one transaction
// with synchronous=FULL, so it is on disk when the call returns. Failures throw StoreError with a
// message for the user. Private to the store.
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
    // Zero bytes, or an SQLite file without a table (so without a draw).
    static bool holdsNothing(const std::string &path);

    // Opens an existing file read-write without creating it and checks that it holds the table
    // DATA with our fields. Reads only: the file is left exactly as it was, even when this fails.
    void open(const std::string &path);
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    void load(DrawList &draws);

    // Unwritten fields are stored as NULL, except BH, which is NOT NULL and gets the empty text.
    InsertResult insert(const std::array<std::string, FieldCount> &texts,
                        const std::array<bool, FieldCount> &written);
    void remove(const std::string &fileKey);
    // Stores draws in one transaction, all or none (see appendDraws for the failures).
    void insertAll(const std::vector<DrawRecord> &draws);

private:
    void openChecked();
    void checkSchema();
    void readRows(DrawList &draws);

    // Declared before the statements, which go first.
    sqlite::Connection m_db;
    sqlite::Statement m_insert;
    sqlite::Statement m_delete;
    std::string m_path;
};
