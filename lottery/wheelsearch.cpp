/*
 * Searches for a small set of tickets that meets every draw by local changes to bitmask tickets.
 * Coverage counts, for each draw, the tickets that meet it and lists the draws still missed; the
 * greedy fill and the main search both pick their targets from that list. searchWheel alternates
 * two steps: when nothing is missed it records the tickets and drops one, otherwise it picks a
 * missed draw and swaps a place in a ticket close to it. The ticket list and Coverage are
 * separate, so every change to one must be made to the other. The best wheel found is proven again
 * before it is returned.
 */
#include "wheelsearch.h"

#include "indexedset.h"

#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// The draws (sets of condition places) and how many tickets meet each in hits places or more,
// with the missed ones in a list that gives any of them in constant time.
class Coverage
{
public:
    // A shift by 32 would be undefined on a 32-bit mask, so a wheel of 32 places gets its full
    // mask by inverting zero.
    explicit Coverage(const WheelDesign &design)
        : m_design(design), m_draws(design.points, design.condition),
          m_count(static_cast<size_t>(m_draws.count())),
          m_missed(static_cast<size_t>(m_draws.count())),
          m_all(design.points == 32 ? ~WheelBlock(0) : (WheelBlock(1) << design.points) - 1)
    {
        // With no tickets added yet every count is zero, so every draw starts out missed.
        for (int r = 0; r < m_draws.count(); ++r)
            m_missed.insert(r);
    }

    int missedCount() const { return static_cast<int>(m_missed.size()); }
    WheelBlock missedDraw(size_t i) const { return m_draws.mask(m_missed[i]); }
    WheelBlock all() const { return m_all; }

    // Calls f(rank) for every draw that block meets in hits places or more.
    template <typename F> void forEachMet(WheelBlock block, F &&f) const
    {
        // The sets are enumerated as masks, while the counts and the missed list are indexed by
        // rank, hence the conversion for each draw.
        forEachSetMeeting(block, m_all, m_design.condition, m_design.hits,
                          [&](WheelBlock draw) { f(m_draws.rank(draw)); });
    }

    void add(WheelBlock block)
    {
        forEachMet(block, [&](int r) { increment(r); });
    }
    // The block must have been added before: the counts are unsigned and would wrap below zero.
    void remove(WheelBlock block)
    {
        forEachMet(block, [&](int r) { decrement(r); });
    }
    // Draws only this block meets.
    int soleCount(WheelBlock block) const
    {
        int n = 0;
        // A count of 1 points to this block only if the block itself is among the added ones.
        forEachMet(block, [&](int r) { n += m_count[r] == 1; });
        return n;
    }
    // The number of missed draws that adding the block would meet; nothing is changed.
    int gain(WheelBlock block) const
    {
        int n = 0;
        forEachMet(block, [&](int r) { n += m_count[r] == 0; });
        return n;
    }

    // The ranks of the draws a swap of place x for y changes (see ::forEachSwapPair).
    template <typename F> void forEachSwapPair(WheelBlock block, int x, int y, F &&f) const
    {
        ::forEachSwapPair(m_design, m_all, block, x, y, [&](WheelBlock lost, WheelBlock gained) {
            f(m_draws.rank(lost), m_draws.rank(gained));
        });
    }
    // The change in the number of missed draws if the swap were made, negative when it helps. A
    // lost draw counts only if this was its last ticket, a gained one only if it had none: three
    // lost draws with count 1 and five gained ones with count 0 give 3 - 5 = -2.
    int swapDelta(WheelBlock block, int x, int y) const
    {
        int delta = 0;
        forEachSwapPair(block, x, y, [&](int lost, int gained) {
            delta += (m_count[lost] == 1) - (m_count[gained] == 0);
        });
        return delta;
    }
    // Updates the counts only. It takes the ticket as it was before the swap, and the caller must
    // store the changed ticket itself.
    void swap(WheelBlock block, int x, int y)
    {
        forEachSwapPair(block, x, y, [&](int lost, int gained) {
            decrement(lost);
            increment(gained);
        });
    }

private:
    void increment(int r)
    {
        // Only the step from 0 to 1 takes a draw off the missed list, and only the step from 1 to
        // 0 in decrement puts it back, so the list holds exactly the draws with count zero.
        if (m_count[r]++ == 0)
            m_missed.erase(r);
    }
    void decrement(int r)
    {
        if (--m_count[r] == 0)
            m_missed.insert(r);
    }

    WheelDesign m_design;
    SubsetRanks m_draws;
    std::vector<uint32_t> m_count;
    IndexedSet<int> m_missed;
    WheelBlock m_all;
};

