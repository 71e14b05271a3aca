#pragma once

#include "drawimport.h"
#include "importprogress.h"

#include <string>
#include <vector>

// What an import would do to the stored draws, shown to the user before anything is stored.
//
// Two sets of balls are the same draw when the blues have the same number and the reds the same
// numbers in any order (sites list them in drawing order or sorted); "5" and "05" are the same
// number. A stored ball that is not a number only matches the same text.

// One way a period stands in the file: its balls and the lines that give them.
struct FileVersion
{
    DrawRecord draw;
    std::vector<int> lines;
};

// A period that is not imported because its balls disagree: with the stored draw, or between
// lines of the file (then versions holds each of the different sets of balls).
struct ImportConflict
{
    std::string period;
    bool stored = false;
    DrawRecord storedDraw; // when stored
    std::vector<FileVersion> versions;
};

struct ImportPlan
{
    std::vector<DrawRecord> newDraws;      // to store, in key order
    std::vector<DrawRecord> alreadyStored; // in the file and stored with the same balls
    std::vector<ImportConflict> conflicts; // in key order
    std::vector<RejectedLine> rejected;    // in file order
};

class DrawTable;

// stored: every draw of the table, in any order. progress counts the draws of the file, then its
// periods, as one step.
ImportPlan planImport(const ParsedDraws &parsed, const std::vector<DrawRecord> &stored,
                      const ImportProgress &progress = {});
// The same against the draws in the table's memory, looked up by period; for a table whose
// memory holds the file's texts as they are (not DrawTable::holdsCutTexts()).
ImportPlan planImportAgainst(const ParsedDraws &parsed, const DrawTable &table,
                             const ImportProgress &progress = {});

bool sameBalls(const DrawRecord &a, const DrawRecord &b);
