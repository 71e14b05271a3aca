#pragma once

#include <cstddef>
#include <exception>
#include <functional>

// The long steps of an import (reading the lines, checking them against the stored draws,
// storing the new ones) tell how far they are: done of total items, every few thousand items and
// once at the end. Returning false stops the step, which then throws ImportCancelled; a storing
// step stopped so has stored nothing (its transaction is rolled back).
using ImportProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The user stopped the import. Not a failure: whoever offered the choice says what it left.
class ImportCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "import cancelled"; }
};

// Items between two reports: a few milliseconds of work at most.
inline constexpr std::size_t ImportProgressStep = 2048;

// Tells progress how far the step is; throws ImportCancelled when it says stop.
inline void askToGoOn(const ImportProgress &progress, std::size_t done, std::size_t total)
{
    if (progress && !progress(done, total))
        throw ImportCancelled();
}

// Called with each item done (1 .. total); tells progress every ImportProgressStep items and at
// the end.
inline void reportImportProgress(const ImportProgress &progress, std::size_t done,
                                 std::size_t total)
{
    if (done % ImportProgressStep == 0 || done == total)
        askToGoOn(progress, done, total);
}
