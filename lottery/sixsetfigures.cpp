/*
 * Builds the figure table inside a static initializer, which C++ runs once even under racing
 * threads, with the kernel picked by what the processor offers.
 */
#include "sixsetfigures.h"

#include "filterkernels.h"

#include <vector>

const uint8_t *sixsets::packedFigures()
{
    static const std::vector<uint8_t> figures = [] {
        std::vector<uint8_t> v;
        v.reserve(std::size_t(Count) + 64);
        if (processorCountsBits())
            popcountkernels::packSixSetFigures(v);
        else
            plainkernels::packSixSetFigures(v);
        v.resize(std::size_t(Count) + 64, 0);
        return v;
    }();
    return figures.data();
}
