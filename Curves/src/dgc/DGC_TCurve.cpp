// Spline curve: point list, evaluation, derivatives, interval polynomials, inversion, segments.
#include "dgc/DGC_TCurve.h"

#include "Log.h"
#include "dgc/DgcConstants.h"
#include "dgc/DgcWorkCount.h"
#include "dgc/SolveCubic.h"
#include "dgc/SplineInterval.h"
#include "dgc/ThreadKept.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace Sarnith {

IntervalShapeMemory& IntervalShapeMemory::OfThread()
{
    return ThreadKept<IntervalShapeMemory, IntervalShapeMemory>();
}

DGC_TCurve::DGC_TCurve() = default;

DGC_TCurve::DGC_TCurve(const double* x, const double* y, int n, double smoothing) : SmoothingFactor(smoothing)
{
    ReservePoints(n + 8);
    for (int i = 0; i < n && NrOfPoints < MaxNrOfPoints; ++i)
        Points[NrOfPoints++] = NewPoint(x[i] * 0.01, y[i] * 0.01);
    Calculate();
}

namespace {

// Chunks of curves that are gone, kept for the next curves of the thread: a recalculation makes
// and drops several curves, and fresh memory for each would cost the system's page handling
// more than the calculation.
constexpr std::size_t kKeptChunks = 8;

// Set when the thread's kept chunks are gone (at its end): curves released later free their own.
thread_local bool keptChunksGone = false;

struct KeptChunkList {
    std::vector<DGC_TCurve::PointChunk> chunks;
    ~KeptChunkList() { keptChunksGone = true; }
};

std::vector<DGC_TCurve::PointChunk>& KeptChunks()
{
    thread_local KeptChunkList kept;
    return kept.chunks;
}

DGC_TCurve::PointChunk TakeChunk(int count)
{
    auto& kept = KeptChunks();
    for (std::size_t i = 0; !keptChunksGone && i < kept.size(); ++i) {
        if (kept[i].count >= count && kept[i].count <= 4 * count + 64) {
            DGC_TCurve::PointChunk chunk = std::move(kept[i]);
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            return chunk;
        }
    }
    DGC_TCurve::PointChunk chunk;
    chunk.bytes.reset(new unsigned char[sizeof(DGC_TCurvePoint) * static_cast<std::size_t>(count)]);
    chunk.count = count;
    return chunk;
}

} // namespace

DGC_TCurve::~DGC_TCurve()
{
    // The points are plain values in the chunks; nothing is handed back point by point.
    NrOfPoints = 0;
    if (keptChunksGone)
        return;
    try {
        auto& kept = KeptChunks();
        for (PointChunk& chunk : PointChunks) {
            if (kept.size() >= kKeptChunks)
                kept.erase(kept.begin());
            kept.push_back(std::move(chunk));
        }
    } catch (...) {
        // Out of memory for the list: the chunks are freed with the curve.
    }
}

void DGC_TCurve::ReservePoints(int count)
{
    const int missing = std::min(count, 2 * MaxNrOfPoints) - static_cast<int>(FreePoints.size());
    if (missing <= 0)
        return;
    PointChunks.push_back(TakeChunk(missing));
    const int made = PointChunks.back().count;
    auto* first = reinterpret_cast<DGC_TCurvePoint*>(PointChunks.back().bytes.get());
    // Handed out from the chunk's start, in order.
    const std::size_t base = FreePoints.size();
    FreePoints.resize(base + static_cast<std::size_t>(made));
    for (int i = 0; i < made; ++i)
        FreePoints[base + static_cast<std::size_t>(i)] = first + (made - 1 - i);
    ChunkedPoints += made;
}

DGC_TCurvePoint* DGC_TCurve::NewPoint(double x, double y, double y1l, double y1r, double y2l, double y2r)
{
    if (FreePoints.empty())
        ReservePoints(std::max(32, ChunkedPoints));
    DGC_TCurvePoint* point = FreePoints.back();
    FreePoints.pop_back();
    return new (point) DGC_TCurvePoint(x, y, y1l, y1r, y2l, y2r);
}

int DGC_TCurve::GetNrOfPoints()
{
    return NrOfPoints;
}

