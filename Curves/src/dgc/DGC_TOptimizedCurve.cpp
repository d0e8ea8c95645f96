// Optimised curve: construction, calculation pipeline, hard limits and the segment array.
#include "dgc/DGC_TOptimizedCurve.h"

#include "Log.h"
#include "dgc/DgcConstants.h"
#include "dgc/DgcWorkCount.h"
#include "dgc/SameBits.h"
#include "dgc/SplineInterval.h"
#include "dgc/ThreadKept.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Sarnith {

namespace {
constexpr double kSmoothStep = 0.05;
// More smoothing passes than this mean a nonsensical factor; the calculation then fails.
constexpr int kMaxSmoothPasses = 1000;
// 2^-23: the width of the pinning pieces at 0 % and 100 %.
constexpr double kPinWidth = 1.1920928955078125e-07;

bool Near(const DGC_TCurvePoint& p, double x, double y)
{
    return std::fabs(p.X - x) < kDgcSplineTolerance && std::fabs(p.Y - y) < kDgcSplineTolerance;
}
} // namespace

DGC_TOptimizedCurve::DGC_TOptimizedCurve(const double* x, const double* y, int n, double smoothing)
{
    Reset(smoothing);
    SetPoints(x, y, n);
}

DGC_TOptimizedCurve::DGC_TOptimizedCurve(const double* x, const double* y, int n, double smoothing,
                                         bool extendedPoints)
{
    Reset(smoothing);
    MakeExtendedPoints = extendedPoints;
    SetPoints(x, y, n);
}

DGC_TOptimizedCurve::DGC_TOptimizedCurve(const double* x, const double* y, int n, double smoothing,
                                         int bumpLeft, double leftDerivative, double leftBumpRange,
                                         double min, double max, double zeroRange, int keep0, int keep100)
{
    Reset(smoothing);
    SetParameters(bumpLeft, leftDerivative, leftBumpRange, min, max, zeroRange, keep0, keep100);
    SetPoints(x, y, n);
}

DGC_TOptimizedCurve::DGC_TOptimizedCurve(DGC_TOptimizedCurve& a, DGC_TCurve& b, int bumpLeft,
                                         double leftDerivative, double leftBumpRange, double min, double max,
                                         double zeroRange, int keep0, int keep100)
{
    Reset(a.GetSmoothingFactor());
    SetParameters(bumpLeft, leftDerivative, leftBumpRange, min, max, zeroRange, keep0, keep100);
    std::vector<double> xs, ys;
    for (int i = 0; i < a.GetNrOfPoints(); ++i) {
        const DGC_TCurvePoint* p = a.GetPoint(i);
        xs.push_back(b.GetInverseValue(p->X));
        ys.push_back(p->Y);
    }
    for (int i = 0; i < b.GetNrOfPoints(); ++i) {
        const DGC_TCurvePoint* p = b.GetPoint(i);
        xs.push_back(p->X);
        ys.push_back(a.GetValue(p->Y));
    }
    SetPoints(xs, ys);
}

DGC_TOptimizedCurve::DGC_TOptimizedCurve(DGC_TOptimizedCurve& a, DGC_TOptimizedCurve& b, int bumpLeft,
                                         double leftDerivative, double leftBumpRange, double min, double max,
                                         double zeroRange, int keep0, int keep100)
{
    Reset(a.GetSmoothingFactor());
    SetParameters(bumpLeft, leftDerivative, leftBumpRange, min, max, zeroRange, keep0, keep100);
    std::vector<double> xs, ys;
    for (int i = 0; i < a.GetNrOfExtendedPoints(); ++i) {
        const DGC_TCurvePoint& p = a.GetExtendedPoint(i);
        xs.push_back(b.GetValue(p.X));
        ys.push_back(p.Y);
    }
    SetPoints(xs, ys);
}

// The extended points live in the chunks the base releases.
DGC_TOptimizedCurve::~DGC_TOptimizedCurve() = default;

