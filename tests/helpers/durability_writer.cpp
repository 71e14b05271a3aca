// Posts draws to a DATA.db without end, printing each period once post() has returned, so that a
// test can kill it at any moment and check that every printed draw survived.
// Usage: durability_writer <path of DATA.db> <first period number>

#include "drawtable.h"
#include "storeerror.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: durability_writer <DATA.db> <first period number>\n");
        return 2;
    }
    try {
        DrawTable table;
        table.open(argv[1]);
        for (int number = std::atoi(argv[2]); number <= 99999; ++number) {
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
    } catch (const StoreError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
