#pragma once

#include <cstdio>
#include <cstdlib>

// A property that does not hold is a finding like a crash: the message says which, and the abort
// makes libFuzzer keep the input that shows it.
inline void fuzzRequire(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}
