// Optimised curve: the highlight bump between the zero range and the bump end.
#include "dgc/DGC_TOptimizedCurve.h"

#include "Log.h"
#include "dgc/DgcConstants.h"
#include "dgc/DgcWorkCount.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Sarnith {

namespace {
// The slope adjustment of 0.01 per pass covers the whole slope range 0..100 about twice.
constexpr int kMaxBumpPasses = 20000;

// Finds a start slope that came round again at the same point count, and how many whole rounds
// of passes lie before the last passes; after one skip it looks no more.
class CycleOfPasses {
public:
    int PassesToSkip(double slope, int pointCount, int pass, int passes)
    {
        if (skipped)
            return 0;
        std::uint64_t bits;
        std::memcpy(&bits, &slope, sizeof bits);
        if (pointCount != count) {
            count = pointCount;
            tortoise = bits;
            distance = 0;
            power = 1;
            return 0;
        }
        ++distance;
        if (bits == tortoise) {
            // This pass starts as the one distance passes before it: so does every later pass.
            skipped = true;
            return (passes - pass - 1) / distance * distance;
        }
        if (distance == power) {
            tortoise = bits;
            power *= 2;
            distance = 0;
        }
        return 0;
    }

private:
    int count = -1;
    std::uint64_t tortoise = 0;
    int distance = 0;
    int power = 1;
    bool skipped = false;
};

bool FiniteAndNotNegativeZero(double v)
{
    return std::isfinite(v) && !std::signbit(v);
}

} // namespace

bool DGC_TOptimizedCurve::InnerPointsLeaveTheList(double q1x, double q1y, double q2x, double q2y) const
{
    // Both are added (room for two), delete no point (none within the tolerance of either, nor
    // the second of the first) and sort after the first point; taking them out again then finds
    // the two.
    auto near = [](double x0, double y0, double x1, double y1) {
        return std::fabs(x0 - x1) < kDgcSplineTolerance && std::fabs(y0 - y1) < kDgcSplineTolerance;
    };
    if (!std::isfinite(q1x) || !std::isfinite(q1y) || !std::isfinite(q2x) || !std::isfinite(q2y) ||
        NrOfPoints < 1 || NrOfPoints + 2 > MaxNrOfPoints || near(q2x, q2y, q1x, q1y) ||
        SortsAfter(*Points[0], q1x, q1y) || SortsAfter(*Points[0], q2x, q2y))
        return false;
    for (int i = 0; i < NrOfPoints; ++i)
        if (near(Points[i]->X, Points[i]->Y, q1x, q1y) || near(Points[i]->X, Points[i]->Y, q2x, q2y))
            return false;
    return true;
}

