// Shrinks a wheel table by exact repair (lottery/wheelrepair.h): one ticket fewer, then a few
// tickets near a missed draw at a time replaced by as many, found exhaustively, that meet it and
// every draw only they met. Writes the table only when the result is proven and smaller.
//
//   wheelrepair <code> <v> [--removed K] [--patience N] [--tenure T] [--restart R]
//               [--seconds S] [--seed N] [--dir FOLDER] [--verbose 0|1] [--near-miss FILE]
//
// code is 65, 64, 54, 55 or 44; K tickets (1 to 4, default 3) are replaced at a time; after N
// tries in a row that meet no missed draw (default 200), tickets are traded at random; with
// --tenure, a missed draw may be met by missing another not met that way in the last T tries;
// with --restart, after R tries with no smaller wheel, it starts again from the smallest.
// Prints one line: the shipped size, the size reached, the repairs tried and the seconds spent;
// with --verbose, the size tried and the draws missed now and then. With --near-miss, the tickets
// one fewer that missed the fewest draws are written to FILE with greedy tickets added for those
// draws: a proven start unlike the table for another search, whose first step takes them out.

#include "wheelrepair.h"
#include "wheelsearch.h"
#include "wheeltablefiles.h"
#include "wheeltables.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    TableArguments arguments;
    if (!arguments.read(argc, argv,
                        "usage: wheelrepair <65|64|54|55|44> <v> [--removed K] [--patience N] "
                        "[--tenure T] [--restart R] [--seconds S] [--seed N] [--dir FOLDER] "
                        "[--verbose 0|1] [--near-miss FILE]"))
        return 2;
    WheelRepairOptions options;
    options.removed = static_cast<int>(arguments.count("--removed", 3));
    options.restartTries = arguments.count("--restart", 0);
    options.tenure = arguments.count("--tenure", 0);
    options.patience = arguments.count("--patience", options.patience);
    options.maxSeconds = arguments.number("--seconds", options.maxSeconds);
    options.seed = arguments.count("--seed", options.seed);
    const bool verbose = arguments.yes("--verbose", false);
    const std::string nearFile = arguments.text("--near-miss", "");
    if (options.removed < 1 || options.removed > 4) {
        std::cerr << "--removed takes 1 to 4 tickets\n";
        return 2;
    }
    const WheelDesign design = arguments.design();
    const std::string name = wheelTableName(arguments.guarantee(), arguments.reds());
    const std::string path = arguments.tablePath(arguments.reds());
    const WheelBlocks shipped = readTable(path, design);
    if (shipped.empty()) {
        std::cerr << path << ": no proven table to repair\n";
        return 1;
    }
    auto last = std::chrono::steady_clock::now();
    options.progress = [&](const WheelSearchProgress &progress) {
        const auto now = std::chrono::steady_clock::now();
        if (verbose && now - last > std::chrono::seconds(5)) {
            last = now;
            std::fprintf(stderr, "best %d trying %d missed %d\n", progress.bestSize,
                         progress.trying, progress.missed);
        }
        return true;
    };
    const WheelRepairResult result = repairWheel(design, shipped, options);
    if (result.blocks.size() < shipped.size())
        writeTable(path, result.blocks);
    if (!nearFile.empty() && !result.nearMiss.empty())
        writeTable(nearFile, completeWheel(design, result.nearMiss, options.seed));
    std::printf("%s shipped %zu reached %zu tried %llu seconds %.1f\n", name.c_str(),
                shipped.size(), result.blocks.size(), static_cast<unsigned long long>(result.tried),
                result.seconds);
    return 0;
}
