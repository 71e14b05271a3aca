/*
 * Searches for wheels built from whole orbits of tickets under a group of permutations of the
 * places, which leaves far fewer choices than single tickets would. A group name becomes a list of
 * generators, and a block is closed under them to give its orbit. OrbitCoverage sorts blocks and
 * draws into orbits, tables which meet which, and keeps running counts as block orbits go in and
 * out. The search starts from a greedy wheel, then lowers the ticket budget and swaps orbits until
 * no draw is missed again. The best wheel is written out ticket by ticket and proved before it is
 * returned.
 */
#include "wheelorbits.h"

#include "indexedset.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

// Sends each place p of the block to permutation[p]; block &= block - 1 drops the lowest place, so
// there is one pass per place held. Under 0 -> 1 -> 2 -> 0 the block 0b011 becomes 0b110. The
// permutation needs an entry for every place in the block.
WheelBlock permuteBlock(const WheelPermutation &permutation, WheelBlock block)
{
    WheelBlock image = 0;
    for (; block; block &= block - 1)
        image |= WheelBlock(1) << permutation[static_cast<size_t>(__builtin_ctz(block))];
    return image;
}

// The block comes first, followed by its images in the order they are found. Inverses of the
// generators are not needed: repeating a permutation of finitely many places reaches its inverse.
// The linear search for repeats makes the cost grow with the square of the orbit's length.
WheelBlocks blockOrbit(const WheelGroup &group, WheelBlock block)
{
    WheelBlocks orbit{block};
    // The vector is result and work queue in one, so its size has to be read again on each pass;
    // the loop ends when no generator gives a new block.
    for (size_t i = 0; i < orbit.size(); ++i) {
        for (const WheelPermutation &g : group.generators) {
            const WheelBlock image = permuteBlock(g, orbit[i]);
            if (std::find(orbit.begin(), orbit.end(), image) == orbit.end())
                orbit.push_back(image);
        }
    }
    return orbit;
}

WheelBlocks expandOrbits(const WheelGroup &group, const WheelBlocks &representatives)
{
    WheelBlocks blocks;
    for (WheelBlock representative : representatives) {
        // Two orbits are either equal or disjoint, so a representative already present has had its
        // whole orbit added, and skipping it keeps tickets from being repeated.
        if (std::find(blocks.begin(), blocks.end(), representative) != blocks.end())
            continue;
        const WheelBlocks orbit = blockOrbit(group, representative);
        blocks.insert(blocks.end(), orbit.begin(), orbit.end());
    }
    return blocks;
}

