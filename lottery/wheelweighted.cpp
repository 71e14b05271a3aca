#include "wheelweighted.h"

#include "indexedset.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <stdexcept>

namespace {

// How many tickets meet each draw (in hits places or more), each draw's weight, and the missed
// draws in a list that gives any of them in constant time. Draws are looked up by their mask
// itself, which saves ranking them in the inner loops: the tables hold 2^points entries.
class WeightedCoverage
{
public:
    explicit WeightedCoverage(const WheelDesign &design)
        : m_design(design), m_count(size_t(1) << design.points),
          m_weight(size_t(1) << design.points, 1), m_missed(size_t(1) << design.points),
          m_all((WheelBlock(1) << design.points) - 1)
    {
        for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1; draw <= m_all;
             draw = nextSubset(draw))
            m_missed.insert(draw);
    }

    int missedCount() const { return static_cast<int>(m_missed.size()); }
    WheelBlock missedDraw(size_t i) const { return m_missed[i]; }
    WheelBlock all() const { return m_all; }
    uint32_t count(WheelBlock draw) const { return m_count[draw]; }
    uint32_t weight(WheelBlock draw) const { return m_weight[draw]; }

    template <typename F> void forEachMet(WheelBlock block, F &&f) const
    {
        forEachSetMeeting(block, m_all, m_design.condition, m_design.hits, f);
    }
    void add(WheelBlock block)
    {
        forEachMet(block, [&](WheelBlock d) { increment(d); });
    }
    void remove(WheelBlock block)
    {
        forEachMet(block, [&](WheelBlock d) { decrement(d); });
    }
    // The draws only this block meets.
    int soleCount(WheelBlock block) const
    {
        int n = 0;
        forEachMet(block, [&](WheelBlock d) { n += m_count[d] == 1; });
        return n;
    }

    template <typename F> void forEachSwapPair(WheelBlock block, int x, int y, F &&f) const
    {
        ::forEachSwapPair(m_design, m_all, block, x, y, f);
    }
    void swap(WheelBlock block, int x, int y)
    {
        forEachSwapPair(block, x, y, [&](WheelBlock lost, WheelBlock gained) {
            decrement(lost);
            increment(gained);
        });
    }
    // Every missed draw one heavier; all halved before the weights could grow too large.
    void weighMissed()
    {
        for (WheelBlock d : m_missed) {
            if (++m_weight[d] >= (1u << 30)) {
                for (uint32_t &w : m_weight)
                    w = (w + 1) / 2;
            }
        }
    }

private:
    void increment(WheelBlock d)
    {
        if (m_count[d]++ == 0)
            m_missed.erase(d);
    }
    void decrement(WheelBlock d)
    {
        if (--m_count[d] == 0)
            m_missed.insert(d);
    }

    WheelDesign m_design;
    std::vector<uint16_t> m_count;
    std::vector<uint32_t> m_weight;
    IndexedSet<WheelBlock> m_missed;
    WheelBlock m_all;
};

// The best swap of one place of block for a place of draw, block one place short of meeting it:
// each swap x -> y loses the draws that hold x, hits - 1 other places of the block and the rest
// outside the block and y, which only this block meets, and gains the draws that hold y, hits - 1
// places of the block other than x and the rest outside, which none meets. Both are summed once
// for every x and every y: the losses of x over all the outside places less those that hold y,
// the gains of y over the hits - 1 places of the block, shared out to each x they leave out.
struct SwapChoice
{
    int x = -1;
    int y = -1;
    int64_t delta = 0;
};