void DGC_TOptimizedCurve::SetParameters(int bumpLeft, double leftDerivative, double leftBumpRange, double min,
                                        double max, double zeroRange, int keep0, int keep100)
{
    LeftDerivativeValue = leftDerivative;
    BumpLeft = bumpLeft;
    LeftBumpRange = leftBumpRange * 0.01;
    Keep0 = keep0;
    Keep100 = keep100;
    XMin = zeroRange * 0.01;
    YMin = min * 0.01;
    XMax = 1.0;
    YMax = max * 0.01;
    // The bump is only added with BumpLeft and a positive range; the limits act through XMin,
    // YMin and YMax alone.
    const bool noBump = BumpLeft == 0 || !(LeftBumpRange > 0.0);
    PlainParameters =
        noBump && XMin == 0.0 && !std::signbit(XMin) && YMin == 0.0 && !std::signbit(YMin) && YMax == 1.0;
}

void DGC_TOptimizedCurve::TakePlainParameters()
{
    BumpLeft = 0;
    LeftDerivativeValue = -1.0;
    LeftBumpRange = -1.0;
    Keep0 = 1;
    Keep100 = 1;
}

void DGC_TOptimizedCurve::DeleteExtendedPoints()
{
    for (int i = 0; i < NrOfExtendedPoints; ++i)
        DropPoint(ExtendedPoints[i]);
    std::fill(ExtendedPoints, ExtendedPoints + NrOfExtendedPoints, nullptr);
    NrOfExtendedPoints = 0;
}

void DGC_TOptimizedCurve::Reset(double smoothing)
{
    DGC_TCurve::Reset(smoothing);
    DeleteExtendedPoints();
    BumpLeft = 0;
    LeftDerivativeValue = -1.0;
    LeftBumpRange = -1.0;
    Keep0 = 1;
    Keep100 = 1;
    for (double& v : BumpParams)
        v = 0.0;
    PlainParameters = true;
}

void DGC_TOptimizedCurve::MakePositiveDerivative()
{
    MakePositiveDerivativeSimple();
}

void DGC_TOptimizedCurve::Calculate()
{
    LogMessage(4, 0, "DGC_TOptimizedCurve: start calculation...");
    PrintPoints("Original measured points:");
    SortPoints();
    PrescanOptimized();
    PrintPoints("Curve points after sort and prescan:");

    const double passes = std::floor(SmoothingFactor / kSmoothStep);
    if (!(passes <= kMaxSmoothPasses)) {
        LimitReached = true;
        return;
    }
    const int k = static_cast<int>(SmoothingFactor / kSmoothStep);
    for (int pass = 0; pass < k; ++pass)
        Smooth(kSmoothStep);
    Smooth(SmoothingFactor - k * kSmoothStep);

    ApplyLeftLimits();
    ApplyRightLimits();
    FitNaturalSpline(2);
    PrintPoints("Curve Points after natural spline fitting:");
    MakePositiveDerivative();
    PrintPoints("Curve Points after PosDeriv:");
    PrintSegments("Spline intervals before adding the left bump:");
    AddLeftBump();
    PrintPoints("Curve Points after adding Highlight Bump:");
    PrintSegments("Coefficients of piecewise spline interpolation:");
    if (MakeExtendedPoints || IsLogWanted(4))
        BuildExtendedPoints();
    LogMessage(4, 0, "DGC_TOptimizedCurve: calculation done.");
}

void DGC_TOptimizedCurve::PrescanOptimized()
{
    if (NrOfPoints >= 2) {
        if (X(0) == 0.0 && X(1) == 0.0)
            DeletePoint(0);
        if (NrOfPoints >= 2 && X(NrOfPoints - 2) == 1.0 && X(NrOfPoints - 1) == 1.0)
            DeletePoint(NrOfPoints - 1);
    }
    Prescan(0);
}