void DGC_TCurve::GetPoints(double* x, double* y)
{
    for (int i = 0; i < NrOfPoints; ++i) {
        x[i] = 100.0 * Points[i]->X;
        y[i] = 100.0 * Points[i]->Y;
    }
}

DGC_TCurvePoint* DGC_TCurve::GetPoint(int index)
{
    return Points[index];
}

void DGC_TCurve::Reset(double smoothing)
{
    DeleteAllPoints();
    SmoothingFactor = smoothing;
    XMin = 0.0;
    YMin = 0.0;
    XMax = 1.0;
    YMax = 1.0;
    LimitReached = false;
}

void DGC_TCurve::SetPoints(const double* x, const double* y, int n)
{
    ReservePoints(n + 8);
    for (int i = 0; i < n && NrOfPoints < MaxNrOfPoints; ++i)
        Points[NrOfPoints++] = NewPoint(x[i] / 100.0, y[i] / 100.0);
    Calculate();
}

void DGC_TCurve::SetPoints(const std::vector<double>& x, const std::vector<double>& y)
{
    ReservePoints(static_cast<int>(std::min(x.size(), y.size())) + 8);
    for (std::size_t i = 0; i < x.size() && i < y.size() && NrOfPoints < MaxNrOfPoints; ++i)
        Points[NrOfPoints++] = NewPoint(x[i], y[i]);
    Calculate();
}

void DGC_TCurve::DeletePoint(int index)
{
    if (index < 0 || index >= NrOfPoints)
        return;
    DropPoint(Points[index]);
    for (int i = index; i < NrOfPoints - 1; ++i)
        Points[i] = Points[i + 1];
    Points[--NrOfPoints] = nullptr;
}

void DGC_TCurve::DeleteRange(int first, int last)
{
    for (int i = last; i >= first; --i)
        DeletePoint(i);
}

// A full list refuses further points: no caller needs more than the capacity.
void DGC_TCurve::AddPoint(double x, double y)
{
    if (NrOfPoints >= MaxNrOfPoints)
        return;
    Points[NrOfPoints++] = NewPoint(x, y);
    if (NrOfPoints > 1)
        SortPoints();
}

void DGC_TCurve::AddPointAndRefit(double x, double y)
{
    if (NrOfPoints >= MaxNrOfPoints)
        return;
    Points[NrOfPoints++] = NewPoint(x, y);
    if (NrOfPoints > 1) {
        SortPoints();
        RefitRising();
    }
}

void DGC_TCurve::AddPointWithDerivatives(double x, double y, double y1l, double y1r, double y2l, double y2r)
{
    for (int i = NrOfPoints - 1; i >= 0; --i) {
        if (std::fabs(Points[i]->X - x) < kDgcSplineTolerance &&
            std::fabs(Points[i]->Y - y) < kDgcSplineTolerance)
            DeletePoint(i);
    }
    if (NrOfPoints >= MaxNrOfPoints)
        return;
    Points[NrOfPoints++] = NewPoint(x, y, y1l, y1r, y2l, y2r);
    if (NrOfPoints > 1)
        SortPoints();
}

bool DGC_TCurve::ListInOrder(const DGC_TCurvePoint* const* list, int n)
{
    for (int i = 0; i < n; ++i) {
        const DGC_TCurvePoint& p = *list[i];
        if (std::isnan(p.X) || std::isnan(p.Y))
            return false;
        if (i > 0 && SortsAfter(*list[i - 1], p.X, p.Y))
            return false;
    }
    return true;
}

