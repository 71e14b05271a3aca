/*
 * Turns the bytes of an old Paradox table into draw records, all of them or none. The header is
 * decoded and tested here first, then the chain of data blocks is walked to work out where each
 * record lies, and only after that does pxlib open a copy of the bytes in memory. Each record
 * pxlib returns must sit at the position worked out before, so two separate readings have to
 * agree. The order matters: the block arithmetic divides and subtracts with header values that
 * only the plausibility test has bounded.
 */
#include "paradoxtable.h"

#include "storeerror.h"
#include "storetext.h"
#include "textdecode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <paradox.h>
}

namespace {

// The explicit length keeps the closing NUL as the sixteenth byte of the signature; built from the
// literal alone, the view would stop at fifteen.
constexpr std::string_view SqliteMagic("SQLite format 3\0", 16);

// The fixed part of a Paradox table header, little-endian.
constexpr std::size_t MinHeaderSize = 0x58;
constexpr std::size_t DataHeaderEnd = 0x78; // the second header of version 4.0 and later
constexpr std::size_t BlockHeaderSize = 6;  // next block, previous block, added data size

unsigned byteAt(std::string_view bytes, std::size_t offset)
{
    // Without the cast a byte such as 0xFF could come out negative where char is signed, and spoil
    // the values put together from it.
    return static_cast<unsigned char>(bytes[offset]);
}

unsigned u16At(std::string_view bytes, std::size_t offset)
{
    return byteAt(bytes, offset) | byteAt(bytes, offset + 1) << 8;
}

uint32_t u32At(std::string_view bytes, std::size_t offset)
{
    return u16At(bytes, offset) | static_cast<uint32_t>(u16At(bytes, offset + 2)) << 16;
}

// The values stand as the file gives them. blockSize() and recordsPerBlock() make sense only after
// plausible() has accepted them: 4 KiB blocks and records of 100 bytes give (4096 - 6) / 100 = 40
// records a block.
struct Header
{
    unsigned recordSize;
    unsigned headerSize;
    unsigned fileType;
    unsigned maxTableSize; // block size in KiB
    uint32_t numRecords;
    unsigned fileBlocks;
    unsigned firstBlock;
    unsigned numFields;
    unsigned versionId;
    uint32_t encryption; // a password's checksum, 0 for none

