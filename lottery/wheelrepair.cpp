#include "wheelrepair.h"

#include "indexedset.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace {

// The exhaustive cover of a list of draws by a few tickets. The search always branches over the
// tickets that meet the first draw still missed, so every cover is reached. For a covering (the
// hits are the whole draw) the last ticket is found at once: it must hold every draw left.
class ExactCover
{
public:
    explicit ExactCover(const WheelDesign &design)
        : m_design(design), m_all((WheelBlock(1) << design.points) - 1)
    {
    }

    // With random, the tickets are tried in a random order, so that a cover is one of many. With
    // a spare draw, one draw for which mayMiss holds may be left missed (never the first).
    WheelBlocks cover(const WheelBlocks &draws, int count, std::mt19937_64 *random = nullptr,
                      const std::function<bool(WheelBlock)> &mayMiss = {})
    {
        m_random = random;
        m_mayMiss = mayMiss;
        m_chosen.clear();
        if (draws.empty())
            return {};
        m_first = draws.front();
        return search(draws, count, mayMiss ? 1 : 0) ? m_chosen : WheelBlocks{};
    }

private:
    bool search(const WheelBlocks &missed, int count, int spare)
    {
        if (missed.empty())
            return true;
        if (spare > 0 && missed.front() != m_first && m_mayMiss(missed.front()) &&
            search(WheelBlocks(missed.begin() + 1, missed.end()), count, spare - 1))
            return true;
        if (count <= 0)
            return false;
        if (count == 1 && m_design.hits == m_design.condition && spare == 0)
            return holdAll(missed);
        // The tickets that meet the first draw, each with the draws left that it meets, kept
        // only when no other meets more of them: a ticket that meets fewer leads nowhere new.
        const size_t words = (missed.size() + 63) / 64;
        std::vector<WheelBlock> tickets;
        std::vector<uint64_t> met;
        forEachSetMeeting(missed.front(), m_all, m_design.block, m_design.hits,
                          [&](WheelBlock ticket) {
                              tickets.push_back(ticket);
                              met.resize(met.size() + words, 0);
                              uint64_t *row = &met[met.size() - words];
                              for (size_t i = 0; i < missed.size(); ++i)
                                  if (__builtin_popcount(ticket & missed[i]) >= m_design.hits)
                                      row[i / 64] |= uint64_t(1) << (i % 64);
                          });
        auto row = [&](size_t i) {
            return &met[i * words];
        };
        auto countOf = [&](size_t i) {
            int n = 0;
            for (size_t w = 0; w < words; ++w)
                n += __builtin_popcountll(row(i)[w]);
            return n;
        };
        std::vector<size_t> order(tickets.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (m_random)
            std::shuffle(order.begin(), order.end(), *m_random);
        std::vector<int> counts(tickets.size());
        for (size_t i = 0; i < tickets.size(); ++i)
            counts[i] = countOf(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t x, size_t y) { return counts[x] > counts[y]; });
        std::vector<size_t> kept;
        for (size_t i : order) {
            const bool dominated = std::any_of(kept.begin(), kept.end(), [&](size_t j) {
                for (size_t w = 0; w < words; ++w)
                    if (row(i)[w] & ~row(j)[w])
                        return false;
                return true;
            });
            if (!dominated)
                kept.push_back(i);
        }
        WheelBlocks rest;
        for (size_t i : kept) {
            if (static_cast<size_t>(counts[i]) == missed.size()) {
                m_chosen.push_back(tickets[i]);
                return true;
            }
            if (count == 1 && spare == 0)
                continue;
            rest.clear();
            for (size_t d = 0; d < missed.size(); ++d)
                if (!(row(i)[d / 64] >> (d % 64) & 1))
                    rest.push_back(missed[d]);
            m_chosen.push_back(tickets[i]);
            if (search(rest, count - 1, spare))
                return true;
            m_chosen.pop_back();
        }
        return false;
    }

    // One ticket that holds every draw: their places, and more up to a ticket's size.
    bool holdAll(const WheelBlocks &missed)
    {
        WheelBlock ticket = 0;
        for (WheelBlock draw : missed)
            ticket |= draw;
        if (__builtin_popcount(ticket) > m_design.block)
            return false;
        std::vector<int> free;
        for (int p = 0; p < m_design.points; ++p)
            if (!(ticket >> p & 1))
                free.push_back(p);
        if (m_random)
            std::shuffle(free.begin(), free.end(), *m_random);
        for (size_t i = 0; __builtin_popcount(ticket) < m_design.block; ++i)
            ticket |= WheelBlock(1) << free[i];
        m_chosen.push_back(ticket);
        return true;
    }