// The mask must not be empty: the remainder would divide by zero. Clearing the lowest set bit pick
// times leaves the chosen one lowest: for 10110 in binary and pick 1, 10100 remains and the result
// is place 2.
int randomBit(WheelBlock mask, std::mt19937_64 &random)
{
    int n = __builtin_popcount(mask);
    int pick = static_cast<int>(random() % static_cast<uint64_t>(n));
    for (; pick > 0; --pick)
        mask &= mask - 1;
    return __builtin_ctz(mask);
}

// A block that meets draw in as many places as possible, the rest chosen at random.
WheelBlock blockAround(const WheelDesign &design, WheelBlock draw, WheelBlock all,
                       std::mt19937_64 &random)
{
    WheelBlock block = 0;
    WheelBlock from = draw;
    for (int i = 0; i < design.block; ++i) {
        // Once the places of the draw are used up, the remaining ones come from everything not yet
        // in the block. A draw of 0 therefore gives a wholly random block, which the random start
        // relies on.
        if (!from)
            from = all & ~block;
        const int p = randomBit(from, random);
        block |= WheelBlock(1) << p;
        from &= ~(WheelBlock(1) << p);
    }
    return block;
}

// Called before a Coverage is built, so that a rejected design throws before its tables are sized
// from it.
void checkDesign(const WheelDesign &design)
{
    if (!design.isValid())
        throw std::invalid_argument("wheel design out of range");
}

// Adds to the coverage it is given and returns only the new tickets, so it can also continue from
// tickets already counted there.
WheelBlocks greedyOn(Coverage &coverage, const WheelDesign &design, std::mt19937_64 &random)
{
    WheelBlocks blocks;
    constexpr int Candidates = 24;
    while (coverage.missedCount() > 0) {
        WheelBlock best = 0;
        int bestGain = -1;
        for (int c = 0; c < Candidates; ++c) {
            // Each candidate is built around a draw that is still missed. As long as hits exceeds
            // neither block nor condition, it meets that draw, so every round gains at least one
            // and the loop ends.
            const WheelBlock draw = coverage.missedDraw(random() % coverage.missedCount());
            const WheelBlock block = blockAround(design, draw, coverage.all(), random);
            const int gain = coverage.gain(block);
            if (gain > bestGain) {
                best = block;
                bestGain = gain;
            }
        }
        coverage.add(best);
        blocks.push_back(best);
    }
    return blocks;
}

} // namespace

WheelBlocks greedyWheel(const WheelDesign &design, uint64_t seed)
{
    checkDesign(design);
    std::mt19937_64 random(seed);
    Coverage coverage(design);
    return greedyOn(coverage, design, random);
}

WheelBlocks completeWheel(const WheelDesign &design, const WheelBlocks &tickets, uint64_t seed)
{
    checkDesign(design);
    std::mt19937_64 random(seed);
    Coverage coverage(design);
    for (WheelBlock block : tickets) {
        // A ticket with the wrong number of places, or with a place beyond the wheel, is refused
        // before it reaches the counts.
        if (__builtin_popcount(block) != design.block || (block & ~coverage.all()))
            throw std::invalid_argument("a ticket does not fit the wheel");
        coverage.add(block);
    }
    WheelBlocks blocks = tickets;
    const WheelBlocks more = greedyOn(coverage, design, random);
    blocks.insert(blocks.end(), more.begin(), more.end());
    return blocks;
}