namespace {

// Takes the whole group name, not just the piece that failed to parse, so that the message shows
// what was asked for.
[[noreturn]] void badGroup(std::string_view name)
{
    throw std::invalid_argument("unknown wheel group " + std::string(name));
}

// Each piece between separators must be a whole decimal number of at least least: "5,,5" and "5x"
// both throw. Empty text gives an empty list, so callers that need a number check the count
// themselves.
std::vector<int> numbersOf(std::string_view text, char separator, std::string_view name,
                           int least = 1)
{
    std::vector<int> numbers;
    while (!text.empty()) {
        // For the last piece find returns npos, which min turns into the end of the text.
        const size_t end = std::min(text.find(separator), text.size());
        int value = 0;
        const auto [at, error] = std::from_chars(text.data(), text.data() + end, value);
        if (error != std::errc() || at != text.data() + end || value < least)
            badGroup(name);
        numbers.push_back(value);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return numbers;
}

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

int powerMod(int base, int exponent, int p)
{
    int result = 1;
    for (int i = 0; i < exponent; ++i)
        result = result * base % p;
    return result;
}

// The smallest g whose powers run through all nonzero residues modulo the prime p: no proper
// divisor d of p - 1 may give g^d = 1. For p = 7, 2 fails because 2^3 = 8 = 1, and 3 passes. For p
// = 2 the loop does not run and 1, the only nonzero residue, is right.
int primitiveRoot(int p)
{
    for (int g = 2; g < p; ++g) {
        bool generates = true;
        for (int d = 1; d < p - 1 && generates; ++d)
            generates = (p - 1) % d != 0 || powerMod(g, d, p) != 1;
        if (generates)
            return g;
    }
    return 1;
}

// The starting point of the generators below, so that places a group does not mention stay fixed.
WheelPermutation identity(int points)
{
    WheelPermutation permutation(static_cast<size_t>(points));
    for (int p = 0; p < points; ++p)
        permutation[static_cast<size_t>(p)] = p;
    return permutation;
}

// The field of 16 as polynomials over the field of two modulo x^4 + x + 1.
int multiply16(int a, int b)
{
    int product = 0;
    // Adds up a times each power of x in b; addition in this field is XOR, so nothing carries.
    for (; b; b >>= 1) {
        if (b & 1)
            product ^= a;
        a <<= 1;
        // A term x^4 is folded back as x + 1: doubling 8 gives 16, and 16 ^ 0x13 = 3.
        if (a & 16)
            a ^= 0x13;
    }
    return product;
}

} // namespace

// A name is a kind, a colon and the kind's arguments. "cyc:3,2" over 6 points turns 0 -> 1 -> 2 ->
// 0, swaps 3 and 4 and leaves 5 alone. An unknown kind, malformed arguments or a group that needs
// more places than there are throws std::invalid_argument.
WheelGroup wheelGroup(std::string_view name, int points)
{
    WheelGroup group;
    group.points = points;
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        badGroup(name);
    const std::string_view kind = name.substr(0, colon);
    const std::string_view rest = name.substr(colon + 1);
    auto at = [](WheelPermutation &g, int p) -> int & {
        return g[static_cast<size_t>(p)];
    };
    if (kind == "cyc") {
        const std::vector<int> lengths = numbersOf(rest, ',', name);
        WheelPermutation g = identity(points);
        int first = 0;
        for (int length : lengths) {
            if (first + length > points)
                badGroup(name);
            for (int i = 0; i < length; ++i)
                at(g, first + i) = first + (i + 1) % length;
            first += length;
        }
        // All cycles turn together in one generator, so the group has as many elements as the
        // least common multiple of the lengths: 5 for "cyc:5,5", not 25.
        group.generators.push_back(g);
    } else if (kind == "aff" || kind == "psl") {
        const std::vector<int> numbers = numbersOf(rest, ':', name);
        const int p = numbers.empty() ? 0 : numbers[0];
        // The order is that of the multipliers in x -> x * w. For psl it is half of p - 1, which
        // leaves the squares, and one more place is needed for infinity: psl:13 has order 6 and
        // takes 14 places.
        const int order = kind == "psl" ? (p - 1) / 2 : numbers.size() > 1 ? numbers[1] : p - 1;
        const int size = kind == "psl" ? p + 1 : p;
        // order < 1 must be tested before the remainder by order: psl:2 gives (2 - 1) / 2 = 0.
        if (!isPrime(p) || size > points || numbers.size() != (kind == "psl" ? 1u : 2u) ||
            order < 1 || (p - 1) % order != 0)
            badGroup(name);
        // A primitive root raised to (p - 1) / order has exactly that order. For p = 13 and order
        // 3 the root is 2 and w = 2^4 = 16 = 3, and indeed 3^3 = 27 = 1.
        const int w = powerMod(primitiveRoot(p), (p - 1) / order, p);
        WheelPermutation shift = identity(points);
        WheelPermutation scale = identity(points);
        for (int x = 0; x < p; ++x) {
            at(shift, x) = (x + 1) % p;
            at(scale, x) = x * w % p;
        }
        group.generators = {shift, scale};
        if (kind == "psl") {
            // x -> -1/x, with 0 and infinity (place p) exchanged.
            WheelPermutation invert = identity(points);
            at(invert, 0) = p;
            at(invert, p) = 0;
            // By Fermat's little theorem x^(p - 2) is the inverse of x, and p minus it is the
            // negative. For p = 7 and x = 3, 3^5 = 5 and the image is 2; 3 * 2 = 6 = -1.
            for (int x = 1; x < p; ++x)
                at(invert, x) = p - powerMod(x, p - 2, p);
            group.generators.push_back(invert);
        }
    } else if (kind == "perm") {
        // Generators separated by ';', each a product of cycles "(0,1,2)(3,4)".
        std::string_view generators = rest;
        while (!generators.empty()) {
            const size_t end = std::min(generators.find(';'), generators.size());
            std::string_view cycles = generators.substr(0, end);
            generators.remove_prefix(std::min(end + 1, generators.size()));
            WheelPermutation g = identity(points);
            // Marks the places already used in this generator. A place named twice would give two
            // places the same image, and g would no longer be a permutation.
            std::vector<bool> moved(static_cast<size_t>(points));
            while (!cycles.empty()) {
                const size_t close = cycles.find(')');
                // A close below 2 means empty parentheses, which are refused.
                if (cycles.front() != '(' || close == std::string_view::npos || close < 2)
                    badGroup(name);
                // Places count from 0, hence the least of 0 where lengths and orders start at 1.
                std::vector<int> cycle = numbersOf(cycles.substr(1, close - 1), ',', name, 0);
                cycles.remove_prefix(close + 1);
                for (size_t i = 0; i < cycle.size(); ++i) {
                    const int p = cycle[i];
                    if (p >= points || moved[static_cast<size_t>(p)])
                        badGroup(name);
                    moved[static_cast<size_t>(p)] = true;
                    at(g, p) = cycle[(i + 1) % cycle.size()];
                }
            }
            group.generators.push_back(g);
        }
        if (group.generators.empty())
            badGroup(name);
    } else if (kind == "gf16") {
        const std::vector<int> numbers = numbersOf(rest, ':', name);
        // numbersOf has refused values below 1, so the remainder cannot divide by zero.
        if (points < 16 || numbers.size() != 1 || 15 % numbers[0] != 0)
            badGroup(name);
        // x (the class of the polynomial x) generates the multiplicative group.
        int w = 1;
        // x has order 15, so x^(15 / n) has order n: for "gf16:5", w = x^3 = 8 and w^5 = x^15 = 1.
        for (int i = 0; i < 15 / numbers[0]; ++i)
            w = multiply16(w, 2);
        // Adding an element is an XOR with it, so the shifts by 1, 2, 4 and 8 together generate
        // all 16 translations.
        for (int bit = 1; bit < 16; bit <<= 1) {
            WheelPermutation shift = identity(points);
            for (int x = 0; x < 16; ++x)
                at(shift, x) = x ^ bit;
            group.generators.push_back(shift);
        }
        WheelPermutation scale = identity(points);
        for (int x = 0; x < 16; ++x)
            at(scale, x) = multiply16(x, w);
        group.generators.push_back(scale);
    } else {
        badGroup(name);
    }
    return group;
}

// Names worth trying for this many places, each accepted by wheelGroup when the cycles are not
// empty. Up to two places stay fixed for a single cycle, up to one for equal cycles: 13 points
// give "cyc:6,6", "cyc:4,4,4" and "cyc:3,3,3,3" over 12 of them. With all set, the psl, aff and
// gf16 groups that fit follow.
std::vector<std::string> wheelGroupNames(int points, bool all)
{
    std::vector<std::string> names;
    for (int fixed = 0; fixed <= 2; ++fixed)
        names.push_back("cyc:" + std::to_string(points - fixed));
    for (int parts = 2; parts <= 4; ++parts) {
        for (int fixed = 0; fixed <= 1; ++fixed) {
            if ((points - fixed) % parts != 0)
                continue;
            std::string name = "cyc:";
            for (int i = 0; i < parts; ++i)
                name += (i ? "," : "") + std::to_string((points - fixed) / parts);
            names.push_back(name);
        }
    }
    if (!all)
        return names;
    for (int fixed = 0; fixed <= 2; ++fixed) {
        // The places the group moves. Since psl adds infinity to its prime, the prime is one less:
        // 14 places give psl:13.
        const int p = points - fixed;
        if (isPrime(p - 1) && p - 1 > 3)
            names.push_back("psl:" + std::to_string(p - 1));
        if (isPrime(p)) {
            // Order 1 is left out because the shifts alone are the single cycle already listed
            // above.
            for (int order = p - 1; order > 1; --order)
                if ((p - 1) % order == 0)
                    names.push_back("aff:" + std::to_string(p) + ":" + std::to_string(order));
        }
        if (p == 16) {
            for (int order : {15, 5, 3})
                names.push_back("gf16:" + std::to_string(order));
        }
    }
    return names;
}

namespace {

// The orbits of blocks and of draws, and for each block orbit the draw orbits it meets: with
// how many of its blocks it meets one representative draw of each, which is what the whole orbit
// adds to every draw of that orbit.
class OrbitCoverage
{
public:
    // Enumerates all blocks and all draws once, using their ranks as dense array indices. The
    // first rank not yet in an orbit opens a new one and becomes its representative. The group
    // must act on design.points places, or images would fall outside the ranks.
    OrbitCoverage(const WheelDesign &design, const WheelGroup &group)
    {
        const SubsetRanks blocks(design.points, design.block);
        const SubsetRanks draws(design.points, design.condition);
        std::vector<int> blockOrbitOf(static_cast<size_t>(blocks.count()), -1);
        std::vector<int> seenDraw(static_cast<size_t>(draws.count()), 0);
        for (int r = 0; r < blocks.count(); ++r) {
            if (blockOrbitOf[static_cast<size_t>(r)] >= 0)
                continue;
            const int orbit = static_cast<int>(m_representatives.size());
            const WheelBlocks members = blockOrbit(group, blocks.mask(r));
            for (WheelBlock member : members)
                blockOrbitOf[static_cast<size_t>(blocks.rank(member))] = orbit;
            m_representatives.push_back(blocks.mask(r));
            m_sizes.push_back(static_cast<int>(members.size()));
        }
        // The lists by block orbit are gathered while walking the draws, then flattened, so that
        // both directions can be read from contiguous memory.
        std::vector<std::vector<std::pair<int, int>>> metBy(m_representatives.size());
        std::vector<int> multiplicity(m_representatives.size());
        std::vector<int> touched;
        const WheelBlock all = (WheelBlock(1) << design.points) - 1;
        for (int r = 0; r < draws.count(); ++r) {
            if (seenDraw[static_cast<size_t>(r)])
                continue;
            const WheelBlock draw = draws.mask(r);
            for (WheelBlock member : blockOrbit(group, draw))
                seenDraw[static_cast<size_t>(draws.rank(member))] = 1;
            const int drawOrbit = static_cast<int>(m_drawOffsets.size());
            m_drawOffsets.push_back(static_cast<int>(m_drawCovers.size()));
            touched.clear();
            // Each ticket meeting the draw comes up once, so multiplicity ends as the number of
            // tickets per orbit. One draw is enough: a permutation of the group carries the
            // tickets meeting it onto those meeting its image, and keeps every ticket orbit whole.
            forEachSetMeeting(draw, all, design.block, design.hits, [&](WheelBlock ticket) {
                const int orbit = blockOrbitOf[static_cast<size_t>(blocks.rank(ticket))];
                if (multiplicity[static_cast<size_t>(orbit)]++ == 0)
                    touched.push_back(orbit);
            });
            // Only the touched entries are set back to zero, so the work follows the orbits met,
            // not all orbits.
            for (int orbit : touched) {
                metBy[static_cast<size_t>(orbit)].emplace_back(
                    drawOrbit, multiplicity[static_cast<size_t>(orbit)]);
                multiplicity[static_cast<size_t>(orbit)] = 0;
                m_drawCovers.push_back(orbit);
            }
        }
        // A closing offset, so that entry d + 1 ends list d for the last list too: lists of 3 and
        // 2 entries give 0, 3, 5.
        m_drawOffsets.push_back(static_cast<int>(m_drawCovers.size()));
        for (const auto &list : metBy) {
            m_blockOffsets.push_back(static_cast<int>(m_meets.size()));
            m_meets.insert(m_meets.end(), list.begin(), list.end());
        }
        m_blockOffsets.push_back(static_cast<int>(m_meets.size()));

        const size_t drawOrbits = m_drawOffsets.size() - 1;
        m_count.assign(drawOrbits, 0);
        // With nothing selected every draw orbit is missed.
        m_missed = IndexedSet<int>(drawOrbits);
        for (size_t d = 0; d < drawOrbits; ++d)
            m_missed.insert(static_cast<int>(d));
        m_selected = IndexedSet<int>(m_representatives.size());
    }

