#pragma once

#include "packeddraw.h"

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The stored draws in memory, in key order (byte order of the BH texts, as SQLite's BINARY
// collation). Keys are unique except where a foreign file held BH texts longer than the field
// that became equal once cut; such draws sit next to each other.
class DrawList
{
public:
    int size() const { return static_cast<int>(m_draws.size()); }
    std::string_view text(int index, int field) const { return textOf(at(index), field); }
    std::string_view key(int index) const { return textOf(at(index), FieldBH); }

    // First index whose key is not below / is above key.
    int lowerBound(std::string_view key) const;
    int upperBound(std::string_view key) const;
    bool contains(std::string_view key) const;

    // The BH text as the file holds it, which differs from key(index) for a cut key.
    std::string fileKey(int index) const;

    // Loading: reserve, append the file's rows in any order, then put them in key order when
    // they are not. The reservation leaves room for a thirty-second more draws (at least 1,024):
    // posts and imports after the load fill it without moving the whole list, for 1.5 bytes a draw.
    void reserveForLoad(std::size_t count) { m_draws.reserve(count + count / 32 + 1024); }
    void appendLoaded(const std::array<std::string_view, FieldCount> &fields);
    bool inKeyOrder() const;
    void putInKeyOrder();

    // Inserts a draw whose key (cut to its width) is not present yet; returns its index.
    int insert(const std::array<std::string_view, FieldCount> &fields);
    // Inserts draws whose keys are not present, in one pass over the list: in place when the
    // reserved room holds them.
    void insertMany(const std::vector<DrawRecord> &records);
    void erase(int index);
    // Some text of the file was longer than its field and is kept cut.
    bool cutOnLoad() const { return m_cutOnLoad; }
    void clear();

private:
    const PackedDraw &at(int index) const { return m_draws[static_cast<std::size_t>(index)]; }
    std::string_view textOf(const PackedDraw &draw, int field) const
    {
        return draw.spilled(field) ? std::string_view(m_spilled[draw.spillNumber(field)])
                                   : draw.inlineText(field);
    }
    bool keyLess(const PackedDraw &a, const PackedDraw &b) const
    {
        return textOf(a, FieldBH) < textOf(b, FieldBH);
    }
    // Builds a draw from texts, cutting each to its field's width.
    PackedDraw pack(const std::array<std::string_view, FieldCount> &fields);
    // The same into a zeroed draw.
    void packInto(PackedDraw &draw, const std::array<std::string_view, FieldCount> &fields);
    void releaseSpilled(const PackedDraw &draw);

    // How many cut draws with the same key stand before the one at index: its place in the list
    // of file keys of that key.
    std::size_t cutRank(int index) const;

    std::vector<PackedDraw> m_draws;
    // Cut key -> the file's longer keys of the cut draws with that key, in the order in which
    // those draws stand in m_draws.
    std::map<std::string, std::vector<std::string>, std::less<>> m_longKeys;
    // Texts too long for their slots, by spill number; numbers of released ones are reused. A
    // deque, so that texts already handed out as views stay where they are while more load.
    std::deque<std::string> m_spilled;
    std::vector<uint32_t> m_freeSpills;
    bool m_cutOnLoad = false;
};