void DGC_TCurve::AddPointWithDerivativesInOrder(double x, double y, double y1l, double y1r, double y2l,
                                                double y2r)
{
    // The points within the tolerance of x form one run of the ordered list; those of them
    // within it of y go, the last first, as AddPointWithDerivatives deletes them.
    DGC_TCurvePoint** const begin = Points;
    DGC_TCurvePoint** const end = Points + NrOfPoints;
    DGC_TCurvePoint** const first = std::partition_point(
        begin, end, [x](const DGC_TCurvePoint* p) { return !(p->X - x > -kDgcSplineTolerance); });
    DGC_TCurvePoint** const last = std::partition_point(
        first, end, [x](const DGC_TCurvePoint* p) { return p->X - x < kDgcSplineTolerance; });
    for (std::ptrdiff_t i = last - begin - 1; i >= first - begin; --i) {
        if (std::fabs(Points[i]->Y - y) < kDgcSplineTolerance)
            DeletePoint(static_cast<int>(i));
    }
    if (NrOfPoints >= MaxNrOfPoints)
        return;
    // Where the insertion sort would stop: after every point that is not greater.
    DGC_TCurvePoint** const place = std::partition_point(
        Points, Points + NrOfPoints, [x, y](const DGC_TCurvePoint* p) { return !SortsAfter(*p, x, y); });
    std::copy_backward(place, Points + NrOfPoints, Points + NrOfPoints + 1);
    *place = NewPoint(x, y, y1l, y1r, y2l, y2r);
    ++NrOfPoints;
}

int DGC_TCurve::IndexOfInOrder(double x, double y) const
{
    DGC_TCurvePoint* const* const end = Points + NrOfPoints;
    DGC_TCurvePoint* const* const at = std::partition_point(
        Points, end, [x, y](const DGC_TCurvePoint* p) { return p->X < x || (p->X == x && p->Y < y); });
    return at != end && (*at)->X == x && (*at)->Y == y ? static_cast<int>(at - Points) : -1;
}

void DGC_TCurve::DeleteAllPoints()
{
    // As DropPoint point by point, in one insertion.
    FreePoints.insert(FreePoints.end(), Points, Points + NrOfPoints);
    std::fill(Points, Points + NrOfPoints, nullptr);
    NrOfPoints = 0;
}

void DGC_TCurve::SortPointList(DGC_TCurvePoint** list, int n)
{
    // An insertion sort: a point moves left past every point that sorts after it. The points
    // before the first that sorts before its predecessor stay; a few points after it are sorted
    // in one by one; more, without NaN (where the order is a strict weak one), by a stable sort,
    // which leaves the same list (equal points in their order) in n log n steps.
    constexpr int kFewToSortIn = 8;
    int first = 1;
    while (first < n && !SortsAfter(*list[first - 1], list[first]->X, list[first]->Y))
        ++first;
    CountSortSteps(static_cast<std::uint64_t>(first - 1 + (first < n ? 1 : 0)));
    if (first >= n)
        return;
    const bool withNaN = std::any_of(
        list, list + n, [](const DGC_TCurvePoint* p) { return std::isnan(p->X) || std::isnan(p->Y); });
    if (n - first > kFewToSortIn && !withNaN) {
        std::uint64_t steps = 0;
        std::stable_sort(list, list + n, [&steps](const DGC_TCurvePoint* p, const DGC_TCurvePoint* q) {
            ++steps;
            return SortsAfter(*q, p->X, p->Y);
        });
        CountSortSteps(steps);
        return;
    }
    for (int i = first; i < n; ++i)
        SortLastIntoList(list, i + 1, !withNaN);
}

void DGC_TCurve::SortLastIntoList(DGC_TCurvePoint** list, int n, bool inOrder)
{
    if (n < 2)
        return;
    DGC_TCurvePoint* const last = list[n - 1];
    DGC_TCurvePoint** place = list + n - 1;
    std::uint64_t compared = 0;
    if (inOrder && !std::isnan(last->X) && !std::isnan(last->Y)) {
        // In order, the points that sort after the last one are the tail the insertion passes.
        place = std::partition_point(list, list + n - 1, [last, &compared](const DGC_TCurvePoint* p) {
            ++compared;
            return !SortsAfter(*p, last->X, last->Y);
        });
    } else {
        while (place > list && (++compared, SortsAfter(*place[-1], last->X, last->Y)))
            --place;
    }
    CountSortSteps(compared + static_cast<std::uint64_t>(list + n - 1 - place));
    std::copy_backward(place, list + n - 1, list + n);
    *place = last;
}

void DGC_TCurve::SortPoints()
{
    SortPointList(Points, NrOfPoints);
}

void DGC_TCurve::FirstDerivativesFromSecond()
{
    for (int i = 0; i + 1 < NrOfPoints; ++i)
        IntervalFirstDerivatives(*Points[i], *Points[i + 1]);
    if (NrOfPoints > 0) {
        Points[0]->Y1L = Points[0]->Y1R;
        Points[NrOfPoints - 1]->Y1R = Points[NrOfPoints - 1]->Y1L;
    }
}

