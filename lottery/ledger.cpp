/*
 * Holds the ledger file's entries in memory and works out what they cost and won against the draws
 * of the table. Entries, settings and checks come from the file through load(); index() derives
 * the period lists, the packed tickets and the winnings from them and has to run after every
 * change of m_entries. syncChecks() compares the stored draws with the checks and has
 * countPeriod() count the periods that changed. totals() then adds up those counts and turns them
 * into money with each period's settings, so prize amounts are applied only when totals are asked
 * for.
 */
#include "ledger.h"

#include "clock.h"
#include "drawtable.h"
#include "game.h"
#include "integerrule.h"
#include "periodtext.h"
#include "storeerror.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

int64_t secondsNow(const Clock &clock)
{
    return std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
}

std::string trimmed(const std::string &text)
{
    // A text of blanks only comes back empty, since there is no first character to cut from.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void checkMultiple(int multiple)
{
    if (multiple < MinMultiple || multiple > MaxMultiple)
        throw std::runtime_error("倍数 " + std::to_string(multiple) + " 不在 1 到 99 之间。" +
                                 "请输入 1 到 99 的倍数");
}

void checkPeriod(const std::string &period)
{
    if (!isPeriodText(period))
        throw std::runtime_error("期号“" + period + "”不是五位数字。请输入像 07001 这样的期号");
}

std::string drawnRefusal(const std::string &period)
{
    return "第 " + period + " 期已经开奖，它的投注按买入时的样子保留，不能修改或删除";
}

} // namespace

Ledger::Ledger(const DrawTable &table, std::string path, const Clock &clock)
    : m_table(table), m_path(std::move(path)), m_clock(clock)
{
}

bool Ledger::fileExists() const
{
    return LedgerFile::exists(m_path);
}

void Ledger::open()
{
    // Repeated calls do nothing, so addLines() and setPeriodSettings() can call this before each
    // write without reading the file again.
    if (m_file.isOpen())
        return;
    m_file.open(m_path);
    try {
        load(m_file.readAll());
    } catch (...) {
        // Closing on failure keeps isOpen() false, so a later open() reads the file anew instead
        // of returning early with entries that were never loaded.
        m_file.close();
        throw;
    }
    syncChecks();
}

void Ledger::close()
{
    m_file.close();
    // Loading empty contents clears the entries, settings and checks, and through index() all that
    // is derived from them.
    load({});
}

void Ledger::load(LedgerContents contents)
{
    m_entries.clear();
    m_entries.reserve(contents.entries.size());
    for (LedgerEntryRecord &record : contents.entries) {
        // A line that no longer reads (edited outside the program) is kept out of the counts.
        const TicketParseResult parsed = parseTicket(record.line);
        // The line is parsed before the record is moved from, because the move takes the text
        // along.
        m_entries.push_back(
            {std::move(record), parsed.ok ? parsed.ticket : Ticket{TicketKind::Single, 0, 0, 0}});
    }
    m_settings.clear();
    for (const LedgerPeriodRecord &period : contents.periods)
        m_settings[period.period] = period;
    m_checks.clear();
    m_recorded.clear();
    for (const LedgerCheckRecord &check : contents.checks) {
        // Each check read here has a record in the file, so its period also goes into m_recorded;
        // syncChecks() needs that to know which records to delete.
        m_checks[check.period] = check;
        m_recorded.insert(check.period);
    }
    // Comes last because index() also counts the winnings, which needs the entries and the checks
    // in place.
    index();
}

