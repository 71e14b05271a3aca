#pragma once

#include "drawrecord.h"
#include "importprogress.h"
#include "sqlite.h"

#include <string>
#include <vector>

// Stores the draws through an open connection in one transaction with the connection's own
// synchronous setting: all of them, or none, with the messages of appendDraws. dbPath names the
// file in those messages. Private to the store.
void insertDrawsAtomically(const sqlite::Connection &db, const std::string &dbPath,
                           const std::vector<DrawRecord> &draws,
                           const ImportProgress &progress = {});
// The same inside the write transaction the caller holds, which a failure or ImportCancelled
// leaves for the caller to roll back. progress is told of the draws inserted, the last time once
// all are in, before the caller commits.
void insertDrawsInTransaction(const sqlite::Connection &db, const std::string &dbPath,
                              const std::vector<DrawRecord> &draws,
                              const ImportProgress &progress = {});