    std::size_t blockSize() const { return maxTableSize * 0x400u; }
    std::size_t recordsPerBlock() const { return (blockSize() - BlockHeaderSize) / recordSize; }
};

// Reads the header of bytes, which hold at least MinHeaderSize bytes.
Header readHeader(std::string_view bytes)
{
    // The values follow the order of the members, not of the offsets, so the checksum at 0x25
    // comes last. When the marker points to a second header that the file is too short to hold,
    // the checksum becomes 0xFFFFFFFF; being nonzero, it makes readParadoxDraws refuse the table.
    Header h{u16At(bytes, 0x00),  u16At(bytes, 0x02), byteAt(bytes, 0x04), byteAt(bytes, 0x05),
             u32At(bytes, 0x06),  u16At(bytes, 0x0C), u16At(bytes, 0x0E),  u16At(bytes, 0x21),
             byteAt(bytes, 0x39), u32At(bytes, 0x25)};
    // From version 4.0 on, this marker sends the checksum to the table's second header.
    if (h.encryption == 0xFF00FF00u && h.versionId >= 5)
        h.encryption = bytes.size() >= DataHeaderEnd ? u32At(bytes, 0x5C) : 0xFFFFFFFFu;
    return h;
}

// Bounds what the later arithmetic relies on: a nonzero block size keeps blockSize() -
// BlockHeaderSize from wrapping around, a nonzero record size keeps recordsPerBlock() from
// dividing by zero, and the upper limit on the record size lets at least one record fit in a
// block.
bool plausible(const Header &h)
{
    const bool tableFile = h.fileType == pxfFileTypIndexDB || h.fileType == pxfFileTypNonIndexDB;
    const bool knownBlockSize = h.maxTableSize == 1 || h.maxTableSize == 2 || h.maxTableSize == 3 ||
                                h.maxTableSize == 4 || h.maxTableSize == 8 ||
                                h.maxTableSize == 16 || h.maxTableSize == 32;
    return tableFile && knownBlockSize && h.versionId >= 3 && h.versionId <= 12 &&
           h.recordSize >= 1 && h.recordSize <= h.blockSize() - BlockHeaderSize &&
           h.headerSize >= MinHeaderSize && h.numFields >= 1 && h.numFields <= 255;
}

// The message promises that the old files are unchanged, so call this only where nothing has been
// written yet.
[[noreturn]] void failDamaged(const std::string &path, const std::string &reason)
{
    throw StoreError("旧版开奖数据表 " + quoted(path) + " 已经损坏，不能转换为新格式（" + reason +
                     "）。原来的文件都没有改动；请用备份替换它，"
                     "或把它移到别处后重新启动程序，程序会新建一个空的数据表");
}

// The file position of every record, walking the chain of data blocks from the first; checks
// that the chain stays inside the file, visits no block twice and holds the header's count.
std::vector<std::size_t> recordPositions(std::string_view bytes, const Header &h,
                                         const std::string &path)
{
    if (h.headerSize + static_cast<std::size_t>(h.fileBlocks) * h.blockSize() > bytes.size())
        failDamaged(path, "文件不完整，比表头记载的短");
    // Checked before the reserve below, so that a garbled count cannot ask for far more memory
    // than the file could fill.
    if (h.numRecords > h.fileBlocks * h.recordsPerBlock())
        failDamaged(path, "表头记载的记录数超出了文件的容量");

    std::vector<std::size_t> positions;
    positions.reserve(h.numRecords);
    // Blocks are numbered from 1, hence the extra element; 0 ends the chain. A block met twice
    // would otherwise make the walk endless.
    std::vector<bool> visited(h.fileBlocks + 1u, false);
    unsigned block = h.firstBlock;
    while (block != 0) {
        if (block > h.fileBlocks || visited[block])
            failDamaged(path, "数据块的链接不对");
        visited[block] = true;
        // With a header of 2048 bytes and blocks of 2048, block 3 starts at 2048 + 2 * 2048 =
        // 6144.
        const std::size_t start = h.headerSize + (block - 1u) * h.blockSize();
        // Read as signed, since an empty block stores a negative size. With records of 100 bytes,
        // 200 means three records, 0 means one and -100 means none.
        const int added = static_cast<int16_t>(u16At(bytes, start + 4));
        // A block holds added / recordSize + 1 records; an empty one says -recordSize.
        if (added % static_cast<int>(h.recordSize) != 0 ||
            added / static_cast<int>(h.recordSize) + 1 < 0 ||
            static_cast<std::size_t>(added / static_cast<int>(h.recordSize) + 1) >
                h.recordsPerBlock())
            failDamaged(path, "第 " + std::to_string(block) + " 个数据块的大小不对");
        const int count = added / static_cast<int>(h.recordSize) + 1;
        for (int i = 0; i < count; ++i)
            positions.push_back(start + BlockHeaderSize +
                                static_cast<std::size_t>(i) * h.recordSize);
        block = u16At(bytes, start);
    }
    if (positions.size() != h.numRecords)
        failDamaged(path, "表头记载 " + std::to_string(h.numRecords) + " 条记录，数据块中有 " +
                              std::to_string(positions.size()) + " 条");
    return positions;
}

// The text of a fixed-width Alpha field: up to the first NUL, without trailing blanks.
std::string_view fieldBytes(const char *data, int width)
{
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(width) && data[length] != '\0')
        ++length;
    while (length > 0 && data[length - 1] == ' ')
        --length;
    return {data, length};
}

struct PxDocDeleter
{
    void operator()(pxdoc_t *doc) const { PX_delete(doc); }
};
struct FileCloser
{
    void operator()(FILE *file) const { std::fclose(file); }
};

// Keeps the first message that is more than a warning, in the string given to PX_new3 as user
// data; later ones do not replace it.
void rememberError(pxdoc_t *, int level, const char *message, void *data)
{
    auto *first = static_cast<std::string *>(data);
    if (level != PX_Warning && first->empty() && message)
        *first = message;
}

} // namespace

bool looksLikeParadoxTable(std::string_view fileBytes)
{
    // The size is tested before readHeader() runs, which indexes the bytes without checking.
    if (fileBytes.substr(0, SqliteMagic.size()) == SqliteMagic || fileBytes.size() < MinHeaderSize)
        return false;
    return plausible(readHeader(fileBytes));
}