void DGC_TCurve::SecondDerivativesFromFirst()
{
    for (int i = 0; i + 1 < NrOfPoints; ++i)
        HermiteSecondDerivatives(*Points[i], *Points[i + 1]);
    if (NrOfPoints > 0) {
        Points[0]->Y2L = Points[0]->Y2R;
        Points[NrOfPoints - 1]->Y2R = Points[NrOfPoints - 1]->Y2L;
    }
}

void DGC_TCurve::UpdateIntervalSecondDerivatives(int i)
{
    if (i < 0 || i >= NrOfPoints - 1)
        return;
    HermiteSecondDerivatives(*Points[i], *Points[i + 1]);
    if (i == 0)
        Points[0]->Y2L = Points[0]->Y2R;
    if (i + 1 == NrOfPoints - 1)
        Points[i + 1]->Y2R = Points[i + 1]->Y2L;
}

namespace {

// Bisection over the point inputs; lo and lo + 1 bound the interval.
int FindInterval(DGC_TCurvePoint* const* points, int n, double x)
{
    int lo = 0;
    int hi = n - 1;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (x < points[mid]->X)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

} // namespace

double DGC_TCurve::GetValue(double x)
{
    if (x < 0.0)
        return 0.0;
    if (x > 1.0)
        return 1.0;
    if (NrOfPoints == 0)
        return x;
    if (NrOfPoints == 1)
        return std::clamp(Points[0]->Y, 0.0, 1.0);
    const int lo = FindInterval(Points, NrOfPoints, x);
    const DGC_TCurvePoint& p = *Points[lo];
    const DGC_TCurvePoint& q = *Points[lo + 1];
    const double h = q.X - p.X;
    if (h == 0.0)
        return std::clamp(p.Y, 0.0, 1.0);
    const double a = (q.X - x) / h;
    const double b = (x - p.X) / h;
    const double y = a * p.Y + b * q.Y + ((a * a * a - a) * p.Y2R + (b * b * b - b) * q.Y2L) * h * h / 6.0;
    return std::clamp(y, 0.0, 1.0);
}

double DGC_TCurve::GetFirstDerivative(double x)
{
    if (x < 0.0 || x > 1.0 || NrOfPoints < 2)
        return 0.0;
    const int lo = FindInterval(Points, NrOfPoints, x);
    const DGC_TCurvePoint& p = *Points[lo];
    const DGC_TCurvePoint& q = *Points[lo + 1];
    const double h = q.X - p.X;
    if (h == 0.0)
        return 0.0;
    const double a = (q.X - x) / h;
    const double b = (x - p.X) / h;
    return (q.Y - p.Y) / h - (3.0 * a * a - 1.0) / 6.0 * h * p.Y2R + (3.0 * b * b - 1.0) / 6.0 * h * q.Y2L;
}

double DGC_TCurve::GetSecondDerivative(double x)
{
    if (x < 0.0 || x > 1.0 || NrOfPoints < 2)
        return 0.0;
    const int lo = FindInterval(Points, NrOfPoints, x);
    const DGC_TCurvePoint& p = *Points[lo];
    const DGC_TCurvePoint& q = *Points[lo + 1];
    const double h = q.X - p.X;
    if (h == 0.0)
        return 0.0;
    const double a = (q.X - x) / h;
    const double b = (x - p.X) / h;
    return a * p.Y2R + b * q.Y2L;
}

bool DGC_TCurve::GetIntervalPolynomial(int i, int j, double* a, double* b, double* c, double* d, int* degree)
{
    IntervalInputs in;
    in.Set(*Points[i], *Points[j]);
    const IntervalShape shape = ShapeOf(in);
    *a = shape.a;
    *b = shape.b;
    *c = shape.c;
    *d = ConstantOf(in, shape.degree);
    *degree = shape.degree;
    return shape.falls;
}

int DGC_TCurve::GetInverseInInterval(int i, int j, double y, double* x)
{
    return InverseInInterval(i, j, y, nullptr, x);
}

int DGC_TCurve::InverseInInterval(int i, int j, double y, const IntervalPolynomial* polynomial, double* x)
{
    *x = 0.0;
    const DGC_TCurvePoint& p = *Points[i];
    const DGC_TCurvePoint& q = *Points[j];
    if (y <= p.Y + kDgcSplineTolerance) {
        *x = p.X;
        return 1;
    }
    if (y >= q.Y - kDgcSplineTolerance) {
        *x = q.X;
        return 1;
    }
    IntervalPolynomial made;
    if (polynomial == nullptr) {
        made.falls = GetIntervalPolynomial(i, j, &made.a, &made.b, &made.c, &made.d, &made.degree);
        polynomial = &made;
    }
    const double a = polynomial->a, b = polynomial->b, c = polynomial->c, d = polynomial->d;
    const int degree = polynomial->degree;
    if (polynomial->falls)
        return 0;
    if (degree == 0) {
        // Nearly flat piece with y between its ends: interpolate the chord.
        const double dy = q.Y - p.Y;
        const double t = dy > 0.0 ? std::clamp((y - p.Y) / dy, 0.0, 1.0) : 0.5;
        *x = p.X + t * (q.X - p.X);
        return 1;
    }
    if (degree == 1) {
        *x = (y - d) / c;
        return 1;
    }
    const double lo = p.X;
    if (SolveCubicInInterval(a, b, c, d, lo, q.X, y, 1e-6, x) == 1)
        return 1;
    *x = lo;
    return 0;
}

double DGC_TCurve::GetInverseValue(double y)
{
    if (y > YMax)
        return 1.0;
    if (y < YMin)
        return 0.0;
    if (NrOfPoints == 0)
        return y;
    if (NrOfPoints == 1)
        return Points[0]->X;
    int lo = 0;
    int hi = NrOfPoints - 1;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (Points[mid]->Y >= y)
            hi = mid;
        else
            lo = mid;
    }
    double x = 0.0;
    GetInverseInInterval(lo, hi, y, &x);
    return x;
}

