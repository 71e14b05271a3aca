/*
 * Moves a current record through the draws of a SQLite file, held in memory in key order, and
 * adds, deletes, imports or narrows them to a range. Positions are indexes into the stored draws;
 * the visible set runs from visibleBegin up to but not including visibleEnd, and a grid row is an
 * index less visibleBegin, shifted past the row of a new record. Moves and range calls go through
 * rest(), which stores or drops that record, and operations that need the whole table call
 * requireLoaded(). Writes reach the file before memory, and row changes sit between an announcing
 * and a finishing call to the grid.
 */
#include "drawtable.h"

#include "drawtableimpl.h"
#include "gbk.h"
#include "integerrule.h"
#include "storeerror.h"
#include "storefailure.h"

#include <algorithm>
#include <array>

namespace {

// "BH" -> 0, "H1".."H7" -> 1..7, any case; -1 for anything else. Called for every field read of
// the statistics scan, so it compares in place without allocating.
int fieldIndex(std::string_view name)
{
    if (name.size() != 2)
        return -1;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "H3" and "h3" both give 3.
    const char first = static_cast<char>(name[0] | 0x20);
    if (first == 'b' && (name[1] | 0x20) == 'h')
        return FieldBH;
    if (first == 'h' && name[1] >= '1' && name[1] <= '7')
        return name[1] - '0';
    return -1;
}

int requireField(std::string_view name)
{
    const int field = fieldIndex(name);
    if (field < 0)
        throw StoreError("数据表中没有字段“" + std::string(name) + "”");
    return field;
}

} // namespace

DrawTable::DrawTable() : d(std::make_unique<Impl>())
{
}

DrawTable::~DrawTable()
{
    // closeTable() reports the vanishing rows, so the listener and watchers are let go first: they
    // are not owned and may be gone before the table.
    d->listener = nullptr;
    d->watchers.clear();
    close();
}

void DrawTable::create(const std::string &path)
{
    DrawFile::create(path);
}

bool DrawTable::createIfMissing(const std::string &path)
{
    return DrawFile::createIfMissing(path);
}

void DrawTable::open(const std::string &path)
{
    close();
    d->lastPath = path;
    d->file.open(path);
    try {
        d->startLoading();
    } catch (...) {
        // The state is still Closed here, so closeTable() would return at once; what
        // startLoading() began has to be undone by hand.
        d->file.close();
        d->draws.clear();
        d->reading = d->lagging = false;
        throw;
    }
    // Still closed, so the grid has no rows until the state changes below. The grid shows the
    // draws read so far; it grows as the rest are read.
    const int count = d->draws.size();
    d->aboutToInsert(0, count - 1);
    d->state = TableState::Browsing;
    d->rangeInForce = false;
    d->editLower.clear();
    d->editUpper.clear();
    d->visibleBegin = 0;
    d->visibleEnd = count;
    d->current = count > 0 ? 0 : -1;
    d->eofFlag = count == 0;
    d->inserted(0, count - 1);
    d->sendCurrent();
    d->storedDrawsChanged(0);
    d->tellWatchers();
}

void DrawTable::close()
{
    d->closeTable();
}

bool DrawTable::isOpen() const
{
    return d->state != TableState::Closed;
}

TableState DrawTable::state() const
{
    return d->state;
}

std::string DrawTable::fieldText(std::string_view field) const
{
    d->requireOpen();
    return std::string(d->text(requireField(field)));
}

int32_t DrawTable::fieldInteger(std::string_view field) const
{
    d->requireOpen();
    const std::string_view text = d->text(requireField(field));
    int32_t value = 0;
    if (!tryParseInteger(text, value))
        parseInteger(text); // throws the conversion error with the text
    return value;
}

void DrawTable::setFieldText(std::string_view field, const std::string &text)
{
    d->requireOpen();
    const int index = requireField(field);
    // Bounds are cut to the same width as the keys in memory, so that the two compare alike.
    const std::string cut(cutToGbkWidth(text, fieldWidth(index)));
    switch (d->state) {
    case TableState::Inserting:
        d->pendingText[static_cast<std::size_t>(index)] = cut;
        // Marked even when the text is empty: rest() stores a record with any field written and
        // drops one with none.
        d->pendingWritten[static_cast<std::size_t>(index)] = true;
        if (d->listener)
            d->listener->rowChanged(d->pendingRow);
        return;
    case TableState::EditingBound:
        if (index != FieldBH)
            throw StoreError("设置范围时只能写入期号字段 BH，不能写入 " + std::string(field));
        (d->editingLower ? d->editLower : d->editUpper) = cut;
        return;
    default:
        throw StoreError("数据表不在添加记录的状态，不能写入字段 " + std::string(field) +
                         "。请先开始添加记录");
    }
}