void DGC_TOptimizedCurve::ApplyLeftLimits()
{
    const double z = XMin;
    if (NrOfPoints > 0 && std::fabs(X(0)) < kDgcSplineTolerance) {
        int last = 0;
        while (last + 1 < NrOfPoints && std::fabs(X(last + 1)) < kDgcSplineTolerance)
            ++last;
        if (Y(last) > YMin)
            YMin = Y(last);
    }
    if (std::fabs(z) >= kDgcSplineTolerance) {
        while (NrOfPoints > 0 && X(0) < z)
            DeletePoint(0);
    }
    const double start = std::fabs(z) >= kDgcSplineTolerance ? z : 0.0;
    if (std::fabs(YMin) >= kDgcSplineTolerance) {
        while (NrOfPoints > 0 && Y(0) < YMin)
            DeletePoint(0);
        if (NrOfPoints == 0 || !Near(*Points[0], start, YMin))
            AddPoint(start, YMin);
    } else if (NrOfPoints == 0 || !Near(*Points[0], start, 0.0)) {
        AddPoint(start, 0.0);
    }
}

void DGC_TOptimizedCurve::ApplyRightLimits()
{
    if (NrOfPoints > 0 && std::fabs(X(NrOfPoints - 1) - 1.0) < kDgcSplineTolerance) {
        int first = NrOfPoints - 1;
        while (first - 1 >= 0 && std::fabs(X(first - 1) - 1.0) < kDgcSplineTolerance)
            --first;
        if (Y(first) < YMax)
            YMax = Y(first);
    }
    // A maximum below the minimum cannot cut: the curve is the minimum throughout, the constant
    // the spline curve's limits give, instead of a step from the minimum to the maximum.
    if (YMax < YMin)
        YMax = YMin;
    while (NrOfPoints > 0 && Y(NrOfPoints - 1) > YMax)
        DeletePoint(NrOfPoints - 1);
    if (NrOfPoints == 0 || !Near(*Points[NrOfPoints - 1], 1.0, YMax))
        AddPoint(1.0, YMax);
}

int DGC_TOptimizedCurve::IndexOf(double x, double y) const
{
    for (int i = 0; i < NrOfPoints; ++i) {
        if (Points[i]->X == x && Points[i]->Y == y)
            return i;
    }
    return -1;
}

void DGC_TOptimizedCurve::GetExtendedPoints(double* x, double* y) const
{
    for (int i = 0; i < NrOfExtendedPoints; ++i) {
        x[i] = 100.0 * ExtendedPoints[i]->X;
        y[i] = 100.0 * ExtendedPoints[i]->Y;
    }
}

void DGC_TOptimizedCurve::CopyBumpParams(double* out) const
{
    for (int k = 0; k < 6; ++k)
        out[k] = 100.0 * BumpParams[k];
}

