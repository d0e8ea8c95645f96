// Spline curve fitting pipeline: point clean-up, smoothing, natural spline and slope repair.
#include "dgc/DGC_TCurve.h"
#include "dgc/SlopeRotation.h"
#include "dgc/SplineInterval.h"

#include "Log.h"
#include "dgc/DgcConstants.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Sarnith {

namespace {

constexpr double kClusterSpacing = 1e-4;
constexpr int kRepairSteps = 10;

// Secant slope; a zero-width interval has none.
double Secant(const DGC_TCurvePoint& p, const DGC_TCurvePoint& q)
{
    const double h = q.X - p.X;
    return std::fabs(h) < 1e-12 ? 0.0 : (q.Y - p.Y) / h;
}

} // namespace

void DGC_TCurve::Calculate()
{
    SortPoints();
    Prescan(1);
    Smooth(SmoothingFactor);
    FitNaturalSpline(1);
    MakePositiveDerivative();
}

void DGC_TCurve::Prescan(int densify)
{
    // 1 to 4: the curve reaches from input 0 to input 1.
    if (NrOfPoints == 0) {
        AddPoint(0.0, 0.0);
        AddPoint(1.0, 1.0);
    }
    if (X(0) > 0.0)
        AddPoint(0.0, 0.0);
    if (X(NrOfPoints - 1) < 1.0)
        AddPoint(1.0, 1.0);
    if (NrOfPoints == 2 && X(0) < kDgcSplineTolerance && X(1) > 0.9999999 && Y(0) > Y(1))
        AddPoint(1.0, 1.0);

    // 5: nothing outside the unit square.
    for (int i = NrOfPoints - 1; i >= 0; --i) {
        if (X(i) < 0.0 || Y(i) < 0.0 || X(i) > 1.0 || Y(i) > 1.0)
            DeletePoint(i);
    }
    // 6: exact duplicates.
    for (int i = NrOfPoints - 2; i >= 0; --i) {
        if (X(i + 1) == X(i) && Y(i + 1) == Y(i))
            DeletePoint(i + 1);
    }
    // 7: of three points with one input only the outer two stay.
    for (int i = NrOfPoints - 2; i >= 1; --i) {
        if (i + 1 < NrOfPoints && X(i - 1) == X(i + 1))
            DeletePoint(i);
    }

    // 8: points closer than the cluster spacing are spread apart or merged.
    for (int k = 1; k <= NrOfPoints - 1; ++k) {
        const double x = X(k - 1);
        int j = k;
        while (j < NrOfPoints && X(j) - x < kClusterSpacing)
            ++j;
        if (j <= k)
            continue;
        j = j - 1;
        const double gap = (k - 1 == 0) ? x : x - X(k - 2);
        double left = 0.0;
        if (x > kClusterSpacing) {
            left = 5e-5;
            if (gap - 5e-5 < kClusterSpacing)
                left = std::max(0.0, gap - kClusterSpacing);
        }
        const double xj = X(j);
        const double room = j < NrOfPoints - 1 ? X(j + 1) - xj : (1.0 - xj) + kClusterSpacing;
        double right = 0.0;
        if (xj < 0.9999) {
            right = kClusterSpacing - left;
            if (room - (kClusterSpacing - left) < kClusterSpacing)
                right = std::max(0.0, room - kClusterSpacing);
        } else {
            left = kClusterSpacing;
            if (gap - kClusterSpacing < kClusterSpacing)
                left = std::max(0.0, gap - kClusterSpacing);
        }
        if (left + right >= kClusterSpacing) {
            Points[k - 1]->X -= left;
            Points[j]->X += right;
        } else {
            Points[k - 1]->Y = (Y(j) + Y(k - 1)) / 2.0;
            DeletePoint(j);
        }
        DeleteRange(k, j - 1);
    }
    if (NrOfPoints < 2)
        return;

    // 9: the end points do not fall against their neighbours.
    if (Y(0) > Y(1))
        Points[0]->Y = Y(1);
    if (Y(NrOfPoints - 2) > Y(NrOfPoints - 1))
        Points[NrOfPoints - 1]->Y = Y(NrOfPoints - 2);

    // 10: falling pairs are removed or levelled. Every pass deletes a point or moves on.
    for (int i = 1; i < NrOfPoints - 2;) {
        if (Y(i) > Y(i + 1)) {
            if (Y(i - 1) > Y(i + 1)) {
                DeletePoint(i + 1);
                if (Y(i) > Y(i + 1)) {
                    DeletePoint(i);
                    --i;
                }
                --i;
            } else if (Y(i) > Y(i + 2)) {
                DeletePoint(i);
                --i;
            } else {
                const double mean = (Y(i) + Y(i + 1)) / 2.0;
                Points[i]->Y = mean;
                Points[i + 1]->Y = mean;
            }
        }
        i = std::max(i, 0) + 1;
    }
    // 11
    if (NrOfPoints > 2 && Y(0) > Y(1))
        DeletePoint(1);
    if (NrOfPoints >= 2 && Y(NrOfPoints - 2) > Y(NrOfPoints - 1))
        DeletePoint(NrOfPoints - 2);

    // 12: a point between two of equal output is dropped.
    for (int i = 1; i < NrOfPoints - 1;) {
        if (Y(i - 1) == Y(i + 1)) {
            DeletePoint(i);
            --i;
        }
        i = std::max(i, 1) + 1;
    }

    // 13: chord midpoints until neighbours are close; bounded by the point capacity.
    if (densify == 0)
        return;
    for (int i = 0; i < NrOfPoints - 1 && NrOfPoints < MaxNrOfPoints;) {
        const double dx = X(i + 1) - X(i);
        const double dy = Y(i + 1) - Y(i);
        if (dx * dx + dy * dy > 0.02)
            AddPointAndRefit((X(i) + X(i + 1)) / 2.0, (Y(i) + Y(i + 1)) / 2.0);
        else
            ++i;
    }
}

