#include "sqlite.h"

namespace sqlite {

namespace {

// Every connection of ours waits this long for a lock. The table's connection and the one an
// import or an export opens beside it share the file, and so may another copy of the program.
// Each of our writes holds the lock for one transaction of well under a second (a whole import
// is one run of inserts and one sync), so two seconds outlast any of them; after that the user
// is told the file is busy, rather than facing a window that hangs.
constexpr int BusyTimeoutMs = 2000;

} // namespace

void Connection::open(const std::string &path, int flags)
{
    close();
    // Each connection of ours is used by the thread that opened it and by no other, so SQLite's
    // per-connection mutex, taken on every call (each column read of each row), guards nothing.
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        close();
        throw Error(code, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

void Connection::close()
{
    // Fails only while a statement is left unfinalized, which is a fault of ours; the connection
    // then closes as soon as that statement goes, rather than never.
    if (sqlite3_close(m_db) != SQLITE_OK)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::string Connection::errorMessage() const
{
    return m_db ? sqlite3_errmsg(m_db) : "";
}

Statement::Statement(const Connection &db, const std::string &sql)
{
    const int rc = sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        finalize();
        throw Error(rc, db.errorMessage());
    }
}

Statement::Statement(Statement &&other) noexcept : m_stmt(other.m_stmt)
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        finalize();
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::finalize()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Statement::bindText(int index, std::string_view text)
{
    // A null pointer would bind NULL, and the empty text is not NULL.
    sqlite3_bind_text(m_stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

void Statement::bindInt64(int index, int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

std::string_view Statement::columnView(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return text ? std::string_view(text,
                                   static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string_view();
}

void exec(const Connection &db, const char *sql)
{
    const int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Error(sqlite3_extended_errcode(db.get()), db.errorMessage());
}

void rollback(const Connection &db) noexcept
{
    if (db.isOpen() && !sqlite3_get_autocommit(db.get()))
        static_cast<void>(sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr));
}

} // namespace sqlite