void DrawTable::first()
{
    d->requireOpen();
    // May store the new record and shift the visible span, so the span is read only afterwards.
    d->rest();
    d->current = d->visibleCount() > 0 ? d->visibleBegin : -1;
    d->eofFlag = d->visibleCount() == 0;
    d->notifyCurrent();
}

void DrawTable::next()
{
    d->requireOpen();
    // The end of the rows read so far is not the end of the table. With 8192 draws read and index
    // 8191 current, the rest must be read before eof can be decided.
    if (d->loading() && d->current + 1 >= d->visibleEnd)
        d->requireLoaded();
    d->rest();
    if (d->visibleCount() == 0) {
        d->eofFlag = true;
    } else if (d->current < d->visibleBegin) {
        d->current = d->visibleBegin;
        d->eofFlag = false;
    } else if (d->current + 1 < d->visibleEnd) {
        ++d->current;
        d->eofFlag = false;
    } else {
        // The current index stays where it is; only the flag says that the end was passed.
        d->eofFlag = true;
    }
    d->notifyCurrent();
}

void DrawTable::last()
{
    d->requireOpen();
    d->requireLoaded();
    d->rest();
    d->current = d->visibleCount() > 0 ? d->visibleEnd - 1 : -1;
    // Set although the last record is current, so a loop that tests eof() first does not run after
    // last().
    d->eofFlag = true;
    d->notifyCurrent();
}

bool DrawTable::eof() const
{
    d->requireOpen();
    return d->eofFlag || d->visibleCount() == 0;
}

void DrawTable::insert()
{
    d->requireOpen();
    // The place of the new row depends on the keys of the whole table, and loadStep() relies on no
    // record being pending while draws are still put in order.
    d->requireLoaded();
    d->rest();
    d->clearPending();
    const int row = d->insertionRow();
    d->aboutToInsert(row, row);
    d->pendingRow = row;
    d->state = TableState::Inserting;
    d->inserted(row, row);
    d->sendCurrent();
}

void DrawTable::post()
{
    d->requireOpen();
    // In the other open states there is nothing to store; rest() then just ends the editing of a
    // bound.
    if (d->state == TableState::Inserting)
        d->postPending();
    else
        d->rest();
}

void DrawTable::cancel()
{
    if (d->state == TableState::Inserting)
        d->dropPending();
}

// While inserting, the current row is the new record's, so deleting it drops the new record and
// leaves the stored ones alone.
void DrawTable::deleteCurrent()
{
    d->requireOpen();
    if (d->state == TableState::Inserting) {
        d->dropPending();
        return;
    }
    d->requireLoaded();
    d->rest();
    if (d->current < 0)
        throw StoreError("没有选中的记录，无法删除");
    // Copied because writeToFile() may read the file again and move the current index. The file's
    // own period is used, since the key in memory may be cut.
    const std::string fileKey = d->draws.fileKey(d->current);
    d->writeToFile(ChangeNotSaved, [&] { d->file.remove(fileKey); });
    // Another copy of the program deleted it first: reading the file again has removed it.
    if (d->current < 0 || d->draws.fileKey(d->current) != fileKey)
        return;

    const int index = d->current;
    // A draw posted outside the range can be current without having a grid row; then no row is
    // removed.
    const bool visible = d->isVisible(index);
    const int row = index - d->visibleBegin;
    if (visible)
        d->aboutToRemove(row, row);
    d->draws.erase(index);
    d->recomputeVisible();
    if (visible)
        d->removed(row, row);
    // After the erase the following draw stands at this index, so the search for a visible
    // neighbour starts there.
    d->current = d->nearestVisible(index);
    d->eofFlag = d->current < 0;
    d->sendCurrent();
    d->storedDrawsChanged(index);
    d->tellWatchers();
}

