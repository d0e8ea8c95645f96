// The press-curve value class: linear start, setters and their errors, limits, discarding the
// built model, and fitting curves back from their own samples.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCorvaneCurve.h>

#include "HandlerLog.h"

using namespace CorvaneCalculator;
using BrimtalTest::HandlerLog;

namespace {

std::vector<SarnithPoint> sample(const CVCALC_CCorvaneCurve& curve)
{
    std::vector<SarnithPoint> points;
    for (int i = 0; i <= 20; ++i) {
        const double x = i / 20.0;
        points.emplace_back(x, curve.GetY(x));
    }
    return points;
}

TEST(BrimtalCorvaneCurve, NewCurveIsLinear)
{
    CErrorHandler handler;
    const CVCALC_CCorvaneCurve curve(&handler);
    EXPECT_TRUE(curve.IsLinear());
    EXPECT_TRUE(curve.IsValid());
    EXPECT_EQ(curve.GetStd(), -1.0);
    EXPECT_EQ(curve.toShortName(), "<none>");
    EXPECT_EQ(curve.toString(0), "LINEAR");
    EXPECT_DOUBLE_EQ(curve.GetY(0.3), 0.3);
    EXPECT_DOUBLE_EQ(curve.GetX(0.3), 0.3);
    std::vector<double> y{7.0};
    EXPECT_EQ(curve.GetCorvaneCurvePoints({0.0, 0.25, 1.0}, y), 0);
    EXPECT_EQ(y, (std::vector<double>{0.0, 0.25, 1.0}));
}

TEST(BrimtalCorvaneCurve, InvalidNameReportsAndPrints)
{
    CVCALC_CCorvaneCurve curve(nullptr);
    EXPECT_FALSE(curve.SetCorvaneParameters("<I50>"));
    std::string message;
    EXPECT_EQ(curve.GetErrorState(&message), -101);
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(curve.IsValid());
    // A curve without a handler logs to the log target of its thread.
    CErrorHandler handler;
    HandlerLog log(handler);
    const double y = curve.GetY(0.5);
    EXPECT_EQ(y, -101.0);
    EXPECT_EQ(log.text(),
              "\nCorvaneCalculator::CVCALC_CCorvaneCurve_i::ConstructCVCurve: Corvane Parameters not "
              "valid \n\t(Error: " +
                  message +
                  ").\n"
                  "\nCorvaneCalculator::CVCALC_CCorvaneCurve_i::GetY: Error -101 in ConstructCVCurve()\n");
    std::vector<double> values{1.0};
    EXPECT_EQ(curve.GetCorvaneCurvePoints({0.5}, values), -101);
    EXPECT_TRUE(values.empty());
}

TEST(BrimtalCorvaneCurve, SettersKeepTheOtherParameters)
{
    CVCALC_CCorvaneCurve curve(nullptr);
    ASSERT_TRUE(curve.SetCorvaneParameters("<D50>0.05|0.95"));
    const double before = curve.GetY(0.5);
    ASSERT_TRUE(curve.SetCVMidpoint(60));
    EXPECT_EQ(curve.GetCVFamily(), 'D');
    EXPECT_DOUBLE_EQ(curve.GetCVMinimum(), 0.05);
    EXPECT_DOUBLE_EQ(curve.GetCVMaximum(), 0.95);
    EXPECT_TRUE(curve.HasMin());
    EXPECT_TRUE(curve.HasMax());
    EXPECT_GT(curve.GetY(0.5), before); // rebuilt at the new midpoint
    EXPECT_NEAR(curve.GetY(0.5), 0.60, 0.011);
    ASSERT_TRUE(curve.SetCVFamily('F'));
    EXPECT_EQ(curve.GetCVMidpoint(), 60);
    ASSERT_TRUE(curve.SetCVMinimum(0.0));
    ASSERT_TRUE(curve.SetCVMaximum(1.0));
    EXPECT_FALSE(curve.HasMin());
    EXPECT_FALSE(curve.HasMax());
    EXPECT_EQ(curve.toShortName(), "<F60>");
    EXPECT_FALSE(curve.SetCVMidpoint(90));
    EXPECT_FALSE(curve.IsValid());

    char lowLetter = 0, highLetter = 0;
    int lowNumber = 0, highNumber = 0;
    CVCALC_CCorvaneCurve::GetCVFamilyLimits(lowLetter, highLetter);
    CVCALC_CCorvaneCurve::GetCVMidpointLimits(lowNumber, highNumber);
    EXPECT_EQ(lowLetter, 'A');
    EXPECT_EQ(highLetter, 'H');
    EXPECT_EQ(lowNumber, 20);
    EXPECT_EQ(highNumber, 70);

    CVCALC_CCorvaneCurve d50(nullptr);
    ASSERT_TRUE(d50.SetCorvaneParameters("<D50>"));
    double low = -1, high = -1;
    int places = 0;
    d50.GetCVMinimumLimits(low, high, places);
    EXPECT_EQ(low, 0.0);
    EXPECT_NEAR(high, 0.4118, 5e-5);
    EXPECT_EQ(places, 3);
}

TEST(BrimtalCorvaneCurve, AdvancedParametersDiscardTheBuiltCurve)
{
    CVCALC_CCorvaneCurve curve(nullptr);
    ASSERT_TRUE(curve.SetCorvaneParameters("<D50>"));
    EXPECT_FALSE(curve.isCVAdvanced());
    const double before = curve.GetY(0.05);
    ASSERT_TRUE(curve.SetCVAdvancedParameters(0.1, 0, 1.0, 0));
    EXPECT_TRUE(curve.isCVAdvanced());
    double keep0 = 0, keep100 = 0;
    int hs = -1, ss = -1;
    EXPECT_TRUE(curve.GetCVAdvancedParameters(keep0, hs, keep100, ss));
    EXPECT_DOUBLE_EQ(keep0, 0.1);
    EXPECT_NE(curve.GetY(0.05), before);
    EXPECT_NEAR(curve.GetY(0.05), 0.0, 1e-9); // inputs up to keep0 print nothing
}

TEST(BrimtalCorvaneCurve, CopiesCarryParametersAndDeviation)
{
    CVCALC_CCorvaneCurve source(nullptr);
    ASSERT_TRUE(source.SetCorvaneParameters("<C45>0.03|0.97"));
    double deviation = 0;
    ASSERT_EQ(source.FitCorvaneCurveToPoints(sample(source), 2, deviation), 0);
    const CVCALC_CCorvaneCurve copy(source);
    EXPECT_EQ(copy.toShortName(), source.toShortName());
    EXPECT_EQ(copy.GetStd(), source.GetStd());
    CVCALC_CCorvaneCurve assigned(nullptr);
    assigned = source;
    EXPECT_EQ(assigned.toShortName(), source.toShortName());
    EXPECT_DOUBLE_EQ(assigned.GetY(0.4), source.GetY(0.4));
    assigned.SetLinear();
    EXPECT_TRUE(assigned.IsLinear());
    EXPECT_DOUBLE_EQ(assigned.GetY(0.4), 0.4);
}

TEST(BrimtalCorvaneCurve, FitWithoutPointsLeavesParameters)
{
    CVCALC_CCorvaneCurve curve(nullptr);
    ASSERT_TRUE(curve.SetCorvaneParameters("<B40>"));
    double deviation = 7.0;
    CErrorHandler handler;
    HandlerLog log(handler);
    EXPECT_EQ(curve.FitCorvaneCurveToPoints({}, 2, deviation), -54);
    EXPECT_EQ(log.text(),
              "\nCorvaneCalculator::CVCALC_CCorvaneCurve_i::FitCorvaneCurveToPoints: No points to fit\n");
    EXPECT_EQ(curve.toShortName(), "<B40>");
    EXPECT_EQ(deviation, 7.0);
    EXPECT_EQ(curve.GetStd(), -1.0);
}

TEST(BrimtalCorvaneCurve, RefitsItsOwnSamples)
{
    struct Case { const char* name; int mode; bool advanced; };
    const Case cases[] = {{"<C45>0.03|0.97", 2, false}, {"<E55>", 102, true}};
    for (const Case& c : cases) {
        CVCALC_CCorvaneCurve original(nullptr);
        ASSERT_TRUE(original.SetCorvaneParameters(c.name)) << c.name;
        if (c.advanced) {
            ASSERT_TRUE(original.SetCVAdvancedParameters(0.0, 23, 1.0, 11));
        }
        const std::vector<SarnithPoint> points = sample(original);
        // The fit keeps the start's minimum, maximum and end parameters and searches letter,
        // midpoint (and for mode 102 the end shapes) from another curve of the family range.
        CVCALC_CCorvaneCurve fitted(original);
        ASSERT_TRUE(fitted.SetCVFamily('A'));
        ASSERT_TRUE(fitted.SetCVMidpoint(30));
        double deviation = -1;
        ASSERT_EQ(fitted.FitCorvaneCurveToPoints(points, c.mode, deviation), 0) << c.name;
        EXPECT_LT(deviation, 1e-3) << c.name;
        EXPECT_EQ(fitted.GetStd(), deviation);
        EXPECT_EQ(fitted.isCVAdvanced(), c.advanced) << c.name;
        EXPECT_EQ(fitted.GetCVFamily(), original.GetCVFamily()) << c.name;
        EXPECT_EQ(fitted.GetCVMidpoint(), original.GetCVMidpoint()) << c.name;
        for (const SarnithPoint& p : points)
            EXPECT_NEAR(fitted.GetY(p.x), p.y, 2e-3) << c.name << " at " << p.x;
    }
}

} // namespace
