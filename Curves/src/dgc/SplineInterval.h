// One piece of a spline curve as a polynomial in the global input, and a memory of the pieces
// made last, so that writing the segments does not make them a second time.
#pragma once

#include "dgc/DGC_TCurvePoint.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace Sarnith {

// What a piece's polynomial depends on: its end points and the second derivatives there.
struct IntervalInputs {
    double x0, y0, x1, y1, m0, m1;

    static IntervalInputs Of(const DGC_TCurvePoint& p, const DGC_TCurvePoint& q)
    {
        return {p.X, p.Y, q.X, q.Y, p.Y2R, q.Y2L};
    }
    // The same values to the bit (a signed zero or a NaN is a value like any other).
    bool Same(const IntervalInputs& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};

// The polynomial a x^3 + b x^2 + c x (+ d) of a piece, without the constant term, which the
// check for a falling piece does not need; falls tells whether the curve falls in the piece.
struct IntervalShape {
    double a, b, c;
    int degree;
    bool falls;
};

IntervalShape ShapeOf(const IntervalInputs& in);
// The constant term d of the piece's polynomial of the given degree.
double ConstantOf(const IntervalInputs& in, int degree);

// The shapes of the pieces of the curve fitted last, each with the inputs it was made from.
// A piece is taken from here only when its inputs are the same to the bit, so whatever changed
// the curve since, the answer is the one ShapeOf gives. Kept by the thread: the pieces are made
// while fitting and read again when the segments are written; the curve that made them is
// noted only so that other curves do not search here in vain.
class IntervalShapeMemory {
public:
    static IntervalShapeMemory& OfThread();
    // Room for the pieces 0..count-1 of the curve, none of them known.
    void Begin(const void* curve, int count);
    void Keep(int piece, const IntervalInputs& in, const IntervalShape& shape)
    {
        if (piece >= 0 && static_cast<std::size_t>(piece) < entries.size())
            entries[static_cast<std::size_t>(piece)] = {in, shape, true};
    }
    // ShapeOf(in), taken from here when the curve's piece with these inputs is known. Pieces
    // asked in the order of their inputs are found without a search.
    IntervalShape Find(const void* curve, const IntervalInputs& in)
    {
        // Mostly the piece after the last one found.
        if (curve == owner && cursor < entries.size() && entries[cursor].known && entries[cursor].in.Same(in))
            return entries[cursor++].shape;
        return Search(curve, in);
    }

private:
    IntervalShape Search(const void* curve, const IntervalInputs& in);
    struct Entry {
        IntervalInputs in;
        IntervalShape shape;
        bool known;
    };
    // The first entry whose x0 is not below x (by bisection; a NaN is found nowhere).
    std::size_t FirstAtLeast(double x) const;
    const void* owner = nullptr;
    std::vector<Entry> entries;
    std::size_t cursor = 0;
};

} // namespace Sarnith