    int orbitCount() const { return static_cast<int>(m_representatives.size()); }
    int size(int orbit) const { return m_sizes[static_cast<size_t>(orbit)]; }
    WheelBlock representative(int orbit) const
    {
        return m_representatives[static_cast<size_t>(orbit)];
    }
    int missedCount() const { return static_cast<int>(m_missed.size()); }
    int missed(size_t i) const { return m_missed[i]; }
    int weight() const { return m_weight; }
    const std::vector<int> &selected() const { return m_selected.members(); }
    bool isSelected(int orbit) const { return m_selected.contains(orbit); }

    // The block orbits that meet a draw orbit.
    const int *coversBegin(int drawOrbit) const
    {
        return m_drawCovers.data() + m_drawOffsets[static_cast<size_t>(drawOrbit)];
    }
    int coversCount(int drawOrbit) const
    {
        return m_drawOffsets[static_cast<size_t>(drawOrbit) + 1] -
               m_drawOffsets[static_cast<size_t>(drawOrbit)];
    }

    // The same, each draw orbit counted with its weight.
    long long weightedGain(int orbit, const std::vector<long long> &weights) const
    {
        long long n = 0;
        forEachMeet(orbit, [&](int d, int) {
            if (m_count[static_cast<size_t>(d)] == 0)
                n += weights[static_cast<size_t>(d)];
        });
        return n;
    }
    long long weightedLoss(int orbit, const std::vector<long long> &weights) const
    {
        long long n = 0;
        forEachMeet(orbit, [&](int d, int m) {
            // The count equals m exactly when all tickets meeting the draw come from this orbit,
            // so the answer has meaning only for a selected orbit.
            if (m_count[static_cast<size_t>(d)] == m)
                n += weights[static_cast<size_t>(d)];
        });
        return n;
    }
    int drawOrbitCount() const { return static_cast<int>(m_count.size()); }

