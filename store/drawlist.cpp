#include "drawlist.h"

#include "gbk.h"

#include <algorithm>

namespace {

bool keyLess(const PackedDraw &a, const PackedDraw &b)
{
    return a.key() < b.key();
}

} // namespace

int DrawList::lowerBound(std::string_view key) const
{
    const auto it =
        std::lower_bound(m_draws.begin(), m_draws.end(), key,
                         [](const PackedDraw &d, std::string_view k) { return d.key() < k; });
    return static_cast<int>(it - m_draws.begin());
}

int DrawList::upperBound(std::string_view key) const
{
    const auto it =
        std::upper_bound(m_draws.begin(), m_draws.end(), key,
                         [](std::string_view k, const PackedDraw &d) { return k < d.key(); });
    return static_cast<int>(it - m_draws.begin());
}

bool DrawList::contains(std::string_view key) const
{
    const int index = lowerBound(key);
    return index < size() && at(index).key() == key;
}

std::string DrawList::fileKey(int index) const
{
    const PackedDraw &draw = at(index);
    if (!draw.keyCut())
        return std::string(draw.key());
    const auto group = m_longKeys.find(draw.key());
    if (group == m_longKeys.end())
        return std::string(draw.key());
    const std::size_t rank = cutRank(index);
    return rank < group->second.size() ? group->second[rank] : std::string(draw.key());
}

std::size_t DrawList::cutRank(int index) const
{
    std::size_t rank = 0;
    for (int i = lowerBound(at(index).key()); i < index; ++i)
        rank += at(i).keyCut() ? 1 : 0;
    return rank;
}

PackedDraw DrawList::pack(const std::array<std::string_view, FieldCount> &fields)
{
    PackedDraw draw{};
    for (int field = 0; field < FieldCount; ++field)
        draw.setText(field,
                     cutToGbkWidth(fields[static_cast<std::size_t>(field)], fieldWidth(field)));
    return draw;
}

void DrawList::appendLoaded(const std::array<std::string_view, FieldCount> &fields)
{
    PackedDraw draw = pack(fields);
    if (draw.key().size() != fields[FieldBH].size()) {
        draw.setKeyCut(true);
        m_longKeys[std::string(draw.key())].emplace_back(fields[FieldBH]);
    }
    m_draws.push_back(draw);
}

void DrawList::finishLoad()
{
    // The file yields its rows in the order of the BH column's collation. That is byte order for
    // our own files, but a foreign file may collate otherwise, and cutting long keys can break
    // the order too. A stable sort keeps cut draws with equal keys in file order, the order in
    // which their file keys were collected in m_longKeys.
    if (!std::is_sorted(m_draws.begin(), m_draws.end(), keyLess))
        std::stable_sort(m_draws.begin(), m_draws.end(), keyLess);
}

int DrawList::insert(const PackedDraw &draw)
{
    // Grow by a sixteenth rather than doubling: the table is loaded with an exact reservation, and
    // doubling on the first post would take as much memory again.
    if (m_draws.size() == m_draws.capacity())
        m_draws.reserve(m_draws.size() + m_draws.size() / 16 + 64);
    const int index = lowerBound(draw.key());
    m_draws.insert(m_draws.begin() + index, draw);
    return index;
}

void DrawList::erase(int index)
{
    const PackedDraw &draw = at(index);
    if (draw.keyCut()) {
        const auto group = m_longKeys.find(draw.key());
        if (group != m_longKeys.end()) {
            const std::size_t rank = cutRank(index);
            if (rank < group->second.size())
                group->second.erase(group->second.begin() + static_cast<std::ptrdiff_t>(rank));
            if (group->second.empty())
                m_longKeys.erase(group);
        }
    }
    m_draws.erase(m_draws.begin() + index);
}

void DrawList::clear()
{
    m_draws.clear();
    m_draws.shrink_to_fit();
    m_longKeys.clear();
}
