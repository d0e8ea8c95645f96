// Natural spline fit of a curve's points, plain or in the rotated frame, and the refit after a
// change at a few points, which makes anew only what the change reaches.
#include "dgc/DGC_TCurve.h"

#include "dgc/DgcConstants.h"
#include "dgc/SameBits.h"
#include "dgc/SlopeRotation.h"
#include "dgc/SplineFitRecord.h"
#include "dgc/ThreadKept.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Sarnith {

SplineFitRecord& SplineFitRecord::OfThread()
{
    return ThreadKept<SplineFitRecord, SplineFitRecord>();
}

namespace {

// Below this many points a refit makes everything anew: there is little to save.
constexpr int kLeastPointsForPartialRefit = 8;

bool SamePoint(const DGC_TCurvePoint& point, const SplineFitRecord& record, int i)
{
    return SameBits(point.X, record.X[static_cast<std::size_t>(i)]) &&
           SameBits(point.Y, record.Y[static_cast<std::size_t>(i)]);
}

// Row i (0 < i < n - 1) of the forward elimination of the natural spline's equations over the
// inputs x, from the row before. A row whose input is not strictly between its neighbours'
// (coincident inputs after a refit) is decoupled with zero curvature.
void EliminationRow(const double* x, const double* secant, double previousFactor, double previousRhs, int i,
                    double& factor, double& rhs)
{
    const double xm = x[i - 1], xi = x[i], xp = x[i + 1];
    if (xm < xi && xi < xp) {
        const double sig = (xi - xm) / (xp - xm);
        const double p = sig * previousFactor + 2.0;
        factor = (sig - 1.0) / p;
        rhs = (6.0 * (secant[i] - secant[i - 1]) / (xp - xm) - sig * previousRhs) / p;
    } else {
        factor = 0.0;
        rhs = 0.0;
    }
}

// FirstDerivativesFromSecond's slope at point j in the frame of the fit: the one at the right end
// of interval j - 1, at the first point the one at the left end of interval 0. An interval
// without width has the steep slope of its rise.
double FrameSlope(const SplineFitRecord& record, int j)
{
    const double* x = record.x.data();
    const double* y = record.y.data();
    const double* m = record.curvature.data();
    const int k = j == 0 ? 0 : j - 1;
    const double h = x[k + 1] - x[k];
    if (std::fabs(h) < kDgcSplineTolerance)
        return y[k + 1] - y[k] > 0.0 ? 1000.0 : -1000.0;
    if (j == 0)
        return record.secant[0] - (2.0 * m[0] + m[1]) * h / 6.0;
    return record.secant[static_cast<std::size_t>(k)] + (2.0 * m[j] + m[k]) * h / 6.0;
}

} // namespace