void DrawTable::storeDraws(const std::vector<DrawRecord> &draws, const ImportProgress &progress)
{
    d->requireOpen();
    if (draws.empty())
        return;
    d->requireLoaded();
    // If the write throws, the import has not yet touched the rows or the list, and a pending
    // record is still there.
    d->writeToFile(ImportNotSaved, [&] { d->file.insertAll(draws, progress); });

    const int oldRows = d->gridRowCount();
    d->aboutToRemove(0, oldRows - 1);
    d->state = TableState::Browsing;
    d->clearPending();
    d->visibleBegin = d->visibleEnd = 0;
    d->current = -1;
    d->eofFlag = true;
    d->removed(0, oldRows - 1);
    d->sendCurrent();

    // The first place a new draw takes: where the smallest of them goes.
    int changeStart = d->draws.size();
    // Looked up before insertMany() shifts the indexes: with 100 stored draws and new ones going
    // to 100 and 40, the result is 40.
    for (const DrawRecord &draw : draws)
        changeStart = std::min(changeStart, d->draws.lowerBound(cutToGbkWidth(draw.bh, BhWidth)));
    d->draws.insertMany(draws);
    const int count = d->draws.size();
    d->aboutToInsert(0, count - 1);
    d->rangeInForce = false;
    d->editLower.clear();
    d->editUpper.clear();
    d->visibleEnd = count;
    // The empty import returned early, so there is at least one draw and index 0 exists.
    d->current = 0;
    d->eofFlag = false;
    d->inserted(0, count - 1);
    d->sendCurrent();
    d->storedDrawsChanged(changeStart);
    d->tellWatchers();
}

bool DrawTable::refreshFromFile()
{
    if (d->state == TableState::Closed)
        return false;
    d->requireLoaded();
    // The range and a pending record survive a new reading, and so does the current draw if the
    // file still holds it.
    return d->catchUp();
}

int DrawTable::findStored(std::string_view key) const
{
    if (d->state == TableState::Closed)
        return -1;
    d->requireLoaded();
    const int index = d->draws.lowerBound(key);
    // The lower bound may be a different key, and a cut key may match falsely: a file period
    // "1234567" is "12345" in memory, so a search for "12345" must not find it.
    if (index >= d->draws.size() || d->draws.key(index) != key || d->draws.fileKey(index) != key)
        return -1;
    return index;
}

bool DrawTable::holdsCutTexts() const
{
    if (d->state != TableState::Closed)
        d->requireLoaded();
    return d->draws.cutOnLoad();
}

int DrawTable::recordCount() const
{
    d->requireOpen();
    d->requireLoaded();
    return d->visibleCount();
}

void DrawTable::setRangeStart()
{
    d->requireOpen();
    d->rest();
    // Only the bound being edited changes; a range already in force stays until applyRange().
    d->state = TableState::EditingBound;
    d->editingLower = true;
    d->editLower.clear();
}

void DrawTable::setRangeEnd()
{
    d->requireOpen();
    d->rest();
    d->state = TableState::EditingBound;
    d->editingLower = false;
    // Left empty, the upper bound admits no period except an empty one.
    d->editUpper.clear();
}

void DrawTable::applyRange()
{
    d->requireOpen();
    d->requireLoaded();
    d->rest();
    // Applying the same bounds again keeps the current record and spares the grid a full
    // replacement of its rows.
    if (d->rangeInForce && d->rangeLower == d->editLower && d->rangeUpper == d->editUpper)
        return;
    d->changeRange(true, d->editLower, d->editUpper);
    d->current = d->visibleCount() > 0 ? d->visibleBegin : -1;
    d->eofFlag = d->visibleCount() == 0;
    d->sendCurrent();
    d->tellWatchers();
}

void DrawTable::cancelRange()
{
    d->requireOpen();
    d->rest();
    if (!d->rangeInForce)
        return;
    // The index of the current draw counts all stored draws, so it stays right: index 40 with
    // visibleBegin 30 was row 10 and becomes row 40. The edited bounds are kept, so applyRange()
    // can bring the same range back.
    d->changeRange(false, std::string(), std::string());
    if (d->current < 0)
        d->current = d->visibleCount() > 0 ? d->visibleBegin : -1;
    d->eofFlag = d->visibleCount() == 0;
    d->sendCurrent();
    d->tellWatchers();
}

bool DrawTable::hasRange() const
{
    return d->rangeInForce;
}

void DrawTable::suspendRefresh()
{
    ++d->suspendCount;
}

void DrawTable::resumeRefresh()
{
    // A surplus resume is ignored, so the count cannot go negative and upset later pairs.
    if (d->suspendCount == 0)
        return;
    // Suspensions nest: only the resume that matches the first suspend sends the current row.
    if (--d->suspendCount == 0)
        d->sendCurrent();
}

bool DrawTable::refreshSuspended() const
{
    return d->suspendCount > 0;
}

int DrawTable::storedCount() const
{
    return d->storedCount();
}

std::string_view DrawTable::storedText(int index, int field) const
{
    return d->storedText(index, field);
}

