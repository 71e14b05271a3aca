#pragma once

// Draw tables for the benchmarks: DATA.db files of many draws, and SQLite counting their balls
// as the baseline of the statistics.

#include "drawtable.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

// Five-character keys in byte order: the number in base 36 with digits before capital letters.
inline std::string keyOf(int number)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key(5, '0');
    for (int i = 4; i >= 0; --i, number /= 36)
        key[static_cast<std::size_t>(i)] = digits[number % 36];
    return key;
}

inline std::string twoDigits(int n)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// The balls of one draw: the six reds, then the blue.
using BallValues = std::array<int, 7>;

// Makes path with the program's own create, then stores count draws through plain SQLite in one
// transaction: draw n (0 to count - 1, asked for in that order) has the key key(n) and the
// balls balls(n), written as two-digit texts. Throws std::runtime_error when SQLite fails.
inline void makeDrawTable(const std::string &path, int count,
                          const std::function<std::string(int)> &key,
                          const std::function<BallValues(int)> &balls)
{
    DrawTable::create(path);
    sqlite3 *db = nullptr;
    const auto check = [&db](int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    };
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                             &insert, nullptr));
    for (int n = 0; n < count; ++n) {
        const std::string bh = key(n);
        sqlite3_bind_text(insert, 1, bh.c_str(), -1, SQLITE_TRANSIENT);
        const BallValues values = balls(n);
        for (int ball = 0; ball < 7; ++ball) {
            const std::string text = twoDigits(values[static_cast<std::size_t>(ball)]);
            sqlite3_bind_text(insert, ball + 2, text.c_str(), -1, SQLITE_TRANSIENT);
        }
        check(sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// Six different reds in the order drawn and a blue, at random.
inline BallValues randomBalls(std::mt19937 &random)
{
    BallValues balls{};
    uint64_t taken = 0;
    for (int i = 0; i < 6;) {
        const int red = std::uniform_int_distribution<int>(1, 33)(random);
        if (taken & (uint64_t(1) << red))
            continue;
        taken |= uint64_t(1) << red;
        balls[std::size_t(i++)] = red;
    }
    balls[6] = std::uniform_int_distribution<int>(1, 16)(random);
    return balls;
}

// DATA.db at path with count draws of six different reds in increasing order and a blue each,
// drawn at random from seed, keyed by keyOf.
inline void makeRandomDrawTable(const std::string &path, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::array<int, 33> reds;
    std::iota(reds.begin(), reds.end(), 1);
    makeDrawTable(path, count, keyOf, [&](int) {
        for (int i = 0; i < 6; ++i)
            std::swap(reds[std::size_t(i)], reds[std::size_t(i) + random() % (33 - i)]);
        std::sort(reds.begin(), reds.begin() + 6);
        BallValues balls;
        std::copy(reds.begin(), reds.begin() + 6, balls.begin());
        balls[6] = int(random() % 16) + 1;
        return balls;
    });
}

// The statistics' baseline: SQLite counts the values of each ball column of DATA with one
// GROUP BY per column. Returns the number of balls counted.
inline int64_t countBallsByGroupBy(sqlite3 *db)
{
    int64_t total = 0;
    for (const char *ball : {"H1", "H2", "H3", "H4", "H5", "H6", "H7"}) {
        // Column names cannot be bound; these are the table's own.
        const std::string sql =
            std::string("SELECT ") + ball + ", COUNT(*) FROM DATA GROUP BY " + ball;
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            total += sqlite3_column_int64(select, 1);
        sqlite3_finalize(select);
    }
    return total;
}
