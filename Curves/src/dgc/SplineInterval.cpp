// Pieces of a spline curve as polynomials, and the memory of the pieces made last.
#include "dgc/SplineInterval.h"

#include <algorithm>
#include <cmath>

namespace Sarnith {

IntervalShapeMemory& IntervalShapeMemory::OfThread()
{
    thread_local IntervalShapeMemory memory;
    return memory;
}

void IntervalShapeMemory::Begin(const void* curve, int count)
{
    owner = curve;
    // A new generation makes every entry unknown without visiting it.
    if (++generation == 0) {
        for (Entry& entry : entries)
            entry.stamp = 0;
        generation = 1;
    }
    entries.resize(static_cast<std::size_t>(std::max(count, 0)), Entry{{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {}, 0});
    cursor = 0;
}

std::size_t IntervalShapeMemory::FirstAtLeast(double x) const
{
    std::size_t lo = 0, hi = entries.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (entries[mid].in.x0 < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

const IntervalShape* IntervalShapeMemory::Search(const void* curve, const IntervalInputs& in)
{
    if (curve != owner || std::isnan(in.x0))
        return nullptr;
    // A piece inserted or dropped since the fit moves the others.
    const std::size_t at = FirstAtLeast(in.x0);
    if (at < entries.size() && entries[at].stamp == generation && entries[at].in.Same(in)) {
        cursor = at + 1;
        return &entries[at].shape;
    }
    return nullptr;
}

} // namespace Sarnith