void DrawTable::storedRows(int index, int count, StoredRow *rows) const
{
    if (count <= 0)
        return;
    d->readThrough(index + count - 1);
    // Straight from the list, as the statistics scan does millions; draws a failed reading did
    // not reach read as empty texts, as storedText gives them.
    const DrawList &draws = d->draws;
    // With 100 draws in memory, index 98 and count 5, two rows are filled and three get empty
    // views; an index past the end clamps to 0.
    const int inMemory = std::clamp(draws.size() - index, 0, count);
    for (int i = 0; i < count; ++i)
        for (int field = 0; field < FieldCount; ++field)
            rows[i][static_cast<std::size_t>(field)] =
                i < inMemory ? draws.text(index + i, field) : std::string_view();
}

std::string DrawTable::lastStoredText(int field) const
{
    if (d->state == TableState::Closed || field < 0 || field >= FieldCount)
        return std::string();
    // Until reading ends and the draws are in key order, the last one in memory need not be the
    // last stored, so the texts fetched by startLoading() answer.
    if (d->reading || d->unordered)
        return d->lastTexts[static_cast<std::size_t>(field)];
    return d->draws.size() > 0 ? std::string(d->draws.text(d->draws.size() - 1, field))
                               : std::string();
}

bool DrawTable::loading() const
{
    return d->loading();
}

bool DrawTable::loadMore(int rows)
{
    if (d->state == TableState::Closed)
        return false;
    return d->loadStep(rows);
}

void DrawTable::finishLoading()
{
    if (d->state != TableState::Closed)
        d->requireLoaded();
}

int DrawTable::loadedCount() const
{
    return d->draws.size();
}

void DrawTable::setLoadProgress(std::function<void(int loaded, int total)> progress)
{
    // With a callback set, requireLoaded() reads in steps and reports between them; without one it
    // reads the rest in a single step.
    d->loadProgress = std::move(progress);
}

uint64_t DrawTable::storedVersion() const
{
    return d->storedVersion;
}

int DrawTable::storedChangeStart() const
{
    return d->storedChangeStart;
}

std::pair<int, int> DrawTable::visibleSpan() const
{
    // Without a range visibleEnd covers just the draws read so far, so the total comes from
    // storedCount(). A range is applied only after all are read.
    if (!d->rangeInForce)
        return {0, d->storedCount()};
    return {d->visibleBegin, d->visibleEnd};
}

void DrawTable::addWatcher(DrawTableWatcher *watcher)
{
    d->watchers.push_back(watcher);
}

void DrawTable::removeWatcher(DrawTableWatcher *watcher)
{
    auto &all = d->watchers;
    // Removes every entry of the watcher, so one added twice, and thus told twice, is gone after a
    // single call.
    all.erase(std::remove(all.begin(), all.end(), watcher), all.end());
}

void DrawTable::setListener(DrawTableListener *listener)
{
    d->listener = listener;
    // The present row counts as already sent: a new listener hears nothing from notifyCurrent()
    // until the row differs, and has to ask for the current row itself.
    d->lastSentRow = d->currentGridRow();
}

int DrawTable::gridRowCount() const
{
    return d->gridRowCount();
}

std::string DrawTable::gridText(int row, int field) const
{
    if (row < 0 || row >= d->gridRowCount() || field < 0 || field >= FieldCount)
        return std::string();
    if (d->state == TableState::Inserting) {
        if (row == d->pendingRow)
            return d->pendingText[static_cast<std::size_t>(field)];
        // Rows below the new record stand one further down than their draws: with the new record
        // at row 3, row 5 shows the visible draw 4.
        if (row > d->pendingRow)
            --row;
    }
    return std::string(d->storedText(d->visibleBegin + row, field));
}

int DrawTable::currentGridRow() const
{
    return d->currentGridRow();
}

void DrawTable::moveToGridRow(int row)
{
    d->requireOpen();
    if (row < 0 || row >= d->gridRowCount())
        return;
    if (d->state == TableState::Inserting) {
        // Choosing the new record's own row must not reach rest(), which would store or drop it.
        if (row == d->pendingRow)
            return;
        if (row > d->pendingRow)
            --row;
    }
    int target = d->visibleBegin + row;
    const int countBefore = d->storedCount();
    d->rest();
    // A post during the rest put one draw before or after the target.
    if (d->storedCount() > countBefore && d->current <= target)
        ++target;
    d->current = target;
    d->eofFlag = false;
    d->notifyCurrent();
}
