/*
 * Gives a test a database file in a temporary folder, and ways to fill, change and read it over
 * separate SQLite connections, so that what a DrawTable did can be checked without asking that
 * table. The helpers that touch the database open a connection and close it before they return, so
 * the folder is the only state they share. createWith has to come first, because the raw
 * connections open an existing file and do not create one. The free functions below build draws
 * and work a table through its own calls.
 */
#pragma once

#include "drawrecord.h"
#include "drawtable.h"
#include "filebytes.h"
#include "storeerror.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A DATA.db in a temporary folder of its own, with helpers that go to the file directly through
// SQLite, bypassing the table under test.
class TableFixture
{
public:
    // QVERIFY returns from the constructor when it fails: the failure is recorded, but the object
    // is still constructed.
    TableFixture() { QVERIFY(m_dir.isValid()); }

    std::string path() const { return m_dir.filePath("DATA.db").toStdString(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Creates the file with the program's schema and stores the draws with one transaction.
    void createWith(const std::vector<DrawRecord> &draws) const
    {
        // The table has to exist before openRaw, which opens only a file that is there.
        DrawTable::create(path());
        sqlite3 *db = openRaw();
        // Without a transaction SQLite would commit each insert by itself, which is much slower
        // for many draws.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const DrawRecord &draw : draws)
            insertInto(db, draw);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    void execute(const std::string &sql) const
    {
        sqlite3 *db = openRaw();
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before its buffer is freed, and the connection closed before
        // QVERIFY2, which leaves the function when it fails.
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, qPrintable(message));
    }

    void insertRaw(const DrawRecord &draw) const
    {
        sqlite3 *db = openRaw();
        insertInto(db, draw);
        sqlite3_close(db);
    }

    // The connection stays the caller's, so many inserts can share one transaction. The statement
    // names no columns and relies on the order BH, H1 to H7.
    static void insertInto(sqlite3 *db, const DrawRecord &draw)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, draw.bh.c_str(), -1, SQLITE_TRANSIENT);
        // Parameters count from 1 and BH has the first, so h[0] goes to ?2 and h[6] to ?8.
        for (int i = 0; i < 7; ++i)
            sqlite3_bind_text(stmt, i + 2, draw.h[static_cast<std::size_t>(i)].c_str(), -1,
                              SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }

    // The draws in the file, in BH byte order.
    std::vector<DrawRecord> fileDraws() const
    {
        std::vector<DrawRecord> draws;
        sqlite3 *db = openRaw();
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT BH, H1, H2, H3, H4, H5, H6, H7 FROM DATA ORDER BY BH", -1,
                           &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            DrawRecord draw;
            draw.bh = text(stmt, 0);
            for (int i = 0; i < 7; ++i)
                draw.h[static_cast<std::size_t>(i)] = text(stmt, i + 1);
            draws.push_back(draw);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return draws;
    }

    std::vector<std::string> fileKeys() const
    {
        std::vector<std::string> keys;
        for (const DrawRecord &draw : fileDraws())
            keys.push_back(draw.bh);
        return keys;
    }

    QByteArray fileBytes() const { return readBytes(QString::fromStdString(path())); }
    [[nodiscard]] bool writeBytes(const QByteArray &bytes) const
    {
        // The :: is needed: a plain writeBytes would find this member, which hides the free
        // function.
        return ::writeBytes(QString::fromStdString(path()), bytes);
    }

private:
    sqlite3 *openRaw() const
    {
        sqlite3 *db = nullptr;
        // With no create flag a missing file is an error, not a new empty database. The caller
        // closes the connection.
        sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        return db;
    }

    static std::string text(sqlite3_stmt *stmt, int column)
    {
        // A NULL column gives a null pointer and becomes an empty string. The length is asked for
        // after the text, so that it counts the bytes of the UTF-8 form.
        const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return value ? std::string(value,
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                     : std::string();
    }

    // Deletes the folder and the database with it when the fixture goes.
    QTemporaryDir m_dir;
};

// Draws with the periods prefix + 001 .. prefix + count, balls derived from the number.
inline std::vector<DrawRecord> drawsOfYear(const std::string &year, int count)
{
    // For year "07" draw 1 is "07001" with reds 2 7 12 17 22 27 and blue 2, written without
    // leading zeros. The reds differ since the steps of 5 add at most 25, less than 33.
    std::vector<DrawRecord> draws;
    for (int n = 1; n <= count; ++n) {
        DrawRecord draw;
        char period[16];
        std::snprintf(period, sizeof period, "%s%03d", year.c_str(), n);
        draw.bh = period;
        for (int i = 0; i < 6; ++i)
            draw.h[static_cast<std::size_t>(i)] = std::to_string((n + i * 5) % 33 + 1);
        draw.h[6] = std::to_string(n % 16 + 1);
        draws.push_back(draw);
    }
    return draws;
}

inline std::vector<DrawRecord> joined(std::vector<DrawRecord> a, const std::vector<DrawRecord> &b)
{
    // Appends b as it is; nothing is sorted and duplicates stay.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The message of the StoreError the operation throws; empty when it throws none.
inline QString failureOf(const std::function<void()> &operation)
{
    // An exception of another type is not caught here and reaches the caller.
    try {
        operation();
    } catch (const StoreError &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Sets the range on BH from lower to upper as the filter button does, and applies it.
inline void applyRange(DrawTable &table, const std::string &lower, const std::string &upper)
{
    // Each BH text belongs to the end of the range named just before it, so the order of these
    // calls matters.
    table.setRangeStart();
    table.setFieldText("BH", lower);
    table.setRangeEnd();
    table.setFieldText("BH", upper);
    table.applyRange();
}

// Every BH of the visible set, walked with first/next.
inline std::vector<std::string> visibleKeys(DrawTable &table)
{
    std::vector<std::string> keys;
    // Moves the table's cursor and leaves it at the end, so a test that needs a certain record
    // must go there again.
    for (table.first(); !table.eof(); table.next())
        keys.push_back(table.fieldText("BH"));
    return keys;
}

inline QStringList toQStringList(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list;
}
