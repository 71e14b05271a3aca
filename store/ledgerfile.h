#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One bet as the ledger file keeps it. The line is kept as the player gave it; bets and cost
// follow from it and the multiple, so they are not stored.
struct LedgerEntryRecord
{
    int64_t id = 0; // given by the file when the entry is added
    std::string period;
    std::string line;
    int multiple = 1;
    int source = 0;    // where the entry came from, as the engine numbers the sources
    int64_t added = 0; // seconds since the Unix epoch, UTC
    std::string note;

    bool operator==(const LedgerEntryRecord &other) const
    {
        return id == other.id && period == other.period && line == other.line &&
               multiple == other.multiple && source == other.source && added == other.added &&
               note == other.note;
    }
};

// What the player entered for a period: the announced prize per bet of the floating tiers, and
// whether the draw fell in a special period (the 3+0 prize pays then).
struct LedgerPeriodRecord
{
    std::string period;
    std::optional<int64_t> firstPrize;
    std::optional<int64_t> secondPrize;
    bool lucky = false;

    bool operator==(const LedgerPeriodRecord &other) const
    {
        return period == other.period && firstPrize == other.firstPrize &&
               secondPrize == other.secondPrize && lucky == other.lucky;
    }
};

// The draw a period's entries were last checked against (its seven ball texts joined by
// blanks), when, and whether the player has seen the result since.
struct LedgerCheckRecord
{
    std::string period;
    std::string draw;
    int64_t checked = 0;
    bool seen = false;

    bool operator==(const LedgerCheckRecord &other) const
    {
        return period == other.period && draw == other.draw && checked == other.checked &&
               seen == other.seen;
    }
};

struct LedgerContents
{
    std::vector<LedgerEntryRecord> entries; // in the order they were added
    std::vector<LedgerPeriodRecord> periods;
    std::vector<LedgerCheckRecord> checks;
};

// The bet ledger's SQLite file, kept beside DATA.db and written with the same care: a new file is
// built aside and renamed into place, every change is one transaction synced before the call
// returns, and a file that is not a ledger of a version this program knows is refused and left
// exactly as it was. An older version is upgraded in place, in one transaction. It never opens
// DATA.db. Failures throw StoreError with a message for the user.
class LedgerFile
{
public:
    static constexpr int SchemaVersion = 2;

    LedgerFile();
    ~LedgerFile();
    LedgerFile(const LedgerFile &) = delete;
    LedgerFile &operator=(const LedgerFile &) = delete;

    // Creates a new, empty ledger of the given schema version; fails when anything is at the
    // path. Only the current version is made by the program; older ones are for the upgrade's
    // tests.
    static void create(const std::string &path, int version = SchemaVersion);

    // Whether anything is at the path: the ledger is made on first use only.
    static bool exists(const std::string &path);
    // Opens the ledger at path, creating it first when nothing is there. An older version is
    // upgraded; anything else that is not a ledger of ours is refused untouched.
    void open(const std::string &path);
    void close();
    bool isOpen() const;
    const std::string &path() const;

    LedgerContents readAll();

    // Adds the entries in one transaction, all or none, and gives them their ids.
    void addEntries(std::vector<LedgerEntryRecord> &entries);
    void updateEntry(const LedgerEntryRecord &entry);
    void removeEntry(int64_t id);
    void setPeriod(const LedgerPeriodRecord &period);
    // Stores the checks (replacing those of their periods) and drops those of the cleared
    // periods, in one transaction.
    void applyChecks(const std::vector<LedgerCheckRecord> &checks,
                     const std::vector<std::string> &cleared);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
