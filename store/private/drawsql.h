#pragma once

#include <string>

// The SQL of the table DATA, built once from the field names. Parameters ?1..?8 and result
// columns 0..7 are the fields in their numbers' order. Private to the store.
namespace drawsql {

const std::string &createTable();
const std::string &insert();
const std::string &deleteByKey();
const std::string &selectInKeyOrder();
// The rows whose BH comes after ?1, in key order.
const std::string &selectAfterKey();
// The row that comes last in byte order of BH, the order of the draws in memory.
const std::string &selectLastInKeyOrder();

} // namespace drawsql
