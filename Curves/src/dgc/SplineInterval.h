// One piece of a spline curve as a polynomial in the global input, and a memory of the pieces
// made last, so that writing the segments does not make them a second time. Inline: the fit's
// inner loops use these.
#pragma once

#include "dgc/DGC_TCurvePoint.h"
#include "dgc/DgcConstants.h"
#include "dgc/PairedDivision.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Sarnith {

// What a piece's polynomial depends on: its end points and the second derivatives there.
// Filled and compared value by value: these are written and read in the same widths, which
// keeps the processor from waiting on a wide read of values just written one by one.
struct IntervalInputs {
    double x0, y0, x1, y1, m0, m1;

    void Set(const DGC_TCurvePoint& p, const DGC_TCurvePoint& q)
    {
        x0 = p.X;
        y0 = p.Y;
        x1 = q.X;
        y1 = q.Y;
        m0 = p.Y2R;
        m1 = q.Y2L;
    }
    // The same values to the bit (a signed zero or a NaN is a value like any other).
    bool Same(const IntervalInputs& other) const
    {
        return Bits(x0) == Bits(other.x0) && Bits(y0) == Bits(other.y0) && Bits(x1) == Bits(other.x1) &&
               Bits(y1) == Bits(other.y1) && Bits(m0) == Bits(other.m0) && Bits(m1) == Bits(other.m1);
    }

private:
    static std::uint64_t Bits(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
};

// The polynomial a x^3 + b x^2 + c x + d of a piece; falls tells whether the curve falls in
// the piece. The check for a falling piece does not need the constant term: MakeShape leaves
// it out (withConstant false).
struct IntervalShape {
    double a = 0.0, b = 0.0, c = 0.0;
    int degree = 0;
    bool falls = false;
    double d = 0.0;
    bool withConstant = false;
};

// The shape of the piece; secant, when given, is the piece's (y1 - y0) / (x1 - x0). Inline:
// where the shape is used at once, it stays in registers.
inline void MakeShape(const IntervalInputs& in, const double* secant, IntervalShape& shape)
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
    const QuotientPair ab = DividePair(dm, 6.0 * h, m1 * x0 - m0 * x1, -2.0 * h);
    const QuotientPair cTerms = DividePair(x0 * x0 * m1 - x1 * x1 * m0, 2.0 * h, dm * h, 6.0);
    const double a = ab.first;
    const double b = ab.second;
    const double c = cTerms.first + slope - cTerms.second;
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
    const QuotientPair mr = DividePair(b, -3.0 * a, std::sqrt(disc), 6.0 * a);
    const double m = mr.first;
    const double r = mr.second;
    const double lo = std::min(m - r, m + r);
    const double hi = std::max(m - r, m + r);
    const double s = 3.0 * a * m * m + 2.0 * b * m + c;
    if (hi <= x0 + kDgcSplineTolerance || lo >= x1 - kDgcSplineTolerance)
        shape.falls = s > 0.0;
    else if (lo <= x0 + kDgcSplineTolerance && hi >= x1 - kDgcSplineTolerance)
        shape.falls = s < 0.0;
}

inline IntervalShape ShapeOf(const IntervalInputs& in)
{
    IntervalShape shape;
    MakeShape(in, nullptr, shape);
    return shape;
}
// The constant term d of the piece's polynomial of the given degree.
inline double ConstantOf(const IntervalInputs& in, int degree)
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
    default: {
        const QuotientPair terms = DividePair(((x1 - 2.0 * x0) * m1 + (2.0 * x1 - x0) * m0) * x1 * x0,
                                              6.0 * h, y0 * x1 - y1 * x0, h);
        return terms.first + terms.second;
    }
    }
}

// The shapes of the pieces of the curve fitted last, each with the inputs it was made from.
// A piece is taken from here only when its inputs are the same to the bit, so whatever changed
// the curve since, the answer is the one MakeShape gives. Kept by the thread: the pieces are
// made while fitting and read again when the segments are written; the curve that made them
// is noted only so that other curves do not search here in vain.
class IntervalShapeMemory {
public:
    struct Entry {
        IntervalInputs in;
        IntervalShape shape;
        unsigned stamp; // known when it is the generation of the current curve
    };

    // The thread's memory.
    static IntervalShapeMemory& OfThread();
    // Room for the pieces 0..count-1 of the curve, none of them known.
    void Begin(const void* curve, int count)
    {
        owner = curve;
        // A new generation makes every entry unknown without visiting it.
        if (++generation == 0) {
            for (Entry& entry : entries)
                entry.stamp = 0;
            generation = 1;
        }
        entries.resize(static_cast<std::size_t>(std::max(count, 0)),
                       Entry{{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {}, 0});
        cursor = 0;
    }
    // As Begin, but when the memory holds as many pieces of the curve, they stay known: a
    // refit that leaves pieces as they were finds their shapes still (an entry is read only
    // when its inputs are the same to the bit).
    void Resume(const void* curve, int count)
    {
        if (curve == owner && entries.size() == static_cast<std::size_t>(std::max(count, 0))) {
            cursor = 0;
            return;
        }
        Begin(curve, count);
    }
    // The entry of a piece whose inputs and shape are made now, in place; null for a piece
    // beyond the count given to Begin.
    Entry* Make(int piece)
    {
        if (piece < 0 || static_cast<std::size_t>(piece) >= entries.size())
            return nullptr;
        Entry& entry = entries[static_cast<std::size_t>(piece)];
        entry.stamp = generation;
        return &entry;
    }
    // The shape of piece i of the curve begun or resumed last when it is known and was made of
    // the points p and q as they are now, else null.
    const IntervalShape* KnownAt(int piece, const DGC_TCurvePoint& p, const DGC_TCurvePoint& q) const
    {
        if (piece < 0 || static_cast<std::size_t>(piece) >= entries.size())
            return nullptr;
        const Entry& entry = entries[static_cast<std::size_t>(piece)];
        if (entry.stamp != generation)
            return nullptr;
        IntervalInputs now;
        now.Set(p, q);
        return entry.in.Same(now) ? &entry.shape : nullptr;
    }
    // True when the pieces kept are the curve's (as far as they are still its own).
    bool Holds(const void* curve) const { return curve == owner; }
    // The shape of the curve's piece with these inputs when known (valid until the memory is
    // next used), else null. Pieces asked in the order of their inputs are found without a
    // search.
    const IntervalShape* Known(const void* curve, const IntervalInputs& in)
    {
        if (curve == owner && cursor < entries.size()) {
            const Entry& entry = entries[cursor];
            if (entry.stamp == generation && entry.in.Same(in))
                return &entries[cursor++].shape;
            // The piece kept its place but not its inputs (a slope repaired since): the next
            // piece is the next entry's, without a search.
            if (entry.in.x0 == in.x0) {
                ++cursor;
                return nullptr;
            }
        }
        return Search(curve, in);
    }

private:
    const IntervalShape* Search(const void* curve, const IntervalInputs& in)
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
    // The first entry whose x0 is not below x (by bisection; a NaN is found nowhere).
    std::size_t FirstAtLeast(double x) const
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
    const void* owner = nullptr;
    std::vector<Entry> entries;
    std::size_t cursor = 0;
    unsigned generation = 0;
};

} // namespace Sarnith
