/*
 * Turns SQLite result codes into Chinese messages for the user, with one switch for reads and one
 * for writes. Neither function touches the file or throws; SQLite's own message is added only
 * where the code alone leaves the cause open.
 */
#include "storefailure.h"

#include "storetext.h"

#include <sqlite3.h>

std::string readFailure(int code, const std::string &sqliteMessage, const std::string &path)
{
    // Connections report extended codes, which keep the primary code in the low byte:
    // SQLITE_IOERR_READ is 266, and 266 & 0xFF gives 10, SQLITE_IOERR. Without the mask such codes
    // would fall to default.
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return "文件 " + quoted(path) +
               " 不是数据表文件（不是 SQLite 数据库）。文件没有被改动；"
               "请换用正确的 DATA.db，或把这个文件移走后重新启动程序以新建数据表";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据表文件 " + quoted(path) +
               " 正被其他程序锁定，无法读取。请关闭正在使用它的程序后重试";
    case SQLITE_CORRUPT:
        return "数据表文件 " + quoted(path) + " 已经损坏，无法读取。文件没有被改动；请用备份替换它";
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
        return "无法读取数据表文件 " + quoted(path) + "（" + sqliteMessage +
               "）。请检查文件的访问权限";
    default:
        return "无法打开数据表文件 " + quoted(path) + "（" + sqliteMessage + "）";
    }
}

std::string writeFailure(int code, const std::string &sqliteMessage, const std::string &path,
                         const std::string &lost)
{
    // SQLITE_IOERR has no case here, unlike in readFailure: it reaches default, whose advice
    // covers the disk as well as the file.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据表文件 " + quoted(path) + " 正被其他程序使用，" + lost + "。请稍后再试";
    case SQLITE_FULL:
        return "磁盘空间已满，" + lost + "。请腾出磁盘空间后再试";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "数据表文件 " + quoted(path) + " 不能写入，" + lost + "。请检查文件的访问权限";
    default:
        return "写入数据表文件 " + quoted(path) + " 时出错（" + sqliteMessage + "），" + lost +
               "。请检查磁盘和文件后再试";
    }
}