void DGC_TCurve::Smooth(double amount)
{
    if (std::fabs(amount) < kDgcSplineTolerance || NrOfPoints < 3)
        return;
    double prev = Y(0);
    for (int i = 1; i <= NrOfPoints - 2; ++i) {
        const double x = X(i);
        const double y = Y(i);
        if (!(y > 0.0 && y < 1.0))
            continue;
        const double xp = X(i - 1);
        const double xn = X(i + 1);
        const double yn = Y(i + 1);
        double lx, ly, rx, ry;
        if (y - prev <= 2.0 * amount) {
            lx = (xp + x) / 2.0;
            ly = (y + prev) / 2.0;
        } else {
            lx = x - amount / ((y - prev) / (x - xp));
            ly = y - amount;
        }
        if (yn - y <= 2.0 * amount) {
            rx = (xn + x) / 2.0;
            ry = (yn + y) / 2.0;
        } else {
            rx = x + amount / ((yn - y) / (xn - x));
            ry = y + amount;
        }
        if (rx != lx)
            Points[i]->Y = ly + (ry - ly) * (x - lx) / (rx - lx);
        prev = y;
    }
}

namespace {

// The natural spline's second derivatives over the inputs x and outputs y (arrays of n), left
// in m; secant[i] is (y[i + 1] - y[i]) / (x[i + 1] - x[i]), made once for both rows that read it;
// u is scratch. A row whose input is not strictly between its neighbours' (coincident inputs
// after a refit) is decoupled with zero curvature.
void NaturalSplineSweep(int n, const double* x, const double* secant, double* m, double* u)
{
    // Every entry the back-substitution reads is written below, except the first.
    u[0] = 0.0;
    m[0] = 0.0;
    for (int i = 1; i <= n - 2; ++i) {
        const double xm = x[i - 1], xi = x[i], xp = x[i + 1];
        if (xm < xi && xi < xp) {
            const double sig = (xi - xm) / (xp - xm);
            const double p = sig * m[i - 1] + 2.0;
            m[i] = (sig - 1.0) / p;
            u[i] = (6.0 * (secant[i] - secant[i - 1]) / (xp - xm) - sig * u[i - 1]) / p;
        } else {
            m[i] = 0.0;
            u[i] = 0.0;
        }
    }
    m[n - 1] = 0.0;
    for (int k = n - 2; k >= 0; --k)
        m[k] = m[k + 1] * m[k] + u[k];
}

// FirstDerivativesFromSecond's slope at the right end of the interval x0..x1 of the spline
// with second derivatives m0, m1 at its ends; secant is the interval's.
double IntervalEndSlope(double x0, double y0, double x1, double y1, double m0, double m1, double secant)
{
    const double h = x1 - x0;
    if (std::fabs(h) >= kDgcSplineTolerance)
        return secant + (2.0 * m1 + m0) * h / 6.0;
    return y1 - y0 > 0.0 ? 1000.0 : -1000.0;
}

// The same at the left end.
double IntervalStartSlope(double x0, double y0, double x1, double y1, double m0, double m1, double secant)
{
    const double h = x1 - x0;
    if (std::fabs(h) >= kDgcSplineTolerance)
        return secant - (2.0 * m0 + m1) * h / 6.0;
    return y1 - y0 > 0.0 ? 1000.0 : -1000.0;
}

} // namespace