void Ledger::index()
{
    // Everything is rebuilt from nothing, as the lists hold positions in m_entries and a removal
    // shifts all positions after it.
    m_byPeriod.clear();
    const std::string *last = nullptr;
    std::vector<size_t> *lastIndexes = nullptr;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Entries added together share their period: one look-up for a run of them.
        const std::string &period = m_entries[i].record.period;
        if (!last || *last != period) {
            // The pointer stays good while further periods are added: an unordered_map may rehash
            // but does not move its elements.
            lastIndexes = &m_byPeriod[period];
            last = &period;
        }
        lastIndexes->push_back(i);
    }
    m_periods.clear();
    m_periods.reserve(m_byPeriod.size());
    for (const auto &[period, indexes] : m_byPeriod)
        m_periods.push_back(period);
    // The map has no order of its own. Five-digit texts sort as strings just as their numbers do:
    // "07002" before "07010" before "08001".
    std::sort(m_periods.begin(), m_periods.end());
    m_counted.resize(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_counted[i] = {m_entries[i].ticket, m_entries[i].record.multiple};
    // All winnings start as none, and only periods with a check are counted, so an entry waiting
    // for its draw stays without a value.
    m_winnings.assign(m_entries.size(), std::nullopt);
    for (const auto &[period, check] : m_checks)
        countPeriod(period);
}

void Ledger::countPeriod(const std::string &period)
{
    const auto found = m_byPeriod.find(period);
    if (found == m_byPeriod.end())
        return;
    // Without a check, or with a draw that is invalid, this is none and the winnings are reset.
    // syncChecks() uses that to wipe a period after erasing its check.
    const std::optional<CompactDraw> draw = checkedDraw(period);
    for (size_t i : found->second) {
        if (draw)
            m_winnings[i] = entryWinnings(m_counted[i].ticket, m_counted[i].multiple, *draw);
        else
            m_winnings[i].reset();
    }
}

std::ptrdiff_t Ledger::indexOf(int64_t id) const
{
    // The binary search relies on ascending ids: new entries go to the end, and an update keeps
    // both id and position.
    const auto found = std::lower_bound(
        m_entries.begin(), m_entries.end(), id,
        [](const LedgerEntry &entry, int64_t key) { return entry.record.id < key; });
    return found != m_entries.end() && found->record.id == id ? found - m_entries.begin() : -1;
}

const LedgerEntry *Ledger::entry(int64_t id) const
{
    const std::ptrdiff_t index = indexOf(id);
    // The pointer lasts only until m_entries next grows, shrinks or is reloaded.
    return index < 0 ? nullptr : &m_entries[size_t(index)];
}

std::vector<std::string> Ledger::periods() const
{
    return m_periods;
}

std::vector<const LedgerEntry *> Ledger::entriesOf(const std::string &period) const
{
    std::vector<const LedgerEntry *> entries;
    const auto found = m_byPeriod.find(period);
    if (found != m_byPeriod.end())
        for (size_t i : found->second)
            entries.push_back(&m_entries[i]);
    return entries;
}

LedgerPeriodRecord Ledger::periodSettings(const std::string &period) const
{
    const auto found = m_settings.find(period);
    if (found != m_settings.end())
        return found->second;
    LedgerPeriodRecord settings;
    settings.period = period;
    return settings;
}

const LedgerCheckRecord *Ledger::check(const std::string &period) const
{
    const auto found = m_checks.find(period);
    return found == m_checks.end() ? nullptr : &found->second;
}

std::optional<CompactDraw> Ledger::checkedDraw(const std::string &period) const
{
    const LedgerCheckRecord *record = check(period);
    // The draw comes from the check and not from the table, so a draw changed in the table has no
    // effect here until syncChecks() has run.
    return record ? drawOfKey(record->draw, period) : std::nullopt;
}

std::optional<TierCounts> Ledger::winnings(const LedgerEntry &entry) const
{
    const std::ptrdiff_t index = indexOf(entry.record.id);
    return index < 0 ? std::nullopt : m_winnings[size_t(index)];
}

std::vector<std::string> Ledger::unseenPeriods() const
{
    std::vector<std::string> periods;
    // m_checks is a sorted map, which gives the period order without a sort.
    for (const auto &[period, check] : m_checks)
        if (!check.seen && m_byPeriod.count(period))
            periods.push_back(period);
    return periods;
}

std::string Ledger::defaultPeriod() const
{
    if (!m_table.isOpen())
        return {};
    const std::string last = m_table.lastStoredText(0);
    int32_t number = 0;
    if (last.empty() || !tryParseInteger(last, number))
        return {};
    const std::string next = nextPeriodText(number);
    return isPeriodText(next) ? next : std::string();
}

