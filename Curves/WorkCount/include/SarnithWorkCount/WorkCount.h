// The work the curve library's point sorts, densification and highlight bump do, counted per
// thread by a curve library built for its tests: a test holds the slow curve files to a bound of
// work, which a loaded machine does not move as it moves their time.
#pragma once

#include <SarnithWorkCount/SarnithWorkCount_export.h>

#include <cstdint>

namespace SarnithWorkCount {

struct Counts {
    // Points compared (order tests) and points moved by the point list's sorts.
    std::uint64_t sortSteps = 0;
    // Pairs of neighbours the densification of extended points tested.
    std::uint64_t densifySteps = 0;
    // Inner points the highlight bump's slope search placed in the point list (each pass that
    // works on the list places two and takes them out again).
    std::uint64_t bumpPointSteps = 0;
};

// The calling thread's counts; a test sets them to zero before the work it counts.
SARNITHWORKCOUNT_EXPORT Counts& CountsOfThread();

} // namespace SarnithWorkCount
