// The work the point sorts, the densification of extended points and the highlight bump do,
// counted in a library built for its tests (SARNITH_COUNT_WORK) into the counts of the library
// SarnithWorkCount, which the tests read; this library exports nothing of them. In any other
// build the counting compiles to nothing.
#pragma once

#include <cstdint>

#ifdef SARNITH_COUNT_WORK
#include <SarnithWorkCount/WorkCount.h>
#endif

namespace Sarnith {

#ifdef SARNITH_COUNT_WORK
inline void CountSortSteps(std::uint64_t steps) { SarnithWorkCount::CountsOfThread().sortSteps += steps; }
inline void CountDensifySteps(std::uint64_t steps) { SarnithWorkCount::CountsOfThread().densifySteps += steps; }
inline void CountBumpPointSteps(std::uint64_t steps) { SarnithWorkCount::CountsOfThread().bumpPointSteps += steps; }
#else
inline void CountSortSteps(std::uint64_t) {}
inline void CountDensifySteps(std::uint64_t) {}
inline void CountBumpPointSteps(std::uint64_t) {}
#endif

} // namespace Sarnith
