#pragma once
// A property every input must keep; a broken one stops the fuzzer with the
// input that broke it.

#include <cstdio>
#include <cstdlib>

#define PROVERIT(uslovie)                                                                          \
    do {                                                                                           \
        if (!(uslovie)) {                                                                          \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #uslovie, __FILE__, __LINE__);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
