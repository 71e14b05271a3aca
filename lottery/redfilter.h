#pragma once

#include "filterconditions.h"
#include "filterset.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The red combinations of a filter set, counted or listed by the million: every six-set of the
// pool that holds the bankers is enumerated, and each condition is checked for many at once, as
// masks of those that fail it, from tables made per set: with no bankers, all pairs of last balls
// after four balls; with bankers, all last balls after five.
namespace redfilter {
struct Tables;
}

class RedFilter
{
public:
    RedFilter(const FilterSet &set, const FilterReference &reference);
    ~RedFilter();

    // The surviving combinations; -1 when cancel turned true first.
    int64_t count(const std::atomic<bool> *cancel = nullptr) const;
    // The same, listed as red masks (bit b - 1: ball b) in the order of their balls. False, and
    // reds left partly filled, when cancel turned true first.
    bool list(std::vector<RedMask> &reds, const std::atomic<bool> *cancel = nullptr) const;

private:
    std::unique_ptr<redfilter::Tables> m_tables;
};

// A surviving combination is kept as its red mask, 8 bytes.
static_assert(sizeof(RedMask) <= 8, "the result list keeps at most 8 bytes a combination");
