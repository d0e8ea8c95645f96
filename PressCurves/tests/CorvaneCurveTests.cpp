// Press-curve model: worked values, end segments, keep parameters, inversion, sampling, and the
// shape of every family and midpoint.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PressCurves/CorvaneCurve.h"

namespace {

CorvaneCurveParameters named(const char* name)
{
    CorvaneCurveParameters p;
    EXPECT_EQ(p.ParseName(name), 0) << name;
    return p;
}

std::unique_ptr<CCorvaneCurve> built(const char* name)
{
    std::unique_ptr<CCorvaneCurve> curve(CreateCorvaneCurve());
    EXPECT_EQ(curve->ConstructCurve(named(name)), 0) << name;
    return curve;
}

TEST(PressCurvesModel, LinearCurveIsTheIdentity)
{
    CCorvaneCurve curve;
    EXPECT_EQ(curve.ConstructCurve(CorvaneCurveParameters()), 0);
    EXPECT_TRUE(curve.IsLinear());
    for (double v : {0.0, 0.3, 0.77, 1.0}) {
        EXPECT_EQ(curve.GetY(v), v);
        EXPECT_EQ(curve.GetX(v), v);
    }
    EXPECT_EQ(curve.FindHighlightJunction(), -1.0);
}

TEST(PressCurvesModel, D50HasNoEndSegments)
{
    const auto curve = built("<D50>");
    EXPECT_EQ(curve->GetHighlightSegment().count, 0);
    EXPECT_EQ(curve->GetShadowSegment().count, 0);
    EXPECT_NEAR(curve->GetY(0.5), 0.5, 1e-9);
    EXPECT_NEAR(curve->GetY(0.25), 0.2602, 5e-5);
    EXPECT_NEAR(curve->GetY(0.75), 0.73205, 1e-9);
    EXPECT_EQ(curve->GetY(0.0), 0.0);
    EXPECT_EQ(curve->GetY(1.0), 1.0);
}

TEST(PressCurvesModel, SegmentsWhereTheBaseIsTooFlatOrSteep)
{
    const struct {
        const char* name;
        int highlight;
        int shadow;
    } cases[] = {{"<A70>", 0, 3},
                 {"<H20>", 3, 0},
                 {"<D50>0.05", 3, 0},
                 {"<D50>0|0.95", 0, 3},
                 {"<D50>0|1|0.02|0|1|0", 3, 0},
                 {"<D50>0|1|0|35|1|0", 4, 0},
                 {"<D50>0|1|0|30|1|0", 3, 0},
                 {"<D50>0|1|0|0|1|35", 0, 4},
                 {"<D50>0|1|0|0|0|0", 0, 0}};
    for (const auto& c : cases) {
        const auto curve = built(c.name);
        EXPECT_EQ(curve->GetHighlightSegment().count, c.highlight) << c.name;
        EXPECT_EQ(curve->GetShadowSegment().count, c.shadow) << c.name;
    }
}

TEST(PressCurvesModel, MinimumStartsTheHighlightSegmentAboveZero)
{
    const auto curve = built("<D50>0.05");
    EXPECT_EQ(curve->GetY(0.0), 0.0);
    EXPECT_NEAR(curve->GetY(1e-9), 0.05, 1e-6);
    EXPECT_EQ(curve->GetX(0.05), 0.0);
    EXPECT_EQ(curve->GetX(0.01), 0.0);
    // Continuous at the junction.
    const double j = curve->GetHighlightJunction();
    EXPECT_NEAR(curve->GetY(j - 1e-9), curve->GetBaseY(j), 1e-6);
}

TEST(PressCurvesModel, KeepParameters)
{
    const auto keep0 = built("<D50>0|1|0.02|0|1|0");
    for (double x : {-0.1, 0.0, 0.01, 0.02})
        EXPECT_EQ(keep0->GetY(x), 0.0) << x;
    EXPECT_GT(keep0->GetY(0.021), 0.0);
    EXPECT_EQ(keep0->GetX(0.0), 0.02);

    const auto noSolid = built("<D50>0|0.95|0|0|0|0");
    EXPECT_EQ(noSolid->GetY(1.0), 0.95);
    EXPECT_EQ(noSolid->GetX(0.95), 1.0);
    const auto solid = built("<D50>0|0.95");
    EXPECT_EQ(solid->GetY(1.0), 1.0);
    EXPECT_NEAR(solid->GetY(1.0 - 1e-9), 0.95, 1e-6);
}

TEST(PressCurvesModel, HighlightShapeTensMoveTheJunction)
{
    const auto plain = built("<D50>0.02");
    const auto cubic = built("<D50>0.02|1|0|35|1|0");
    const auto quadratic = built("<D50>0.02|1|0|30|1|0");
    const double searched = plain->GetHighlightJunction(); // 8 × minimum stays below the search result
    ASSERT_GE(searched, 0.24);
    EXPECT_NEAR(cubic->GetHighlightJunction(), searched + 3.0 * (0.49 - searched) / 9.0, 1e-12);
    EXPECT_EQ(quadratic->GetHighlightJunction(), cubic->GetHighlightJunction());
    EXPECT_EQ(cubic->GetHighlightSegment().count, 4);
    EXPECT_EQ(quadratic->GetHighlightSegment().count, 3);

    CCorvaneCurve alone;
    alone.ConstructCurve(named("<D50>0.02|1|0|35|1|0"));
    EXPECT_EQ(alone.FindHighlightJunction(), cubic->GetHighlightJunction());
}

TEST(PressCurvesModel, InvalidRecordsAreRefused)
{
    CorvaneCurveParameters wrong;
    EXPECT_EQ(wrong.ParseName("<I50>"), -101);
    CCorvaneCurve curve;
    EXPECT_EQ(curve.ConstructCurve(wrong), -101);
    EXPECT_TRUE(curve.IsLinear());
    double values[4];
    EXPECT_EQ(GetCorvaneCurveValues(wrong, 0, 4, values), -101);
    wrong.ParseName("<D50>0|1|0.3|0|1|0");
    EXPECT_EQ(curve.ConstructCurve(wrong), -401);
}

TEST(PressCurvesModel, Sampling)
{
    const auto curve = built("<C45>0.03|0.97");
    std::vector<double> values(201, -1.0);
    EXPECT_EQ(curve->GetCurve(201, values.data()), 0);
    for (int i = 0; i <= 200; ++i)
        EXPECT_EQ(values[i], curve->GetY(i / 200.0)) << i;

    double one = -1.0;
    EXPECT_EQ(curve->GetCurve(1, &one), 0);
    EXPECT_EQ(one, curve->GetY(0.0));
    EXPECT_EQ(curve->GetCurve(0, nullptr), 0);
    EXPECT_EQ(curve->GetCurve(3, nullptr), -1);

    std::vector<double> table(256);
    EXPECT_EQ(named("<C45>0.03|0.97").GetCurveTable(256, table.data()), 0);
    EXPECT_EQ(table.front(), 0.0);
    EXPECT_EQ(table.back(), 1.0);
    EXPECT_EQ(table[128], curve->GetY(128.0 / 255.0));
}

TEST(PressCurvesModel, NotANumberPassesThrough)
{
    const auto curve = built("<D50>");
    EXPECT_TRUE(std::isnan(curve->GetY(NAN)));
    EXPECT_TRUE(std::isnan(curve->GetX(NAN)));
    EXPECT_TRUE(std::isnan(curve->GetBaseX(NAN)));
}

TEST(PressCurvesModel, EndLinePoint)
{
    const BezierPoint p{0.3, 0.4, 0.0};
    const BezierPoint high = CCorvaneCurve::GetEndLinePoint(1, p, 45.0);
    EXPECT_EQ(high.x, 1.0);
    EXPECT_NEAR(high.y, 1.0, 1e-12);
    const BezierPoint low = CCorvaneCurve::GetEndLinePoint(0, p, 45.0);
    EXPECT_EQ(low.x, 0.0);
    EXPECT_NEAR(low.y, 0.0, 1e-12);
    EXPECT_NEAR(low.slope, 1.0, 1e-12);
}

// Values in 0..1, monotone, and GetX the inverse of GetY within 1e-6 wherever the curve is
// strictly inside its minimum and maximum.
void expectSoundCurve(const CorvaneCurveParameters& p, int samples)
{
    CCorvaneCurve curve;
    ASSERT_EQ(curve.ConstructCurve(p), 0) << p.GetShortName();
    double previous = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const double x = static_cast<double>(i) / samples;
        const double y = curve.GetY(x);
        ASSERT_GE(y, 0.0) << p.GetShortName() << " x=" << x;
        ASSERT_LE(y, std::max(1.0, p.maximum)) << p.GetShortName() << " x=" << x;
        if (x < 1.0) {
            ASSERT_GE(y, previous - 1e-12) << p.GetShortName() << " x=" << x;
        }
        previous = y;
        if (x > p.keep0 && x < 1.0 && y > p.minimum && y < p.maximum) {
            ASSERT_NEAR(curve.GetX(y), x, 1e-6) << p.GetShortName() << " y=" << y;
        }
        const double base = curve.GetBaseY(x);
        if (base > 0.0 && base < 1.0) {
            ASSERT_NEAR(curve.GetBaseX(base), x, 1e-6) << p.GetShortName() << " base y=" << base;
        }
    }
}