void DGC_TOptimizedCurve::BuildExtendedPoints()
{
    DeleteExtendedPoints();
    struct Piece {
        double x0, x1, a, b, c, d;
    };
    // Kept by the thread for the next curves.
    std::vector<Piece>& pieces = ThreadKept<std::vector<Piece>, struct ExtendedPiecesTag>();
    pieces.clear();
    pieces.reserve(static_cast<std::size_t>(std::max(NrOfPoints - 1, 0)));
    ReservePoints(NrOfPoints + 8);
    // The shapes made here are read again when the segments are written.
    IntervalShapeMemory& shapes = IntervalShapeMemory::OfThread();
    shapes.Begin(this, NrOfPoints - 1);
    for (int i = 0; i + 1 < NrOfPoints; ++i) {
        IntervalShapeMemory::Entry& entry = *shapes.Make(i);
        entry.in.Set(*Points[i], *Points[i + 1]);
        IntervalShape& shape = entry.shape;
        MakeShape(entry.in, nullptr, shape);
        shape.d = ConstantOf(entry.in, shape.degree);
        shape.withConstant = true;
        Piece piece{X(i), X(i + 1), shape.a, shape.b, shape.c, shape.d};
        if (shape.falls) {
            LogMessage(4, 2,
                       NumberText::format("Interval [%.1f%%,%.1f%%] contains points with negative slopes\n",
                                          100.0 * X(i), 100.0 * X(i + 1)));
            piece.a = piece.b = piece.c = 0.0;
            piece.d = (Y(i) + Y(i + 1)) / 2.0;
        }
        pieces.push_back(piece);
        ExtendedPoints[NrOfExtendedPoints++] = NewPoint(X(i), Y(i));
    }
    if (NrOfPoints > 0)
        ExtendedPoints[NrOfExtendedPoints++] = NewPoint(X(NrOfPoints - 1), Y(NrOfPoints - 1));
    if (pieces.empty())
        return;

    // Densify: point j and the next are halved until they are close, each midpoint appended and
    // sorted into the list, and j tested again.
    std::size_t cursor = 0;
    auto farApart = [](const DGC_TCurvePoint& p, const DGC_TCurvePoint& q) {
        const double dx = q.X - p.X;
        const double dy = q.Y - p.Y;
        return !(dx * dx + dy * dy <= 0.005);
    };
    auto valueAt = [&](double xh) {
        while (pieces[cursor].x1 < xh && cursor + 1 < pieces.size())
            ++cursor;
        const Piece& piece = pieces[cursor];
        return ((piece.a * xh + piece.b) * xh + piece.c) * xh + piece.d;
    };
    // A midpoint that sorts elsewhere than between j and the next is sorted in point by point,
    // and the one pass goes on from there. The first such sort orders the whole list; after it
    // no point sorts after the one behind it, so that each later sort moves only the midpoint.
    bool inOrder = ListInOrder(ExtendedPoints, NrOfExtendedPoints);
    bool sorted = inOrder;
    int j = DensifyInOrder(0, inOrder, farApart, valueAt);
    std::uint64_t steps = 0;
    while (j >= 0 && j < NrOfExtendedPoints - 1 && NrOfExtendedPoints < MaxNrOfPoints) {
        ++steps;
        const DGC_TCurvePoint& p = *ExtendedPoints[j];
        const DGC_TCurvePoint& q = *ExtendedPoints[j + 1];
        if (!farApart(p, q)) {
            ++j;
            continue;
        }
        const double xh = (p.X + q.X) / 2.0;
        const double yh = valueAt(xh);
        ExtendedPoints[NrOfExtendedPoints++] = NewPoint(xh, yh);
        if (sorted) {
            SortLastIntoList(ExtendedPoints, NrOfExtendedPoints, inOrder);
            inOrder = inOrder && !std::isnan(xh) && !std::isnan(yh);
        } else {
            SortPointList(ExtendedPoints, NrOfExtendedPoints);
            sorted = true;
            inOrder = ListInOrder(ExtendedPoints, NrOfExtendedPoints);
        }
        if (inOrder)
            j = DensifyInOrder(j, true, farApart, valueAt);
    }
    CountDensifySteps(steps);
}

