// The filter's kernels for processors with the popcount instruction. Everything they include
// comes first, built as usual; only the kernels' own code below is built for such processors.
#include "filterkernels.h"
#include "referencewalk.h"

#if defined(__x86_64__)
#pragma GCC target("popcnt")
#endif

#define FILTER_KERNEL_SPACE popcountkernels
#include "filterkernelbodies.h"

bool redfilter::processorCountsBits()
{
#if defined(__x86_64__)
    static const bool counts = __builtin_cpu_supports("popcnt");
    return counts;
#else
    return true;
#endif
}
