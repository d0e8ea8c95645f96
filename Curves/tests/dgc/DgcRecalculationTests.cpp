// DGC recalculation: both algorithms with and without a reference curve, and properties of the
// compensation curve over random monotone measurements.
#include "DgcTestSupport.h"
#include "dgc/DGC_TDGC.h"
#include "dgc/DGC_TOptimizedCurve.h"

#include <Sarnith/Resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using Sarnith::DGC_TDGC;

namespace {

const Sarnith::Sarnith_TContext kRecalculationContext;

// Random strictly rising measurements: nominal inputs at least 2 % apart, outputs above them
// (dot gain) and rising.
struct Measurement {
    std::vector<double> x, y;
};

Measurement RandomMeasurement(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(3, 12);
    std::uniform_real_distribution<double> gain(0.05, 0.6);
    const int n = count(random);
    Measurement m;
    std::vector<double> inputs;
    std::uniform_real_distribution<double> position(3.0, 97.0);
    while (static_cast<int>(inputs.size()) < n) {
        const double v = position(random);
        if (std::all_of(inputs.begin(), inputs.end(), [&](double u) { return std::abs(u - v) >= 2.0; }))
            inputs.push_back(v);
    }
    std::sort(inputs.begin(), inputs.end());
    const double g = gain(random);
    for (double v : inputs) {
        m.x.push_back(v);
        // A dot gain of the shape y = x + g x (100 - x) / 100 rises strictly for g < 1.
        m.y.push_back(v + g * v * (100.0 - v) / 100.0);
    }
    return m;
}

std::unique_ptr<DGC_TDGC> RecalculatedCurveOf(const Measurement& m, int optimize, double smoothing)
{
    auto curve = std::make_unique<DGC_TDGC>();
    EXPECT_EQ(curve->SetSmoothingFactor(smoothing), 0);
    EXPECT_EQ(curve->SetOptimize(optimize), 0);
    EXPECT_EQ(curve->AddMeasuredValues(int(m.x.size()), m.x.data(), m.y.data(), 0), 0);
    return curve;
}

// Gives the curve a reference made from the measurement (as a resource holding a copy).
void UseReference(DGC_TDGC& curve, const Measurement& m, int optimize)
{
    DGC_TDGC reference;
    reference.SetOptimize(optimize);
    reference.AddMeasuredValues(int(m.x.size()), m.x.data(), m.y.data(), 0);
    curve.Reference = "reference";
    curve.ReferenceResource =
        std::make_unique<Sarnith::Sarnith_TResource>(nullptr, "reference.dgc", reference);
    ASSERT_NE(curve.ReferenceResource->GetCurve(), nullptr);
}

void ExpectMonotoneFromZeroToHundred(DGC_TDGC& curve, const char* what)
{
    std::vector<double> table(257);
    ASSERT_EQ(curve.GetCompensationTable(257, table.data(), kRecalculationContext), 0) << what;
    EXPECT_NEAR(table.front(), 0.0, 1e-9) << what;
    EXPECT_EQ(table.back(), 100.0) << what;
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_GE(table[i], table[i - 1] - 1e-9) << what << " at " << i;
}

} // namespace

TEST(SarnithDgcRecalculation, PropertiesOfRandomMeasurements)
{
    std::mt19937 random(731);
    for (int round = 0; round < 24; ++round) {
        const Measurement m = RandomMeasurement(random);
        for (int optimize : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " optimize " << optimize);
            auto curve = RecalculatedCurveOf(m, optimize, 0.0);
            ExpectMonotoneFromZeroToHundred(*curve, "unsmoothed");
            // Without smoothing the compensation passes through every measured pair.
            for (std::size_t i = 0; i < m.x.size(); ++i)
                EXPECT_NEAR(curve->CompensationValueAt(m.y[i]), m.x[i], 1e-6) << i;
            // The inverted value gives the input back within the inversion tolerance.
            for (double x : {7.0, 23.0, 50.0, 81.0}) {
                const double y = curve->CompensationValueAt(x);
                EXPECT_NEAR(curve->CompensationValueAt(curve->GetCompensationValueInverted(y, kRecalculationContext)), y,
                            1e-4);
            }

            // With the default smoothing the pairs move at most by the smoothing amount.
            auto smoothed = RecalculatedCurveOf(m, optimize, 0.03);
            ExpectMonotoneFromZeroToHundred(*smoothed, "smoothed");
            for (std::size_t i = 0; i < m.x.size(); ++i)
                EXPECT_NEAR(smoothed->CompensationValueAt(m.y[i]), m.x[i], 3.0) << i;
        }
    }
}