template <typename Allowed>
SwapChoice bestSwapToward(const WeightedCoverage &coverage, const WheelDesign &design,
                          WheelBlock block, WheelBlock draw, Allowed &&allowed,
                          std::mt19937_64 &random, int &ties)
{
    const WheelBlock outside = coverage.all() & ~block;
    const int outsideCount = design.condition - design.hits;
    int64_t loss[32] = {};
    int64_t lossWith[32][32] = {};
    int64_t gain[32][32] = {};
    const WheelBlock outs = block & ~draw;
    const WheelBlock ins = draw & ~block;
    for (WheelBlock o = outs; o; o &= o - 1) {
        const int x = __builtin_ctz(o);
        const WheelBlock bx = WheelBlock(1) << x;
        forEachSubset(block & ~bx, design.hits - 1, [&](WheelBlock inside) {
            forEachSubset(outside, outsideCount, [&](WheelBlock out) {
                const WheelBlock d = inside | out | bx;
                if (coverage.count(d) != 1)
                    return;
                const int64_t w = coverage.weight(d);
                loss[x] += w;
                for (WheelBlock m = out & ins; m; m &= m - 1)
                    lossWith[x][__builtin_ctz(m)] += w;
            });
        });
    }
    for (WheelBlock i = ins; i; i &= i - 1) {
        const int y = __builtin_ctz(i);
        const WheelBlock by = WheelBlock(1) << y;
        forEachSubset(block, design.hits - 1, [&](WheelBlock inside) {
            forEachSubset(outside & ~by, outsideCount, [&](WheelBlock out) {
                const WheelBlock d = inside | out | by;
                if (coverage.count(d) != 0)
                    return;
                const int64_t w = coverage.weight(d);
                for (WheelBlock m = outs & ~inside; m; m &= m - 1)
                    gain[y][__builtin_ctz(m)] += w;
            });
        });
    }
    SwapChoice best;
    for (WheelBlock i = ins; i; i &= i - 1) {
        const int y = __builtin_ctz(i);
        for (WheelBlock o = outs; o; o &= o - 1) {
            const int x = __builtin_ctz(o);
            if (!allowed(x, y))
                continue;
            const int64_t delta = loss[x] - lossWith[x][y] - gain[y][x];
            if (best.x < 0 || delta < best.delta) {
                best = {x, y, delta};
                ties = 1;
            } else if (delta == best.delta && random() % ++ties == 0) {
                best = {x, y, delta};
            }
        }
    }
    return best;
}

int randomBit(WheelBlock mask, std::mt19937_64 &random)
{
    const int n = __builtin_popcount(mask);
    for (int pick = static_cast<int>(random() % static_cast<uint64_t>(n)); pick > 0; --pick)
        mask &= mask - 1;
    return __builtin_ctz(mask);
}

