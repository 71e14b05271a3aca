// Shrinks a wheel table with the weighted search (lottery/wheelweighted.h), starting from the
// smallest proven wheel at hand: the table in the folder, the table for v + 1 with a place taken
// out, or the table for v - 1 with tickets added greedily until the new place is met. Writes the
// table only when the result is proven and smaller.
//
//   wheelweighted <code> <v> [--seconds S] [--seed N] [--tenure T] [--tickets N]
//                 [--lighter 0|1 [--even 0|1]] [--exchange 0|1] [--dir FOLDER]
//                 [--from table|larger|smaller|greedy|best] [--verbose 0|1]
//                 [--group NAME [--orbit-seconds S] [--then S]]
//
// code is 65, 64, 54, 55 or 44; --from picks one start (default best: the smallest of them;
// greedy: a fresh greedy wheel instead); --lighter makes only the swaps that lighten the missed
// draws' weight (--even: or leave it as it is); --exchange trades whole tickets instead of
// swapping places; --tickets weighs the swaps of only that many of the tickets near the missed
// draw each move; --verbose prints the size searched and the draws it misses now and then.
// With --group (a name as wheelGroup takes, e.g. cyc:3,3,3,3,3,3), only wheels that group maps
// onto themselves are searched, from the best wheel of an orbit search of the orbit seconds
// (default 10), and with --then, the search without the group goes on from its result for that
// many seconds. Prints one line: the shipped size, the start's size, the size reached and the
// seconds spent.

#include "wheelweighted.h"
#include "wheeldesign.h"
#include "wheelorbits.h"
#include "wheelsearch.h"
#include "wheeltablefiles.h"
#include "wheeltables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

int main(int argc, char **argv)
{
    TableArguments arguments;
    if (!arguments.read(argc, argv,
                        "usage: wheelweighted <65|64|54|55|44> <v> [--seconds S] [--seed N] "
                        "[--tenure T] [--tickets N] [--lighter 0|1 [--even 0|1]] "
                        "[--exchange 0|1] [--dir FOLDER] "
                        "[--from table|larger|smaller|greedy|best] [--verbose 0|1] "
                        "[--group NAME [--orbit-seconds S] [--then S]]"))
        return 2;
    const WheelGuarantee guarantee = arguments.guarantee();
    const int reds = arguments.reds();
    WeightedWheelOptions options;
    options.maxSeconds = arguments.number("--seconds", 60);
    options.seed = arguments.count("--seed", options.seed);
    options.tenure = static_cast<int>(arguments.count("--tenure", options.tenure));
    options.ticketsPerMove = static_cast<int>(arguments.count("--tickets", options.ticketsPerMove));
    options.onlyLighter = arguments.yes("--lighter", options.onlyLighter);
    options.evenSwaps = arguments.yes("--even", options.evenSwaps);
    options.exchangeTickets = arguments.yes("--exchange", options.exchangeTickets);
    const bool verbose = arguments.yes("--verbose", false);
    const std::string group = arguments.text("--group", "");
    const double thenSeconds = arguments.number("--then", 0);
    const double orbitSeconds = arguments.number("--orbit-seconds", 10);
    const std::string from = arguments.text("--from", "best");
    const WheelDesign design = arguments.design();
    const std::string name = wheelTableName(guarantee, reds);
    const std::string path = arguments.tablePath(reds);
    auto tableOf = [&](int v) {
        return readTable(arguments.tablePath(v), wheelDesign(guarantee, v));
    };

    const WheelBlocks shipped = tableOf(reds);
    WheelBlocks start;
    auto consider = [&](const std::string &which, const WheelBlocks &candidate) {
        if ((from == "best" || from == which) && !candidate.empty() &&
            proveWheel(design, candidate).holds &&
            (start.empty() || candidate.size() < start.size()))
            start = candidate;
    };
    consider("table", shipped);
    if (reds < MaxWheelReds)
        consider("larger", withoutLastPlace(tableOf(reds + 1), reds));
    if (reds > MinWheelReds)
        consider("smaller", completeWheel(design, tableOf(reds - 1), options.seed));
    if (from == "greedy")
        start = greedyWheel(design, options.seed);
    if (!group.empty()) {
        try {
            options.group = wheelGroup(group, reds);
        } catch (const std::invalid_argument &error) {
            std::cerr << error.what() << "\n";
            return 2;
        }
        WheelSearchOptions orbitOptions;
        orbitOptions.maxSeconds = orbitSeconds;
        orbitOptions.maxMoves = ~uint64_t(0);
        orbitOptions.weightedDraws = true;
        orbitOptions.seed = options.seed;
        start = searchOrbitWheel(design, options.group, orbitOptions).blocks;
        std::printf("%s group %s orbit search reached %zu\n", name.c_str(), group.c_str(),
                    start.size());
    }
    if (start.empty()) {
        std::cerr << name << ": no proven wheel to start from\n";
        return 1;
    }

    uint64_t calls = 0;
    if (verbose) {
        options.progress = [&](int best, int trying, int missed) {
            if (++calls % 25 == 0)
                std::fprintf(stderr, "best %d trying %d missed %d\n", best, trying, missed);
            return true;
        };
    }
    WeightedWheelResult result = searchWeightedWheel(design, options, start);
    if (!options.group.generators.empty() && thenSeconds > 0) {
        std::printf("%s group %s reached %zu\n", name.c_str(), group.c_str(), result.blocks.size());
        WeightedWheelOptions after = options;
        after.group = WheelGroup();
        after.maxSeconds = thenSeconds;
        const WheelBlocks symmetric = result.blocks;
        const double seconds = result.seconds;
        result = searchWeightedWheel(design, after, symmetric);
        result.seconds += seconds;
    }
    if (!proveWheel(design, result.blocks).holds) {
        std::cerr << name << ": not proven\n";
        return 1;
    }
    if (shipped.empty() || result.blocks.size() < shipped.size())
        writeTable(path, result.blocks);
    std::printf("%s shipped %zu start %zu reached %zu seconds %.1f moves %llu\n", name.c_str(),
                shipped.size(), start.size(), result.blocks.size(), result.seconds,
                static_cast<unsigned long long>(result.moves));
    return 0;
}