TEST(SarnithDgcRecalculation, SplineInverseComposesToTheIdentity)
{
    std::mt19937 random(90210);
    for (int round = 0; round < 20; ++round) {
        const Measurement m = RandomMeasurement(random);
        Sarnith::DGC_TCurve plain(m.y.data(), m.x.data(), int(m.x.size()), 0.03);
        Sarnith::DGC_TOptimizedCurve optimized(m.y.data(), m.x.data(), int(m.x.size()), 0.03);
        for (Sarnith::DGC_TCurve* curve : {&plain, static_cast<Sarnith::DGC_TCurve*>(&optimized)}) {
            for (int i = 1; i < 50; ++i) {
                const double y = i / 50.0;
                EXPECT_NEAR(curve->GetValue(curve->GetInverseValue(y)), y, 1e-6) << round << " " << y;
            }
        }
    }
}

TEST(SarnithDgcRecalculation, ReferenceCombinations)
{
    const Measurement own{{10, 30, 50, 70, 90}, {18, 46, 66, 83, 95}};
    const Measurement diagonal{{25, 50, 75}, {25, 50, 75}};
    const Measurement gain{{10, 30, 50, 70, 90}, {14, 38, 58, 77, 93}};
    for (int optimize : {0, 1}) {
        for (int referenceOptimize : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "optimize " << optimize << " reference " << referenceOptimize);
            auto alone = RecalculatedCurveOf(own, optimize, 0.03);

            // A reference on the diagonal changes next to nothing.
            auto neutral = RecalculatedCurveOf(own, optimize, 0.03);
            UseReference(*neutral, diagonal, referenceOptimize);
            ASSERT_EQ(neutral->Recalculate(), 0);
            ExpectMonotoneFromZeroToHundred(*neutral, "diagonal reference");
            for (double x : {10.0, 35.0, 60.0, 85.0})
                EXPECT_NEAR(neutral->CompensationValueAt(x), alone->CompensationValueAt(x), 1.0) << x;

            // A reference with dot gain: the result follows the compensation after the reference.
            auto combined = RecalculatedCurveOf(own, optimize, 0.03);
            UseReference(*combined, gain, referenceOptimize);
            ASSERT_EQ(combined->Recalculate(), 0);
            ExpectMonotoneFromZeroToHundred(*combined, "gain reference");
            auto referenceCurve = RecalculatedCurveOf(gain, 0, 0.03);
            for (double u : {20.0, 40.0, 60.0, 80.0}) {
                const double printed = referenceCurve->GetDotGainValue(u, kRecalculationContext);
                EXPECT_NEAR(combined->CompensationValueAt(u), alone->CompensationValueAt(printed), 2.0) << u;
            }
        }
    }
}

TEST(SarnithDgcRecalculation, MissingReferenceFailsEveryRecalculation)
{
    DGC_TDGC curve;
    curve.Reference = "gone";
    DgcTest::LogCapture log;
    EXPECT_EQ(curve.Recalculate(), -1);
    EXPECT_EQ(curve.GetStatus(), -51);
    EXPECT_EQ(curve.NrOfSegments, 0);
    EXPECT_EQ(curve.CompensationValueAt(50.0), -1.0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"The reference dgc with name \"gone\" was not loaded",
                                                     "Calculation of the compensation spline curves failed",
                                                     "Update of dgc curve failed",
                                                     "The reference dgc with name \"gone\" was not loaded",
                                                     "Calculation of the compensation spline curves failed",
                                                     "Update of dgc curve failed"}));
    curve.Reference.clear();
    EXPECT_EQ(curve.Recalculate(), 0);
    EXPECT_NEAR(curve.CompensationValueAt(50.0), 50.0, 0.001);
}