    // Draw orbits missed now that this orbit would meet. It counts orbits, not draws, so large and
    // small draw orbits weigh the same.
    int gain(int orbit) const
    {
        int n = 0;
        forEachMeet(orbit, [&](int d, int) { n += m_count[static_cast<size_t>(d)] == 0; });
        return n;
    }
    // Draw orbits that would be missed without this (selected) orbit.
    int loss(int orbit) const
    {
        int n = 0;
        // With a count of 5, an orbit giving m = 5 would leave the draw missed, while one giving m
        // = 2 leaves 3 tickets on it.
        forEachMeet(orbit, [&](int d, int m) { n += m_count[static_cast<size_t>(d)] == m; });
        return n;
    }

    // The orbit must not be selected yet, or its tickets would be counted twice in m_count and
    // m_weight.
    void add(int orbit)
    {
        forEachMeet(orbit, [&](int d, int m) {
            int &count = m_count[static_cast<size_t>(d)];
            if (count == 0)
                m_missed.erase(d);
            count += m;
        });
        m_selected.insert(orbit);
        m_weight += size(orbit);
    }
    // Undoes add exactly, and needs the orbit to be selected. Keeping counts rather than flags is
    // what lets it find newly missed draws without looking at the other selected orbits.
    void remove(int orbit)
    {
        forEachMeet(orbit, [&](int d, int m) {
            int &count = m_count[static_cast<size_t>(d)];
            count -= m;
            if (count == 0)
                m_missed.insert(d);
        });
        m_selected.erase(orbit);
        m_weight -= size(orbit);
    }

private:
    // Calls f(d, m) for the draw orbits this block orbit meets. A listed m is at least 1, so a
    // count of zero means that no selected orbit meets the draw.
    template <typename F> void forEachMeet(int orbit, F &&f) const
    {
        const int end = m_blockOffsets[static_cast<size_t>(orbit) + 1];
        for (int i = m_blockOffsets[static_cast<size_t>(orbit)]; i < end; ++i)
            f(m_meets[static_cast<size_t>(i)].first, m_meets[static_cast<size_t>(i)].second);
    }

