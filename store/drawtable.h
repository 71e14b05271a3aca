#pragma once

#include "drawrecord.h"
#include "importprogress.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Told by the table whenever the rows it presents to the grid change. The table's grid rows are
// the records of the visible set in key order, plus, while inserting, the new record's row at the
// current position. Row numbers are grid rows.
class DrawTableListener
{
public:
    virtual ~DrawTableListener() = default;
    virtual void rowsAboutToBeInserted(int first, int last) = 0;
    virtual void rowsInserted() = 0;
    virtual void rowsAboutToBeRemoved(int first, int last) = 0;
    virtual void rowsRemoved() = 0;
    virtual void rowChanged(int row) = 0;
    // The current row moved (-1: none). Not sent while the refresh is suspended; one call follows
    // when the suspension ends.
    virtual void currentRowChanged(int row) = 0;
};

// Told after the stored draws or the visible set changed: a draw stored or deleted, the table
// opened or closed, a range applied or cancelled. Windows that analyse the draws read them again
// from the table's memory then.
class DrawTableWatcher
{
public:
    virtual ~DrawTableWatcher() = default;
    virtual void drawsChanged() = 0;
};

enum class TableState { Closed, Browsing, Inserting, EditingBound };

// The draw table DATA: the SQLite file DATA.db, its records in key order (BH, byte order),
// a current record, an optional range on BH, and the insertion and bound-editing states.
// Every failure throws StoreError (ConvertError for the integer rule).
class DrawTable
{
public:
    DrawTable();
    ~DrawTable();
    DrawTable(const DrawTable &) = delete;
    DrawTable &operator=(const DrawTable &) = delete;

    // Creates the file with the draw schema; fails when anything is at the path already.
    static void create(const std::string &path);
    // Creates the file when there is none at the path, or when the file there holds nothing
    // (zero bytes, or an SQLite file without a table); returns whether it did. A file that holds
    // anything else is left exactly as it is, for open() to say what is wrong with it.
    static bool createIfMissing(const std::string &path);
    // Opens an existing file for reading and writing, not exclusively; never changes it.
    // Afterwards: browsing, no range, the first record current.
    void open(const std::string &path);
    void close();
    bool isOpen() const;
    TableState state() const;

    // Field names are matched without regard to case ("bh", "H1".."H7").
    std::string fieldText(std::string_view field) const;
    int32_t fieldInteger(std::string_view field) const;
    // Cut to the field's width in GBK bytes (BH 5, balls 2). Sets the new record's field while
    // inserting, the bound's BH while editing a bound.
    void setFieldText(std::string_view field, const std::string &text);

    void first();
    void next();
    void last();
    bool eof() const;

    void insert();
    void post();
    // Drops a new record (Esc in the grid); nothing when not inserting.
    void cancel();
    void deleteCurrent();

    // Stores draws whose periods are not in the table, in one transaction: all of them or none
    // (the failures of appendDraws). Then every draw shows from the first, with no range, as after
    // open(); a new record not yet stored is dropped. Throws StoreError; nothing changes then.
    // progress counts the draws written to the file; when it says stop, the transaction is rolled
    // back and ImportCancelled thrown, nothing changed either.
    void storeDraws(const std::vector<DrawRecord> &draws, const ImportProgress &progress = {});
    // Another copy of the program may write the same file. Every write (post, deleteCurrent,
    // storeDraws) first reads the file again when it changed since it was read, inside the
    // write's transaction, and decides from what the file holds. This does the same outside a
    // write, for a check before one (an import's summary): returns whether the file had changed.
    // Either way the grid and the watchers are told of the draws the file holds then.
    bool refreshFromFile();
    // The index among the stored draws of the one whose period in the file is key, -1 if none.
    int findStored(std::string_view key) const;
    // Some text in the file is longer than its field, so memory holds it cut and differs from
    // what a reading of the file gives.
    bool holdsCutTexts() const;

    int recordCount() const;

    void setRangeStart();
    void setRangeEnd();
    void applyRange();
    void cancelRange();
    bool hasRange() const;

    void suspendRefresh();
    void resumeRefresh();
    bool refreshSuspended() const;

    // Every stored draw in key order, read from memory, whatever range is in force: the number of
    // them, and the text of field 0..7 (BH, H1..H7) of the one at index. The view is valid until
    // the table next changes.
    int storedCount() const;
    std::string_view storedText(int index, int field) const;
    // The texts of fields 0..7 of count stored draws from index on, into rows[0, count): the
    // same views as storedText gives, read in one call for a scan over many draws.
    using StoredRow = std::array<std::string_view, FieldCount>;
    void storedRows(int index, int count, StoredRow *rows) const;
    // The visible set as the indexes [first, second) of its draws among the stored ones.
    std::pair<int, int> visibleSpan() const;
    // Every change of the stored draws (a draw stored or deleted, an import, the table opened,
    // closed or read again) adds one to storedVersion() before the watchers are told; a range
    // applied or cancelled changes no stored draw. storedChangeStart() is the index of the first
    // stored draw the last change may have touched: the draws before it are the same as before
    // it. A reader that holds the draws of version v needs only those from storedChangeStart()
    // on to be in step with version v + 1. Draws read on while the table is still being read
    // after open() do not count as a change.
    uint64_t storedVersion() const;
    int storedChangeStart() const;

    // open() reads the last draw and the first few thousand draws; the rest are read as they
    // are needed. The grid's rows are the draws read so far, and grow with loadMore() (the
    // visible set is still every stored draw: without a range, recordCount() and visibleSpan()
    // count them all). Reading a draw (a field, a stored text) reads up to it; an operation
    // that needs every draw (a count, a search, a write, a range, an import, the last draw)
    // reads them all first, so every operation behaves as on a table read whole. A reading
    // failure found by a read that cannot report it is reported by the next operation,
    // loadMore() or finishLoading(): the table closes and the failure is thrown as open() would
    // have thrown it. A view from storedText is valid until the table next changes or reads
    // more draws.
    bool loading() const;
    // Draws read in a step: a few milliseconds, so a step never holds up a window for long and
    // the first showing needs a single one.
    static constexpr int ReadStepDraws = 8192;
    // Reads up to rows more draws and adds them to the grid's rows; returns whether any are
    // left.
    bool loadMore(int rows = ReadStepDraws);
    void finishLoading();
    // The draws in memory so far (storedCount() once reading is done).
    int loadedCount() const;
    // Field 0..7 of the last stored draw, "" when there is none, read without reading the
    // draws before it.
    std::string lastStoredText(int field) const;
    // Called while an operation waits for the rest of the table, every few ten thousand draws.
    void setLoadProgress(std::function<void(int loaded, int total)> progress);

    // Watchers are not owned; one that goes away removes itself first.
    void addWatcher(DrawTableWatcher *watcher);
    void removeWatcher(DrawTableWatcher *watcher);

    // Grid access.
    void setListener(DrawTableListener *listener);
    int gridRowCount() const;
    // Text of field 0..7 in a grid row (the pending record's row included).
    std::string gridText(int row, int field) const;
    int currentGridRow() const;
    // Makes the record shown in a grid row current (rests first).
    void moveToGridRow(int row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
