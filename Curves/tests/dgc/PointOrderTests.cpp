// The point lists' quick roads against the plain operations they stand for: the in-order addition
// of a point with derivatives against AddPointWithDerivatives at and beside the tolerance of
// equal points, the sort of one new point into a sorted list against an insertion sort written
// here, and the extended points against the densification done point by point with that sort.
#include "RecordedTableCases.h"
#include "dgc/DGC_TCurve.h"
#include "dgc/DGC_TOptimizedCurve.h"
#include "dgc/DgcConstants.h"

#include <TestSupport/RecordedBlocks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using Sarnith::DGC_TCurvePoint;

namespace {

constexpr double kTolerance = Sarnith::kDgcSplineTolerance;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Point {
    double x, y, y1l = 0.0, y1r = 0.0, y2l = 0.0, y2r = 0.0;
};

// A spline curve whose point list the test sets and reads as it stands.
class ListProbe : public Sarnith::DGC_TCurve {
public:
    using DGC_TCurve::ListInOrder;
    using DGC_TCurve::SortLastIntoList;
    void Set(const std::vector<Point>& points)
    {
        DeleteAllPoints();
        for (const Point& p : points)
            Points[NrOfPoints++] = NewPoint(p.x, p.y, p.y1l, p.y1r, p.y2l, p.y2r);
    }
    std::vector<Point> List() const
    {
        std::vector<Point> list;
        for (int i = 0; i < NrOfPoints; ++i) {
            const DGC_TCurvePoint& p = *Points[i];
            list.push_back({p.X, p.Y, p.Y1L, p.Y1R, p.Y2L, p.Y2R});
        }
        return list;
    }
    void AddInOrder(const Point& p) { AddPointWithDerivativesInOrder(p.x, p.y, p.y1l, p.y1r, p.y2l, p.y2r); }
};

void ExpectSameLists(const std::vector<Point>& got, const std::vector<Point>& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double g[] = {got[i].x, got[i].y, got[i].y1l, got[i].y1r, got[i].y2l, got[i].y2r};
        const double w[] = {want[i].x, want[i].y, want[i].y1l, want[i].y1r, want[i].y2l, want[i].y2r};
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(RecordedBlocks::Bits(g[k]), RecordedBlocks::Bits(w[k]))
                << what << ", point " << i << " field " << k;
    }
}

// A coordinate whose difference from base, as the list computes it, is the tolerance exactly
// (sign +1 or -1), searched among the doubles next to base ± tolerance; NaN when none is.
double AtTolerance(double base, int sign)
{
    double v = base + sign * kTolerance;
    for (int step = 0; step < 8; ++step, v = std::nextafter(v, sign * 2.0)) {
        for (double c : {v, std::nextafter(v, -sign * 2.0)})
            if ((c - base) * sign == kTolerance)
                return c;
    }
    return kNaN;
}

// Each point's coordinate pushed to the tolerance (both sides), one double inside and outside it.
std::vector<double> Beside(double base)
{
    std::vector<double> near{base};
    for (int sign : {1, -1}) {
        const double at = AtTolerance(base, sign);
        if (std::isnan(at))
            continue;
        near.push_back(at);
        near.push_back(std::nextafter(at, base));
        near.push_back(std::nextafter(at, sign * 2.0));
    }
    return near;
}

} // namespace

TEST(SarnithDgcPointOrder, InOrderAdditionDropsWhatAddPointWithDerivativesDrops)
{
    DgcRecorded::Random random(7);
    int exactlyAtTolerance = 0;
    for (int round = 0; round < 40; ++round) {
        // An ordered list with runs of points within the tolerance of one another; every other
        // list near 0, where a coordinate can lie the tolerance exactly from another.
        const double scale = round % 2 ? 1.0 : 2e-6;
        std::vector<Point> list;
        double x = 0.0;
        while (list.size() < 12) {
            x += random.Next() < 0.4 ? kTolerance * random.Next() : 0.1 * scale * random.Next();
            const double y = random.Next() < 0.5 && !list.empty() ? list.back().y + kTolerance * random.Next()
                                                                  : scale * random.Next();
            list.push_back({x, y, random.Next(), random.Next(), random.Next(), random.Next()});
        }
        ListProbe ordered;
        ordered.Set(list);
        ordered.SortPoints();
        list = ordered.List();
        const Point& near = list[static_cast<std::size_t>(random.Next() * static_cast<double>(list.size()))];
        for (double px : Beside(near.x)) {
            for (double py : Beside(near.y)) {
                exactlyAtTolerance +=
                    std::fabs(px - near.x) == kTolerance || std::fabs(py - near.y) == kTolerance;
                const Point added{px, py, 1.5, 2.5, 3.5, 4.5};
                ListProbe plain, quick;
                plain.Set(list);
                quick.Set(list);
                plain.AddPointWithDerivatives(added.x, added.y, added.y1l, added.y1r, added.y2l, added.y2r);
                quick.AddInOrder(added);
                ExpectSameLists(quick.List(), plain.List(), "round " + std::to_string(round));
            }
        }
    }
    EXPECT_GT(exactlyAtTolerance, 100);
}

