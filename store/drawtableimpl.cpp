#include "drawtableimpl.h"

#include "gbk.h"
#include "storefailure.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

std::string duplicateMessage(std::string_view key)
{
    const std::string period = key.empty() ? "（空）" : " " + std::string(key) + " ";
    // The refused record stays pending and every later submit tries it again, so correcting the
    // period cannot help: only dropping it in the grid clears the way.
    return "期号" + period +
           "已经存在，不能重复添加。这条记录仍在表格中等待保存：请先在表格中按 Esc "
           "放弃它，然后再提交";
}

} // namespace

void DrawTable::Impl::startLoading()
{
    file.startLoad(draws);
    lastTexts = file.readLastRow();
    for (int field = 0; field < FieldCount; ++field) {
        std::string &text = lastTexts[static_cast<std::size_t>(field)];
        text = std::string(cutToGbkWidth(text, fieldWidth(field)));
    }
    reading = true;
    counted = false;
    unordered = false;
    loadFailure.clear();
    // The first step needs no count: the grid shows what it reads.
    draws.reserveForLoad(ReadStepDraws);
    appendRows(ReadStepDraws);
    // A table that cannot be used fails now, whole, as it always did.
    if (reading && file.meetsUnusableRows())
        loadStep(std::numeric_limits<int>::max());
    if (unordered) {
        draws.putInKeyOrder();
        unordered = false;
    }
    lagging = reading;
}

void DrawTable::Impl::appendRows(int rows)
{
    if (file.loadSome(draws, rows)) {
        reading = false;
        unordered = !draws.inKeyOrder();
    }
}

void DrawTable::Impl::readMore(int rows)
{
    if (!reading || !loadFailure.empty())
        return;
    try {
        if (!counted) {
            storedTotal = file.countRows();
            draws.reserveForLoad(static_cast<std::size_t>(storedTotal));
            counted = true;
        }
        appendRows(rows);
    } catch (const StoreError &error) {
        loadFailure = error.what();
    }
}

bool DrawTable::Impl::readThrough(int index)
{
    while (reading && loadFailure.empty() && index >= draws.size())
        readMore(ReadStepDraws);
    return index < draws.size();
}

bool DrawTable::Impl::loadStep(int rows)
{
    const bool wasReading = reading;
    readMore(rows);
    if (!loadFailure.empty()) {
        const StoreError failure(loadFailure);
        closeTable();
        throw failure;
    }
    if (state == TableState::Closed)
        return loading();
    if (unordered) {
        // The rows shown so far stood in the file's order: show them again in key order, the
        // same draw current. No new record is pending: insert() reads the whole table first.
        const std::string currentKey = current >= 0 ? std::string(draws.key(current)) : "";
        const int shown = visibleCount();
        aboutToRemove(0, shown - 1);
        visibleBegin = visibleEnd = 0;
        removed(0, shown - 1);
        draws.putInKeyOrder();
        unordered = false;
        if (current >= 0)
            current = draws.lowerBound(currentKey);
        aboutToInsert(0, draws.size() - 1);
        visibleEnd = draws.size();
        inserted(0, draws.size() - 1);
        sendCurrent();
        storedDrawsChanged(0);
        tellWatchers();
    } else if (lagging && visibleEnd < draws.size()) {
        // The draws read since are shown after the others; the current row stays.
        aboutToInsert(visibleEnd, draws.size() - 1);
        const int first = visibleEnd;
        visibleEnd = draws.size();
        inserted(first, visibleEnd - 1);
    }
    lagging = reading;
    // Steps read in transactions of their own, so another program may have written between
    // them: memory then mixes two states of the file.
    if (wasReading && !loading())
        catchUp();
    return loading();
}

bool DrawTable::Impl::catchUp()
{
    if (!file.changedSinceRead())
        return false;
    DrawList fresh;
    file.readAll(fresh);
    replaceDraws(std::move(fresh));
    return true;
}

void DrawTable::Impl::replaceDraws(DrawList &&fresh)
{
    const TableState before = state;
    const bool inserting = before == TableState::Inserting;
    const bool hadCurrent = current >= 0 && current < draws.size();
    const std::string currentKey = hadCurrent ? draws.fileKey(current) : std::string();
    const int oldRows = gridRowCount();
    aboutToRemove(0, oldRows - 1);
    // Hides the pending row while the grid has no rows.
    state = TableState::Browsing;
    visibleBegin = visibleEnd = 0;
    removed(0, oldRows - 1);

    draws = std::move(fresh);
    const int atKey = hadCurrent ? draws.lowerBound(cutToGbkWidth(currentKey, BhWidth)) : 0;
    const bool stillThere =
        hadCurrent && atKey < draws.size() && draws.fileKey(atKey) == currentKey;
    const auto [begin, end] = visibleSet();
    const int newRows = end - begin + (inserting ? 1 : 0);
    aboutToInsert(0, newRows - 1);
    visibleBegin = begin;
    visibleEnd = end;
    // A current draw that is gone gives way to the nearest one still visible.
    current = stillThere ? atKey : nearestVisible(atKey);
    eofFlag = current < 0;
    state = before;
    if (inserting)
        pendingRow = insertionRow();
    inserted(0, newRows - 1);
    sendCurrent();
    storedDrawsChanged(0);
    tellWatchers();
}