TEST(PressCurvesModel, EveryFamilyAndMidpointIsSound)
{
    for (char letter = 'A'; letter <= 'H'; ++letter)
        for (int number = 20; number <= 70; ++number) {
            CorvaneCurveParameters p;
            ASSERT_EQ(p.SetParameters(letter, number, 0.0, 1.0), 0);
            expectSoundCurve(p, 200);
        }
}

TEST(PressCurvesModel, FlexibleCurvesAreSound)
{
    const struct {
        double minimum, maximum, keep0;
        int highlight;
        double keep100;
        int shadow;
    } variants[] = {{0.03, 0.97, 0, 0, 1, 0},
                    {0, 1, 0.02, 35, 1, 24},
                    {0.05, 1.05, 0, 99, 1, 99},
                    {0, 0.9, 0.1, 17, 0, 58},
                    {0.01, 0.95, 0.25, 91, 1, 9}};
    for (char letter = 'A'; letter <= 'H'; ++letter)
        for (int number = 20; number <= 70; number += 5)
            for (const auto& v : variants) {
                CorvaneCurveParameters p;
                ASSERT_EQ(p.SetParameters(letter, number, v.minimum, v.maximum), 0);
                ASSERT_EQ(p.SetFlexibleParameters(v.keep0, v.highlight, v.keep100, v.shadow), 0);
                expectSoundCurve(p, 100);
            }
}

