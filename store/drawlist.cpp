#include "drawlist.h"

#include "gbk.h"

#include <algorithm>

int DrawList::lowerBound(std::string_view key) const
{
    const auto it = std::lower_bound(
        m_draws.begin(), m_draws.end(), key,
        [this](const PackedDraw &d, std::string_view k) { return textOf(d, FieldBH) < k; });
    return static_cast<int>(it - m_draws.begin());
}

int DrawList::upperBound(std::string_view key) const
{
    const auto it = std::upper_bound(
        m_draws.begin(), m_draws.end(), key,
        [this](std::string_view k, const PackedDraw &d) { return k < textOf(d, FieldBH); });
    return static_cast<int>(it - m_draws.begin());
}

bool DrawList::contains(std::string_view key) const
{
    const int index = lowerBound(key);
    return index < size() && this->key(index) == key;
}

std::string DrawList::fileKey(int index) const
{
    const std::string key(this->key(index));
    if (!at(index).keyCut())
        return key;
    const auto group = m_longKeys.find(key);
    if (group == m_longKeys.end())
        return key;
    const std::size_t rank = cutRank(index);
    return rank < group->second.size() ? group->second[rank] : key;
}

std::size_t DrawList::cutRank(int index) const
{
    std::size_t rank = 0;
    for (int i = lowerBound(key(index)); i < index; ++i)
        rank += at(i).keyCut() ? 1 : 0;
    return rank;
}

PackedDraw DrawList::pack(const std::array<std::string_view, FieldCount> &fields)
{
    PackedDraw draw{};
    packInto(draw, fields);
    return draw;
}

void DrawList::packInto(PackedDraw &draw, const std::array<std::string_view, FieldCount> &fields)
{
    for (int field = 0; field < FieldCount; ++field) {
        const std::string_view text =
            cutToGbkWidth(fields[static_cast<std::size_t>(field)], fieldWidth(field));
        if (text.size() <= PackedDraw::capacity(field)) {
            draw.setText(field, text);
            continue;
        }
        uint32_t number = static_cast<uint32_t>(m_spilled.size());
        if (m_freeSpills.empty()) {
            m_spilled.emplace_back(text);
        } else {
            number = m_freeSpills.back();
            m_freeSpills.pop_back();
            m_spilled[number] = text;
        }
        draw.setSpilled(field, number);
    }
}

void DrawList::releaseSpilled(const PackedDraw &draw)
{
    for (int field = 0; field < FieldCount; ++field) {
        if (draw.spilled(field)) {
            m_spilled[draw.spillNumber(field)].clear();
            m_freeSpills.push_back(draw.spillNumber(field));
        }
    }
}

void DrawList::appendLoaded(const std::array<std::string_view, FieldCount> &fields)
{
    // Packed where it stays, rather than built aside and copied in.
    PackedDraw &draw = m_draws.emplace_back();
    packInto(draw, fields);
    for (int field = 1; field < FieldCount && !m_cutOnLoad; ++field)
        m_cutOnLoad = textOf(draw, field).size() != fields[static_cast<std::size_t>(field)].size();
    const std::string_view key = textOf(draw, FieldBH);
    if (key.size() != fields[FieldBH].size()) {
        m_cutOnLoad = true;
        draw.setKeyCut(true);
        m_longKeys[std::string(key)].emplace_back(fields[FieldBH]);
    }
}

bool DrawList::inKeyOrder() const
{
    return std::is_sorted(
        m_draws.begin(), m_draws.end(),
        [this](const PackedDraw &a, const PackedDraw &b) { return keyLess(a, b); });
}

// The file yields its rows in the order of the BH column's collation. That is byte order for our
// own files, but a foreign file may collate otherwise, and cutting long keys can break the order
// too. A stable sort keeps cut draws with equal keys in file order, the order in which their file
// keys were collected in m_longKeys.
void DrawList::putInKeyOrder()
{
    std::stable_sort(m_draws.begin(), m_draws.end(),
                     [this](const PackedDraw &a, const PackedDraw &b) { return keyLess(a, b); });
}

int DrawList::insert(const std::array<std::string_view, FieldCount> &fields)
{
    const PackedDraw draw = pack(fields);
    // Grow by a sixteenth rather than doubling: doubling would take as much memory again. The
    // load leaves room (see reserveForLoad), so the first posts and an import never get here.
    if (m_draws.size() == m_draws.capacity())
        m_draws.reserve(m_draws.size() + m_draws.size() / 16 + 64);
    const int index = lowerBound(textOf(draw, FieldBH));
    m_draws.insert(m_draws.begin() + index, draw);
    return index;
}

void DrawList::insertMany(const std::vector<DrawRecord> &records)
{
    std::vector<PackedDraw> added;
    added.reserve(records.size());
    for (const DrawRecord &record : records)
        added.push_back(pack({record.bh, record.h[0], record.h[1], record.h[2], record.h[3],
                              record.h[4], record.h[5], record.h[6]}));
    const auto less = [this](const PackedDraw &a, const PackedDraw &b) {
        return keyLess(a, b);
    };
    std::stable_sort(added.begin(), added.end(), less);

    const std::size_t total = m_draws.size() + added.size();
    if (total > m_draws.capacity())
        m_draws.reserve(total + total / 32 + 1024);
    // Merged from the back, so that every draw moves once and no second list is made.
    auto from = static_cast<std::ptrdiff_t>(m_draws.size()) - 1;
    auto next = static_cast<std::ptrdiff_t>(added.size()) - 1;
    m_draws.resize(total);
    for (auto to = static_cast<std::ptrdiff_t>(total) - 1; next >= 0; --to) {
        const auto n = static_cast<std::size_t>(next);
        if (from >= 0 && less(added[n], m_draws[static_cast<std::size_t>(from)]))
            m_draws[static_cast<std::size_t>(to)] = m_draws[static_cast<std::size_t>(from--)];
        else
            m_draws[static_cast<std::size_t>(to)] = added[static_cast<std::size_t>(next--)];
    }
}

void DrawList::erase(int index)
{
    const PackedDraw &draw = at(index);
    if (draw.keyCut()) {
        const auto group = m_longKeys.find(key(index));
        if (group != m_longKeys.end()) {
            const std::size_t rank = cutRank(index);
            if (rank < group->second.size())
                group->second.erase(group->second.begin() + static_cast<std::ptrdiff_t>(rank));
            if (group->second.empty())
                m_longKeys.erase(group);
        }
    }
    releaseSpilled(draw);
    m_draws.erase(m_draws.begin() + index);
}

void DrawList::clear()
{
    m_draws.clear();
    m_draws.shrink_to_fit();
    m_longKeys.clear();
    m_spilled.clear();
    m_freeSpills.clear();
    m_cutOnLoad = false;
}
