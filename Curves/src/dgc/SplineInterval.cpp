// Pieces of a spline curve as polynomials, and the memory of the pieces made last.
#include "dgc/SplineInterval.h"

#include <algorithm>
#include <cmath>

namespace Sarnith {

double ConstantOf(const IntervalInputs& in, int degree)
{
    const double x0 = in.x0, y0 = in.y0, x1 = in.x1, y1 = in.y1, m0 = in.m0, m1 = in.m1;
    const double h = x1 - x0;
    switch (degree) {
    case 0:
        return y0;
    case 1:
        return (y0 * x1 - y1 * x0) / h;
    case 2:
        return (y0 * x1 - y1 * x0) / h + x1 * x0 * m0 / 2.0;
    default:
        return ((x1 - 2.0 * x0) * m1 + (2.0 * x1 - x0) * m0) * x1 * x0 / (6.0 * h) + (y0 * x1 - y1 * x0) / h;
    }
}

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