void DrawTable::Impl::requireLoaded()
{
    while (loadStep(loadProgress ? ReadStepDraws : std::numeric_limits<int>::max())) {
        if (loadProgress && reading)
            loadProgress(draws.size(), storedTotal);
    }
}

void DrawTable::Impl::closeTable()
{
    if (state == TableState::Closed)
        return;
    const int count = gridRowCount();
    aboutToRemove(0, count - 1);
    state = TableState::Closed;
    clearPending();
    draws.clear();
    file.close();
    reading = false;
    lagging = false;
    counted = false;
    unordered = false;
    storedTotal = 0;
    lastTexts = {};
    loadFailure.clear();
    rangeInForce = false;
    visibleBegin = visibleEnd = 0;
    current = -1;
    eofFlag = true;
    removed(0, count - 1);
    sendCurrent();
    storedDrawsChanged(0);
    tellWatchers();
}

// The file is written first; memory and the grid change only once the write succeeded. A refused
// record stays pending with the values written to it.
//
// The posted draw becomes current even when its BH lies outside the range in force: the range
// stays, the draw is not among the grid rows (the current grid row is then -1), but reading a
// field gives the draw just stored, which is what the add dialog reads right after the post. The
// next move goes back into the visible set: next() goes to the first visible draw after it.
void DrawTable::Impl::postPending()
{
    requireLoaded();
    // A copy: the pending record is cleared before the draw goes into memory.
    const std::array<std::string, FieldCount> texts = pendingText;
    const std::array<std::string_view, FieldCount> fields = {
        texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]};
    const std::string key(cutToGbkWidth(pendingText[FieldBH], BhWidth));
    writeToFile(ChangeNotSaved, [&] {
        if (draws.contains(key) ||
            file.insert(pendingText, pendingWritten) == DrawFile::InsertResult::Duplicate)
            throw StoreError(duplicateMessage(key));
    });

    const int oldRow = pendingRow;
    aboutToRemove(oldRow, oldRow);
    state = TableState::Browsing;
    clearPending();
    removed(oldRow, oldRow);

    const int position = draws.lowerBound(key);
    const bool visible = inRange(key);
    const int row = position - visibleBegin;
    if (visible)
        aboutToInsert(row, row);
    draws.insert(fields);
    recomputeVisible();
    if (visible)
        inserted(row, row);
    current = position;
    eofFlag = false;
    sendCurrent();
    storedDrawsChanged(position);
    tellWatchers();
}

std::pair<int, int> DrawTable::Impl::visibleSet() const
{
    // Called with every draw read (a range needs them all).
    if (!rangeInForce)
        return {0, draws.size()};
    const int begin = draws.lowerBound(rangeLower);
    return {begin, std::max(begin, draws.upperBound(rangeUpper))};
}

void DrawTable::Impl::recomputeVisible()
{
    std::tie(visibleBegin, visibleEnd) = visibleSet();
}

void DrawTable::Impl::notifyCurrent()
{
    if (currentGridRow() != lastSentRow)
        sendCurrent();
}

void DrawTable::Impl::sendCurrent()
{
    if (!listener || suspendCount > 0)
        return;
    lastSentRow = currentGridRow();
    listener->currentRowChanged(lastSentRow);
}

void DrawTable::Impl::tellWatchers() const
{
    // A copy: a watcher may remove itself, or another, while it is told. One removed before its
    // turn may be gone already and is not told.
    const std::vector<DrawTableWatcher *> told = watchers;
    for (DrawTableWatcher *watcher : told) {
        if (std::find(watchers.begin(), watchers.end(), watcher) != watchers.end())
            watcher->drawsChanged();
    }
}

void DrawTable::Impl::changeRange(bool inForce, const std::string &lower, const std::string &upper)
{
    const int oldCount = visibleCount();
    aboutToRemove(0, oldCount - 1);
    visibleBegin = visibleEnd = 0;
    removed(0, oldCount - 1);

    rangeInForce = inForce;
    rangeLower = lower;
    rangeUpper = upper;
    const auto [begin, end] = visibleSet();
    aboutToInsert(0, end - begin - 1);
    visibleBegin = begin;
    visibleEnd = end;
    inserted(0, end - begin - 1);
}

void DrawTable::Impl::dropPending()
{
    aboutToRemove(pendingRow, pendingRow);
    state = TableState::Browsing;
    const int row = pendingRow;
    clearPending();
    removed(row, row);
    sendCurrent();
}

void DrawTable::Impl::rest()
{
    if (state == TableState::Inserting) {
        bool written = false;
        for (bool w : pendingWritten)
            written = written || w;
        if (written)
            postPending();
        else
            dropPending();
    } else if (state == TableState::EditingBound) {
        state = TableState::Browsing;
    }
}
