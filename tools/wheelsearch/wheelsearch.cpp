// Searches a smaller wheel for one guarantee and v, starting from the best proven one at hand:
// the table in the folder, the table for v + 1 with its last place taken out, the table for
// v - 1 with greedy tickets added for the draws it misses, a known construction, or the best
// wheel a search over the orbits of a group finds. Writes the table only when the result is
// proven and smaller.
//
//   wheelsearch <code> <v> [--seconds S] [--temperature T] [--tabu TENURE] [--seed N]
//               [--fresh SIZE] [--from-smaller 0|1] [--from-golay 0|1] [--from-heptads 0|1]
//               [--dir FOLDER]
//               [--reached FILE]
//               [--group NAME|cyclic|all ... [--orbit-seconds S] [--orbit-weights 0|1]
//                [--orbit-temperature T] [--from-orbits 0|1]]
//
// code is 65, 64, 54, 55 or 44. With --group (given once or more; cyclic and all: the groups
// wheelGroupNames offers for v), the orbits of each group are searched first, the orbit seconds
// (default: the seconds) shared among the groups, weighing the missed draws (or annealed with
// --orbit-weights 0), each result a start like the others; then the place-by-place search goes on
// from the best start for the seconds: annealed, or with --tabu a tabu search (the best swap of
// every ticket one place short of a missed draw, a place taken out kept out for about TENURE
// moves). --fresh SIZE starts it from that many random tickets instead, --from-smaller 1 from the
// table for v - 1 and its added tickets, however many they are, --from-golay 1 from the octads of
// S(5, 8, 24) on the v places and greedy tickets, --from-heptads 1 the same from the heptads of
// S(4, 7, 23) (the octads through one point), --from-orbits 1 from the smallest
// wheel the orbit searches found, even when the table is smaller (a wheel in another place, from
// which the tabu search has gone below the table). --reached FILE writes the proven
// wheel the search ended with to FILE whatever its size, so that a long run that stopped in
// another place than the table (from the table for v - 1, say) can go on from there: copy it
// as the table into a folder of its own and search that folder.
// Prints a line for each group and one for the table: the size it started from, the size reached
// and the seconds spent.

#include "wheelsearch.h"
#include "wheeldesign.h"
#include "wheelorbits.h"
#include "wheeltablefiles.h"
#include "wheeltables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The Steiner system S(5, 6, 12): the images of {inf, 1, 3, 4, 5, 9} (infinity and the squares
// mod 11) under x -> (ax + b) / (cx + d), ad - bc a nonzero square mod 11; 132 blocks, each set
// of five places in exactly one. Place 11 stands for infinity.
WheelBlocks steiner5612()
{
    constexpr int p = 11;
    constexpr int infinity = 11;
    auto inverse = [](int a) {
        for (int i = 1; i < p; ++i)
            if (a * i % p == 1)
                return i;
        return 0;
    };
    auto isSquare = [](int a) {
        for (int i = 1; i < p; ++i)
            if (i * i % p == a)
                return true;
        return false;
    };
    auto apply = [&](int a, int b, int c, int d, int x) {
        if (x == infinity)
            return c == 0 ? infinity : a * inverse(c) % p;
        const int num = (a * x + b) % p;
        const int den = (c * x + d) % p;
        return den == 0 ? infinity : num * inverse(den) % p;
    };
    const int base[] = {infinity, 1, 3, 4, 5, 9};
    std::set<WheelBlock> blocks;
    for (int a = 0; a < p; ++a)
        for (int b = 0; b < p; ++b)
            for (int c = 0; c < p; ++c)
                for (int d = 0; d < p; ++d) {
                    const int det = ((a * d - b * c) % p + p) % p;
                    if (det == 0 || !isSquare(det))
                        continue;
                    WheelBlock block = 0;
                    for (int x : base)
                        block |= WheelBlock(1) << apply(a, b, c, d, x);
                    blocks.insert(block);
                }
    return WheelBlocks(blocks.begin(), blocks.end());
}

