// Writes to table files without end, printing what is done once the call has returned, so that a
// test can kill it at any moment and check what survived.
// Usage: durability_writer <path of DATA.db> <first period number>
//        posts draws to the table, printing each period once post() has returned;
//        durability_writer --create <folder>
//        creates <folder>/1/DATA.db, <folder>/2/DATA.db, ..., printing each number once made.

#include "drawtable.h"
#include "storeerror.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

void postDraws(const char *path, int first)
{
    DrawTable table;
    table.open(path);
    for (int number = first; number <= 99999; ++number) {
        char period[16];
        std::snprintf(period, sizeof period, "%05d", number);
        table.insert();
        table.setFieldText("BH", period);
        for (int ball = 1; ball <= 7; ++ball)
            table.setFieldText("H" + std::to_string(ball),
                               std::to_string((number + ball) % 33 + 1));
        table.post();
        std::printf("%s\n", period);
        std::fflush(stdout);
    }
}

void createTables(const std::string &folder)
{
    for (int number = 1;; ++number) {
        const std::string subfolder = folder + "/" + std::to_string(number);
        ::mkdir(subfolder.c_str(), 0755);
        DrawTable::create(subfolder + "/DATA.db");
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: durability_writer <DATA.db> <first period number>\n"
                             "       durability_writer --create <folder>\n");
        return 2;
    }
    try {
        if (std::string(argv[1]) == "--create")
            createTables(argv[2]);
        else
            postDraws(argv[1], std::atoi(argv[2]));
    } catch (const StoreError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
