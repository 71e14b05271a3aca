#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

// A column of the statement's current row as text; NULL reads as the empty text. The view is
// valid until the statement steps, is reset or is finalized.
inline std::string_view columnView(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text,
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string_view();
}

inline std::string columnText(sqlite3_stmt *stmt, int column)
{
    return std::string(columnView(stmt, column));
}
