// The filter's kernels for processors without the popcount instruction.
#define FILTER_KERNEL_SPACE plainkernels
#include "filterkernelbodies.h"
