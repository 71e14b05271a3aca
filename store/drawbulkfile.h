#pragma once

#include "drawrecord.h"
#include "importprogress.h"

#include <string>
#include <vector>

// Whole-table reads and writes of a DATA.db file through a connection of their own, beside the
// table that the main window keeps open. Failures throw StoreError with a message for the user.

// Every draw in the file, in key order. A NULL field reads as the empty text.
std::vector<DrawRecord> readStoredDraws(const std::string &dbPath);

// Stores the draws in one transaction with synchronous=FULL: all of them are in the file when
// this returns, or none is. Never replaces a stored draw: a period already in the file fails the
// whole call and names the period. An empty ball text is stored as NULL, as the table stores a
// field that was never written. The file must exist and hold the table DATA. progress counts the
// draws stored; stopped, it leaves the file as it was (ImportCancelled).
void appendDraws(const std::string &dbPath, const std::vector<DrawRecord> &draws,
                 const ImportProgress &progress = {});
