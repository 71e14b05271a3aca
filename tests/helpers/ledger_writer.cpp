// Adds bets to a ledger file without end, printing what is done once the call has returned, so
// that a test can kill it at any moment and check what survived.
// Usage: ledger_writer <path of LEDGER.db> <first batch number>
//        adds batches of three entries in one write each, printing the batch's number once
//        addEntries() has returned. Entry k (0..2) of batch b has the note b and the multiple k
//        + 1.

#include "ledgerfile.h"
#include "storeerror.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ledger_writer <LEDGER.db> <first batch number>\n");
        return 2;
    }
    try {
        LedgerFile file;
        file.open(argv[1]);
        for (int batch = std::atoi(argv[2]);; ++batch) {
            std::vector<LedgerEntryRecord> entries;
            for (int k = 0; k < 3; ++k)
                entries.push_back(
                    {0, "07001", "01 02 03 04 05 06 + 07", k + 1, 0, batch, std::to_string(batch)});
            file.addEntries(entries);
            std::printf("%d\n", batch);
            std::fflush(stdout);
        }
    } catch (const StoreError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