std::vector<DrawRecord> readParadoxDraws(std::string_view fileBytes, const std::string &path)
{
    if (!looksLikeParadoxTable(fileBytes))
        throw StoreError("文件 " + quoted(path) +
                         " 不是旧版的开奖数据表（Paradox 格式），不能转换。文件没有被改动");
    const Header header = readHeader(fileBytes);
    // The plausibility test needs only the first 0x58 bytes, while the header may claim to be
    // longer than the whole file.
    if (header.headerSize > fileBytes.size())
        failDamaged(path, "文件不完整，连表头都不全");
    // pxlib cannot read a table with a password, and a garbled checksum sends it down that path,
    // so it never sees one.
    if (header.encryption != 0)
        throw StoreError("旧版开奖数据表 " + quoted(path) +
                         " 设有密码（或者表头已经损坏），不能转换为新格式。原来的文件都没有改动；"
                         "请先用原来的程序去掉数据表的密码");
    const std::vector<std::size_t> positions = recordPositions(fileBytes, header, path);

    // pxlib reads from a private copy in memory, so the file itself is never opened for writing.
    std::string copy(fileBytes);
    // Destruction runs in reverse order, so the document goes before the error string, the stream
    // and the copy it works with. Keep these declarations in this order.
    std::unique_ptr<FILE, FileCloser> stream(fmemopen(copy.data(), copy.size(), "rb"));
    std::string pxError;
    std::unique_ptr<pxdoc_t, PxDocDeleter> doc(
        PX_new3(rememberError, nullptr, nullptr, nullptr, &pxError));
    if (!stream || !doc)
        throw StoreError("内存不足，不能读取旧版开奖数据表 " + quoted(path));
    if (PX_open_fp(doc.get(), stream.get()) < 0)
        failDamaged(path, pxError.empty() ? "表头不对" : pxError);

    // Where each of our fields lies in a record.
    int offsets[FieldCount];
    int widths[FieldCount];
    // -1 marks a field not found yet; a width is set only together with its offset, so the check
    // for missing fields covers both.
    std::fill(std::begin(offsets), std::end(offsets), -1);
    int offset = 0;
    for (int i = 0; i < PX_get_num_fields(doc.get()); ++i) {
        const pxfield_t *field = PX_get_field(doc.get(), i);
        for (int f = 0; f < FieldCount; ++f)
            if (field->px_fname && equalsIgnoringCase(field->px_fname, FieldNames[f]) &&
                field->px_ftype == pxfAlpha) {
                offsets[f] = offset;
                widths[f] = field->px_flen;
            }
        // Fields that are not ours count too, as they take up room in the record: widths of 10, 4
        // and 6 put the third field at 14.
        offset += field->px_flen;
    }
    // An exact sum also means that no field reaches past the end of the record buffer.
    if (offset != static_cast<int>(header.recordSize))
        failDamaged(path, "字段的宽度与记录的长度不符");
    for (int f = 0; f < FieldCount; ++f)
        if (offsets[f] < 0)
            throw StoreError("文件 " + quoted(path) +
                             " 是 Paradox 数据表，但不是开奖数据表（缺少文本字段 " + FieldNames[f] +
                             "），不能转换。原来的文件都没有改动");

    std::vector<DrawRecord> draws;
    draws.reserve(positions.size());
    std::vector<char> record(header.recordSize);
    for (std::size_t n = 0; n < positions.size(); ++n) {
        int deleted = 0;
        pxdatablockinfo_t info{};
        // n counts along the block chain, as positions does; a different position means that pxlib
        // read another record than the one expected.
        if (!PX_get_record2(doc.get(), static_cast<int>(n), record.data(), &deleted, &info) ||
            static_cast<std::size_t>(info.recordpos) != positions[n])
            failDamaged(path, "读不出第 " + std::to_string(n + 1) + " 条记录");
        DrawRecord draw;
        for (int f = 0; f < FieldCount; ++f) {
            // Text that does not decode completely fails the whole conversion rather than being
            // stored altered.
            bool complete = true;
            std::string text =
                gbkToUtf8(fieldBytes(record.data() + offsets[f], widths[f]), &complete);
            if (!complete)
                failDamaged(path, "第 " + std::to_string(n + 1) + " 条记录的字段 " + FieldNames[f] +
                                      " 不是有效的文字");
            // The key has a member of its own, so the other fields move down by one: field 1 goes
            // to h[0].
            if (f == FieldBH)
                draw.bh = std::move(text);
            else
                draw.h[static_cast<std::size_t>(f - 1)] = std::move(text);
        }
        draws.push_back(std::move(draw));
    }
    return draws;
}