void DGC_TCurve::FitNaturalSpline(int mode)
{
    const int n = NrOfPoints;
    if (n < 1)
        return;
    // Scratch kept by the thread: refits and the next curves reuse it. The fit runs on plain
    // arrays of the (rotated) coordinates rather than on the point objects: the sweep and the
    // slopes read neighbours' values, and contiguous doubles keep those reads cheap.
    thread_local std::vector<double> scratch[5];
    std::vector<double>& x = scratch[0];
    std::vector<double>& y = scratch[1];
    std::vector<double>& m = scratch[2];
    std::vector<double>& u = scratch[3];
    std::vector<double>& secant = scratch[4];
    x.resize(n);
    y.resize(n);
    m.resize(n);
    u.resize(n);
    secant.resize(n);
    for (int i = 0; i < n; ++i) {
        const double xi = X(i);
        const double yi = Y(i);
        x[i] = mode != 0 ? xi + yi : xi;
        y[i] = mode != 0 ? yi - xi : yi;
        if (i > 0)
            secant[i - 1] = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    }
    NaturalSplineSweep(n, x.data(), secant.data(), m.data(), u.data());
    if (mode == 0) {
        for (int i = 0; i < n; ++i) {
            Points[i]->Y2L = m[i];
            Points[i]->Y2R = m[i];
        }
        FirstDerivativesFromSecond();
        return;
    }
    // Of the slopes in the rotated frame only the left one of every point is turned back (the
    // right one of the first point stands in for its left one); they go to u, no longer needed.
    double* slope = u.data();
    if (n == 1)
        slope[0] = Points[0]->Y1R;
    for (int k = n - 2; k >= 0; --k)
        slope[k + 1] = IntervalEndSlope(x[k], y[k], x[k + 1], y[k + 1], m[k], m[k + 1], secant[k]);
    if (n >= 2)
        slope[0] = IntervalStartSlope(x[0], y[0], x[1], y[1], m[0], m[1], secant[0]);
    for (int i = 0; i < n; ++i) {
        const double s = UnrotateSlope(slope[i], mode);
        Points[i]->Y1L = s;
        Points[i]->Y1R = s;
        if (i > 0)
            HermiteSecondDerivatives(*Points[i - 1], *Points[i]);
    }
    if (n == 1) {
        Points[0]->Y2L = 0.0;
        Points[0]->Y2R = 0.0;
        return;
    }
    Points[0]->Y2L = Points[0]->Y2R;
    Points[n - 1]->Y2R = Points[n - 1]->Y2L;
}

