// Pieces of a spline curve as polynomials, and the memory of the pieces made last.
#include "dgc/SplineInterval.h"

#include <algorithm>
#include <cmath>

namespace Sarnith {

namespace {
constexpr double kTiny = 1e-7;
} // namespace

void MakeShape(const IntervalInputs& in, const double* secant, IntervalShape& shape)
{
    const double x0 = in.x0, y0 = in.y0, x1 = in.x1, y1 = in.y1, m0 = in.m0, m1 = in.m1;
    const double h = x1 - x0;
    const double dy = y1 - y0;
    const double dm = m1 - m0;
    shape.withConstant = false;
    shape.falls = false;
    if (std::fabs(dy) < 1e-4 || std::fabs(h) < 1e-12) {
        // Flat, or without width (a refit of coincident inputs): nothing to fall.
        shape.a = shape.b = shape.c = 0.0;
        shape.degree = 0;
        return;
    }
    const double slope = secant != nullptr ? *secant : dy / h;
    if (std::fabs(dm) < 1e-4) {
        shape.a = 0.0;
        if (std::fabs(m0) >= 1e-4) {
            shape.b = m0 / 2.0;
            shape.c = (x0 * x0 - x1 * x1) * m0 / (2.0 * h) + slope;
            shape.degree = 2;
        } else {
            shape.b = 0.0;
            shape.c = slope;
            shape.degree = 1;
        }
        return;
    }
    const double a = dm / (6.0 * h);
    const double b = (m1 * x0 - m0 * x1) / (-2.0 * h);
    const double c = (x0 * x0 * m1 - x1 * x1 * m0) / (2.0 * h) + slope - dm * h / 6.0;
    shape.a = a;
    shape.b = b;
    shape.c = c;
    shape.degree = 3;
    shape.falls = true;
    if (dy < 0.0)
        return;
    const double disc = 4.0 * b * b - 12.0 * a * c;
    if (disc <= 1e-7) {
        shape.falls = false;
        return;
    }
    const double m = b / (-3.0 * a);
    const double r = std::sqrt(disc) / (6.0 * a);
    const double lo = std::min(m - r, m + r);
    const double hi = std::max(m - r, m + r);
    const double s = 3.0 * a * m * m + 2.0 * b * m + c;
    if (hi <= x0 + kTiny || lo >= x1 - kTiny)
        shape.falls = s > 0.0;
    else if (lo <= x0 + kTiny && hi >= x1 - kTiny)
        shape.falls = s < 0.0;
}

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

const IntervalShape& IntervalShapeMemory::Search(const void* curve, const IntervalInputs& in)
{
    if (curve == owner && !std::isnan(in.x0)) {
        // A piece inserted or dropped since the fit moves the others.
        const std::size_t at = FirstAtLeast(in.x0);
        if (at < entries.size() && entries[at].stamp == generation && entries[at].in.Same(in)) {
            cursor = at + 1;
            return entries[at].shape;
        }
    }
    MakeShape(in, nullptr, made);
    return made;
}

} // namespace Sarnith
