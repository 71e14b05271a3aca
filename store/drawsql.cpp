/*
 * Builds the SQL for the table DATA from the one list of field names, so columns and parameters
 * keep the same order. Each statement is put together on its first call and kept in a
 * function-local static, so later calls reuse it. Values are left as numbered parameters to bind.
 */
#include "drawsql.h"

#include "drawrecord.h"

namespace drawsql {

namespace {

// "BH, H1, ..., H7", each name with suffix.
std::string fieldList(const std::string &suffix)
{
    std::string list;
    // Only the exact suffix " TEXT" makes BH the primary key, which WITHOUT ROWID requires; an
    // empty suffix gives bare names.
    for (int field = 0; field < FieldCount; ++field)
        list += (field == 0 ? "" : ", ") + std::string(FieldNames[field]) +
                (field == FieldBH && suffix == " TEXT" ? " TEXT NOT NULL PRIMARY KEY" : suffix);
    return list;
}

// Parameters count from 1, so field 3 (H3) binds to ?4.
std::string parameterList()
{
    std::string list;
    for (int field = 0; field < FieldCount; ++field)
        list += (field == 0 ? "?" : ", ?") + std::to_string(field + 1);
    return list;
}

} // namespace

// WITHOUT ROWID clusters the table on BH, so its order is the byte order of the periods.
const std::string &createTable()
{
    static const std::string sql = "CREATE TABLE DATA (" + fieldList(" TEXT") + ") WITHOUT ROWID";
    return sql;
}

const std::string &insert()
{
    static const std::string sql =
        "INSERT INTO DATA (" + fieldList("") + ") VALUES (" + parameterList() + ")";
    return sql;
}

const std::string &deleteByKey()
{
    static const std::string sql =
        "DELETE FROM DATA WHERE " + std::string(FieldNames[FieldBH]) + " = ?1";
    return sql;
}

const std::string &selectInKeyOrder()
{
    static const std::string sql =
        "SELECT " + fieldList("") + " FROM DATA ORDER BY " + std::string(FieldNames[FieldBH]);
    return sql;
}

// The comparison is strict: given the last key read, it continues with the draw after it.
const std::string &selectAfterKey()
{
    static const std::string field(FieldNames[FieldBH]);
    static const std::string sql =
        "SELECT " + fieldList("") + " FROM DATA WHERE " + field + " > ?1 ORDER BY " + field;
    return sql;
}

const std::string &selectLastInKeyOrder()
{
    // COLLATE BINARY keeps byte order even where the file declares another collation for the
    // column.
    static const std::string sql = "SELECT " + fieldList("") + " FROM DATA ORDER BY " +
                                   std::string(FieldNames[FieldBH]) +
                                   " COLLATE BINARY DESC LIMIT 1";
    return sql;
}

} // namespace drawsql