    WheelDesign m_design;
    WheelBlock m_all;
    std::mt19937_64 *m_random = nullptr;
    std::function<bool(WheelBlock)> m_mayMiss;
    WheelBlock m_first = 0;
    WheelBlocks m_chosen;
};

// How many tickets meet each draw, and the draws none meets.
class MetCounts
{
public:
    explicit MetCounts(const WheelDesign &design)
        : m_design(design), m_draws(design.points, design.condition),
          m_count(static_cast<size_t>(m_draws.count()), 0),
          m_missed(static_cast<size_t>(m_draws.count())),
          m_all((WheelBlock(1) << design.points) - 1)
    {
        for (int r = 0; r < m_draws.count(); ++r)
            m_missed.insert(r);
    }

    void add(WheelBlock block)
    {
        forEachMet(block, [&](size_t r) {
            if (m_count[r]++ == 0)
                m_missed.erase(static_cast<int>(r));
        });
    }
    void remove(WheelBlock block)
    {
        forEachMet(block, [&](size_t r) {
            if (--m_count[r] == 0)
                m_missed.insert(static_cast<int>(r));
        });
    }
    size_t missedCount() const { return m_missed.size(); }
    WheelBlock missedDraw(size_t i) const { return m_draws.mask(m_missed[i]); }

    // The draws that none but the given tickets meet.
    WheelBlocks metOnlyBy(const WheelBlocks &tickets)
    {
        WheelBlocks lone;
        for (WheelBlock ticket : tickets)
            forEachMet(ticket, [&](size_t r) {
                if (--m_count[r] == 0)
                    lone.push_back(m_draws.mask(static_cast<int>(r)));
            });
        for (WheelBlock ticket : tickets)
            forEachMet(ticket, [&](size_t r) { ++m_count[r]; });
        return lone;
    }

private:
    template <typename F> void forEachMet(WheelBlock block, F &&f)
    {
        forEachSetMeeting(block, m_all, m_design.condition, m_design.hits,
                          [&](WheelBlock draw) { f(static_cast<size_t>(m_draws.rank(draw))); });
    }

    WheelDesign m_design;
    SubsetRanks m_draws;
    std::vector<uint32_t> m_count;
    IndexedSet<int> m_missed;
    WheelBlock m_all;
};

} // namespace

WheelBlocks coverDrawsExactly(const WheelDesign &design, const WheelBlocks &draws, int count)
{
    if (!design.isValid())
        throw std::invalid_argument("wheel design out of range");
    ExactCover exact(design);
    return exact.cover(draws, count);
}

