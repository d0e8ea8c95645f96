// The per-thread work counts of a library built for its tests.
#include "dgc/DgcWorkCount.h"

namespace Sarnith {

#ifdef SARNITH_COUNT_WORK
DgcWorkCounts& DgcWorkCountsOfThread()
{
    thread_local DgcWorkCounts counts;
    return counts;
}
#endif

} // namespace Sarnith
