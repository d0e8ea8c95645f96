// A spline curve refitted after a change at a few points gives, to the bit, what a fit of the
// same points from nothing gives; the point clean-up gives what deleting point by point gives.
#include "dgc/DGC_TCurve.h"
#include "dgc/SplineFitRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using Sarnith::DGC_TCurve;
using Sarnith::DGC_TCurvePoint;

namespace {

std::uint64_t Bits(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Every value the fit and the repair leave at the points, and the segment records, as bits.
std::vector<std::uint64_t> StateOf(DGC_TCurve& curve)
{
    std::vector<std::uint64_t> state;
    for (int i = 0; i < curve.GetNrOfPoints(); ++i) {
        const DGC_TCurvePoint& p = *curve.GetPoint(i);
        for (double v : {p.X, p.Y, p.Y1L, p.Y1R, p.Y2L, p.Y2R})
            state.push_back(Bits(v));
    }
    std::vector<double> records(6 * static_cast<std::size_t>(std::max(curve.GetSegmentCount(), 1)));
    curve.WriteSegments(records.data());
    for (int i = 0; i < 6 * curve.GetSegmentCount(); ++i)
        state.push_back(Bits(records[static_cast<std::size_t>(i)]));
    return state;
}

// A measured dot gain curve of n points over the unit square with noise of the given size
// (noise makes the slope repair walk repair pieces all along the curve).
std::vector<std::pair<double, double>> Measurement(int n, double noise, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
        const double x = 0.01 + 0.98 * (i + 0.5) / n;
        const double y = x + 0.4 * x * (1.0 - x) + noise * (unit(random) - 0.5);
        points.emplace_back(x, std::clamp(y, 0.0, 1.0));
    }
    return points;
}

// The same points fitted from nothing: a curve the record does not hold.
std::vector<std::uint64_t> FittedAfresh(DGC_TCurve& changed)
{
    DGC_TCurve fresh;
    for (int i = 0; i < changed.GetNrOfPoints(); ++i)
        fresh.AddPoint(changed.GetPoint(i)->X, changed.GetPoint(i)->Y);
    fresh.FitNaturalSpline(1);
    fresh.MakePositiveDerivative();
    return StateOf(fresh);
}

struct RefitCase {
    int points;
    double noise;
    double at; // the input near which one point is replaced by another
};

class SarnithDgcRefit : public ::testing::TestWithParam<RefitCase> {};

TEST_P(SarnithDgcRefit, EqualsAFitFromNothing)
{
    const RefitCase c = GetParam();
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        DGC_TCurve curve;
        for (auto [x, y] : Measurement(c.points, c.noise, seed))
            curve.AddPoint(x, y);
        curve.Calculate();
        // A point near the input is replaced, as keeping 0 % replaces the first point.
        int k = 0;
        while (k + 1 < curve.GetNrOfPoints() && curve.GetPoint(k)->X < c.at)
            ++k;
        const DGC_TCurvePoint& replaced = *curve.GetPoint(k);
        const double x =
            k + 1 < curve.GetNrOfPoints() ? (replaced.X + curve.GetPoint(k + 1)->X) / 2.0 : replaced.X - 1e-4;
        const double y = replaced.Y;
        const int count = curve.GetNrOfPoints();
        curve.DeletePoint(k);
        curve.AddPointAndRefit(x, y);
        ASSERT_EQ(curve.GetNrOfPoints(), count);
        const Sarnith::SplineFitRecord& record = Sarnith::SplineFitRecord::OfThread();
        // The refit made anew only part of the curve.
        EXPECT_LT(record.lastChanged - k, c.points / 2 + 60) << "seed " << seed;
        const std::vector<std::uint64_t> refitted = StateOf(curve);
        EXPECT_EQ(refitted, FittedAfresh(curve)) << "seed " << seed;
        EXPECT_FALSE(curve.IterationLimitReached());
    }
}

