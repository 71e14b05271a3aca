#pragma once

#include "drawfile.h"
#include "drawlist.h"
#include "drawtable.h"
#include "storeerror.h"
#include "storetext.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// The state behind DrawTable. Private to the store.
struct DrawTable::Impl
{
    DrawFile file;
    DrawList draws;
    DrawTableListener *listener = nullptr;
    std::vector<DrawTableWatcher *> watchers;
    TableState state = TableState::Closed;
    // The file last opened or tried, named when an operation finds the table closed.
    std::string lastPath;

    // Index into draws, or -1 for none. Normally inside the visible set; after a post whose draw
    // lies outside the range in force it is that draw (see postPending).
    int current = -1;
    bool eofFlag = true;
    // The visible set is draws[visibleBegin, visibleEnd).
    int visibleBegin = 0;
    int visibleEnd = 0;

    bool rangeInForce = false;
    std::string rangeLower;
    std::string rangeUpper;
    // The bounds as written while editing them; they outlive an apply and a cancel.
    std::string editLower;
    std::string editUpper;
    bool editingLower = true;

    std::array<std::string, FieldCount> pendingText;
    std::array<bool, FieldCount> pendingWritten{};
    int pendingRow = -1;

    int suspendCount = 0;
    int lastSentRow = -1;

    // See DrawTable::storedVersion.
    uint64_t storedVersion = 0;
    int storedChangeStart = 0;

    // The stored draws are read from the file a step at a time (DrawFile::startLoad). open()
    // reads the first step and the last draw (lastTexts, which the first showing reads); the
    // grid's rows are the draws read so far and grow as loadStep reads on. Reading a draw
    // further on (a stored text) reads up to it without telling the grid; whatever needs every
    // draw (a count, a search, a write, a range, the last draw) reads them all first. Only
    // open() leaves the table partly read, and always without a range.
    bool reading = false;
    // The grid does not show every draw read yet: loadStep adds them.
    bool lagging = false;
    // The file's rows were counted (the first step after open() does it) and room reserved.
    bool counted = false;
    int storedTotal = 0;
    std::array<std::string, FieldCount> lastTexts;
    // Read completely but not yet put in key order (a foreign file's order, or keys cut out of
    // order): the grid is told of the new order by the next operation, never during a paint.
    bool unordered = false;
    // A failure met while reading on for a read that cannot report it; the next step that can
    // closes the table and reports it.
    std::string loadFailure;
    std::function<void(int, int)> loadProgress;

    void requireOpen() const
    {
        if (state != TableState::Closed)
            return;
        const std::string which = lastPath.empty() ? "数据表文件" : quoted(lastPath);
        throw StoreError("数据表没有打开，不能进行这项操作。请确认 " + which +
                         " 可以打开，然后重新启动程序");
    }

    // Every stored draw, read first when some are not (without telling the grid).
    int storedCount()
    {
        readThrough(std::numeric_limits<int>::max() - 1);
        return draws.size();
    }
    // The text of a stored draw, read from the file first when it is not in memory yet; the
    // empty text when reading failed (kept for requireLoaded to report).
    std::string_view storedText(int index, int field)
    {
        if (index < draws.size())
            return draws.text(index, field);
        return readThrough(index) ? draws.text(index, field) : std::string_view();
    }
    // Some stored draws are not read yet, or not shown in the grid, or not in key order.
    bool loading() const { return reading || unordered || lagging; }
    // Reads up to rows more draws, counting the file's rows first; a failure is kept in
    // loadFailure. Never tells the grid anything (it may be painting).
    void readMore(int rows);
    // Appends up to rows more draws from the file; at its end the reading is done. Throws.
    void appendRows(int rows);
    // Reads the stored draws up to index (see readMore); false when reading failed.
    bool readThrough(int index);
    // Reads every stored draw and puts them in key order, telling the grid when the order
    // changed. When reading fails, closes the table and throws the failure.
    void requireLoaded();
    // Reads up to rows more draws and shows every draw read in the grid; returns whether any
    // are left (see requireLoaded for failures).
    bool loadStep(int rows);
    // Starts the reading of a file just opened.
    void startLoading();
    // Reads every draw again when another program changed the file since the draws were read
    // (or while they were), and shows what the file holds: the grid and the watchers are told.
    // Returns whether it did. Every draw must be read. Throws StoreError, memory unchanged.
    bool catchUp();
    // Runs write inside one write transaction of the file, which starts by bringing memory up to
    // date with the file (catchUp), so that what write finds stored is what the file holds even
    // when another copy of the program wrote since. lost names what a failure loses.
    template <typename Write> void writeToFile(const char *lost, Write write)
    {
        file.beginWrite(lost);
        try {
            catchUp();
            write();
            file.commitWrite(lost);
        } catch (...) {
            file.rollbackWrite();
            throw;
        }
    }
    // Puts fresh in place of the draws: the range stays, the current draw stays current where
    // the file still holds it, a new record being added stays pending.
    void replaceDraws(DrawList &&fresh);
    void closeTable();