WheelSearchResult searchWheel(const WheelDesign &design, const WheelSearchOptions &options,
                              const WheelBlocks &start)
{
    checkDesign(design);
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - began).count();
    };

    WheelSearchResult result;
    std::mt19937_64 random(options.seed);
    Coverage coverage(design);
    WheelBlocks blocks;
    // Random tickets may well miss draws, and may repeat; unlike the greedy start they need not
    // form a wheel.
    if (start.empty() && options.randomStart > 0) {
        for (int i = 0; i < options.randomStart; ++i) {
            blocks.push_back(blockAround(design, 0, coverage.all(), random));
            coverage.add(blocks.back());
        }
    } else if (start.empty()) {
        blocks = greedyOn(coverage, design, random);
    } else {
        if (!proveWheel(design, start).holds)
            throw std::invalid_argument("the wheel to improve on does not hold");
        blocks = start;
        for (WheelBlock block : blocks)
            coverage.add(block);
    }
    // Left empty when a random start misses draws; further down, an empty result means that no
    // wheel has been found yet.
    if (coverage.missedCount() == 0)
        result.blocks = blocks;

    WheelSearchProgress progress;
    auto report = [&](double fraction) {
        if (!options.progress)
            return true;
        progress.bestSize = static_cast<int>(result.blocks.size());
        progress.trying = static_cast<int>(blocks.size());
        progress.missed = coverage.missedCount();
        progress.fraction = fraction;
        return options.progress(progress);
    };

    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // exp(-delta / temperature) for the small deltas that come up, looked up.
    double acceptance[64];
    for (int d = 0; d < 64; ++d)
        acceptance[d] = std::exp(-d / options.temperature);

    // Without both a final temperature and a cycle length, the table filled above stays as it is
    // for the whole search.
    const bool cooling = options.finalTemperature > 0 && options.cycleMoves > 0;
    auto setTemperature = [&](double temperature) {
        for (int d = 0; d < 64; ++d)
            acceptance[d] = std::exp(-d / temperature);
    };

    std::vector<int> candidates;
    // The move until which a place may not come back into a ticket (tabu search).
    std::vector<uint64_t> tabu;
    uint64_t move = 0;
    uint64_t lastFound = 0;
    for (;;) {
        // Reached again after each drop without counting a move, so tickets that no draw depends
        // on go one after another until a draw is missed.
        if (coverage.missedCount() == 0) {
            if (result.blocks.empty() || blocks.size() < result.blocks.size()) {
                result.blocks = blocks;
                lastFound = move;
            }
            if (static_cast<int>(blocks.size()) <= options.targetSize || blocks.size() <= 1)
                break;
            // Drop the ticket that leaves the fewest draws missed.
            size_t drop = 0;
            int fewest = -1;
            for (size_t i = 0; i < blocks.size(); ++i) {
                // Nothing is missed here, so the draws only this ticket meets are exactly those
                // that would be missed without it.
                const int sole = coverage.soleCount(blocks[i]);
                if (fewest < 0 || sole < fewest) {
                    fewest = sole;
                    drop = i;
                }
            }
            coverage.remove(blocks[drop]);
            blocks[drop] = blocks.back();
            blocks.pop_back();
            // The last ticket has moved into the gap, so entries kept by ticket index no longer
            // fit; the table is rebuilt at the next tabu move.
            tabu.clear();
            continue;
        }
        // The clock, the limits and the progress callback are looked at only every 1024 moves, so
        // the search can run slightly past its budget. The stall limit applies only once a wheel
        // exists.
        if ((move & 1023) == 0) {
            const double seconds = elapsed();
            const double fraction =
                std::max(static_cast<double>(move) / static_cast<double>(options.maxMoves),
                         seconds / options.maxSeconds);
            if (fraction >= 1.0 || (options.stallMoves > 0 && !result.blocks.empty() &&
                                    move - lastFound >= options.stallMoves))
                break;
            if (!report(fraction)) {
                result.cancelled = true;
                break;
            }
            if (cooling) {
                // The temperature falls geometrically within a cycle: from 0.4 to 0.1, halfway
                // through it is 0.4 * 0.25^0.5 = 0.2. It is refreshed only at these checks.
                const double place = static_cast<double>(move % options.cycleMoves) /
                                     static_cast<double>(options.cycleMoves);
                setTemperature(options.temperature *
                               std::pow(options.finalTemperature / options.temperature, place));
            }
        }
        ++move;

        const WheelBlock draw = coverage.missedDraw(random() % coverage.missedCount());
        if (options.growMoves > 0 && result.blocks.empty() &&
            move - lastFound >= options.growMoves) {
            blocks.push_back(blockAround(design, draw, coverage.all(), random));
            coverage.add(blocks.back());
            // Restarts the wait, so the next ticket is added only after another growMoves moves
            // without a wheel.
            lastFound = move;
            continue;
        }
        // Tickets one place short of meeting the draw; the closest ones when there are none.
        candidates.clear();
        // The draw is missed, so every overlap is below hits. When the closest tickets are more
        // than one place short, a swap does not meet the draw yet but brings the ticket nearer to
        // it.
        int closest = -1;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const int common = __builtin_popcount(blocks[i] & draw);
            if (common > closest) {
                closest = common;
                candidates.clear();
            }
            if (common == closest)
                candidates.push_back(static_cast<int>(i));
        }
        if (options.tabuTenure > 0) {
            // The best swap of any candidate that is not tabu, ties broken at random.
            if (tabu.size() != blocks.size() * MaxWheelPoints)
                tabu.assign(blocks.size() * MaxWheelPoints, 0);
            int bestDelta = 0;
            int bestTicket = -1;
            int bestX = 0;
            int bestY = 0;
            int ties = 0;
            const int missed = coverage.missedCount();
            for (int i : candidates) {
                const WheelBlock block = blocks[static_cast<size_t>(i)];
                for (WheelBlock out = block & ~draw; out; out &= out - 1) {
                    for (WheelBlock in = draw & ~block; in; in &= in - 1) {
                        const int ox = __builtin_ctz(out);
                        const int oy = __builtin_ctz(in);
                        const int d = coverage.swapDelta(block, ox, oy);
                        // The bar is ignored when the swap would leave no draw missed, since that
                        // completes a wheel.
                        const bool forbidden =
                            tabu[static_cast<size_t>(i) * MaxWheelPoints + oy] > move &&
                            missed + d > 0;
                        if (forbidden)
                            continue;
                        if (bestTicket < 0 || d < bestDelta) {
                            ties = 1;
                        } else if (d > bestDelta || random() % ++ties != 0) {
                            continue;
                        }
                        bestDelta = d;
                        bestTicket = i;
                        bestX = ox;
                        bestY = oy;
                    }
                }
            }
            // Every swap was barred. The move still counts, so the bars run out in time, and
            // another missed draw is picked.
            if (bestTicket < 0)
                continue;
            const WheelBlock block = blocks[static_cast<size_t>(bestTicket)];
            coverage.swap(block, bestX, bestY);
            blocks[static_cast<size_t>(bestTicket)] =
                (block & ~(WheelBlock(1) << bestX)) | (WheelBlock(1) << bestY);
            // The random part keeps the search from falling into a fixed cycle. With tabuTenure 10
            // the tenure is 5 to 14: a place taken out at move 100 may return from move 105 at the
            // earliest and 114 at the latest.
            const uint64_t tenure = static_cast<uint64_t>(options.tabuTenure) / 2 +
                                    random() % static_cast<uint64_t>(options.tabuTenure);
            tabu[static_cast<size_t>(bestTicket) * MaxWheelPoints + bestX] = move + tenure;
            continue;
        }
        const int chosen = candidates[random() % candidates.size()];
        const WheelBlock block = blocks[chosen];
        // Both masks hold a place, because the ticket meets the draw in fewer than hits places,
        // provided hits exceeds neither block nor condition.
        int x = randomBit(block & ~draw, random);
        int y = randomBit(draw & ~block, random);
        int delta = coverage.swapDelta(block, x, y);
        if (options.bestSwap) {
            // The random swap already scored is the first of the ties, which is why the loops skip
            // it.
            int ties = 1;
            for (WheelBlock out = block & ~draw; out; out &= out - 1) {
                for (WheelBlock in = draw & ~block; in; in &= in - 1) {
                    const int ox = __builtin_ctz(out);
                    const int oy = __builtin_ctz(in);
                    if (ox == x && oy == y)
                        continue;
                    const int d = coverage.swapDelta(block, ox, oy);
                    if (d < delta || (d == delta && random() % ++ties == 0)) {
                        if (d < delta)
                            ties = 1;
                        x = ox;
                        y = oy;
                        delta = d;
                    }
                }
            }
        }
        // Swaps that miss no more draws than before are always made. At temperature 0.3 one more
        // missed draw passes with chance exp(-1 / 0.3), about 0.036. The test against 64 comes
        // first because it also keeps the index inside the table.
        if (delta > 0 && (delta >= 64 || unit(random) >= acceptance[delta]))
            continue;
        coverage.swap(block, x, y);
        blocks[chosen] = (block & ~(WheelBlock(1) << x)) | (WheelBlock(1) << y);
    }
    result.moves = move;
    result.seconds = elapsed();
    // Checks the tickets afresh instead of relying on the running counts, so a mistake in the
    // bookkeeping throws rather than returning a wheel with gaps.
    if (!result.blocks.empty() && !proveWheel(design, result.blocks).holds)
        throw std::logic_error("the wheel search lost its guarantee");
    return result;
}

WheelSearchOptions liveSearchOptions(const WheelDesign &design)
{
    WheelSearchOptions options;
    // Whichever of the three limits is reached first ends the search; the stall limit counts from
    // the last smaller wheel, so a search that keeps improving gets more of the budget.
    options.maxMoves = design.points <= 14 ? 400'000 : 4'000'000;
    options.maxSeconds = design.points <= 14 ? 0.9 : 8.0;
    options.stallMoves = design.points <= 14 ? 100'000 : 400'000;
    options.temperature = 0.3;
    return options;
}
