// The per-thread work counts of a curve library built for its tests.
#include <SarnithWorkCount/WorkCount.h>

namespace SarnithWorkCount {

Counts& CountsOfThread()
{
    thread_local Counts counts;
    return counts;
}

} // namespace SarnithWorkCount
