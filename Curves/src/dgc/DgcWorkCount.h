// Counts of the work that the point sorts and the densification of extended points do, kept per
// thread in a library built for its tests (SARNITH_COUNT_WORK): a test holds the slow curve files
// to a bound of work, which a loaded machine does not move as it moves their time. In any other
// build the counting compiles to nothing and the counts do not exist.
#pragma once

#include <Sarnith/Sarnith_export.h>

#include <cstdint>

namespace Sarnith {

struct DgcWorkCounts {
    // Points compared (order tests) and points moved by SortPointList and SortLastIntoList.
    std::uint64_t sortSteps = 0;
    // Pairs of neighbours the densification of extended points tested.
    std::uint64_t densifySteps = 0;
};

#ifdef SARNITH_COUNT_WORK
// The calling thread's counts; a test sets them to zero before the work it counts.
SARNITH_EXPORT DgcWorkCounts& DgcWorkCountsOfThread();
inline void CountSortSteps(std::uint64_t steps) { DgcWorkCountsOfThread().sortSteps += steps; }
inline void CountDensifySteps(std::uint64_t steps) { DgcWorkCountsOfThread().densifySteps += steps; }
#else
inline void CountSortSteps(std::uint64_t) {}
inline void CountDensifySteps(std::uint64_t) {}
#endif

} // namespace Sarnith
