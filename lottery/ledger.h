#pragma once

#include "ledgerfile.h"
#include "ledgermoney.h"
#include "ticketparser.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Clock;
class DrawTable;

// The bet ledger: the entries of the ledger file in memory, checked against the draws of the
// table. A period's entries are checked once its draw is stored; syncChecks() brings the checks
// up to date with the table (a draw stored, deleted or changed) and is what the program calls
// whenever the table's draws change. Nothing here changes the draw table, and the table's
// operations never change the ledger's entries. Writes go to the file first and change memory
// only when they succeeded; failures throw StoreError (or std::runtime_error for a refused
// request) with a message for the user.
class Ledger
{
public:
    Ledger(const DrawTable &table, std::string path, const Clock &clock);

    const std::string &path() const { return m_path; }
    // Whether the file is there: until the first entry is added, nothing is checked.
    bool fileExists() const;
    bool isOpen() const { return m_file.isOpen(); }
    // Opens the file, made when missing, reads it and syncs the checks. Throws StoreError and
    // stays closed when the file is refused.
    void open();
    void close();

    const std::vector<LedgerEntry> &entries() const { return m_entries; }
    const LedgerEntry *entry(int64_t id) const;
    // The periods with entries, in period order.
    std::vector<std::string> periods() const;
    std::vector<const LedgerEntry *> entriesOf(const std::string &period) const;
    LedgerPeriodRecord periodSettings(const std::string &period) const;
    const LedgerCheckRecord *check(const std::string &period) const;
    // The draw a period was checked against; none when unchecked or the draw is invalid.
    std::optional<CompactDraw> checkedDraw(const std::string &period) const;
    // The entry's winning bets on its period's checked draw, none when it is not checked.
    std::optional<TierCounts> winnings(const LedgerEntry &entry) const;
    // The periods whose check the player has not seen yet, in period order.
    std::vector<std::string> unseenPeriods() const;

    // The period after the last stored draw, "" when that is not a period number.
    std::string defaultPeriod() const;
    // Whether the draw of the period is stored: its entries are kept as they were bought.
    bool isDrawn(const std::string &period) const;

    struct AddResult
    {
        std::vector<int64_t> added;
        std::vector<RejectedTicketLine> rejects;
    };
    // Parses the lines as the prize check does and adds the valid ones to the period, all in
    // one write. Refuses a bad period or multiple, or no valid line (nothing is added then).
    AddResult addLines(const std::vector<std::string> &lines, const std::string &period,
                       int multiple, LedgerSource source, const std::string &note);
    // Changes an entry of a period not drawn yet.
    void updateEntry(int64_t id, const std::string &line, int multiple, const std::string &note);
    void removeEntry(int64_t id);
    void setPeriodSettings(const LedgerPeriodRecord &settings);
    void markSeen(const std::vector<std::string> &periods);

    // Checks the periods whose draw was stored or changed since their last check and clears
    // those whose draw is gone. Returns the periods checked anew. A check is worked out from
    // the stored draw, in memory: the file keeps only which checks the player has seen
    // (markSeen), so checking waits on no write.
    std::vector<std::string> syncChecks();

    // The totals of the periods [from, to] (an empty bound is open).
    LedgerTotals totals(const std::string &from, const std::string &to) const;

private:
    void load(LedgerContents contents);
    // The index in m_entries of the entry with the id, -1 when none.
    std::ptrdiff_t indexOf(int64_t id) const;
    void index();
    void countPeriod(const std::string &period);
    const LedgerEntry &editable(int64_t id) const;

    const DrawTable &m_table;
    std::string m_path;
    const Clock &m_clock;
    LedgerFile m_file;
    // In the order of their ids, which is the order they were added in.
    std::vector<LedgerEntry> m_entries;
    // Parallel to m_entries: what counting needs of each, packed close together so that a
    // period of many entries is counted at the pace of the prize check's own ticket list.
    struct CountedTicket
    {
        Ticket ticket;
        int multiple = 1;
    };
    std::vector<CountedTicket> m_counted;
    // Parallel to m_entries: the winning bets on the checked draw.
    std::vector<std::optional<TierCounts>> m_winnings;
    std::unordered_map<std::string, std::vector<size_t>> m_byPeriod;
    std::vector<std::string> m_periods; // the keys of m_byPeriod in period order
    std::map<std::string, LedgerPeriodRecord> m_settings;
    std::map<std::string, LedgerCheckRecord> m_checks;
    // The periods whose check has a record in the file: those the player has seen (and any
    // unseen one an earlier version wrote).
    std::set<std::string> m_recorded;
};