void DGC_TCurve::RisingSlopes(std::vector<double>& secants)
{
    // One pass: a point's slopes are final once the intervals on both sides are done, and an
    // interval's second derivatives once the slopes at both its ends are; the first and the
    // last interval wait for the end points, whose slopes depend on their neighbours'.
    const int n = NrOfPoints;
    secants.resize(static_cast<std::size_t>(n - 1));
    auto keepRising = [](DGC_TCurvePoint& p) {
        if (p.Y1L < 0.0) {
            p.Y1L = 0.0;
            p.Y1R = 0.0;
        }
    };
    for (int i = 0; i + 1 < n; ++i) {
        DGC_TCurvePoint& p = *Points[i];
        DGC_TCurvePoint& q = *Points[i + 1];
        const double h = q.X - p.X;
        if (std::fabs(h) >= kDgcSplineTolerance) {
            const double s = (q.Y - p.Y) / h;
            p.Y1R = s - (2.0 * p.Y2R + q.Y2L) * h / 6.0;
            q.Y1L = s + (2.0 * q.Y2L + p.Y2R) * h / 6.0;
            secants[static_cast<std::size_t>(i)] = s;
        } else {
            const double v = q.Y - p.Y > 0.0 ? 1000.0 : -1000.0;
            p.Y1R = v;
            q.Y1L = v;
            secants[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
        }
        if (i == 0)
            p.Y1L = p.Y1R;
        keepRising(p);
        if (i >= 2)
            HermiteSecondDerivatives(*Points[i - 1], p);
    }
    DGC_TCurvePoint& first = *Points[0];
    DGC_TCurvePoint& last = *Points[n - 1];
    last.Y1R = last.Y1L;
    keepRising(last);
    first.Y1R = std::max(0.0, 1.5 * Secant(first, *Points[1]) - 0.5 * Points[1]->Y1L);
    last.Y1L = std::max(0.0, 1.5 * Secant(*Points[n - 2], last) - 0.5 * Points[n - 2]->Y1R);
    HermiteSecondDerivatives(first, *Points[1]);
    if (n >= 3)
        HermiteSecondDerivatives(*Points[n - 2], last);
    first.Y2L = first.Y2R;
    last.Y2R = last.Y2L;
}

void DGC_TCurve::MakePositiveDerivative()
{
    const int n = NrOfPoints;
    if (n < 2)
        return;
    // Kept by the thread for the next curves.
    thread_local std::vector<double> keptSecants;
    std::vector<double>& secants = keptSecants;
    RisingSlopes(secants);
    if (n <= 2)
        return;

    // Going back to the previous interval after a repair can in principle alternate for ever;
    // the number of interval visits is bounded.
    const long maxVisits = 1000L + 100L * n;
    long visits = 0;
    // The walk asks only whether a piece falls and, to repair it, the shape of the piece; the
    // last shape made of every piece is the final one, and writing the segments reads it again.
    IntervalShapeMemory& shapes = IntervalShapeMemory::OfThread();
    shapes.Begin(this, n - 1);
    // The points do not move meanwhile: the secants of the slopes serve every shape.
    auto shapeOf = [&](int piece) -> const IntervalShape& {
        IntervalShapeMemory::Entry& entry = *shapes.Make(piece);
        entry.in.Set(*Points[piece], *Points[piece + 1]);
        const double* secant = &secants[static_cast<std::size_t>(piece)];
        MakeShape(entry.in, std::isnan(*secant) ? nullptr : secant, entry.shape);
        return entry.shape;
    };
    for (int i = 0; i < n - 1;) {
        if (++visits > maxVisits) {
            LimitReached = true;
            MakePositiveDerivativeSimple();
            return;
        }
        const IntervalShape* shape = &shapeOf(i);
        if (!shape->falls) {
            ++i;
            continue;
        }
        double a = shape->a, b = shape->b;
        DGC_TCurvePoint& p = *Points[i];
        DGC_TCurvePoint& q = *Points[i + 1];
        const double h = q.X - p.X;
        bool falls = true;
        for (int step = 0; step < kRepairSteps && falls; ++step) {
            const double s = (q.Y - p.Y) / h;
            const double t = (b / (-3.0 * a) - p.X) / h;
            const double uu = 1.0 - t;
            if (i == 0) {
                const double dd = 3.0 * uu * uu - 6.0 * uu + 2.0;
                const double m = dd == 0.0 ? s : 3.0 * s * uu * (uu - 2.0) / dd;
                p.Y1R = (3.0 * s - m) / 2.0;
                q.Y1L = std::max(0.0, m);
                if (p.Y1R < 0.0) {
                    p.Y1R = 0.0;
                    q.Y1L = 3.0 * s;
                }
            } else if (i == n - 2) {
                const double dd = 3.0 * t * t - 6.0 * t + 2.0;
                const double m = dd == 0.0 ? s : 3.0 * s * t * (t - 2.0) / dd;
                p.Y1R = m;
                q.Y1L = (3.0 * s - m) / 2.0;
                if (p.Y1R < 0.0)
                    p.Y1R = 0.0;
                if (q.Y1L < 0.0) {
                    q.Y1L = 0.0;
                    p.Y1R = 3.0 * s;
                }
            } else {
                const double e0 = p.Y1R - s;
                const double e1 = q.Y1L - s;
                const double dd = (3.0 * t - 2.0) * t * e1 + (3.0 * uu - 2.0) * uu * e0;
                const double f = dd == 0.0 ? 0.0 : -s / dd;
                p.Y1R = std::max(0.0, e0 * f + s);
                q.Y1L = std::max(0.0, e1 * f + s);
            }
            UpdateIntervalSecondDerivatives(i);
            shape = &shapeOf(i);
            falls = shape->falls;
            a = shape->a;
            b = shape->b;
        }
        if (falls) {
            MakePositiveDerivativeSimple();
            return;
        }
        if (i == 0) {
            Points[1]->Y1R = Points[1]->Y1L;
            UpdateIntervalSecondDerivatives(1);
            i = 1;
        } else {
            if (i < n - 2) {
                Points[i + 1]->Y1R = Points[i + 1]->Y1L;
                UpdateIntervalSecondDerivatives(i + 1);
            }
            Points[i]->Y1L = Points[i]->Y1R;
            UpdateIntervalSecondDerivatives(i - 1);
            i = i - 1;
        }
    }
    // Every change of a slope above renewed the second derivatives of the intervals it touches,
    // and the walk passed every interval after its last change: the second derivatives are those
    // SecondDerivativesFromFirst gives and no interval falls, so of CheckNegativeSlopes only the
    // slopes at the points remain to be checked.
    for (int k = 0; k < n; ++k) {
        if (Points[k]->Y1R < 0.0 || Points[k]->Y1L < 0.0) {
            MakePositiveDerivativeSimple();
            return;
        }
    }
}

void DGC_TCurve::MakePositiveDerivativeSimple()
{
    const int n = NrOfPoints;
    if (n < 2)
        return;
    // FirstDerivativesFromSecond interval by interval, each just before the loop below reaches
    // it (one pass over the points): the loop changes only slopes of intervals already made.
    DGC_TCurvePoint& first = *Points[0];
    DGC_TCurvePoint& last = *Points[n - 1];
    auto slopesOf = [&](int i) {
        IntervalFirstDerivatives(*Points[i], *Points[i + 1]);
        if (i + 2 == n)
            last.Y1R = last.Y1L;
    };
    slopesOf(0);
    first.Y1L = first.Y1R;
    first.Y1R = 1.5 * Secant(first, *Points[1]) - 0.5 * Points[1]->Y1L;
    if (first.Y1R < 0.0) {
        first.Y1L = 0.0;
        first.Y1R = 0.0;
    }
    if (first.Y1L < 0.0)
        first.Y1L = 0.0;
    for (int i = 1; i < n; ++i) {
        if (i + 1 < n)
            slopesOf(i);
        DGC_TCurvePoint& p = *Points[i - 1];
        DGC_TCurvePoint& q = *Points[i];
        const double h = q.X - p.X;
        double dy = q.Y - p.Y;
        if (std::fabs(dy) < 1e-4)
            dy = 0.0;
        if (q.Y1L < 0.0) {
            q.Y1L = 0.0;
            q.Y1R = 0.0;
        }
        if (std::fabs(h) >= 1e-12) {
            double c1 = p.Y + p.Y1R * h / 3.0;
            double c2 = q.Y - q.Y1L * h / 3.0;
            if (q.Y < c1) {
                p.Y1L = p.Y1R = 3.0 * dy / h;
                c1 = q.Y;
            }
            if (c2 < p.Y) {
                q.Y1L = q.Y1R = 3.0 * dy / h;
                c2 = p.Y;
            }
            if (c2 < c1) {
                const double mid = (c1 + c2) / 2.0;
                p.Y1L = p.Y1R = 3.0 * (mid - p.Y) / h;
                q.Y1L = q.Y1R = 3.0 * (q.Y - mid) / h;
            }
        }
        if (q.Y1L < 0.0) {
            q.Y1L = 0.0;
            q.Y1R = 0.0;
        }
    }
    last.Y1L = std::max(0.0, 1.5 * Secant(*Points[n - 2], last) - 0.5 * Points[n - 2]->Y1R);
    if (last.Y1R < 0.0)
        last.Y1R = 0.0;
    SecondDerivativesFromFirst();
    // The check only reports; nobody reads the report unless the log wants level 4.
    std::string message;
    if (IsLogWanted(4) && CheckNegativeSlopes(message) < 0)
        LogMessage(4, 3, message);
}

int DGC_TCurve::CheckNegativeSlopes(std::string& message)
{
    for (int i = 0; i < NrOfPoints; ++i) {
        const DGC_TCurvePoint& p = *Points[i];
        if (p.Y1R < 0.0 || p.Y1L < 0.0) {
            message =
                NumberText::format("Point [%.1f%%,%.1f%%] has negative slope\n", 100.0 * p.X, 100.0 * p.Y);
            return p.Y1R < 0.0 ? -1 : -2;
        }
    }
    double a, b, c, d;
    int degree;
    for (int i = 0; i + 1 < NrOfPoints; ++i) {
        if (GetIntervalPolynomial(i, i + 1, &a, &b, &c, &d, &degree)) {
            message = NumberText::format("Interval [%.1f%%,%.1f%%] contains points with negative slopes\n",
                                         100.0 * X(i), 100.0 * X(i + 1));
            return -3;
        }
    }
    return 0;
}

} // namespace Sarnith