// GetX and GetBaseX give the crossing itself: the curve is at most y 1e-12 below the answer
// and at least y 1e-12 above it, for every family, shape and end variant, and again after
// the curve is rebuilt as another (the inverse must not keep the old curve's samples).
TEST(PressCurvesModel, InverseIsTheCrossingWithin1e12)
{
    const struct {
        double minimum, maximum, keep0;
        int highlight;
        double keep100;
        int shadow;
    } variants[] = {{0, 1, 0, 0, 1, 0},      {0.03, 0.97, 0, 0, 1, 0}, {0, 1, 0.02, 35, 1, 24},
                    {0.05, 1.05, 0, 99, 1, 99}, {0, 0.9, 0.1, 17, 0, 58}, {0.01, 0.95, 0.25, 91, 1, 9}};
    constexpr double d = 1e-12;
    CCorvaneCurve curve;
    for (char letter = 'A'; letter <= 'H'; ++letter)
        for (int number = 20; number <= 70; number += 10)
            for (const auto& v : variants) {
                CorvaneCurveParameters p;
                ASSERT_EQ(p.SetParameters(letter, number, v.minimum, v.maximum), 0);
                ASSERT_EQ(p.SetFlexibleParameters(v.keep0, v.highlight, v.keep100, v.shadow), 0);
                ASSERT_EQ(curve.ConstructCurve(p), 0);
                for (int i = 1; i < 64; ++i) {
                    const double y = i / 64.0;
                    if (y > p.minimum && y < p.maximum) {
                        const double x = curve.GetX(y);
                        ASSERT_LE(curve.GetY(std::max(p.keep0, x - d)), y) << p.GetShortName() << " y=" << y;
                        ASSERT_GE(curve.GetY(std::min(1.0 - 1e-15, x + d)), y) << p.GetShortName() << " y=" << y;
                    }
                    const double base = curve.GetBaseX(y);
                    ASSERT_LE(curve.GetBaseY(base - d), y) << p.GetShortName() << " base y=" << y;
                    ASSERT_GE(curve.GetBaseY(base + d), y) << p.GetShortName() << " base y=" << y;
                }
            }
}

TEST(PressCurvesModel, CallingFormsOfTheCurveLibrary)
{
    std::unique_ptr<CCorvaneCurve> curve(CreateCorvaneCurve());
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->Setup(named("<B33>0.02|0.98")), 0);
    const double y = curve->Evaluate(0.4);
    EXPECT_EQ(y, curve->GetY(0.4));
    EXPECT_NEAR(curve->EvaluateInverse(y), 0.4, 1e-9);
}

} // namespace
