// The history import from a file's bytes: decode, parse, plan against stored draws (as a list and
// as a table's memory), export, and read the export back. The exported CSV must give back exactly
// the draws written.

#include "drawexport.h"
#include "drawimport.h"
#include "drawtable.h"
#include "fuzzcheck.h"
#include "importplan.h"
#include "textdecode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<DrawRecord> drawsOf(const ParsedDraws &parsed)
{
    std::vector<DrawRecord> draws;
    for (const ImportedDraw &imported : parsed.draws)
        draws.push_back(imported.draw);
    return draws;
}

// Exports draws, reads the file's bytes back as an import does, and compares.
void requireRoundTrip(const std::vector<DrawRecord> &draws, const char *property)
{
    const std::string csv = exportCsv(draws);
    const ParsedDraws again = parseDrawText(decodeTextFile(csv));
    fuzzRequire(again.rejected.empty(), property);
    fuzzRequire(drawsOf(again) == draws, property);
    for (std::size_t i = 0; i < again.draws.size(); ++i)
        fuzzRequire(again.draws[i].line == static_cast<int>(i) + 2, property);
}

void requireSoundRejections(const ParsedDraws &parsed)
{
    int previous = 0;
    for (const RejectedLine &line : parsed.rejected) {
        fuzzRequire(line.line > previous, "rejected lines are in file order");
        fuzzRequire(!rejectionText(line).empty(), "every rejection has a text");
        previous = line.line;
    }
}

// Each period of the file lands in exactly one part of the plan, new draws in key order and
// never stored before.
void requireSoundPlan(const ParsedDraws &parsed, const std::vector<DrawRecord> &stored,
                      const ImportPlan &plan)
{
    std::map<std::string, int> parts;
    for (const DrawRecord &draw : plan.newDraws)
        ++parts[draw.bh];
    for (const DrawRecord &draw : plan.alreadyStored)
        ++parts[draw.bh];
    for (const ImportConflict &conflict : plan.conflicts) {
        ++parts[conflict.period];
        fuzzRequire(conflict.versions.size() > 1 ||
                        (conflict.stored &&
                         !sameBalls(conflict.storedDraw, conflict.versions.front().draw)),
                    "a conflict has disagreeing balls");
    }
    std::map<std::string, int> periods;
    for (const ImportedDraw &imported : parsed.draws)
        periods[imported.draw.bh] = 1;
    fuzzRequire(parts == periods, "each period is new, stored or in conflict, once");
    for (std::size_t i = 1; i < plan.newDraws.size(); ++i)
        fuzzRequire(plan.newDraws[i - 1].bh < plan.newDraws[i].bh, "new draws in key order");
    for (const DrawRecord &draw : plan.newDraws)
        for (const DrawRecord &old : stored)
            fuzzRequire(draw.bh != old.bh, "a new draw is not stored yet");
    fuzzRequire(plan.rejected.size() == parsed.rejected.size(), "the plan keeps the rejections");
}

// Stored draws with periods the seeds use: agreeing in another order, with a blue that differs,
// with balls written without their zero or not as numbers.
const std::vector<DrawRecord> TableDraws = {
    {"07001", {"21", "13", "09", "05", "01", "33", "16"}},
    {"07002", {"2", "6", "10", "14", "22", "31", "1"}},
    {"07003", {"07", "08", "09", "10", "11", "33", "01"}},
    {"07005", {"03", "07", "08", "19", "24", "30", "06"}},
    {"07006", {"01", "02", "03", "04", "05", "06", "07"}},
    {"07010", {"x", "02", "03", "04", "05", "06", "07"}},
};

// The table holding TableDraws, made once for the run in a folder of its own.
const DrawTable &fixedTable()
{
    static DrawTable table;
    if (!table.isOpen()) {
        static std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tessalo-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::atexit([] { std::filesystem::remove_all(folder); });
        const std::string path = (folder / "DATA.db").string();
        DrawTable::create(path);
        table.open(path);
        table.storeDraws(TableDraws);
    }
    return table;
}

bool sameConflicts(const ImportConflict &a, const ImportConflict &b)
{
    if (a.period != b.period || a.stored != b.stored || !(a.storedDraw == b.storedDraw) ||
        a.versions.size() != b.versions.size())
        return false;
    for (std::size_t i = 0; i < a.versions.size(); ++i)
        if (!(a.versions[i].draw == b.versions[i].draw) ||
            a.versions[i].lines != b.versions[i].lines)
            return false;
    return true;
}

// The plan against the table's memory is the plan against the same draws as a list.
void requireSamePlanAgainstTable(const ParsedDraws &parsed)
{
    const ImportPlan byList = planImport(parsed, TableDraws);
    const ImportPlan byTable = planImportAgainst(parsed, fixedTable());
    const char *property = "the plan against the table is the plan against its draws";
    fuzzRequire(byList.newDraws == byTable.newDraws, property);
    fuzzRequire(byList.alreadyStored == byTable.alreadyStored, property);
    fuzzRequire(byList.conflicts.size() == byTable.conflicts.size(), property);
    for (std::size_t i = 0; i < byList.conflicts.size(); ++i)
        fuzzRequire(sameConflicts(byList.conflicts[i], byTable.conflicts[i]), property);
    fuzzRequire(byList.rejected.size() == byTable.rejected.size(), property);
    requireSoundPlan(parsed, TableDraws, byList);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::string text = decodeTextFile(bytes);
    fuzzRequire(isValidUtf8(text), "decoded text is valid UTF-8");
    const ParsedDraws parsed = parseDrawText(text);
    requireSoundRejections(parsed);

    // Every other draw of the file counts as stored, with its reds in reverse order, so that the
    // plan meets stored draws that agree and, through repeated periods, some that do not.
    std::vector<DrawRecord> stored;
    for (std::size_t i = 1; i < parsed.draws.size(); i += 2) {
        DrawRecord draw = parsed.draws[i].draw;
        std::reverse(draw.h.begin(), draw.h.begin() + 6);
        stored.push_back(draw);
    }
    const ImportPlan plan = planImport(parsed, stored);
    requireSoundPlan(parsed, stored, plan);
    requireSamePlanAgainstTable(parsed);

    requireRoundTrip(plan.newDraws, "new draws exported read back the same");
    requireRoundTrip(drawsOf(parsed), "every parsed draw exported reads back the same");
    return 0;
}