bool Ledger::isDrawn(const std::string &period) const
{
    return m_table.isOpen() && m_table.findStored(period) >= 0;
}

Ledger::AddResult Ledger::addLines(const std::vector<std::string> &lines, const std::string &period,
                                   int multiple, LedgerSource source, const std::string &note)
{
    // Period and multiple are checked before open(), so a request refused for either does not make
    // a missing file.
    checkPeriod(period);
    checkMultiple(multiple);
    open();
    const TicketLines parsed = parseTicketLines(lines);
    AddResult result;
    result.rejects = parsed.rejects;
    if (parsed.tickets.empty())
        throw std::runtime_error("没有可以记入的号码：" +
                                 (parsed.rejects.empty()
                                      ? std::string("号码是空的")
                                      : "第 " + std::to_string(parsed.rejects[0].lineNumber) +
                                            " 行" + parsed.rejects[0].error.message) +
                                 "。请每行输入一注，例如 01 02 03 04 05 06 + 07");
    std::vector<LedgerEntryRecord> records;
    const int64_t now = secondsNow(m_clock);
    // All lines of one call share the same time. The id 0 is a placeholder; the ids read after the
    // write are those addEntries() leaves in the records.
    for (const ParsedTicketLine &line : parsed.tickets)
        records.push_back(
            {0, period, trimmed(line.text), multiple, static_cast<int>(source), now, note});
    m_file.addEntries(records);
    for (size_t i = 0; i < records.size(); ++i) {
        m_entries.push_back({records[i], parsed.tickets[i].ticket});
        result.added.push_back(records[i].id);
    }
    // Must come before syncChecks(), which walks m_periods and m_byPeriod and would otherwise miss
    // a period that is new.
    index();
    // Bets typed in after their draw was stored are checked at once.
    syncChecks();
    return result;
}

const LedgerEntry &Ledger::editable(int64_t id) const
{
    const LedgerEntry *found = entry(id);
    if (!found)
        throw std::runtime_error("这条投注已经不在投注记录中了");
    if (isDrawn(found->record.period))
        throw std::runtime_error(drawnRefusal(found->record.period));
    return *found;
}

void Ledger::updateEntry(int64_t id, const std::string &line, int multiple, const std::string &note)
{
    checkMultiple(multiple);
    // A copy, so that a refused line or a failed write leaves the entry in memory as it was.
    LedgerEntry changed = editable(id);
    const TicketParseResult parsed = parseTicket(line);
    if (!parsed.ok)
        throw std::runtime_error("号码“" + trimmed(line) + "”无效：" + parsed.error.message);
    changed.record.line = trimmed(line);
    changed.record.multiple = multiple;
    changed.record.note = note;
    changed.ticket = parsed.ticket;
    m_file.updateEntry(changed.record);
    // The id and the period are unchanged, so the order by id holds and no check has to be added
    // or cleared.
    m_entries[size_t(indexOf(id))] = changed;
    index();
}

void Ledger::removeEntry(int64_t id)
{
    // Called only for its refusals: it throws for an unknown id or a drawn period before the file
    // is touched.
    editable(id);
    m_file.removeEntry(id);
    m_entries.erase(m_entries.begin() + indexOf(id));
    index();
    // A period left without entries keeps no check.
    syncChecks();
}

void Ledger::setPeriodSettings(const LedgerPeriodRecord &settings)
{
    checkPeriod(settings.period);
    for (const std::optional<int64_t> &amount : {settings.firstPrize, settings.secondPrize})
        if (amount && *amount < 0)
            throw std::runtime_error("奖金不能是负数。请输入每注的奖金（元）");
    open();
    m_file.setPeriod(settings);
    // No recount is needed, since m_winnings holds numbers of bets and the amounts enter only in
    // totals().
    m_settings[settings.period] = settings;
}