// The exchange of whole tickets: every possible ticket has a score, for a ticket of the wheel the
// weight of the draws only it meets (negated), for any other the weight of the missed draws it
// would meet, kept up to date as tickets come and go and weights grow. Each move takes out the
// ticket whose loss weighs least and puts in, of all tickets that meet a missed draw picked at
// random, the one that meets the heaviest missed draws; then every missed draw grows heavier.
// Tickets and draws are looked up by their masks.
class TicketExchange
{
public:
    TicketExchange(const WheelDesign &design, std::mt19937_64 &random)
        : m_design(design), m_random(random), m_all((WheelBlock(1) << design.points) - 1),
          m_count(size_t(1) << design.points), m_weight(size_t(1) << design.points, 1),
          m_cover(size_t(1) << design.points), m_missed(size_t(1) << design.points),
          m_score(size_t(1) << design.points), m_stamp(size_t(1) << design.points)
    {
        for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1; draw <= m_all;
             draw = nextSubset(draw))
            m_missed.insert(draw);
        for (WheelBlock draw : m_missed)
            forEachTicketMeeting(draw, [&](WheelBlock t) { m_score[t] += 1; });
    }

    int missedCount() const { return static_cast<int>(m_missed.size()); }
    const WheelBlocks &tickets() const { return m_tickets; }

    void add(WheelBlock ticket, uint64_t move)
    {
        int64_t loss = 0;
        forEachDrawMet(ticket, [&](WheelBlock d) {
            const uint32_t n = m_count[d]++;
            if (n == 0) {
                const int64_t w = m_weight[d];
                forEachTicketMeeting(d, [&](WheelBlock t) { m_score[t] -= w; });
                loss += w;
                unmiss(d);
            } else if (n == 1) {
                m_score[m_cover[d]] += m_weight[d];
            }
            m_cover[d] ^= ticket;
        });
        m_score[ticket] = -loss;
        m_stamp[ticket] = move;
        m_tickets.push_back(ticket);
    }
    void removeAt(size_t i, uint64_t move)
    {
        const WheelBlock ticket = m_tickets[i];
        m_tickets[i] = m_tickets.back();
        m_tickets.pop_back();
        int64_t gain = 0;
        forEachDrawMet(ticket, [&](WheelBlock d) {
            m_cover[d] ^= ticket;
            const uint32_t n = --m_count[d];
            if (n == 0) {
                const int64_t w = m_weight[d];
                forEachTicketMeeting(d, [&](WheelBlock t) { m_score[t] += w; });
                gain += w;
                miss(d);
            } else if (n == 1) {
                m_score[m_cover[d]] -= m_weight[d];
            }
        });
        // The loop above counted the ticket's own gain too.
        m_score[ticket] = gain;
        m_stamp[ticket] = move;
    }
    // The ticket of the wheel whose draws met by it alone weigh least, the oldest among equals,
    // other than the one put in last.
    size_t lightestLoss(WheelBlock spare) const
    {
        size_t best = 0;
        bool found = false;
        for (size_t i = 0; i < m_tickets.size(); ++i) {
            const WheelBlock t = m_tickets[i];
            if (t == spare && m_tickets.size() > 1)
                continue;
            if (!found || m_score[t] > m_score[m_tickets[best]] ||
                (m_score[t] == m_score[m_tickets[best]] && m_stamp[t] < m_stamp[m_tickets[best]])) {
                best = i;
                found = true;
            }
        }
        return best;
    }
    // Of the tickets that meet draw, the one that meets the heaviest missed draws, the oldest
    // among equals, other than barred.
    WheelBlock heaviestGain(WheelBlock draw, WheelBlock barred) const
    {
        WheelBlock best = 0;
        forEachTicketMeeting(draw, [&](WheelBlock t) {
            if (t == barred)
                return;
            if (!best || m_score[t] > m_score[best] ||
                (m_score[t] == m_score[best] && m_stamp[t] < m_stamp[best]))
                best = t;
        });
        return best;
    }
    WheelBlock randomMissed() const { return m_missed[m_random() % m_missed.size()]; }
    void weighMissed()
    {
        for (WheelBlock d : m_missed) {
            ++m_weight[d];
            forEachTicketMeeting(d, [&](WheelBlock t) { m_score[t] += 1; });
        }
    }

private:
    // The tickets that meet a draw in hits places or more, and the draws a ticket meets so.
    template <typename F> void forEachTicketMeeting(WheelBlock draw, F &&f) const
    {
        forEachSetMeeting(draw, m_all, m_design.block, m_design.hits, f);
    }
    template <typename F> void forEachDrawMet(WheelBlock ticket, F &&f) const
    {
        forEachSetMeeting(ticket, m_all, m_design.condition, m_design.hits, f);
    }
    void unmiss(WheelBlock d) { m_missed.erase(d); }
    void miss(WheelBlock d) { m_missed.insert(d); }

    WheelDesign m_design;
    std::mt19937_64 &m_random;
    WheelBlock m_all;
    std::vector<uint32_t> m_count;   // by draw: the tickets that meet it
    std::vector<uint32_t> m_weight;  // by draw
    std::vector<WheelBlock> m_cover; // by draw: the tickets that meet it, xor-ed
    IndexedSet<WheelBlock> m_missed;
    std::vector<int64_t> m_score;  // by ticket
    std::vector<uint64_t> m_stamp; // by ticket: the move it last came or went
    WheelBlocks m_tickets;
};