// Refits one after the other, each after the last (a refit starts from what the one before kept;
// the fits from nothing come after all of them, as a fit of another curve leaves nothing kept).
TEST(SarnithDgcRefitInARow, EachEqualsAFitFromNothing)
{
    for (const double noise : {0.0, 0.01}) {
        DGC_TCurve curve;
        for (auto [x, y] : Measurement(300, noise, 5))
            curve.AddPoint(x, y);
        curve.Calculate();
        std::vector<std::vector<std::uint64_t>> states;
        std::vector<std::unique_ptr<DGC_TCurve>> copies;
        for (const double at : {0.5, 0.52, 0.1, 0.9, 0.0, 1.0, 0.51}) {
            int k = 0;
            while (k + 1 < curve.GetNrOfPoints() && curve.GetPoint(k)->X < at)
                ++k;
            const int next = std::min(k + 1, curve.GetNrOfPoints() - 1);
            const double x = next > k ? (curve.GetPoint(k)->X + curve.GetPoint(next)->X) / 2.0
                                      : curve.GetPoint(k)->X - 1e-4;
            const double y = std::min(curve.GetPoint(k)->Y + 0.002, 1.0);
            curve.DeletePoint(k);
            curve.AddPointAndRefit(x, y);
            states.push_back(StateOf(curve));
            auto copy = std::make_unique<DGC_TCurve>();
            for (int i = 0; i < curve.GetNrOfPoints(); ++i)
                copy->AddPoint(curve.GetPoint(i)->X, curve.GetPoint(i)->Y);
            copies.push_back(std::move(copy));
        }
        for (std::size_t i = 0; i < states.size(); ++i)
            EXPECT_EQ(states[i], FittedAfresh(*copies[i])) << "noise " << noise << " refit " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SarnithDgcRefit,
                         ::testing::Values(RefitCase{12, 0.0, 0.0}, RefitCase{40, 0.02, 0.5},
                                           RefitCase{200, 0.0, 0.0}, RefitCase{200, 0.01, 0.3},
                                           RefitCase{1000, 0.0, 0.0}, RefitCase{1000, 0.01, 0.0},
                                           RefitCase{1000, 0.01, 0.7}, RefitCase{1000, 0.0, 1.0}));

// Prescan's clean-up steps as the plain rules read, deleting point by point from a list.
std::vector<std::pair<double, double>> CleanedUp(std::vector<std::pair<double, double>> p)
{
    auto erase = [&](int i) { p.erase(p.begin() + i); };
    auto n = [&] { return static_cast<int>(p.size()); };
    auto X = [&](int i) { return p[static_cast<std::size_t>(i)].first; };
    auto Y = [&](int i) -> double& { return p[static_cast<std::size_t>(i)].second; };
    for (int i = n() - 1; i >= 0; --i)
        if (X(i) < 0.0 || Y(i) < 0.0 || X(i) > 1.0 || Y(i) > 1.0)
            erase(i);
    for (int i = n() - 2; i >= 0; --i)
        if (X(i + 1) == X(i) && Y(i + 1) == Y(i))
            erase(i + 1);
    for (int i = n() - 2; i >= 1; --i)
        if (i + 1 < n() && X(i - 1) == X(i + 1))
            erase(i);
    if (n() < 2)
        return p;
    if (Y(0) > Y(1))
        Y(0) = Y(1);
    if (Y(n() - 2) > Y(n() - 1))
        Y(n() - 1) = Y(n() - 2);
    for (int i = 1; i < n() - 2;) {
        if (Y(i) > Y(i + 1)) {
            if (Y(i - 1) > Y(i + 1)) {
                erase(i + 1);
                if (Y(i) > Y(i + 1)) {
                    erase(i);
                    --i;
                }
                --i;
            } else if (Y(i) > Y(i + 2)) {
                erase(i);
                --i;
            } else {
                const double mean = (Y(i) + Y(i + 1)) / 2.0;
                Y(i) = mean;
                Y(i + 1) = mean;
            }
        }
        i = std::max(i, 0) + 1;
    }
    if (n() > 2 && Y(0) > Y(1))
        erase(1);
    if (n() >= 2 && Y(n() - 2) > Y(n() - 1))
        erase(n() - 2);
    for (int i = 1; i < n() - 1;) {
        if (Y(i - 1) == Y(i + 1)) {
            erase(i);
            --i;
        }
        i = std::max(i, 1) + 1;
    }
    return p;
}

TEST(SarnithDgcPrescan, CleanUpDeletesAsPointByPoint)
{
    // Sorted inputs at least the cluster spacing apart (the cluster step is not under test),
    // outputs that fall, repeat and leave the unit square, and repeated inputs. Every other
    // round is a short list with outputs from a coarse grid, so that one step's deletions and
    // levellings make work for a later step that had none before.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 2000; ++round) {
        const bool coarse = round % 2 == 1;
        const int n = 3 + static_cast<int>(unit(random) * (coarse ? 10 : 300));
        std::vector<std::pair<double, double>> points;
        double x = 0.0;
        for (int i = 0; i < n; ++i) {
            const double kind = unit(random);
            if (kind < 0.05 && !points.empty())
                points.push_back(points.back()); // an exact duplicate
            x += 2e-4 + unit(random) * 0.01;
            double y = x + 0.3 * (unit(random) - 0.5);
            if (coarse)
                y = std::round(y * 20.0) / 20.0;
            if (kind > 0.95)
                y = 1.5 * unit(random) - 0.25; // maybe outside the square
            if (kind > 0.9 && kind <= 0.95 && points.size() >= 2)
                y = points[points.size() - 2].second; // equal to the one before the last
            points.emplace_back(x, y);
        }
        DGC_TCurve curve;
        for (auto [px, py] : points)
            curve.AddPoint(px, py);
        // The curve adds its ends first; the reference starts from the same list.
        curve.Prescan(0);
        std::vector<std::pair<double, double>> withEnds = points;
        if (withEnds.front().first > 0.0)
            withEnds.insert(withEnds.begin(), {0.0, 0.0});
        if (withEnds.back().first < 1.0)
            withEnds.emplace_back(1.0, 1.0);
        std::stable_sort(withEnds.begin(), withEnds.end());
        const std::vector<std::pair<double, double>> expected = CleanedUp(withEnds);
        ASSERT_EQ(curve.GetNrOfPoints(), static_cast<int>(expected.size())) << "round " << round;
        for (int i = 0; i < curve.GetNrOfPoints(); ++i) {
            EXPECT_EQ(Bits(curve.GetPoint(i)->X), Bits(expected[static_cast<std::size_t>(i)].first)) << i;
            EXPECT_EQ(Bits(curve.GetPoint(i)->Y), Bits(expected[static_cast<std::size_t>(i)].second)) << i;
        }
    }
}

} // namespace