void DGC_TOptimizedCurve::AddLeftBump()
{
    if (BumpLeft == 0 || !(LeftBumpRange > 0.0) || NrOfPoints < 1)
        return;
    const double xe = LeftBumpRange + XMin;
    BumpParams[0] = xe;
    int i = 0;
    while (i < NrOfPoints && X(i) < xe)
        ++i;
    if (i >= NrOfPoints || i == 0)
        return;
    const double ye = GetValue(xe);
    BumpParams[1] = ye;

    double a, b, c, d;
    int degree;
    if (GetIntervalPolynomial(i - 1, i, &a, &b, &c, &d, &degree)) {
        LogMessage(4, 2,
                   NumberText::format("Interval [%.1f%%,%.1f%%] contains points with negative slopes\n",
                                      100.0 * X(i - 1), 100.0 * X(i)));
        a = b = c = 0.0;
    }
    const double se = 3.0 * a * xe * xe + 2.0 * b * xe + c;

    DeleteRange(1, i - 1);
    AddPointWithDerivatives(xe, ye, se, se, 0.0, 0.0);
    const double ke = (se * se + 1.0) * 36.0;

    // The passes below add two points and take them out again; while the list stays in order
    // (it does unless a point is NaN) bisection finds their places.
    bool inOrder = PointsInOrder();
    auto addInner = [&](double x, double y, double slope) {
        CountBumpPointSteps(1);
        if (inOrder && std::isfinite(x) && std::isfinite(y)) {
            AddPointWithDerivativesInOrder(x, y, slope, slope, 0.0, 0.0);
        } else {
            inOrder = inOrder && !std::isnan(x) && !std::isnan(y);
            AddPointWithDerivatives(x, y, slope, slope, 0.0, 0.0);
        }
    };
    auto indexOf = [&](double x, double y) {
        return inOrder && std::isfinite(x) && std::isfinite(y) ? IndexOfInOrder(x, y) : IndexOf(x, y);
    };

    const double dx = xe - XMin;
    const double dy = ye - YMin;
    const double l2 = dx * dx + dy * dy;
    // A pass is a function of the slope it starts from while the list keeps its points (a pass
    // takes out the two points it adds, and may only delete others): once a start slope comes
    // round again the passes repeat without end, and whole rounds of them are skipped, leaving
    // the last rounds to run as they would (Brent's cycle detection over the start slopes).
    CycleOfPasses cycle;
    bool complete = false;
    for (int pass = 0; pass < kMaxBumpPasses; ++pass) {
        if (LeftDerivativeValue < 0.0)
            LeftDerivativeValue = 0.0;
        const double ld = LeftDerivativeValue;
        pass += cycle.PassesToSkip(ld, NrOfPoints, pass, kMaxBumpPasses);
        DGC_TCurvePoint& p0 = *Points[0];
        p0.Y1L = p0.Y1R = ld;

        double h0 = std::min(dx / 3.0, std::sqrt(l2 / ((ld * ld + 1.0) * 36.0)));
        double r0 = ld * h0;
        if (r0 > dy / 3.0) {
            r0 = dy / 3.0;
            if (ld > 0.0)
                h0 = r0 / ld;
        }
        const double p1x = XMin + h0, p1y = YMin + r0;
        double h1 = std::min(dx / 3.0, std::sqrt(l2 / ke));
        double r1 = se * h1;
        if (r1 > dy / 3.0) {
            r1 = dy / 3.0;
            if (se > 0.0)
                h1 = r1 / se;
        }
        const double p2x = xe - h1, p2y = ye - r1;
        const double s12 = (p2y - p1y) / (p2x - p1x);
        const double q1x = p1x + (p2x - p1x) / 4.0, q1y = p1y + (p2y - p1y) / 4.0;
        const double q2x = p2x - (p2x - p1x) / 4.0, q2y = p2y - (p2y - p1y) / 4.0;
        BumpParams[2] = q1x;
        BumpParams[3] = q1y;
        BumpParams[4] = q2x;
        BumpParams[5] = q2y;
        if (dx == 0.0 && !(0.0 > dy / 3.0) && FiniteAndNotNegativeZero(ld) &&
            InnerPointsLeaveTheList(q1x, q1y, q2x, q2y)) {
            // A bump of no width: for every finite start slope of no sign bit the inner points
            // and the slope between them are these, and adding and taking them out again leaves
            // the list as it was. The passes then only move the start slope (and the first
            // point's slopes with it), and run here without the list until one settles.
            const double h = q1x - Points[0]->X;
            const double c2 = q1y - s12 * h / 3.0;
            double start = ld;
            bool another = true;
            while (another) {
                const double c1 = Points[0]->Y + start * h / 3.0;
                another = false;
                if (c1 > q1y) {
                    const double adjusted = 3.0 * (q1y - Points[0]->Y) / h;
                    LeftDerivativeValue = adjusted;
                    Points[0]->Y1L = Points[0]->Y1R = adjusted;
                    another = std::fabs(start - adjusted) >= 1e-7;
                }
                if (!another && c1 > c2) {
                    const double adjusted = start > s12 ? start - 0.01 : start + 0.01;
                    LeftDerivativeValue = adjusted;
                    Points[0]->Y1L = Points[0]->Y1R = adjusted;
                    another = true;
                }
                if (!another) {
                    addInner(q1x, q1y, s12);
                    addInner(q2x, q2y, s12);
                    complete = true;
                    break;
                }
                // The next pass's start as the loop below makes it, while the points stay these.
                const double next = LeftDerivativeValue < 0.0 ? 0.0 : LeftDerivativeValue;
                if (pass + 1 >= kMaxBumpPasses || !FiniteAndNotNegativeZero(next))
                    break;
                ++pass;
                LeftDerivativeValue = next;
                start = next;
                pass += cycle.PassesToSkip(start, NrOfPoints, pass, kMaxBumpPasses);
                Points[0]->Y1L = Points[0]->Y1R = start;
            }
            if (complete)
                break;
            continue;
        }
        addInner(q1x, q1y, s12);
        addInner(q2x, q2y, s12);

        auto removeInner = [&]() {
            const int i2 = indexOf(q2x, q2y);
            if (i2 >= 0)
                DeletePoint(i2);
            const int i1 = indexOf(q1x, q1y);
            if (i1 >= 0)
                DeletePoint(i1);
        };
        const double h = q1x - Points[0]->X;
        const double c1 = Points[0]->Y + ld * h / 3.0;
        const double c2 = q1y - s12 * h / 3.0;
        if (c1 > q1y) {
            const double adjusted = 3.0 * (q1y - Points[0]->Y) / h;
            LeftDerivativeValue = adjusted;
            Points[0]->Y1L = Points[0]->Y1R = adjusted;
            if (std::fabs(ld - adjusted) >= 1e-7) {
                removeInner();
                continue;
            }
        }
        if (c1 > c2) {
            const double adjusted = ld > s12 ? ld - 0.01 : ld + 0.01;
            LeftDerivativeValue = adjusted;
            Points[0]->Y1L = Points[0]->Y1R = adjusted;
            removeInner();
            continue;
        }
        complete = true;
        break;
    }
    if (!complete) {
        // The slope search did not settle: report it rather than keep adjusting.
        LimitReached = true;
        SecondDerivativesFromFirst();
        return;
    }

    const int iq2 = IndexOf(BumpParams[4], BumpParams[5]);
    const int ie = IndexOf(xe, ye);
    if (iq2 >= 0 && ie >= 0) {
        DGC_TCurvePoint& q2 = *Points[iq2];
        DGC_TCurvePoint& e = *Points[ie];
        const double h = e.X - q2.X;
        const double d1 = q2.Y + q2.Y1R * h / 3.0;
        double d2 = e.Y - e.Y1L * h / 3.0;
        if (q2.Y > d2) {
            e.Y1L = 3.0 * (e.Y - q2.Y) / h;
            d2 = q2.Y;
        }
        if (d1 > d2)
            e.Y1L = 3.0 * (e.Y - d1) / h;
    }
    SecondDerivativesFromFirst();
}

} // namespace Sarnith