WeightedWheelResult exchangeTickets(const WheelDesign &design, const WeightedWheelOptions &options,
                                    const WheelBlocks &start)
{
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - began).count();
    };
    WeightedWheelResult result;
    result.blocks = start;
    std::mt19937_64 random(options.seed);
    TicketExchange exchange(design, random);
    for (WheelBlock block : std::set<WheelBlock>(start.begin(), start.end()))
        exchange.add(block, 0);
    uint64_t move = 0;
    WheelBlock added = 0;
    WheelBlock removed = 0;
    for (;;) {
        if (exchange.missedCount() == 0) {
            if (exchange.tickets().size() < result.blocks.size())
                result.blocks = exchange.tickets();
            if (static_cast<int>(exchange.tickets().size()) <= options.targetSize ||
                exchange.tickets().size() <= 1)
                break;
            exchange.removeAt(exchange.lightestLoss(0), move);
            continue;
        }
        if ((move & 1023) == 0) {
            if (move >= options.maxMoves || elapsed() >= options.maxSeconds)
                break;
            if (options.progress && !options.progress(static_cast<int>(result.blocks.size()),
                                                      static_cast<int>(exchange.tickets().size()),
                                                      exchange.missedCount()))
                break;
        }
        ++move;
        const size_t out = exchange.lightestLoss(added);
        removed = exchange.tickets()[out];
        exchange.removeAt(out, move);
        const WheelBlock in = exchange.heaviestGain(exchange.randomMissed(), removed);
        if (in) {
            exchange.add(in, move);
            added = in;
        }
        exchange.weighMissed();
    }
    result.moves = move;
    result.seconds = elapsed();
    return result;
}

// The wheel with tickets added one by one until every draw is met, each the ticket that meets the
// most missed draws among all those that meet the first missed one.
WheelBlocks patched(const WheelDesign &design, WheelBlocks blocks)
{
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    std::vector<WheelBlock> missed;
    for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1; draw <= all;
         draw = nextSubset(draw)) {
        bool met = false;
        for (WheelBlock block : blocks)
            met = met || __builtin_popcount(block & draw) >= design.hits;
        if (!met)
            missed.push_back(draw);
    }
    while (!missed.empty()) {
        const WheelBlock draw = missed.front();
        WheelBlock best = 0;
        size_t bestGain = 0;
        forEachSetMeeting(draw, all, design.block, design.hits, [&](WheelBlock ticket) {
            size_t gain = 0;
            for (WheelBlock d : missed)
                gain += __builtin_popcount(ticket & d) >= design.hits;
            if (gain > bestGain) {
                best = ticket;
                bestGain = gain;
            }
        });
        blocks.push_back(best);
        std::vector<WheelBlock> still;
        for (WheelBlock d : missed)
            if (__builtin_popcount(best & d) < design.hits)
                still.push_back(d);
        missed.swap(still);
    }
    return blocks;
}

// Every element of the group, the identity first.
std::vector<WheelPermutation> groupElements(const WheelGroup &group)
{
    WheelPermutation identity(static_cast<size_t>(group.points));
    for (int p = 0; p < group.points; ++p)
        identity[static_cast<size_t>(p)] = p;
    std::vector<WheelPermutation> elements{identity};
    std::set<WheelPermutation> known{identity};
    for (size_t i = 0; i < elements.size(); ++i) {
        for (const WheelPermutation &g : group.generators) {
            WheelPermutation product(identity.size());
            for (size_t p = 0; p < identity.size(); ++p)
                product[p] = g[static_cast<size_t>(elements[i][p])];
            if (known.insert(product).second)
                elements.push_back(product);
        }
    }
    return elements;
}