// The Steiner system S(5, 8, 24): the 759 words of weight 8 of the extended binary Golay code,
// the cyclic code of length 23 with generator x^11 + x^10 + x^6 + x^5 + x^4 + x^2 + 1 and a
// parity place (23) added. Each set of five of the 24 points lies in exactly one of them.
std::vector<uint32_t> golayOctads()
{
    constexpr uint32_t generator = 0b110001110101;
    uint32_t rows[12];
    for (int shift = 0; shift < 12; ++shift) {
        const uint32_t word = generator << shift;
        rows[shift] = word | (uint32_t(__builtin_popcount(word) & 1) << 23);
    }
    std::vector<uint32_t> octads;
    for (uint32_t combination = 0; combination < (1u << 12); ++combination) {
        uint32_t word = 0;
        for (int i = 0; i < 12; ++i)
            if (combination >> i & 1)
                word ^= rows[i];
        if (__builtin_popcount(word) == 8)
            octads.push_back(word);
    }
    if (octads.size() != 759)
        throw std::logic_error("the Golay code's octads are not 759");
    return octads;
}

// A start made from S(5, 8, 24) on the wheel's places, its other 24 - v points left out: every
// octad that keeps six places is a ticket; one that keeps four or five is filled up with the
// places that meet the most draws not yet met (none, when that would meet none: over fewer
// places the octads overlap); then greedy tickets are added for the draws that are still missed.
// Over 20 places 240 octads keep six, 64 five and 5 four: a regular start, larger than the table,
// from which the tabu search went below the other starts for 中4保4.
//
// With heptads, the same from S(4, 7, 23) instead: the octads through point 23, that point taken
// out, the other 23 - v points left out. Any two heptads share at most three points, so the
// tickets they give share no set of four: over 20 places 120 heptads keep six places, each of
// their 1,800 sets of four met exactly once, 48 keep five and 5 four. From this start the tabu
// search reached 382 tickets for 中4保4 over 20 reds, where from the others it stayed above 405.
WheelBlocks golayStart(const WheelDesign &design, uint64_t seed, bool heptads)
{
    if (heptads && design.points > 23)
        throw std::invalid_argument("S(4,7,23) has 23 points");
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    const SubsetRanks draws(design.points, design.condition);
    const SubsetRanks blocks(design.points, design.block);
    std::vector<char> met(static_cast<size_t>(draws.count()));
    // For every ticket there is, the draws not yet met that it would meet.
    int meets = 0;
    forEachSetMeeting(blocks.mask(0), all, design.condition, design.hits,
                      [&](WheelBlock) { ++meets; });
    std::vector<int> gain(static_cast<size_t>(blocks.count()), meets);
    auto gainOf = [&](WheelBlock block) {
        return gain[static_cast<size_t>(blocks.rank(block))];
    };
    WheelBlocks tickets;
    auto take = [&](WheelBlock block) {
        forEachSetMeeting(block, all, design.condition, design.hits, [&](WheelBlock draw) {
            char &m = met[draws.rank(draw)];
            if (m)
                return;
            m = 1;
            forEachSetMeeting(draw, all, design.block, design.hits, [&](WheelBlock ticket) {
                --gain[static_cast<size_t>(blocks.rank(ticket))];
            });
        });
        tickets.push_back(block);
    };
    // The 24 points shuffled first: the automorphisms of S(5, 8, 24) map any choice of the points
    // left out (and of the point the heptads go through) onto any other, so this changes only the
    // order of the octads' tickets and so which of the tied tickets the greedy rule takes.
    std::mt19937_64 random(seed);
    std::vector<int> point(24);
    std::iota(point.begin(), point.end(), 0);
    std::shuffle(point.begin(), point.end(), random);
    std::vector<uint32_t> octads;
    for (uint32_t octad : golayOctads()) {
        uint32_t image = 0;
        for (int p = 0; p < 24; ++p)
            if (octad >> p & 1)
                image |= uint32_t(1) << point[static_cast<size_t>(p)];
        octads.push_back(image);
    }
    std::shuffle(octads.begin(), octads.end(), random);
    for (int kept = design.block; kept >= design.block - 2; --kept) {
        for (uint32_t octad : octads) {
            if (heptads && !(octad >> 23 & 1))
                continue;
            const WheelBlock places = octad & all;
            if (__builtin_popcount(places) != kept)
                continue;
            WheelBlock best = 0;
            int bestCount = -1;
            int ties = 0;
            forEachSubset(all & ~places, design.block - kept, [&](WheelBlock extra) {
                const int count = gainOf(places | extra);
                if (count < bestCount)
                    return;
                ties = count == bestCount ? ties + 1 : 1;
                if (ties == 1 || random() % static_cast<uint64_t>(ties) == 0) {
                    bestCount = count;
                    best = places | extra;
                }
            });
            if (bestCount > 0)
                take(best);
        }
    }
    // The rest by the plain greedy rule over every ticket there is (ties broken at random).
    for (;;) {
        int best = -1;
        int ties = 0;
        for (int t = 0; t < blocks.count(); ++t) {
            const int g = gain[static_cast<size_t>(t)];
            if (g == 0 || (best >= 0 && g < gain[static_cast<size_t>(best)]))
                continue;
            ties = best >= 0 && g == gain[static_cast<size_t>(best)] ? ties + 1 : 1;
            if (ties == 1 || random() % static_cast<uint64_t>(ties) == 0)
                best = t;
        }
        if (best < 0)
            break;
        take(blocks.mask(best));
    }
    return tickets;
}

} // namespace