void Ledger::markSeen(const std::vector<std::string> &periods)
{
    std::vector<LedgerCheckRecord> seen;
    for (const std::string &period : periods) {
        const auto found = m_checks.find(period);
        if (found != m_checks.end() && !found->second.seen) {
            // The flag is set on copies; m_checks follows once the file has taken them. Periods
            // without a check, or already seen, are passed over.
            seen.push_back(found->second);
            seen.back().seen = true;
        }
    }
    if (seen.empty())
        return;
    m_file.applyChecks(seen, {});
    for (const LedgerCheckRecord &check : seen) {
        m_checks[check.period].seen = true;
        // The check now has a record in the file, which syncChecks() must delete if the draw goes
        // away.
        m_recorded.insert(check.period);
    }
}

// Works in two steps: it first collects the new checks and the cleared periods without changing
// anything, then writes the deletions and updates memory. A failed write therefore leaves the
// checks as they were.
std::vector<std::string> Ledger::syncChecks()
{
    if (!m_file.isOpen() || !m_table.isOpen())
        return {};
    std::vector<LedgerCheckRecord> checks;
    std::vector<std::string> cleared;
    const int64_t now = secondsNow(m_clock);
    DrawTable::StoredRow row;
    for (const std::string &period : m_periods) {
        const int stored = m_table.findStored(period);
        const auto old = m_checks.find(period);
        if (stored < 0) {
            if (old != m_checks.end())
                cleared.push_back(period);
            continue;
        }
        m_table.storedRows(stored, 1, &row);
        // Column 0 of a row is the period, so the seven ball texts start at 1.
        const std::string key = drawKey(&row[1]);
        // A changed draw counts as a new, unseen check. If the file still holds the old draw, the
        // next opening finds the difference again, until markSeen() writes the new one.
        if (old == m_checks.end() || old->second.draw != key)
            checks.push_back({period, key, now, false});
    }
    // Checks of periods that have no entry any more.
    for (const auto &[period, check] : m_checks)
        if (!m_byPeriod.count(period))
            cleared.push_back(period);
    if (checks.empty() && cleared.empty())
        return {};
    // A check is worked out again from the draw at every opening, so a new one is kept in
    // memory only: the file holds what the player has seen. The record of a period whose draw
    // is gone is dropped, so that the draw stored again is news again.
    std::vector<std::string> recordedGone;
    for (const std::string &period : cleared)
        if (m_recorded.count(period))
            recordedGone.push_back(period);
    if (!recordedGone.empty()) {
        m_file.applyChecks({}, recordedGone);
        for (const std::string &period : recordedGone)
            m_recorded.erase(period);
    }
    std::vector<std::string> checked;
    for (const std::string &period : cleared) {
        // The check is erased before countPeriod(), which then finds no draw and resets the
        // winnings.
        m_checks.erase(period);
        countPeriod(period);
    }
    for (const LedgerCheckRecord &check : checks) {
        m_checks[check.period] = check;
        countPeriod(check.period);
        checked.push_back(check.period);
    }
    return checked;
}

LedgerTotals Ledger::totals(const std::string &from, const std::string &to) const
{
    LedgerTotals totals;
    for (const std::string &period : m_periods) {
        // Both bounds are inclusive and compared as text: from "07002" to "07004" takes three
        // periods if all have entries.
        if ((!from.empty() && period < from) || (!to.empty() && period > to))
            continue;
        const std::vector<size_t> &indexes = m_byPeriod.at(period);
        int64_t cost = 0;
        TierCounts counts{};
        for (size_t i : indexes) {
            cost += m_entries[i].cost();
            // Entries of an invalid draw have no winnings but still cost: their period has a
            // check, so it goes into spent and not into pending.
            if (m_winnings[i])
                for (int tier = 0; tier < TierCount; ++tier)
                    counts[tier] += (*m_winnings[i])[tier];
        }
        if (!m_checks.count(period)) {
            totals.pendingCost += cost;
            ++totals.pendingPeriods;
            continue;
        }
        const LedgerMoney money = ledgerMoney(counts, periodSettings(period));
        totals.spent += cost;
        totals.won += money.won;
        totals.floatingOpen = totals.floatingOpen || money.floatingOpen;
        // The running net needs this period already added. With 10 spent and 5 won, then 4 spent
        // and 20 won, it reads -5 and then 11.
        totals.periods.push_back(
            {period, cost, money.won, totals.won - totals.spent, money.floatingOpen});
    }
    return totals;
}