// The same search over wheels the group maps onto themselves: the tickets fall into orbits, a move
// swaps a place of one ticket and every image of it, weighed as the ticket's own swap times the
// size of its orbit, and the orbit whose loss leaves the fewest draws missed is dropped. A swap
// that would turn a ticket back into what it was before a swap of the last tenure moves is barred.
WeightedWheelResult searchSymmetric(const WheelDesign &design, const WeightedWheelOptions &options,
                                    const WheelBlocks &start)
{
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - began).count();
    };
    WeightedWheelResult result;
    result.blocks = start;
    std::mt19937_64 random(options.seed);
    WeightedCoverage coverage(design);

    if (options.group.points != design.points)
        throw std::invalid_argument("the group is not over the wheel's places");
    const std::set<WheelBlock> tickets(start.begin(), start.end());
    std::vector<WheelBlocks> orbits;
    std::set<WheelBlock> seen;
    for (WheelBlock block : start) {
        if (seen.count(block))
            continue;
        orbits.push_back(blockOrbit(options.group, block));
        for (WheelBlock image : orbits.back())
            if (!tickets.count(image))
                throw std::invalid_argument(
                    "the wheel to shrink is not mapped onto itself by the group");
        seen.insert(orbits.back().begin(), orbits.back().end());
    }
    size_t size = 0;
    for (const WheelBlocks &orbit : orbits) {
        size += orbit.size();
        for (WheelBlock block : orbit)
            coverage.add(block);
    }
    auto flat = [&] {
        std::set<WheelBlock> all;
        for (const WheelBlocks &orbit : orbits)
            all.insert(orbit.begin(), orbit.end());
        return WheelBlocks(all.begin(), all.end());
    };
    const std::vector<WheelPermutation> elements = groupElements(options.group);
    // Recent moves, as the ticket before and after and the move until which the way back is
    // barred.
    struct Recent
    {
        WheelBlock from = 0;
        WheelBlock to = 0;
        uint64_t until = 0;
    };
    std::vector<Recent> recent(static_cast<size_t>(std::max(options.tenure, 1)) * elements.size());
    size_t recentAt = 0;

    struct Candidate
    {
        size_t orbit;
        WheelBlock block;
    };
    std::vector<Candidate> near;
    // The wheel one size below the best that missed the fewest draws, to be patched at the end.
    WheelBlocks closest;
    int closestMissed = -1;
    uint64_t move = 0;
    for (;;) {
        if (size < result.blocks.size() &&
            (closestMissed < 0 || coverage.missedCount() < closestMissed)) {
            closest = flat();
            closestMissed = coverage.missedCount();
        }
        if (coverage.missedCount() == 0) {
            closestMissed = -1;
            const WheelBlocks blocks = flat();
            if (blocks.size() < result.blocks.size())
                result.blocks = blocks;
            if (static_cast<int>(blocks.size()) <= options.targetSize || orbits.size() <= 1)
                break;
            size_t drop = 0;
            int fewest = -1;
            for (size_t o = 0; o < orbits.size(); ++o) {
                for (WheelBlock block : orbits[o])
                    coverage.remove(block);
                const int missed = coverage.missedCount();
                for (WheelBlock block : orbits[o])
                    coverage.add(block);
                if (fewest < 0 || missed < fewest) {
                    fewest = missed;
                    drop = o;
                }
            }
            for (WheelBlock block : orbits[drop])
                coverage.remove(block);
            size -= orbits[drop].size();
            orbits.erase(orbits.begin() + static_cast<std::ptrdiff_t>(drop));
            continue;
        }
        if ((move & 1023) == 0) {
            if (move >= options.maxMoves || elapsed() >= options.maxSeconds)
                break;
            if (options.progress &&
                !options.progress(static_cast<int>(result.blocks.size()), static_cast<int>(size),
                                  coverage.missedCount()))
                break;
        }
        ++move;

        const WheelBlock draw = coverage.missedDraw(random() % coverage.missedCount());
        near.clear();
        for (size_t o = 0; o < orbits.size(); ++o)
            for (WheelBlock block : orbits[o])
                if (__builtin_popcount(block & draw) == design.hits - 1)
                    near.push_back({o, block});
        if (options.ticketsPerMove > 0 && near.size() > size_t(options.ticketsPerMove)) {
            for (size_t k = 0; k < size_t(options.ticketsPerMove); ++k)
                std::swap(near[k], near[k + random() % (near.size() - k)]);
            near.resize(size_t(options.ticketsPerMove));
        }
        Candidate best{0, 0};
        SwapChoice bestSwap;
        int64_t bestDelta = 0;
        int ties = 0;
        for (const Candidate &candidate : near) {
            const WheelBlock block = candidate.block;
            int blockTies = 0;
            const SwapChoice choice = bestSwapToward(
                coverage, design, block, draw,
                [&](int x, int y) {
                    const WheelBlock after = (block & ~(WheelBlock(1) << x)) | (WheelBlock(1) << y);
                    for (const auto &r : recent)
                        if (r.from == after && r.to == block && r.until > move)
                            return false;
                    return true;
                },
                random, blockTies);
            if (choice.x < 0)
                continue;
            const int64_t delta =
                choice.delta * static_cast<int64_t>(orbits[candidate.orbit].size());
            if (bestSwap.x < 0 || delta < bestDelta) {
                best = candidate;
                bestSwap = choice;
                bestDelta = delta;
                ties = blockTies;
            } else if (delta == bestDelta) {
                ties += blockTies;
                if (random() % ties < static_cast<uint64_t>(blockTies)) {
                    best = candidate;
                    bestSwap = choice;
                }
            }
        }
        if (near.empty()) {
            // No ticket is one place short of the draw: a ticket at random takes a place of it.
            const size_t o = random() % orbits.size();
            const WheelBlock block = orbits[o][random() % orbits[o].size()];
            const WheelBlock in = draw & ~block;
            const WheelBlock out = block & ~draw;
            if (!in || !out)
                continue;
            best = {o, block};
            bestSwap = {randomBit(out, random), randomBit(in, random), 0};
            bestDelta = 1;
        } else if (bestSwap.x < 0 || (options.onlyLighter &&
                                      (bestDelta > 0 || (bestDelta == 0 && !options.evenSwaps)))) {
            coverage.weighMissed();
            continue;
        }
        const WheelBlock after =
            (best.block & ~(WheelBlock(1) << bestSwap.x)) | (WheelBlock(1) << bestSwap.y);
        WheelBlocks &orbit = orbits[best.orbit];
        for (WheelBlock block : orbit)
            coverage.remove(block);
        size -= orbit.size();
        const WheelBlocks images = blockOrbit(options.group, after);
        // The orbit's other tickets move with it: each image of the ticket before goes to the
        // same image of the ticket after, so the bar covers them all.
        for (const WheelPermutation &g : elements) {
            recent[recentAt] = {permuteBlock(g, best.block), permuteBlock(g, after),
                                move + static_cast<uint64_t>(options.tenure)};
            recentAt = (recentAt + 1) % recent.size();
        }
        orbit = images;
        size += orbit.size();
        for (WheelBlock block : orbit)
            coverage.add(block);
        if (bestDelta >= 0)
            coverage.weighMissed();
    }
    if (!closest.empty()) {
        const WheelBlocks completed = patched(design, closest);
        if (completed.size() < result.blocks.size())
            result.blocks = completed;
    }
    result.moves = move;
    result.seconds = elapsed();
    return result;
}

} // namespace