WheelRepairResult repairWheel(const WheelDesign &design, const WheelBlocks &start,
                              const WheelRepairOptions &options)
{
    if (!design.isValid() || options.removed < 1 || options.removed > 4)
        throw std::invalid_argument("wheel repair out of range");
    if (!proveWheel(design, start).holds)
        throw std::invalid_argument("the wheel to repair does not keep its guarantee");
    const auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };

    WheelRepairResult result;
    result.blocks = start;
    WheelBlocks blocks = start;
    MetCounts counts(design);
    for (WheelBlock block : blocks)
        counts.add(block);
    ExactCover exact(design);
    std::mt19937_64 random(options.seed);
    const size_t k = static_cast<size_t>(options.removed);

    auto takeOut = [&](const std::vector<size_t> &places) {
        std::vector<size_t> sorted = places;
        std::sort(sorted.begin(), sorted.end(), std::greater<size_t>());
        for (size_t i : sorted) {
            counts.remove(blocks[i]);
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    auto putIn = [&](const WheelBlocks &tickets) {
        for (WheelBlock ticket : tickets) {
            counts.add(ticket);
            blocks.push_back(ticket);
        }
    };
    // From a proven wheel, one ticket fewer: one of those that alone meet the fewest draws goes
    // (from among the few fewest, when starting again).
    auto dropOne = [&](size_t among) {
        std::vector<std::pair<size_t, size_t>> lone; // draws only it meets, ticket
        for (size_t i = 0; i < blocks.size(); ++i)
            lone.emplace_back(counts.metOnlyBy({blocks[i]}).size(), i);
        std::shuffle(lone.begin(), lone.end(), random);
        std::stable_sort(lone.begin(), lone.end(),
                         [](const auto &x, const auto &y) { return x.first < y.first; });
        takeOut({lone[random() % std::min(among, lone.size())].second});
    };
    // The tickets to take out for a missed draw: those one place short of meeting it first, then
    // any, k in all.
    auto ticketsFor = [&](WheelBlock draw) {
        std::vector<size_t> near, far;
        for (size_t i = 0; i < blocks.size(); ++i)
            (__builtin_popcount(blocks[i] & draw) + 1 >= design.hits ? near : far).push_back(i);
        std::shuffle(near.begin(), near.end(), random);
        std::shuffle(far.begin(), far.end(), random);
        near.insert(near.end(), far.begin(), far.end());
        near.resize(std::min(near.size(), k));
        return near;
    };

    // When the tenure is set, a missed draw may be met at the price of missing another, one that
    // no repair has met within the tenure.
    std::unordered_map<WheelBlock, uint64_t> metAt;
    auto mayMiss = [&](WheelBlock draw) {
        const auto at = metAt.find(draw);
        return at == metAt.end() || result.tried - at->second > options.tenure;
    };

    uint64_t failures = 0;
    uint64_t sinceBest = 0;
    // After every change: a wheel that meets every draw is kept and loses one more ticket, and
    // the closest miss one below the best is kept too. True when the target is reached.
    auto settle = [&] {
        while (counts.missedCount() == 0) {
            result.blocks = blocks;
            result.nearMiss.clear();
            if (static_cast<int>(blocks.size()) <= std::max(1, options.targetSize))
                return true;
            dropOne(1);
            failures = sinceBest = 0;
        }
        if (blocks.size() + 1 == result.blocks.size() &&
            (result.nearMiss.empty() ||
             static_cast<int>(counts.missedCount()) < result.nearMissed)) {
            result.nearMiss = blocks;
            result.nearMissed = static_cast<int>(counts.missedCount());
        }
        return false;
    };

    bool done = blocks.size() <= 1 || static_cast<int>(blocks.size()) <= options.targetSize;
    if (!done) {
        dropOne(1);
        done = settle();
    }
    while (!done && elapsed() < options.maxSeconds) {
        if (options.restartTries && ++sinceBest > options.restartTries) {
            for (WheelBlock block : blocks)
                counts.remove(block);
            blocks = result.blocks;
            for (WheelBlock block : blocks)
                counts.add(block);
            dropOne(8);
            failures = sinceBest = 0;
            metAt.clear();
            done = settle();
            continue;
        }
        if (options.progress && result.tried % 64 == 0) {
            WheelSearchProgress progress;
            progress.bestSize = static_cast<int>(result.blocks.size());
            progress.trying = static_cast<int>(blocks.size());
            progress.missed = static_cast<int>(counts.missedCount());
            progress.fraction = std::min(1.0, elapsed() / options.maxSeconds);
            if (!options.progress(progress))
                break;
        }
        ++result.tried;
        const WheelBlock missed = counts.missedDraw(random() % counts.missedCount());
        const std::vector<size_t> taken = ticketsFor(missed);
        WheelBlocks out;
        for (size_t i : taken)
            out.push_back(blocks[i]);
        const WheelBlocks lone = counts.metOnlyBy(out);
        if (options.patience > 0 && ++failures >= options.patience) {
            // Stuck: the draws only these tickets meet, met by others chosen at random, so that
            // the next tries start from elsewhere.
            WheelBlocks in = exact.cover(lone, static_cast<int>(out.size()), &random);
            if (in.empty() && !lone.empty())
                in = out;
            takeOut(taken);
            putIn(in);
            failures = 0;
            done = settle();
            continue;
        }
        WheelBlocks wanted{missed};
        wanted.insert(wanted.end(), lone.begin(), lone.end());
        WheelBlocks in = exact.cover(wanted, static_cast<int>(out.size()));
        if (in.empty() && options.tenure > 0 && !lone.empty())
            in = exact.cover(wanted, static_cast<int>(out.size()), &random, mayMiss);
        if (!in.empty()) {
            takeOut(taken);
            putIn(in);
            metAt[missed] = result.tried;
            failures = 0;
            done = settle();
        }
    }
    if (!proveWheel(design, result.blocks).holds)
        throw std::logic_error("a repaired wheel misses a draw");
    result.seconds = elapsed();
    return result;
}