TEST(SarnithDgcRecalculation, OptimizedLeftSlopeIsWrittenBack)
{
    const Measurement m{{3, 6, 20, 50, 80}, {8, 14, 33, 64, 88}};
    auto curve = RecalculatedCurveOf(m, 1, 0.0);
    ASSERT_EQ(curve->SetLeftBumpRange(10.0), 0);
    ASSERT_EQ(curve->SetLeftDerivativeValue(40.0), 0);
    ASSERT_EQ(curve->SetBumpLeft(1), 0);
    Sarnith::DGC_TOptimizedCurve direct(curve->MeasuredY.data(), curve->MeasuredX.data(),
                                        curve->NrOfMeasuredValues, 0.0, 1, 40.0, 10.0, 0.0, 100.0, 0.0, 64,
                                        32);
    ASSERT_EQ(curve->SetBumpLeft(1), 0); // recalculates from the slope written back before
    EXPECT_GE(curve->LeftDerivativeValue, 0.0);
    EXPECT_NE(curve->LeftDerivativeValue, 40.0);
    double bump[6];
    curve->GetBumpParams(bump);
    EXPECT_DOUBLE_EQ(bump[0], 10.0);
    EXPECT_LT(direct.GetLeftDerivativeValue(), 40.0);
}

TEST(SarnithDgcRecalculation, CompensationTableSpacing)
{
    DGC_TDGC curve;
    curve.AddMeasuredValue(40.0, 55.0, 0, 1);
    std::vector<double> table(201);
    ASSERT_EQ(curve.GetCompensationTable(201, table.data(), kRecalculationContext), 0);
    const struct {
        int index;
        double input;
    } cases[] = {{0, 0.0}, {1, 0.5}, {110, 55.0}, {200, 100.0}};
    for (const auto& c : cases)
        EXPECT_EQ(table[c.index], curve.CompensationValueAt(c.input)) << c.index;
}

TEST(SarnithDgcRecalculation, ExtremeParametersGiveDefinedCurves)
{
    const Measurement m{{10, 30, 50, 70, 90}, {18, 46, 66, 83, 95}};
    const struct {
        double zeroRange, min, max;
    } cases[] = {{0, 0, 100}, {50, 0, 100}, {100, 0, 100}, {0, 40, 40}, {0, 100, 100}, {20, 10, 90}};
    for (int optimize : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "optimize " << optimize << " zero range " << c.zeroRange
                                            << " min " << c.min << " max " << c.max);
            auto curve = RecalculatedCurveOf(m, optimize, 0.03);
            DgcTest::LogCapture log;
            ASSERT_EQ(curve->SetKeep0Range(c.zeroRange), 0);
            ASSERT_EQ(curve->SetMinValue(c.min), 0);
            ASSERT_EQ(curve->SetMaxValue(c.max), 0);
            std::vector<double> table(101);
            ASSERT_EQ(curve->GetCompensationTable(101, table.data(), kRecalculationContext), 0);
            for (double v : table) {
                EXPECT_TRUE(std::isfinite(v));
                EXPECT_GE(v, -1e-9);
                EXPECT_LE(v, 100.0 + 1e-9);
            }
        }
    }
}

TEST(SarnithDgcRecalculation, IterationBoundReportsFailure)
{
    // A smoothing factor asking for millions of smoothing passes is refused, not run.
    const Measurement m{{10, 50, 90}, {18, 66, 95}};
    auto curve = RecalculatedCurveOf(m, 1, 0.03);
    DgcTest::LogCapture log;
    EXPECT_EQ(curve->SetSmoothingFactor(1e6), -1);
    EXPECT_EQ(curve->GetStatus(), -1);
    EXPECT_EQ(curve->NrOfSegments, 0);
    EXPECT_EQ(curve->SetSmoothingFactor(0.03), 0);
    EXPECT_GT(curve->NrOfSegments, 0);
}
