/*
 * Sorts the draws of an imported file into new, already stored and conflicting ones without
 * changing the table. The draws are first grouped by period, merging those with the same balls;
 * each period is then looked up once and compared with what is stored. Both entry points share
 * this pass and differ in the lookup they hand it: an index over a list of draws, or a search in
 * the table's memory. The progress callback may end it early with ImportCancelled.
 */
#include "importplan.h"

#include "drawtable.h"
#include "integerrule.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

namespace {

// A ball as a number when its text reads as one, so that "5" and "05" compare equal; otherwise
// its text.
struct BallKey
{
    bool isNumber;
    int32_t number;
    // Points into the string given to ballKey, so that string must outlive the key.
    std::string_view text;

    bool operator<(const BallKey &other) const
    {
        // Numbers sort before texts, which gives a mix of both one fixed order; sameBalls relies
        // on it when it compares sorted reds.
        if (isNumber != other.isNumber)
            return isNumber;
        return isNumber ? number < other.number : text < other.text;
    }
    bool operator==(const BallKey &other) const
    {
        return isNumber == other.isNumber &&
               (isNumber ? number == other.number : text == other.text);
    }
};

BallKey ballKey(const std::string &text)
{
    BallKey key{false, 0, text};
    key.isNumber = tryParseInteger(text, key.number);
    return key;
}

} // namespace

bool sameBalls(const DrawRecord &a, const DrawRecord &b)
{
    if (!(ballKey(a.h[6]) == ballKey(b.h[6])))
        return false;
    std::array<BallKey, 6> redsA;
    std::array<BallKey, 6> redsB;
    for (std::size_t i = 0; i < 6; ++i) {
        redsA[i] = ballKey(a.h[i]);
        redsB[i] = ballKey(b.h[i]);
    }
    // Sorting removes the drawing order but keeps repeats: "5", "1" and "01", "05" both become 1,
    // 5, while 1, 1, 2 still differs from 1, 2, 2.
    std::sort(redsA.begin(), redsA.end());
    std::sort(redsB.begin(), redsB.end());
    return redsA == redsB;
}

namespace {

// The stored draw with a period, or null; the draw stays valid until the next call.
using StoredLookup = std::function<const DrawRecord *(const std::string &period)>;

// The file's draws and then its periods count as one step of twice the draws: there are never
// more periods than draws.
ImportPlan planWith(const ParsedDraws &parsed, const StoredLookup &findStored,
                    const ImportProgress &progress)
{
    const std::size_t draws = parsed.draws.size();
    std::size_t done = 0;
    // Each period of the file with its distinct sets of balls; std::map keeps the periods in byte
    // order, which is the table's key order.
    std::map<std::string, std::vector<FileVersion>> periods;
    for (const ImportedDraw &imported : parsed.draws) {
        std::vector<FileVersion> &versions = periods[imported.draw.bh];
        auto same = std::find_if(versions.begin(), versions.end(), [&](const FileVersion &v) {
            return sameBalls(v.draw, imported.draw);
        });
        if (same == versions.end())
            versions.push_back({imported.draw, {imported.line}});
        else
            same->lines.push_back(imported.line);
        reportImportProgress(progress, ++done, 2 * draws);
    }
    // The loop's count stops at half the total, so its last items may go unreported; this call
    // marks the halfway point, and gives 0 of 0 for an empty file.
    askToGoOn(progress, draws, 2 * draws);

    ImportPlan plan;
    plan.rejected = parsed.rejected;
    std::size_t periodsDone = 0;
    for (auto &[period, versions] : periods) {
        // Scales the periods onto the second half: with 5000 draws in 3000 periods, period 2048
        // reports 5000 + 2048 * 5000 / 3000 = 8413 of 10000.
        if (++periodsDone % ImportProgressStep == 0 || periodsDone == periods.size())
            askToGoOn(progress, draws + periodsDone * draws / periods.size(), 2 * draws);
        const DrawRecord *storedDraw = findStored(period);
        // Must be settled before the moves below empty versions. A period whose lines disagree is
        // a conflict even if one of them matches the stored draw.
        const bool agrees = versions.size() == 1 &&
                            (storedDraw == nullptr || sameBalls(*storedDraw, versions[0].draw));
        if (!agrees) {
            ImportConflict conflict;
            conflict.period = period;
            conflict.stored = storedDraw != nullptr;
            if (storedDraw)
                conflict.storedDraw = *storedDraw;
            conflict.versions = std::move(versions);
            plan.conflicts.push_back(std::move(conflict));
        } else if (storedDraw) {
            plan.alreadyStored.push_back(versions[0].draw);
        } else {
            plan.newDraws.push_back(std::move(versions[0].draw));
        }
    }
    return plan;
}

} // namespace

ImportPlan planImport(const ParsedDraws &parsed, const std::vector<DrawRecord> &stored,
                      const ImportProgress &progress)
{
    // The keys view the bh strings in stored and the values point at its elements, so no draw is
    // copied; emplace keeps the first draw if a period repeats.
    std::unordered_map<std::string_view, const DrawRecord *> storedByPeriod;
    storedByPeriod.reserve(stored.size());
    for (const DrawRecord &draw : stored)
        storedByPeriod.emplace(draw.bh, &draw);
    return planWith(
        parsed,
        [&](const std::string &period) -> const DrawRecord * {
            const auto found = storedByPeriod.find(period);
            return found == storedByPeriod.end() ? nullptr : found->second;
        },
        progress);
}

ImportPlan planImportAgainst(const ParsedDraws &parsed, const DrawTable &table,
                             const ImportProgress &progress)
{
    // One buffer refilled by each successful lookup; planWith is done with it before asking for
    // the next period.
    DrawRecord found;
    return planWith(
        parsed,
        [&](const std::string &period) -> const DrawRecord * {
            const int index = table.findStored(period);
            if (index < 0)
                return nullptr;
            found.bh = table.storedText(index, FieldBH);
            for (std::size_t i = 0; i < found.h.size(); ++i)
                found.h[i] = table.storedText(index, static_cast<int>(i) + 1);
            return &found;
        },
        progress);
}
