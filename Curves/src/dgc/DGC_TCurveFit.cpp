// Spline curve fitting pipeline: point clean-up, smoothing, natural spline and slope repair.
#include "dgc/DGC_TCurve.h"
#include "dgc/PointRunEditor.h"
#include "dgc/SplineFitRecord.h"
#include "dgc/SplineInterval.h"
#include "dgc/ThreadKept.h"

#include "Log.h"
#include "dgc/DgcConstants.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

namespace Sarnith {

namespace {

constexpr double kClusterSpacing = 1e-4;
constexpr int kRepairSteps = 10;

// Which input clean-up steps (CleanUpInputs) have work on the n points, each flag by the test
// its step makes, all in one pass: a step whose test holds nowhere leaves the points as they are.
struct InputCleanUpWork {
    bool outside = false;   // a point outside the unit square
    bool duplicate = false; // an exact duplicate of its neighbour
    bool sameInput = false; // three points of one input
    bool close = false;     // neighbours closer than the cluster spacing
};

InputCleanUpWork InputCleanUpWorkOf(DGC_TCurvePoint* const* points, int n)
{
    InputCleanUpWork work;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0; // the previous point's input and output, and the input before
    for (int i = 0; i < n; ++i) {
        const double x = points[i]->X, y = points[i]->Y;
        work.outside |= x < 0.0 || y < 0.0 || x > 1.0 || y > 1.0;
        if (i >= 1) {
            work.duplicate |= x == x1 && y == y1;
            work.close |= x - x1 < kClusterSpacing;
        }
        if (i >= 2)
            work.sameInput |= x2 == x;
        x2 = x1;
        x1 = x;
        y1 = y;
    }
    return work;
}

// The same for the output clean-up steps that pass over the points (CleanUpOutputs).
struct OutputCleanUpWork {
    bool falling = false;      // a falling pair inside the curve
    bool betweenEqual = false; // a point between two of equal output
};

OutputCleanUpWork OutputCleanUpWorkOf(DGC_TCurvePoint* const* points, int n)
{
    OutputCleanUpWork work;
    for (int i = 1; i + 1 < n; ++i) {
        const double before = points[i - 1]->Y, y = points[i]->Y, after = points[i + 1]->Y;
        work.falling |= i < n - 2 && y > after;
        work.betweenEqual |= before == after;
    }
    return work;
}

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
    RefitRising();
}

void DGC_TCurve::RefitRising()
{
    // A curve of another kind may fit or repair otherwise.
    if (typeid(*this) == typeid(DGC_TCurve)) {
        FitRisingSpline();
    } else {
        FitNaturalSpline(1);
        MakePositiveDerivative();
    }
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

    // 5 to 8
    CleanUpInputs();
    if (NrOfPoints < 2)
        return;

    // 9: the end points do not fall against their neighbours.
    if (Y(0) > Y(1))
        Points[0]->Y = Y(1);
    if (Y(NrOfPoints - 2) > Y(NrOfPoints - 1))
        Points[NrOfPoints - 1]->Y = Y(NrOfPoints - 2);

    // 10 to 12
    CleanUpOutputs();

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

void DGC_TCurve::CleanUpInputs()
{
    // Mostly the points are clean: one look at them all tells which steps have work. A step that
    // deletes points looks anew for the steps after it.
    InputCleanUpWork work = InputCleanUpWorkOf(Points, NrOfPoints);
    // Steps 5 to 7 delete as DeletePoint does, through the editor.
    auto deleting = [this, &work](bool needed, auto&& step) {
        if (!needed)
            return;
        const int before = NrOfPoints;
        {
            PointRunEditor list(Points, NrOfPoints, FreePoints);
            step(list);
            NrOfPoints = list.Done();
        }
        if (NrOfPoints != before)
            work = InputCleanUpWorkOf(Points, NrOfPoints);
    };
    // 5: nothing outside the unit square.
    deleting(work.outside, [](PointRunEditor& list) {
        for (int i = list.Count() - 1; i >= 0; --i) {
            list.MoveTo(i);
            if (list.X(i) < 0.0 || list.Y(i) < 0.0 || list.X(i) > 1.0 || list.Y(i) > 1.0)
                list.Delete(i);
        }
    });
    // 6: exact duplicates.
    deleting(work.duplicate, [](PointRunEditor& list) {
        for (int i = list.Count() - 2; i >= 0; --i) {
            list.MoveTo(i);
            if (list.X(i + 1) == list.X(i) && list.Y(i + 1) == list.Y(i))
                list.Delete(i + 1);
        }
    });
    // 7: of three points with one input only the outer two stay.
    deleting(work.sameInput, [](PointRunEditor& list) {
        for (int i = list.Count() - 2; i >= 1; --i) {
            list.MoveTo(i);
            if (i + 1 < list.Count() && list.X(i - 1) == list.X(i + 1))
                list.Delete(i);
        }
    });
    if (!work.close)
        return;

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
}

void DGC_TCurve::CleanUpOutputs()
{
    // As for the inputs: one look tells which passes have work, and the look is made anew after
    // steps 10 and 11 changed the points.
    OutputCleanUpWork work = OutputCleanUpWorkOf(Points, NrOfPoints);
    bool changed = false;
    if (work.falling) {
        // 10: falling pairs are removed or levelled. Every pass deletes a point or moves on.
        // Deletions are made as DeletePoint makes them, through the editor.
        PointRunEditor list(Points, NrOfPoints, FreePoints);
        for (int i = 1; i < list.Count() - 2;) {
            list.MoveTo(i);
            if (list.Y(i) > list.Y(i + 1)) {
                if (list.Y(i - 1) > list.Y(i + 1)) {
                    list.Delete(i + 1);
                    if (list.Y(i) > list.Y(i + 1)) {
                        list.Delete(i);
                        --i;
                    }
                    --i;
                } else if (list.Y(i) > list.Y(i + 2)) {
                    list.Delete(i);
                    --i;
                } else {
                    const double mean = (list.Y(i) + list.Y(i + 1)) / 2.0;
                    list.At(i).Y = mean;
                    list.At(i + 1).Y = mean;
                }
            }
            i = std::max(i, 0) + 1;
        }
        NrOfPoints = list.Done();
        changed = true;
    }
    // 11
    if (NrOfPoints > 2 && Y(0) > Y(1)) {
        DeletePoint(1);
        changed = true;
    }
    if (NrOfPoints >= 2 && Y(NrOfPoints - 2) > Y(NrOfPoints - 1)) {
        DeletePoint(NrOfPoints - 2);
        changed = true;
    }
    if (changed)
        work = OutputCleanUpWorkOf(Points, NrOfPoints);
    if (!work.betweenEqual)
        return;

    // 12: a point between two of equal output is dropped.
    PointRunEditor rest(Points, NrOfPoints, FreePoints);
    for (int i = 1; i < rest.Count() - 1;) {
        rest.MoveTo(i);
        if (rest.Y(i - 1) == rest.Y(i + 1)) {
            rest.Delete(i);
            --i;
        }
        i = std::max(i, 1) + 1;
    }
    NrOfPoints = rest.Done();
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
        secants[static_cast<std::size_t>(i)] = IntervalFirstDerivatives(p, *Points[i + 1]);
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
    int touched;
    RepairFallingPieces(std::numeric_limits<int>::max(), touched);
}

void DGC_TCurve::FitRisingSpline()
{
    SplineFitRecord& record = SplineFitRecord::OfThread();
    const bool walkedBefore =
        record.owner == this && record.mode == 1 && record.n == NrOfPoints && record.walked;
    const int touchedBefore = record.walkTouched;
    FitNaturalSpline(1);
    // The pieces above the points this fit changed (and the one after them, whose start reads
    // them) start the walk as they started the last one; above the points the last
    // walk changed they were left so and none of them falls: a walk that gets there with none of
    // them changed is done.
    const int settledFrom = walkedBefore && record.owner == this
                                ? std::max(record.lastChanged + 2, touchedBefore + 1)
                                : std::numeric_limits<int>::max();
    int touched;
    const bool ended = RepairFallingPieces(settledFrom, touched);
    record.walked = ended && record.owner == this;
    record.walkTouched = touched;
}

bool DGC_TCurve::RepairFallingPieces(int settledFrom, int& touched)
{
    touched = -1;
    const int n = NrOfPoints;
    if (n < 2)
        return true;
    // Kept by the thread for the next curves.
    std::vector<double>& secants = ThreadKept<std::vector<double>, struct RepairSecantsTag>();
    RisingSlopes(secants);
    if (n <= 2)
        return true;

    // Going back to the previous interval after a repair can in principle alternate for ever;
    // the number of interval visits is bounded.
    const long maxVisits = 1000L + 100L * n;
    long visits = 0;
    // The walk asks only whether a piece falls and, to repair it, the shape of the piece; the
    // last shape made of every piece is the final one, and writing the segments reads it again.
    IntervalShapeMemory& shapes = IntervalShapeMemory::OfThread();
    // A refit of the curve finds the shapes of the pieces it leaves as they were.
    shapes.Resume(this, n - 1);
    // The points do not move meanwhile: the secants of the slopes serve every shape. (Through a
    // plain pointer: a lambda reaching the thread's vector itself looks the thread's storage up
    // at every call.)
    const double* const secantOf = secants.data();
    auto shapeOf = [&](int piece) -> const IntervalShape& {
        if (const IntervalShape* known = shapes.KnownAt(piece, *Points[piece], *Points[piece + 1]))
            return *known;
        IntervalShapeMemory::Entry& entry = *shapes.Make(piece);
        entry.in.Set(*Points[piece], *Points[piece + 1]);
        const double* secant = secantOf + piece;
        MakeShape(entry.in, std::isnan(*secant) ? nullptr : secant, entry.shape);
        return entry.shape;
    };
    for (int i = 0; i < n - 1;) {
        // The rest would visit every piece once more, without a repair.
        if (i >= settledFrom && i > touched && visits + (n - 1 - i) <= maxVisits)
            break;
        if (++visits > maxVisits) {
            LimitReached = true;
            MakePositiveDerivativeSimple();
            return false;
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
            return false;
        }
        // Changed: the slopes at i and i + 1 and the second derivatives of the pieces on both
        // sides, below and above.
        touched = std::max(touched, i + 2);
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
            return false;
        }
    }
    return true;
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
