#pragma once

#include <cstddef>
#include <vector>

// A set of whole numbers below a bound (draws by rank or by mask, orbits) that adds, removes and
// hands out any member in constant time: its members in a list, and each one's place in it. The
// wheel searches keep the draws no ticket meets in one.
template <typename T> class IndexedSet
{
public:
    explicit IndexedSet(std::size_t bound = 0) : m_at(bound, -1) {}

    // value must not be in the set.
    void insert(T value)
    {
        m_at[std::size_t(value)] = static_cast<int>(m_members.size());
        m_members.push_back(value);
    }
    // value must be in the set; the last member takes its place.
    void erase(T value)
    {
        const int at = m_at[std::size_t(value)];
        const T last = m_members.back();
        m_members[std::size_t(at)] = last;
        m_at[std::size_t(last)] = at;
        m_members.pop_back();
        m_at[std::size_t(value)] = -1;
    }

    bool contains(T value) const { return m_at[std::size_t(value)] >= 0; }
    std::size_t size() const { return m_members.size(); }
    bool empty() const { return m_members.empty(); }
    const T &operator[](std::size_t i) const { return m_members[i]; }
    typename std::vector<T>::const_iterator begin() const { return m_members.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_members.end(); }
    const std::vector<T> &members() const { return m_members; }

private:
    std::vector<T> m_members;
    std::vector<int> m_at; // by value: its place in m_members, -1 when it is not a member
};