    WheelBlocks m_representatives;
    std::vector<int> m_sizes;
    // The entries of block orbit o in m_meets run from m_blockOffsets[o] up to m_blockOffsets[o +
    // 1]; m_drawOffsets divides m_drawCovers by draw orbit in the same way.
    std::vector<int> m_blockOffsets;
    std::vector<std::pair<int, int>> m_meets; // (draw orbit, blocks of the orbit that meet it)
    std::vector<int> m_drawOffsets;
    std::vector<int> m_drawCovers;
    // For each draw orbit, how many selected tickets meet any one of its draws. m_missed holds
    // exactly the draw orbits whose count is zero; add and remove keep the two in step.
    std::vector<int> m_count;
    IndexedSet<int> m_missed;
    IndexedSet<int> m_selected;
    // The tickets in the selected orbits, that is the sum of their sizes.
    int m_weight = 0;
};

} // namespace

// The greedy start leaves no draw missed, so the first pass of the main loop stores a full wheel
// before limits or progress are looked at; a cancelled search therefore still returns one. The
// seed fixes the random picks, but a run ended by maxSeconds may stop at a different move each
// time.
WheelSearchResult searchOrbitWheel(const WheelDesign &design, const WheelGroup &group,
                                   const WheelSearchOptions &options)
{
    if (!design.isValid() || group.points != design.points)
        throw std::invalid_argument("wheel design out of range");
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - began).count();
    };

    WheelSearchResult result;
    std::mt19937_64 random(options.seed);
    // A number in 0..n - 1; n must be above zero.
    auto pick = [&](int n) {
        return static_cast<int>(random() % static_cast<uint64_t>(n));
    };
    OrbitCoverage coverage(design, group);

    // The greedy start: for a missed draw, the orbit meeting it that meets the most missed draws
    // for its size.
    while (coverage.missedCount() > 0) {
        const int draw = coverage.missed(static_cast<size_t>(pick(coverage.missedCount())));
        const int *covers = coverage.coversBegin(draw);
        int best = covers[0];
        double bestValue = -1;
        for (int i = 0; i < coverage.coversCount(draw); ++i) {
            // Newly met draw orbits per ticket: 6 for an orbit of 3 tickets beats 10 for an orbit
            // of 10. Any orbit in this list meets at least the missed draw itself, so each round
            // leaves fewer missed.
            const double value =
                coverage.gain(covers[i]) / static_cast<double>(coverage.size(covers[i]));
            if (value > bestValue) {
                bestValue = value;
                best = covers[i];
            }
        }
        coverage.add(best);
    }

    int budget = coverage.weight();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double temperature = options.temperature;
    // Without both options the temperature stays at its starting value throughout.
    const bool cooling = options.finalTemperature > 0 && options.cycleMoves > 0;
    std::vector<int> removed;
    std::vector<long long> weights(static_cast<size_t>(coverage.drawOrbitCount()), 1);
    // The move at which an orbit last went in or out. The start value equals no move - 1 that a
    // search reaches; starting from 0 would bar every orbit in move 1.
    std::vector<uint64_t> changed(static_cast<size_t>(coverage.orbitCount()), ~uint64_t(0) - 1);
    WheelSearchProgress progress;
    uint64_t move = 0;
    uint64_t lastFound = 0;
    for (;;) {
        if (coverage.missedCount() == 0) {
            // Just a strictly smaller wheel replaces the best. Selected orbits are disjoint, so
            // the number of blocks stored equals the weight and the two can be compared.
            if (result.blocks.empty() ||
                coverage.weight() < static_cast<int>(result.blocks.size())) {
                result.blocks.clear();
                for (int orbit : coverage.selected()) {
                    const WheelBlocks members = blockOrbit(group, coverage.representative(orbit));
                    result.blocks.insert(result.blocks.end(), members.begin(), members.end());
                }
                lastFound = move;
            }
            // A single orbit cannot be thinned out further, since orbits are taken whole.
            if (coverage.weight() <= options.targetSize || coverage.selected().size() <= 1)
                break;
            // One ticket fewer: take out the orbits that leave the fewest draws missed.
            budget = coverage.weight() - 1;
            // Orbits leave whole, so the weight may drop below the budget: from 20 tickets, losing
            // an orbit of 5 leaves 15 under a budget of 19, and the moves below can use that room.
            while (coverage.weight() > budget) {
                int drop = coverage.selected()[0];
                int fewest = -1;
                for (int orbit : coverage.selected()) {
                    const int loss = coverage.loss(orbit);
                    if (fewest < 0 || loss < fewest) {
                        fewest = loss;
                        drop = orbit;
                    }
                }
                coverage.remove(drop);
            }
            // Back to the top without a move: if the removal left nothing missed, the smaller
            // wheel is recorded at once.
            continue;
        }
        // The clock, the limits, the progress call and the temperature are handled at multiples of
        // 256 moves, to keep their cost out of the other moves.
        if ((move & 255) == 0) {
            const double seconds = elapsed();
            // The larger share of the two limits: a tenth of the moves and half of the seconds
            // give 0.5.
            const double fraction =
                std::max(static_cast<double>(move) / static_cast<double>(options.maxMoves),
                         seconds / options.maxSeconds);
            if (fraction >= 1.0 ||
                (options.stallMoves > 0 && move - lastFound >= options.stallMoves))
                break;
            if (options.progress) {
                progress.bestSize = static_cast<int>(result.blocks.size());
                progress.trying = budget;
                progress.missed = coverage.missedCount();
                progress.fraction = fraction;
                // A false answer cancels the search, and the best wheel so far stays in the
                // result.
                if (!options.progress(progress)) {
                    result.cancelled = true;
                    break;
                }
            }
            if (cooling) {
                // The temperature falls geometrically over a cycle and jumps back at the next:
                // from 1 to 0.01 it stands at 0.1 halfway.
                const double place = static_cast<double>(move % options.cycleMoves) /
                                     static_cast<double>(options.cycleMoves);
                temperature = options.temperature *
                              std::pow(options.finalTemperature / options.temperature, place);
            }
        }
        ++move;

        if (options.weightedDraws) {
            // Bring in, of the orbits that meet a missed draw, the one that meets the heaviest
            // missed draws, take out the lightest until the tickets fit, then make every draw
            // still missed heavier: draws that stay missed pull the search towards them.
            const int draw = coverage.missed(static_cast<size_t>(pick(coverage.missedCount())));
            const int *covers = coverage.coversBegin(draw);
            int incoming = -1;
            long long heaviest = -1;
            int ties = 0;
            // Where many orbits meet the draw (中6保4: hundreds, each meeting as many draws), a
            // few of them drawn at random stand for all.
            constexpr int MostCandidates = 128;
            constexpr int Sampled = 32;
            const int count = coverage.coversCount(draw);
            const bool sample = count > MostCandidates;
            for (int c = 0; c < (sample ? Sampled : count); ++c) {
                const int i = sample ? pick(count) : c;
                // Passes over an orbit dropped in the move before, which could otherwise go
                // straight back in. None of these candidates is selected, as a selected orbit
                // would already meet the draw.
                if (changed[static_cast<size_t>(covers[i])] == move - 1)
                    continue;
                const long long g = coverage.weightedGain(covers[i], weights);
                // The k-th candidate to tie replaces the held one with chance 1/k, so tied
                // candidates are equally likely: the second wins with 1/2, the third with 1/3.
                if (g > heaviest || (g == heaviest && pick(++ties) == 0)) {
                    if (g > heaviest)
                        ties = 1;
                    heaviest = g;
                    incoming = covers[i];
                }
            }
            // All candidates looked at were passed over; any orbit meeting the draw will do, so
            // that the move still happens.
            if (incoming < 0)
                incoming = covers[pick(coverage.coversCount(draw))];
            coverage.add(incoming);
            changed[static_cast<size_t>(incoming)] = move;
            // The incoming orbit is kept, so the loop stops when it is alone, even if it exceeds
            // the budget by itself. While two or more are selected, there is another one to drop.
            while (coverage.weight() > budget && coverage.selected().size() > 1) {
                int drop = -1;
                long long lightest = -1;
                ties = 0;
                for (int orbit : coverage.selected()) {
                    if (orbit == incoming)
                        continue;
                    const long long l = coverage.weightedLoss(orbit, weights);
                    if (drop < 0 || l < lightest || (l == lightest && pick(++ties) == 0)) {
                        if (drop < 0 || l < lightest)
                            ties = 1;
                        lightest = l;
                        drop = orbit;
                    }
                }
                coverage.remove(drop);
                changed[static_cast<size_t>(drop)] = move;
            }
            for (int i = 0; i < coverage.missedCount(); ++i)
                ++weights[static_cast<size_t>(coverage.missed(static_cast<size_t>(i)))];
            // Such a move is kept whatever it did to the missed draws; the growing weights, not a
            // temperature, lead the search out of dead ends.
            continue;
        }

        // Bring in an orbit that meets a missed draw (none that meets it can be in already), then
        // take out, of a few orbits drawn at random, the one whose loss is least, until the
        // tickets fit the budget.
        const int draw = coverage.missed(static_cast<size_t>(pick(coverage.missedCount())));
        const int incoming = coverage.coversBegin(draw)[pick(coverage.coversCount(draw))];
        // Taken before the new orbit goes in, so that delta below measures the whole swap.
        const int before = coverage.missedCount();
        coverage.add(incoming);
        removed.clear();
        while (coverage.weight() > budget && coverage.selected().size() > 1) {
            constexpr int Samples = 3;
            int drop = -1;
            int fewest = -1;
            for (int s = 0; s < Samples; ++s) {
                const int orbit = coverage.selected()[static_cast<size_t>(
                    pick(static_cast<int>(coverage.selected().size())))];
                if (orbit == incoming)
                    continue;
                const int loss = coverage.loss(orbit);
                if (fewest < 0 || loss < fewest) {
                    fewest = loss;
                    drop = orbit;
                }
            }
            // All samples hit the incoming orbit. With at least two selected, drawing again finds
            // another in time.
            if (drop < 0)
                continue;
            coverage.remove(drop);
            removed.push_back(drop);
        }
        const int delta = coverage.missedCount() - before;
        // A swap that misses no more draws than before is kept, a worse one with chance exp(-delta
        // / temperature): 2 more at temperature 1 passes about 14 times in 100. One still over the
        // budget, as when the incoming orbit alone exceeds it, is refused.
        if (coverage.weight() <= budget &&
            (delta <= 0 || unit(random) < std::exp(-delta / temperature)))
            continue;
        // Puts the selection back as it was. The counts are plain sums, so the order of these
        // steps does not change them.
        coverage.remove(incoming);
        for (int orbit : removed)
            coverage.add(orbit);
    }
    result.moves = move;
    result.seconds = elapsed();
    // Checks the tickets one by one, without the orbits or their tables, so that an error in those
    // ends in an exception rather than in a wheel that breaks its guarantee.
    if (!result.blocks.empty() && !proveWheel(design, result.blocks).holds)
        throw std::logic_error("the orbit search lost its guarantee");
    return result;
}