    int visibleCount() const { return visibleEnd - visibleBegin; }
    bool isVisible(int index) const { return index >= visibleBegin && index < visibleEnd; }
    bool inRange(std::string_view key) const
    {
        return !rangeInForce || (rangeLower <= key && key <= rangeUpper);
    }

    // The visible set [first, second) that the range settings give: every draw without a range
    // in force, else those whose key lies within the bounds (none when the bounds are crossed).
    std::pair<int, int> visibleSet() const;
    void recomputeVisible();

    int gridRowCount() const
    {
        if (state == TableState::Closed)
            return 0;
        return visibleCount() + (state == TableState::Inserting ? 1 : 0);
    }

    int currentGridRow() const
    {
        if (state == TableState::Inserting)
            return pendingRow;
        return state != TableState::Closed && isVisible(current) ? current - visibleBegin : -1;
    }

    // The text a field read gives in the present state.
    std::string_view text(int field)
    {
        if (state == TableState::Inserting)
            return pendingText[static_cast<std::size_t>(field)];
        if (state == TableState::EditingBound)
            return field == FieldBH ? std::string_view(editingLower ? editLower : editUpper) : "";
        return current >= 0 ? storedText(current, field) : std::string_view();
    }

    void aboutToInsert(int first, int last)
    {
        if (listener && last >= first)
            listener->rowsAboutToBeInserted(first, last);
    }
    void inserted(int first, int last)
    {
        if (listener && last >= first)
            listener->rowsInserted();
    }
    void aboutToRemove(int first, int last)
    {
        if (listener && last >= first)
            listener->rowsAboutToBeRemoved(first, last);
    }
    void removed(int first, int last)
    {
        if (listener && last >= first)
            listener->rowsRemoved();
    }

    // force: rows were inserted or removed, so the grid's idea of the current row may be stale
    // even when the number is the same.
    // Tells the grid the current row when it moved since it was last told.
    void notifyCurrent();
    // Tells the grid the current row whether or not it moved (the rows may have changed under
    // it).
    void sendCurrent();
    void tellWatchers() const;
    // Counts a change of the stored draws from index on (see DrawTable::storedVersion).
    void storedDrawsChanged(int index)
    {
        ++storedVersion;
        storedChangeStart = index;
    }

    // Replaces the grid's rows by those of the visible set that follows from the range settings,
    // as remove-all then insert-all. The table must be at rest.
    void changeRange(bool inForce, const std::string &lower, const std::string &upper);

    void clearPending()
    {
        pendingText = {};
        pendingWritten = {};
        pendingRow = -1;
    }

    void dropPending();

    void postPending();

    // Brings the table to rest: posts a new record that was written to (which may throw and then
    // leaves it pending), drops one that was not, commits a bound being edited.
    void rest();

    // Where the new record's row goes: the current record's row, as the grid inserts before it.
    int insertionRow() const
    {
        if (current < 0 || current < visibleBegin)
            return 0;
        return std::min(current, visibleEnd) - visibleBegin;
    }

    // First visible index at or after index, else the last visible one, else -1.
    int nearestVisible(int index) const
    {
        if (visibleCount() == 0)
            return -1;
        const int candidate = std::max(index, visibleBegin);
        return candidate < visibleEnd ? candidate : visibleEnd - 1;
    }
};