void DGC_TCurve::GetInverseValues(int n, const double* ys, double* xs)
{
    // Kept by the thread for the next runs.
    std::vector<IntervalPolynomial>& polynomials =
        ThreadKept<std::vector<IntervalPolynomial>, struct InversePolynomialsTag>();
    std::vector<char>& made = ThreadKept<std::vector<char>, struct InversePolynomialsMadeTag>();
    polynomials.clear();
    made.clear();
    // Over outputs that do not fall at the points, the bisection below ends on the interval
    // before the first point reaching y (the first interval, the last at most); that point never
    // moves back as y grows, so a run of rising outputs walks the points once.
    bool rising = NrOfPoints >= 2;
    for (int i = 0; rising && i + 1 < NrOfPoints; ++i)
        rising = Points[i]->Y <= Points[i + 1]->Y;
    int reached = 0;
    double previous = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < n; ++k) {
        const double y = ys[k];
        if (y > YMax || y < YMin || NrOfPoints < 2 || std::isnan(y)) {
            xs[k] = DGC_TCurve::GetInverseValue(y);
            continue;
        }
        int lo = 0;
        int hi = NrOfPoints - 1;
        if (rising) {
            if (y < previous)
                reached = 0;
            previous = y;
            while (reached < NrOfPoints && !(Points[reached]->Y >= y))
                ++reached;
            lo = std::min(std::max(reached - 1, 0), NrOfPoints - 2);
            hi = lo + 1;
        }
        while (hi - lo > 1) {
            const int mid = (hi + lo) / 2;
            if (Points[mid]->Y >= y)
                hi = mid;
            else
                lo = mid;
        }
        // The bisection always ends on neighbours; the polynomial of interval lo is kept.
        if (polynomials.empty()) {
            polynomials.resize(static_cast<std::size_t>(NrOfPoints));
            made.assign(static_cast<std::size_t>(NrOfPoints), 0);
        }
        IntervalPolynomial& polynomial = polynomials[static_cast<std::size_t>(lo)];
        const DGC_TCurvePoint& p = *Points[lo];
        const DGC_TCurvePoint& q = *Points[hi];
        const bool nearEnd = y <= p.Y + kDgcSplineTolerance || y >= q.Y - kDgcSplineTolerance;
        if (!nearEnd && !made[static_cast<std::size_t>(lo)]) {
            polynomial.falls = GetIntervalPolynomial(lo, hi, &polynomial.a, &polynomial.b, &polynomial.c,
                                                     &polynomial.d, &polynomial.degree);
            made[static_cast<std::size_t>(lo)] = 1;
        }
        double x = 0.0;
        InverseInInterval(lo, hi, y, nearEnd ? nullptr : &polynomial, &x);
        xs[k] = x;
    }
}