WeightedWheelResult searchWeightedWheel(const WheelDesign &design,
                                        const WeightedWheelOptions &options,
                                        const WheelBlocks &start)
{
    if (!design.isValid() || design.points > MaxWeightedWheelPoints || design.hits < 1 ||
        design.hits > std::min(design.block, design.condition))
        throw std::invalid_argument("wheel design out of range");
    if (start.empty() || !proveWheel(design, start).holds)
        throw std::invalid_argument("the wheel to shrink does not hold");
    if (options.exchangeTickets || !options.group.generators.empty()) {
        WeightedWheelResult result = options.exchangeTickets
                                         ? exchangeTickets(design, options, start)
                                         : searchSymmetric(design, options, start);
        if (!proveWheel(design, result.blocks).holds)
            throw std::logic_error("the weighted wheel search lost its guarantee");
        return result;
    }
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - began).count();
    };

    WeightedWheelResult result;
    result.blocks = start;
    std::mt19937_64 random(options.seed);
    WeightedCoverage coverage(design);
    WheelBlocks blocks = start;
    for (WheelBlock block : blocks)
        coverage.add(block);
    // barred[i * 32 + p]: the move from which place p may come back into ticket i.
    std::vector<uint64_t> barred(blocks.size() * 32, 0);

    struct Swap
    {
        int ticket;
        int x;
        int y;
    };
    std::vector<size_t> near;
    // The wheel one ticket short of the best that missed the fewest draws, to be patched at the
    // end.
    WheelBlocks closest;
    int closestMissed = -1;
    uint64_t move = 0;
    for (;;) {
        if (blocks.size() < result.blocks.size() &&
            (closestMissed < 0 || coverage.missedCount() < closestMissed)) {
            closest = blocks;
            closestMissed = coverage.missedCount();
        }
        if (coverage.missedCount() == 0) {
            closestMissed = -1;
            if (blocks.size() < result.blocks.size() &&
                std::set<WheelBlock>(blocks.begin(), blocks.end()).size() == blocks.size())
                result.blocks = blocks;
            if (static_cast<int>(blocks.size()) <= options.targetSize || blocks.size() <= 1)
                break;
            size_t drop = 0;
            int fewest = -1;
            for (size_t i = 0; i < blocks.size(); ++i) {
                const int sole = coverage.soleCount(blocks[i]);
                if (fewest < 0 || sole < fewest) {
                    fewest = sole;
                    drop = i;
                }
            }
            coverage.remove(blocks[drop]);
            blocks[drop] = blocks.back();
            blocks.pop_back();
            std::fill(barred.begin(), barred.end(), 0);
            continue;
        }
        if ((move & 4095) == 0) {
            if (move >= options.maxMoves || elapsed() >= options.maxSeconds)
                break;
            if (options.progress &&
                !options.progress(static_cast<int>(result.blocks.size()),
                                  static_cast<int>(blocks.size()), coverage.missedCount()))
                break;
        }
        ++move;

        const WheelBlock draw = coverage.missedDraw(random() % coverage.missedCount());
        Swap best{-1, 0, 0};
        int64_t bestDelta = 0;
        int ties = 0;
        near.clear();
        for (size_t i = 0; i < blocks.size(); ++i)
            if (__builtin_popcount(blocks[i] & draw) == design.hits - 1)
                near.push_back(i);
        if (options.ticketsPerMove > 0 && near.size() > size_t(options.ticketsPerMove)) {
            for (size_t k = 0; k < size_t(options.ticketsPerMove); ++k)
                std::swap(near[k], near[k + random() % (near.size() - k)]);
            near.resize(size_t(options.ticketsPerMove));
        }
        for (size_t i : near) {
            const WheelBlock block = blocks[i];
            int blockTies = 0;
            const SwapChoice choice = bestSwapToward(
                coverage, design, block, draw,
                [&](int, int y) { return barred[i * 32 + y] <= move; }, random, blockTies);
            if (choice.x < 0)
                continue;
            if (best.ticket < 0 || choice.delta < bestDelta) {
                best = {static_cast<int>(i), choice.x, choice.y};
                bestDelta = choice.delta;
                ties = blockTies;
            } else if (choice.delta == bestDelta) {
                ties += blockTies;
                if (random() % ties < static_cast<uint64_t>(blockTies))
                    best = {static_cast<int>(i), choice.x, choice.y};
            }
        }
        if (best.ticket < 0) {
            // No ticket is one place short of the draw, or every such swap is barred: a ticket at
            // random takes a place of the draw.
            const int i = static_cast<int>(random() % blocks.size());
            const WheelBlock in = draw & ~blocks[i];
            const WheelBlock out = blocks[i] & ~draw;
            if (!in || !out)
                continue;
            best = {i, randomBit(out, random), randomBit(in, random)};
            bestDelta = 1;
        }
        if (options.onlyLighter && (bestDelta > 0 || (bestDelta == 0 && !options.evenSwaps))) {
            coverage.weighMissed();
            continue;
        }
        const WheelBlock block = blocks[best.ticket];
        coverage.swap(block, best.x, best.y);
        blocks[best.ticket] = (block & ~(WheelBlock(1) << best.x)) | (WheelBlock(1) << best.y);
        barred[best.ticket * 32 + best.x] =
            move + static_cast<uint64_t>(options.tenure) + random() % 3;
        if (bestDelta >= 0)
            coverage.weighMissed();
    }
    if (!closest.empty()) {
        const WheelBlocks completed = patched(design, closest);
        if (completed.size() < result.blocks.size())
            result.blocks = completed;
    }
    result.moves = move;
    result.seconds = elapsed();
    if (!proveWheel(design, result.blocks).holds)
        throw std::logic_error("the weighted wheel search lost its guarantee");
    return result;
}