namespace {

// The insertion sort the curve's sort is: a point moves left past every point that sorts after it
// (greater input, or the same input and a greater output; NaN sorts after nothing).
void PlainInsertionSort(std::vector<const DGC_TCurvePoint*>& list)
{
    for (std::size_t i = 1; i < list.size(); ++i) {
        const DGC_TCurvePoint* p = list[i];
        std::size_t j = i;
        while (j > 0 && (list[j - 1]->X > p->X || (list[j - 1]->X == p->X && list[j - 1]->Y > p->Y))) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = p;
    }
}

// Few values, so that inputs and whole points repeat; now and then a NaN (rate of NaN given).
double FewValued(DgcRecorded::Random& random, double nanRate)
{
    const double pick = random.Next();
    return random.Next() < nanRate ? kNaN : static_cast<double>(static_cast<int>(pick * 6.0)) / 5.0;
}

} // namespace

TEST(SarnithDgcPointOrder, ListsSortedAsTheInsertionSortLeavesThem)
{
    DgcRecorded::Random random(5);
    ListProbe probe;
    for (int round = 0; round < 3000; ++round) {
        // A sorted head and a tail of a few or many points, with or without NaN.
        std::vector<DGC_TCurvePoint> storage;
        const int n = 1 + static_cast<int>(random.Next() * 60.0);
        const double nanRate = round % 3 == 0 ? 0.03 : 0.0;
        for (int i = 0; i < n; ++i)
            storage.emplace_back(FewValued(random, nanRate), FewValued(random, nanRate));
        std::vector<const DGC_TCurvePoint*> want;
        for (const DGC_TCurvePoint& p : storage)
            want.push_back(&p);
        const std::size_t head = static_cast<std::size_t>(random.Next() * n);
        std::vector<const DGC_TCurvePoint*> sortedHead(want.begin(),
                                                       want.begin() + static_cast<std::ptrdiff_t>(head));
        PlainInsertionSort(sortedHead);
        std::copy(sortedHead.begin(), sortedHead.end(), want.begin());
        std::vector<DGC_TCurvePoint*> got;
        for (const DGC_TCurvePoint* p : want)
            got.push_back(const_cast<DGC_TCurvePoint*>(p));
        PlainInsertionSort(want);
        probe.SortPointList(got.data(), n);
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "round " << round << ", place " << i;
    }
}

TEST(SarnithDgcPointOrder, OnePointSortedInAsTheInsertionSortPlacesIt)
{
    DgcRecorded::Random random(11);
    auto coordinate = [&random]() { return FewValued(random, 0.03); };
    int bisected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<DGC_TCurvePoint> storage;
        const int n = 1 + static_cast<int>(random.Next() * 30.0);
        for (int i = 0; i < n; ++i)
            storage.emplace_back(coordinate(), coordinate());
        std::vector<const DGC_TCurvePoint*> want;
        for (const DGC_TCurvePoint& p : storage)
            want.push_back(&p);
        // The list before the new point as the sort leaves it, then the new point behind it.
        want.pop_back();
        PlainInsertionSort(want);
        std::vector<DGC_TCurvePoint*> got;
        for (const DGC_TCurvePoint* p : want)
            got.push_back(const_cast<DGC_TCurvePoint*>(p));
        const bool inOrder = ListProbe::ListInOrder(got.data(), static_cast<int>(got.size()));
        bisected += inOrder;
        want.push_back(&storage.back());
        got.push_back(&storage.back());
        PlainInsertionSort(want);
        ListProbe::SortLastIntoList(got.data(), static_cast<int>(got.size()), inOrder);
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "round " << round << ", place " << i;
    }
    EXPECT_GT(bisected, 1000);
}

namespace {

// An optimised curve whose fitted points the test sets before its extended points are made.
class ExtendedProbe : public Sarnith::DGC_TOptimizedCurve {
public:
    ExtendedProbe() : DGC_TOptimizedCurve(kTwo, kTwo, 2, 0.0) {}
    void Set(const std::vector<Point>& points)
    {
        DeleteAllPoints();
        for (const Point& p : points)
            Points[NrOfPoints++] = NewPoint(p.x, p.y, p.y1l, p.y1r, p.y2l, p.y2r);
    }

private:
    static constexpr double kTwo[2] = {0.0, 100.0};
};

struct Piece {
    double x1, a, b, c, d;
};

// The densification point by point: each midpoint appended and the whole list sorted.
std::vector<std::pair<double, double>> PlainExtendedPoints(ExtendedProbe& curve)
{
    const int n = curve.GetNrOfPoints();
    std::vector<Piece> pieces;
    std::vector<DGC_TCurvePoint> storage;
    storage.reserve(Sarnith::MaxNrOfPoints);
    for (int i = 0; i + 1 < n; ++i) {
        Piece piece{curve.GetPoint(i + 1)->X, 0, 0, 0, 0};
        int degree = 0;
        if (curve.GetIntervalPolynomial(i, i + 1, &piece.a, &piece.b, &piece.c, &piece.d, &degree)) {
            piece.a = piece.b = piece.c = 0.0;
            piece.d = (curve.GetPoint(i)->Y + curve.GetPoint(i + 1)->Y) / 2.0;
        }
        pieces.push_back(piece);
        storage.emplace_back(curve.GetPoint(i)->X, curve.GetPoint(i)->Y);
    }
    if (n > 0)
        storage.emplace_back(curve.GetPoint(n - 1)->X, curve.GetPoint(n - 1)->Y);
    std::vector<const DGC_TCurvePoint*> list;
    for (const DGC_TCurvePoint& p : storage)
        list.push_back(&p);
    std::size_t cursor = 0;
    for (std::size_t j = 0; !pieces.empty() && j + 1 < list.size() && list.size() < Sarnith::MaxNrOfPoints;) {
        const double dx = list[j + 1]->X - list[j]->X;
        const double dy = list[j + 1]->Y - list[j]->Y;
        if (dx * dx + dy * dy <= 0.005) {
            ++j;
            continue;
        }
        const double xh = (list[j]->X + list[j + 1]->X) / 2.0;
        while (pieces[cursor].x1 < xh && cursor + 1 < pieces.size())
            ++cursor;
        const Piece& piece = pieces[cursor];
        storage.emplace_back(xh, ((piece.a * xh + piece.b) * xh + piece.c) * xh + piece.d);
        list.push_back(&storage.back());
        PlainInsertionSort(list);
    }
    std::vector<std::pair<double, double>> points;
    for (const DGC_TCurvePoint* p : list)
        points.emplace_back(p->X, p->Y);
    return points;
}

} // namespace