void DGC_TCurve::IntervalSegment(int i, double* record, IntervalShapeMemory* shapes)
{
    IntervalInputs in;
    in.Set(*Points[i], *Points[i + 1]);
    const IntervalShape* known = shapes != nullptr ? shapes->Known(this, in) : nullptr;
    const IntervalShape shape = known != nullptr ? *known : ShapeOf(in);
    double a = shape.a, b = shape.b, c = shape.c, d;
    if (shape.falls) {
        LogMessage(4, 2,
                   NumberText::format("Interval [%.1f%%,%.1f%%] contains points with negative slopes\n",
                                      100.0 * X(i), 100.0 * X(i + 1)));
        a = b = c = 0.0;
        d = (Y(i) + Y(i + 1)) / 2.0;
    } else {
        d = shape.withConstant ? shape.d : ConstantOf(in, shape.degree);
    }
    record[0] = 100.0 * X(i);
    record[1] = 100.0 * X(i + 1);
    record[2] = a * 0.0001;
    record[3] = b * 0.01;
    record[4] = c;
    record[5] = d * 100.0;
}

IntervalShapeMemory* DGC_TCurve::KeptShapes()
{
    IntervalShapeMemory& shapes = IntervalShapeMemory::OfThread();
    return shapes.Holds(this) ? &shapes : nullptr;
}

void DGC_TCurve::GetSegments(double** array, int* count)
{
    const int n = GetSegmentCount();
    *count = n;
    *array = static_cast<double*>(std::malloc(sizeof(double) * 6 * static_cast<std::size_t>(std::max(n, 1))));
    if (*array == nullptr) {
        *count = 0;
        return;
    }
    WriteSegments(*array);
}

int DGC_TCurve::GetSegmentCount()
{
    return std::max(NrOfPoints - 1, 0);
}

void DGC_TCurve::WriteSegments(double* out)
{
    const int n = DGC_TCurve::GetSegmentCount();
    IntervalShapeMemory* const shapes = KeptShapes();
    for (int i = 0; i < n; ++i)
        IntervalSegment(i, out + 6 * i, shapes);
}

void DGC_TCurve::PrintPoints(const char* title)
{
    if (!IsLogWanted(4))
        return;
    LogMessage(4, 0, "\n");
    LogMessage(4, 0, title);
    LogMessage(4, 0, "  #\t  X   \t   Y  \t     Y1L    \t     Y1R    \t     Y2L    \t     Y2R    ");
    LogMessage(4, 0, "");
    for (int i = 0; i < NrOfPoints; ++i) {
        const DGC_TCurvePoint& p = *Points[i];
        LogMessage(4, 0,
                   NumberText::format("%3d\t%6.4lf\t%6.4lf\t%12.6lf\t%12.6lf\t%12.6lf\t%12.6lf", i, p.X, p.Y,
                                      p.Y1L, p.Y1R, p.Y2L, p.Y2R));
    }
}

void DGC_TCurve::PrintSegments(const char* title)
{
    if (!IsLogWanted(4))
        return;
    double* segments = nullptr;
    int count = 0;
    GetSegments(&segments, &count);
    LogMessage(4, 0, "\n");
    LogMessage(4, 0, title);
    LogMessage(4, 0, "  #\t   Xb   \t   Xe   \t     a      \t      b     \t      c     \t      d     ");
    LogMessage(4, 0, "");
    for (int i = 0; i < count; ++i) {
        const double* s = segments + 6 * i;
        LogMessage(4, 0,
                   NumberText::format("%3d\t%8.4lf\t%8.4lf\t%12.6lf\t%12.6lf\t%12.6lf\t%12.6lf", i, s[0],
                                      s[1], s[2], s[3], s[4], s[5]));
    }
    std::free(segments);
}

} // namespace Sarnith