int main(int argc, char **argv)
{
    TableArguments arguments;
    if (!arguments.read(argc, argv,
                        "usage: wheelsearch <65|64|54|55|44> <v> [--seconds S] [--temperature T] "
                        "[--seed N] [--final T] [--cycle MOVES] [--best 0|1] [--tabu TENURE] "
                        "[--from-smaller 0|1] [--from-golay 0|1] [--from-heptads 0|1] "
                        "[--fresh SIZE [--grow MOVES]] [--dir FOLDER] "
                        "[--reached FILE] "
                        "[--group NAME|cyclic|all ...] "
                        "[--orbit-seconds S] [--orbit-weights 0|1] [--orbit-temperature T] "
                        "[--from-orbits 0|1]",
                        6, MaxWheelPoints))
        return 2;
    const WheelGuarantee guarantee = arguments.guarantee();
    const int reds = arguments.reds();
    WheelSearchOptions options;
    options.maxSeconds = arguments.number("--seconds", 60);
    options.maxMoves = ~uint64_t(0);
    options.temperature = arguments.number("--temperature", options.temperature);
    options.seed = arguments.count("--seed", options.seed);
    options.finalTemperature = arguments.number("--final", options.finalTemperature);
    options.cycleMoves = arguments.count("--cycle", options.cycleMoves);
    options.growMoves = arguments.count("--grow", options.growMoves);
    options.randomStart = static_cast<int>(arguments.count("--fresh", 0));
    options.bestSwap = arguments.yes("--best", options.bestSwap);
    options.tabuTenure = static_cast<int>(arguments.count("--tabu", 0));
    const bool fromSmaller = arguments.yes("--from-smaller", false);
    const bool fromGolay = arguments.yes("--from-golay", false);
    const bool fromHeptads = arguments.yes("--from-heptads", false);
    const bool fromOrbits = arguments.yes("--from-orbits", false);
    const std::vector<std::string> groups = arguments.all("--group");
    const bool orbitWeights = arguments.yes("--orbit-weights", true);
    const double orbitSeconds = arguments.number("--orbit-seconds", -1);
    const double orbitTemperature = arguments.number("--orbit-temperature", -1);
    const WheelDesign design = arguments.design();
    const std::string name = wheelTableName(guarantee, reds);
    const std::string path = arguments.tablePath(reds);

    WheelBlocks start = readTable(path, design);
    const size_t shipped = start.size();
    auto consider = [&](const WheelBlocks &candidate) {
        if (!candidate.empty() && proveWheel(design, candidate).holds &&
            (start.empty() || candidate.size() < start.size()))
            start = candidate;
    };
    if (reds < MaxWheelPoints) {
        const WheelDesign larger = wheelDesign(guarantee, reds + 1);
        consider(withoutLastPlace(readTable(arguments.tablePath(reds + 1), larger), design.points));
    }
    if (reds > MinWheelReds) {
        const WheelDesign smaller = wheelDesign(guarantee, reds - 1);
        const WheelBlocks fewer = readTable(arguments.tablePath(reds - 1), smaller);
        if (!fewer.empty()) {
            const WheelBlocks grown = completeWheel(design, fewer, options.seed);
            if (fromSmaller)
                start = grown;
            consider(grown);
        }
    }
    if (guarantee == WheelGuarantee::Five5 && reds == 12)
        consider(steiner5612());
    if (fromGolay || fromHeptads) {
        start = golayStart(design, options.seed, fromHeptads);
        std::printf("%s start from %s %zu\n", name.c_str(), fromHeptads ? "S(4,7,23)" : "S(5,8,24)",
                    start.size());
        std::fflush(stdout);
    }

    std::vector<std::string> named;
    for (const std::string &group : groups) {
        if (group == "cyclic" || group == "all") {
            for (const std::string &one : wheelGroupNames(reds, group == "all"))
                named.push_back(one);
        } else {
            named.push_back(group);
        }
    }
    if (!named.empty()) {
        WheelBlocks smallestOrbits;
        for (const std::string &group : named) {
            WheelSearchOptions orbitOptions = options;
            orbitOptions.maxSeconds = (orbitSeconds >= 0 ? orbitSeconds : options.maxSeconds) /
                                      static_cast<double>(named.size());
            orbitOptions.weightedDraws = orbitWeights;
            if (orbitTemperature > 0)
                orbitOptions.temperature = orbitTemperature;
            WheelGroup wheelGroupFound;
            try {
                wheelGroupFound = wheelGroup(group, reds);
            } catch (const std::invalid_argument &error) {
                std::cerr << error.what() << "\n";
                return 2;
            }
            const WheelSearchResult orbits =
                searchOrbitWheel(design, wheelGroupFound, orbitOptions);
            std::printf("%s group %s reached %zu seconds %.1f moves %llu\n", name.c_str(),
                        group.c_str(), orbits.blocks.size(), orbits.seconds,
                        static_cast<unsigned long long>(orbits.moves));
            std::fflush(stdout);
            consider(orbits.blocks);
            if (!orbits.blocks.empty() &&
                (smallestOrbits.empty() || orbits.blocks.size() < smallestOrbits.size()))
                smallestOrbits = orbits.blocks;
        }
        if (fromOrbits && !smallestOrbits.empty())
            start = smallestOrbits;
    }

    const WheelSearchResult result =
        searchWheel(design, options, options.randomStart > 0 ? WheelBlocks() : start);
    const WheelBlocks &best =
        !start.empty() && (result.blocks.empty() || start.size() <= result.blocks.size())
            ? start
            : result.blocks;
    if (!proveWheel(design, best).holds) {
        std::cerr << name << ": not proven\n";
        return 1;
    }
    if (shipped == 0 || best.size() < shipped)
        writeTable(path, best);
    const std::string reached = arguments.text("--reached", "");
    if (!reached.empty())
        writeTable(reached, best);
    std::printf("%s shipped %zu start %zu reached %zu seconds %.1f moves %llu\n", name.c_str(),
                shipped, start.size(), best.size(), result.seconds,
                static_cast<unsigned long long>(result.moves));
    return 0;
}
