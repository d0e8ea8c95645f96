// The check of fuzz entry points (header only, like FuzzInputFile.h): a broken promise ends the
// run with the condition and its line, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define HALVORN_FUZZ_CHECK(condition)                                                            \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__);          \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)