void DGC_TCurve::FitNaturalSpline(int mode)
{
    const int n = NrOfPoints;
    if (n < 1)
        return;
    SplineFitRecord& record = SplineFitRecord::OfThread();
    const bool partial = record.owner == this && record.mode == mode && record.n == n && mode != 0 &&
                         n >= kLeastPointsForPartialRefit;
    // Until the fit is complete the record describes no curve.
    record.owner = nullptr;
    record.walked = false;
    if (!partial)
        record.Resize(n);

    // The points whose input or output differs from the record's: lo..hi (all of them for a
    // fit without a record, none when lo > hi).
    int lo = 0, hi = n - 1;
    if (partial) {
        while (lo < n && SamePoint(*Points[lo], record, lo))
            ++lo;
        while (hi >= lo && SamePoint(*Points[hi], record, hi))
            --hi;
    }
    double* x = record.x.data();
    double* y = record.y.data();
    double* secant = record.secant.data();
    double* factor = record.factor.data();
    double* rhs = record.rhs.data();
    double* curvature = record.curvature.data();
    for (int i = lo; i <= hi; ++i) {
        const double xi = Points[i]->X, yi = Points[i]->Y;
        record.X[static_cast<std::size_t>(i)] = xi;
        record.Y[static_cast<std::size_t>(i)] = yi;
        x[i] = mode != 0 ? xi + yi : xi;
        y[i] = mode != 0 ? yi - xi : yi;
        if (i > lo)
            secant[i - 1] = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    }
    // The intervals on either side of the changed points.
    if (lo <= hi && lo > 0)
        secant[lo - 1] = (y[lo] - y[lo - 1]) / (x[lo] - x[lo - 1]);
    if (lo <= hi && hi < n - 1)
        secant[hi] = (y[hi + 1] - y[hi]) / (x[hi + 1] - x[hi]);

    // Forward elimination from the first row that reads a changed point, up to a row beyond them
    // that comes out as recorded: every row after it would too. Rows before firstRow stand.
    const int firstRow = std::max(lo - 1, 1);
    int settled = n - 1; // rows from here on are as recorded
    factor[0] = 0.0;
    rhs[0] = 0.0;
    if (!partial) {
        for (int i = 1; i <= n - 2; ++i)
            EliminationRow(x, secant, factor[i - 1], rhs[i - 1], i, factor[i], rhs[i]);
    } else if (lo <= hi) {
        for (int i = firstRow; i <= n - 2; ++i) {
            double f, u;
            EliminationRow(x, secant, factor[i - 1], rhs[i - 1], i, f, u);
            if (i > hi && SameBits(f, factor[i]) && SameBits(u, rhs[i])) {
                settled = i;
                break;
            }
            factor[i] = f;
            rhs[i] = u;
        }
    } else {
        settled = 0;
    }
    // Back-substitution down from the settled rows, until a point below the rows made anew comes
    // out as recorded: every point below it would too.
    curvature[n - 1] = 0.0;
    int firstBent = lo <= hi ? 0 : n; // the curvatures from here up to settled - 1 were made anew
    if (!partial) {
        for (int k = n - 2; k >= 0; --k)
            curvature[k] = curvature[k + 1] * factor[k] + rhs[k];
    } else {
        for (int k = settled - 1; k >= 0; --k) {
            const double c = curvature[k + 1] * factor[k] + rhs[k];
            if (k < firstRow && SameBits(c, curvature[k])) {
                firstBent = k + 1;
                break;
            }
            curvature[k] = c;
        }
    }

    if (mode == 0) {
        for (int i = 0; i < n; ++i) {
            Points[i]->Y2L = curvature[i];
            Points[i]->Y2R = curvature[i];
        }
        FirstDerivativesFromSecond();
        return;
    }
    if (n == 1) {
        const double s = UnrotateSlope(Points[0]->Y1R, mode);
        DGC_TCurvePoint& only = *Points[0];
        only.Y1L = s;
        only.Y1R = s;
        only.Y2L = 0.0;
        only.Y2R = 0.0;
        return;
    }

    // Of the slopes in the rotated frame only the left one of every point is turned back (the
    // right one of the first point stands in for its left one); the second derivatives follow
    // from the slopes. Made where a point or a curvature changed and around it.
    int slopeLo = n, slopeHi = -1, bendLo = n, bendHi = -1;
    if (lo <= hi || firstBent <= settled - 1) {
        slopeLo = std::max(std::min(lo, firstBent) - 1, 0);
        slopeHi = std::min(std::max(hi, settled - 1) + 1, n - 1);
        bendLo = std::max(slopeLo - 1, 0);
        bendHi = std::min(slopeHi, n - 2);
    }
    double* y1 = record.y1.data();
    double* y2l = record.y2l.data();
    double* y2r = record.y2r.data();
    for (int j = slopeLo; j <= slopeHi; ++j) {
        const double slope = UnrotateSlope(FrameSlope(record, j), mode);
        y1[j] = slope;
        Points[j]->Y1L = slope;
        Points[j]->Y1R = slope;
    }
    const double* X = record.X.data();
    const double* Y = record.Y.data();
    for (int k = bendLo; k <= bendHi; ++k) {
        HermiteSecondDerivatives(X[k], Y[k], X[k + 1], Y[k + 1], y1[k], y1[k + 1], y2r[k], y2l[k + 1]);
        Points[k]->Y2R = y2r[k];
        Points[k + 1]->Y2L = y2l[k + 1];
    }
    y2l[0] = y2r[0];
    y2r[n - 1] = y2l[n - 1];
    // The points outside the made ones take what the record holds.
    for (int j = 0; j < n; ++j) {
        if (j == slopeLo && slopeHi >= slopeLo) {
            j = slopeHi; // within, every slope was made
            continue;
        }
        Points[j]->Y1L = y1[j];
        Points[j]->Y1R = y1[j];
    }
    for (int j = 0; j < n; ++j) {
        if (j == bendLo && bendHi >= bendLo) {
            j = bendHi + 1; // within, the pieces made both second derivatives
            continue;
        }
        Points[j]->Y2L = y2l[j];
        Points[j]->Y2R = y2r[j];
    }
    if (bendHi >= bendLo) {
        // The ends of the run of pieces made: one second derivative each came from outside it.
        Points[bendLo]->Y2L = y2l[bendLo];
        Points[bendHi + 1]->Y2R = y2r[bendHi + 1];
    }
    Points[0]->Y2L = y2l[0];
    Points[n - 1]->Y2R = y2r[n - 1];
    record.owner = this;
    record.mode = mode;
    record.n = n;
    record.lastChanged = bendHi < 0 ? -1 : bendHi + 1;
}

} // namespace Sarnith
