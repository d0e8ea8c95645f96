#pragma once
// Whether a benchmark program runs as the test run's smoke test (HALVORN_BENCH_SMOKE, set by
// HalvornBenchSmoke.cmake): then a case does the least work that still runs all of its code,
// once; a normal run measures what it always did.
#include <cstdlib>

inline bool benchSmokeRun()
{
    const char* flag = std::getenv("HALVORN_BENCH_SMOKE");
    return flag != nullptr && *flag != '\0' && *flag != '0';
}
