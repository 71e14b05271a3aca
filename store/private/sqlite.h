#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The store's one way to SQLite: a connection and a prepared statement that let go of what they
// hold by themselves, and exec(), which throws when SQLite fails. Private to the store.
namespace sqlite {

// A failed SQLite call: its (extended) result code, and SQLite's message as what().
class Error : public std::runtime_error
{
public:
    Error(int code, const std::string &message) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens with extended result codes and the store's busy timeout, for use by this thread only.
    // Throws Error, and then holds nothing.
    void open(const std::string &path, int flags);
    // Every statement of the connection must be finalized first.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *get() const { return m_db; }
    std::string errorMessage() const;

private:
    sqlite3 *m_db = nullptr;
};

class Statement
{
public:
    Statement() = default;
    // Throws Error when the SQL does not prepare.
    Statement(const Connection &db, const std::string &sql);
    ~Statement() { finalize(); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    // SQLITE_ROW, SQLITE_DONE or the failure's code; the caller decides what a code means.
    int step() { return sqlite3_step(m_stmt); }
    // Ready to run again, with every parameter unbound.
    void reset();
    void finalize();

    void bindText(int index, std::string_view text);
    void bindNull(int index);
    void bindInt64(int index, int64_t value);

    int columnType(int column) const { return sqlite3_column_type(m_stmt, column); }
    int64_t columnInt64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // The column of the current row as text; NULL reads as the empty text. The view is valid
    // until the statement steps, is reset or is finalized.
    std::string_view columnView(int column) const;
    std::string columnText(int column) const { return std::string(columnView(column)); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Runs SQL that returns no rows. Throws Error when it fails.
void exec(const Connection &db, const char *sql);

// Ends the connection's transaction, if one is open, while another failure is being reported. A
// rollback that fails changes nothing for the caller: SQLite rolls the transaction back when the
// connection closes or the next one begins.
void rollback(const Connection &db) noexcept;

} // namespace sqlite