TEST(SarnithDgcPointOrder, ExtendedPointsAsTheDensificationPointByPoint)
{
    const double up = std::nextafter(1.0, 2.0);
    std::vector<std::vector<Point>> fixtures = {
        // A plain rising curve, and one that falls in the middle.
        {{0.0, 0.0, 1, 1, 0, 0}, {0.4, 0.6, 1, 1, 0, 0}, {1.0, 1.0, 0.5, 0.5, 0, 0}},
        {{0.0, 0.0, 2, 2, 0, 0}, {0.5, 0.9, -3, -3, 0, 0}, {0.6, 0.1, 4, 4, 0, 0}, {1.0, 1.0}},
        // A step at one input: the midpoints stay at it and sort before or after the step.
        {{0.0, 0.0, 1, 1, 0, 0}, {0.5, 0.2, 1, 1, 0, 0}, {0.5, 0.9, 1, 1, 0, 0}, {1.0, 1.0, 1, 1, 0, 0}},
        // Inputs a double apart with outputs far apart, as a curve file four bytes beside a
        // slow one left them: the midpoints fall on the first input, below its output.
        {{1.0, 5.7777777777777777}, {up, 2.8888888888888888}, {std::nextafter(up, 2.0), 2.8888888888888888}},
        // A piece that makes NaN, and points of NaN input and output that no point passes when
        // sorted.
        {{0.0, 0.0, kNaN, kNaN, kNaN, kNaN}, {0.3, 0.5, 1, 1, 0, 0}, {1.0, 1.0, 1, 1, 0, 0}},
        {{0.0, 0.0, 1, 1, 0, 0}, {0.9, 0.9, 1, 1, 0, 0}, {kNaN, 0.5}, {0.1, 0.05, 1, 1, 0, 0}, {1.0, 1.0}},
        {{0.0, 0.0, 1, 1, 0, 0}, {0.5, 0.9, 1, 1, 0, 0}, {0.5, kNaN}, {0.5, 0.1, 1, 1, 0, 0}, {1.0, 1.0}},
    };
    DgcRecorded::Random random(3);
    for (int round = 0; round < 200; ++round) {
        // Random lists with repeated inputs and falls.
        std::vector<Point> points;
        const int n = 2 + static_cast<int>(random.Next() * 8.0);
        double x = 0.0;
        for (int i = 0; i < n; ++i) {
            x += random.Next() < 0.3 ? 0.0 : 0.3 * random.Next();
            points.push_back({x, 1.5 * random.Next(), 4 * random.Next() - 1, 4 * random.Next() - 1,
                              8 * random.Next() - 4, 8 * random.Next() - 4});
        }
        fixtures.push_back(points);
    }
    int full = 0;
    for (std::size_t k = 0; k < fixtures.size(); ++k) {
        ExtendedProbe curve;
        curve.Set(fixtures[k]);
        curve.BuildExtendedPoints();
        const auto want = PlainExtendedPoints(curve);
        full += want.size() == static_cast<std::size_t>(Sarnith::MaxNrOfPoints);
        ASSERT_EQ(static_cast<std::size_t>(curve.GetNrOfExtendedPoints()), want.size()) << "fixture " << k;
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(RecordedBlocks::Bits(curve.GetExtendedPoint(static_cast<int>(i)).X),
                      RecordedBlocks::Bits(want[i].first))
                << "fixture " << k << ", point " << i;
            ASSERT_EQ(RecordedBlocks::Bits(curve.GetExtendedPoint(static_cast<int>(i)).Y),
                      RecordedBlocks::Bits(want[i].second))
                << "fixture " << k << ", point " << i;
        }
    }
    EXPECT_GE(full, 3);
}