template <typename FarApart, typename ValueAt>
int DGC_TOptimizedCurve::DensifyInOrder(int j, bool inOrder, FarApart farApart, ValueAt valueAt)
{
    // The points before the first pair from j on that is far apart stay as they are.
    const int from = j;
    while (j < NrOfExtendedPoints - 1 && !farApart(*ExtendedPoints[j], *ExtendedPoints[j + 1]))
        ++j;
    CountDensifySteps(static_cast<std::uint64_t>(j - from + 1));
    if (j >= NrOfExtendedPoints - 1 || NrOfExtendedPoints >= MaxNrOfPoints)
        return -1;
    // In a list in order, a midpoint that sorts after point j and before the next is sorted in
    // right after j: from j on the list then grows in one pass, the midpoints still to be tested
    // waiting ahead of the rest of the list as it was. A midpoint that would sort elsewhere (or
    // a NaN) hands the list back to the point-by-point loop at its j, which makes that midpoint
    // again; -1 when the densification is done.
    if (!inOrder)
        return j;
    const int given = NrOfExtendedPoints;
    std::vector<DGC_TCurvePoint*>& rest = ThreadKept<std::vector<DGC_TCurvePoint*>, struct DensifyRestTag>();
    std::vector<DGC_TCurvePoint*>& ahead = ThreadKept<std::vector<DGC_TCurvePoint*>, struct MidpointsTag>();
    rest.assign(ExtendedPoints + j + 1, ExtendedPoints + given);
    ahead.clear();
    std::size_t next = 0; // the next point of the rest
    int done = j + 1;     // the points of the list made: 0 .. done - 1
    int total = given;
    int handBack = -1;
    std::uint64_t steps = 0;
    while (done < total && total < MaxNrOfPoints) {
        ++steps;
        const DGC_TCurvePoint& p = *ExtendedPoints[done - 1];
        DGC_TCurvePoint* q = ahead.empty() ? rest[next] : ahead.back();
        if (!farApart(p, *q)) {
            ExtendedPoints[done++] = q;
            if (ahead.empty())
                ++next;
            else
                ahead.pop_back();
            continue;
        }
        const double xh = (p.X + q->X) / 2.0;
        const double yh = valueAt(xh);
        if (std::isnan(xh) || std::isnan(yh) || SortsAfter(p, xh, yh) || !SortsAfter(*q, xh, yh)) {
            handBack = done - 1;
            break;
        }
        if (SameBits(xh, p.X) && SameBits(yh, p.Y)) {
            // The midpoint is point j itself (inputs a double apart): made, it leaves the same
            // pair to halve, and so on until the list is full. The copies are made at once.
            steps += static_cast<std::uint64_t>(MaxNrOfPoints - total);
            while (total < MaxNrOfPoints) {
                ExtendedPoints[done++] = NewPoint(xh, yh);
                ++total;
            }
            break;
        }
        ahead.push_back(NewPoint(xh, yh));
        ++total;
    }
    // The list as it stands: the points made, the waiting midpoints, the rest.
    std::copy(ahead.rbegin(), ahead.rend(), ExtendedPoints + done);
    std::copy(rest.begin() + static_cast<std::ptrdiff_t>(next), rest.end(),
              ExtendedPoints + done + static_cast<std::ptrdiff_t>(ahead.size()));
    NrOfExtendedPoints = total;
    CountDensifySteps(steps);
    return handBack;
}

int DGC_TOptimizedCurve::GetSegmentCount()
{
    const bool leading =
        Keep0 > 0 && !(std::fabs(XMin) <= kDgcSplineTolerance && std::fabs(YMin) <= kDgcSplineTolerance);
    const bool trailing = Keep100 > 0 && std::fabs(YMax - 1.0) > kDgcSplineTolerance;
    return std::max(NrOfPoints - 1, 0) + (leading ? 1 : 0) + (trailing ? 1 : 0);
}

void DGC_TOptimizedCurve::WriteSegments(double* out)
{
    const int n = NrOfPoints;
    const bool leading =
        Keep0 > 0 && !(std::fabs(XMin) <= kDgcSplineTolerance && std::fabs(YMin) <= kDgcSplineTolerance);
    const bool atZero = std::fabs(XMin) <= kDgcSplineTolerance;
    const bool trailing = Keep100 > 0 && std::fabs(YMax - 1.0) > kDgcSplineTolerance;
    const int intervals = std::max(n - 1, 0);
    double* record = out;
    IntervalShapeMemory* const shapes = KeptShapes();
    if (leading) {
        record[0] = 0.0;
        record[1] = atZero ? kPinWidth : 100.0 * X(0);
        record[2] = record[3] = record[4] = record[5] = 0.0;
        record += 6;
    }
    for (int i = 0; i < intervals; ++i, record += 6) {
        IntervalSegment(i, record, shapes);
        if (i == 0 && leading && atZero)
            record[0] = kPinWidth;
        if (i == intervals - 1 && trailing)
            record[1] = 100.0 * X(n - 1) - kPinWidth;
    }
    if (trailing) {
        record[0] = 100.0 - kPinWidth;
        record[1] = 100.0;
        record[2] = record[3] = record[4] = 0.0;
        record[5] = 100.0;
    }
}

} // namespace Sarnith
