// The DGC curve wrapper: building from points, files and linear, evaluation and inversion,
// the transition point, saving and the failures of a closed object.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <Brimtal/CVCALC_CFileSpecs.h>

#include "CVCALC_CDGCCurve.h"

#include <Brimtal/CVCALC_CToneSetupChannel.h>

using namespace CorvaneCalculator;

namespace {

// A dot-gain-like curve through five points (fractions).
CVCALC_PointSet gainPoints()
{
    return {{0.0, 0.0}, {0.25, 0.36}, {0.5, 0.66}, {0.75, 0.88}, {1.0, 1.0}};
}

class DGCCurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root.path() / "refdgc");
        CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(root.str());
    }

    TestSupport::TempDir root;
};

TEST_F(DGCCurveTest, ClosedObjectAnswersMinusOne)
{
    CVCALC_CDGCCurve curve;
    EXPECT_FALSE(curve.IsOpen());
    EXPECT_EQ(curve.GetValue(0.5), -1.0);
    EXPECT_EQ(curve.GetInverseValue(0.5), -1.0);
    EXPECT_EQ(curve.GetMaxDensity(), -1.0);
    EXPECT_EQ(curve.GetSmoothingFactor(), -1.0);
    EXPECT_EQ(curve.GetOptimize(), -1);
    EXPECT_EQ(curve.SetMaxDensity(1.0), -1);
    EXPECT_EQ(curve.SetMinMaxValue(0.0, 1.0), -1);
    EXPECT_EQ(curve.SetSmoothing(1, 0.0), -1);
    EXPECT_EQ(curve.SetReference("x.dgc"), -1);
    EXPECT_EQ(curve.SaveAs("x.dgc", "", false), -1);
    EXPECT_EQ(curve.GetRootDir(), "");
    EXPECT_EQ(curve.SetTransitionPoint(10.0, 10.0), -1);
    EXPECT_EQ(curve.RefreshTransitionPoint(), -1);
    EXPECT_EQ(curve.GetTransitionX(), 0.0);
}

TEST_F(DGCCurveTest, TransitionPointSurvivesClosing)
{
    CVCALC_CDGCCurve curve;
    ASSERT_EQ(curve.SetToLinear(-1.0), 0);
    ASSERT_EQ(curve.SetTransitionPoint(7.0, 9.0), 0);
    curve.Reset();
    EXPECT_FALSE(curve.HasAdvancedReference());
    EXPECT_EQ(curve.GetTransitionX(), 7.0);
    // A build after closing has no reference; the stored values change nothing, a refresh
    // builds it again, and the next build re-applies it.
    ASSERT_EQ(curve.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    EXPECT_FALSE(curve.HasAdvancedReference());
    ASSERT_EQ(curve.SetTransitionPoint(7.0, 9.0), 0);
    EXPECT_FALSE(curve.HasAdvancedReference());
    EXPECT_EQ(curve.RefreshTransitionPoint(), 0);
    EXPECT_TRUE(curve.HasAdvancedReference());
    ASSERT_EQ(curve.SetToLinear(-1.0), 0);
    EXPECT_TRUE(curve.HasAdvancedReference());
    EXPECT_EQ(curve.GetTransitionY(), 9.0);
}

TEST_F(DGCCurveTest, TransitionPointRange)
{
    struct Case {
        double x, y;
        int expected;
    };
    const Case cases[] = {{50.0, 50.0, 0},  {0.0, 50.0, 0},      {50.0001, 10.0, -1},
                          {10.0, 50.0001, -1}, {-0.0001, 10.0, -1}, {10.0, -0.0001, -1}};
    for (const Case& c : cases) {
        CVCALC_CDGCCurve curve;
        ASSERT_EQ(curve.SetToLinear(-1.0), 0);
        EXPECT_EQ(curve.SetTransitionPoint(c.x, c.y), c.expected) << c.x << ", " << c.y;
        EXPECT_EQ(curve.HasAdvancedReference(), c.expected == 0) << c.x << ", " << c.y;
    }
}

// A value that is no finite number is refused like one outside 0 to 50, and nothing of it is
// stored: the earlier point and its reference stay.
TEST_F(DGCCurveTest, TransitionValuesThatAreNoFiniteNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double v : {nan, inf, -inf}) {
        for (const bool inX : {true, false}) {
            CVCALC_CDGCCurve curve;
            ASSERT_EQ(curve.SetToLinear(-1.0), 0);
            ASSERT_EQ(curve.SetTransitionPoint(7.0, 9.0), 0);
            EXPECT_EQ(curve.SetTransitionPoint(inX ? v : 10.0, inX ? 10.0 : v), -1) << v << " " << inX;
            EXPECT_EQ(curve.GetTransitionX(), 7.0);
            EXPECT_EQ(curve.GetTransitionY(), 9.0);
            EXPECT_TRUE(curve.HasAdvancedReference());
        }
        EXPECT_FALSE(cvcalc_isTransitionValue(v)) << v;
    }
}

TEST_F(DGCCurveTest, TransitionPointClearsPointsAndZeroRemovesReference)
{
    CVCALC_CDGCCurve curve;
    ASSERT_EQ(curve.FromCurvePoints(gainPoints(), 1.5, 0.0, true, 0, false), 0);
    ASSERT_EQ(curve.GetPoints().size(), 5u);

    // The stored values again: nothing changes, the points stay.
    EXPECT_EQ(curve.SetTransitionPoint(0.0, 0.0), 0);
    EXPECT_EQ(curve.GetPoints().size(), 5u);

    ASSERT_EQ(curve.SetTransitionPoint(10.0, 12.0), 0);
    EXPECT_TRUE(curve.HasAdvancedReference());
    EXPECT_TRUE(curve.GetPoints().empty());
    EXPECT_GE(curve.GetValue(0.5), 0.0);

    ASSERT_EQ(curve.SetTransitionPoint(0.0, 0.0), 0);
    EXPECT_FALSE(curve.HasAdvancedReference());
    EXPECT_TRUE(curve.GetPoints().empty());
}

TEST_F(DGCCurveTest, ExactAtPointsReturnsStoredValues)
{
    CVCALC_CDGCCurve exact;
    CVCALC_CDGCCurve spline;
    ASSERT_EQ(exact.FromCurvePoints(gainPoints(), 1.5, 0.5, true, 0, false), 0);
    ASSERT_EQ(spline.FromCurvePoints(gainPoints(), 1.5, 0.5, false, 0, false), 0);
    for (const SarnithPoint& p : gainPoints()) {
        EXPECT_EQ(exact.GetValue(p.x), p.y);
        EXPECT_EQ(exact.GetValue(p.x + 0.00009), p.y);
        EXPECT_EQ(exact.GetValue(p.x - 0.00009), p.y);
    }
    // Between the points both give the spline.
    EXPECT_DOUBLE_EQ(exact.GetValue(0.4), spline.GetValue(0.4));
    EXPECT_GT(exact.GetValue(0.4), 0.36);
    EXPECT_LT(exact.GetValue(0.4), 0.66);
}

TEST_F(DGCCurveTest, NearDuplicatePointKeepsTheFirst)
{
    CVCALC_PointSet points = gainPoints();
    points.insert(SarnithPoint(0.50005, 0.9));
    EXPECT_EQ(points.size(), 5u);
    CVCALC_CDGCCurve curve;
    ASSERT_EQ(curve.FromCurvePoints(points, 1.5, 0.0, true, 0, false), 0);
    ASSERT_EQ(curve.FromCurvePoints(curve.GetPoints(), 1.5, 0.0, true, 0, false), 0);
    EXPECT_EQ(curve.GetPoints().size(), 5u);
    EXPECT_EQ(curve.GetValue(0.50005), 0.66);
}

TEST_F(DGCCurveTest, SwapExchangesInputsAndOutputsOnly)
{
    CVCALC_CDGCCurve forward;
    CVCALC_CDGCCurve swapped;
    ASSERT_EQ(forward.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    ASSERT_EQ(swapped.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, true), 0);
    EXPECT_EQ(swapped.GetPoints().size(), 5u);
    EXPECT_EQ(swapped.GetPoints().find(SarnithPoint(0.25, 0.0))->y, 0.36);
    // The swapped curve passes through (y, x) of the given points.
    EXPECT_NEAR(swapped.GetValue(0.36), 0.25, 1e-3);
    EXPECT_NEAR(swapped.GetValue(0.66), 0.5, 1e-3);
    EXPECT_NEAR(forward.GetValue(0.25), 0.36, 1e-3);
}

TEST_F(DGCCurveTest, InverseUndoesValue)
{
    CVCALC_CDGCCurve curve;
    ASSERT_EQ(curve.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    for (int i = 0; i <= 100; ++i) {
        const double x = i / 100.0;
        EXPECT_NEAR(curve.GetInverseValue(curve.GetValue(x)), x, 1e-4) << x;
    }
}

TEST_F(DGCCurveTest, FileAndPointsAndLinearEvaluateAlike)
{
    CVCALC_CDGCCurve points;
    ASSERT_EQ(points.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    ASSERT_EQ(points.SaveAs("gain.dgc", "five points", true), 0);

    // The saved reference curve reopens through the curve library.
    SarnithLib* lib = SarnithInitByRootDir(root.str().c_str(), 0);
    ASSERT_NE(lib, nullptr);
    SarnithRes* res = SarnithDGCOpen(lib, "gain.dgc", 1);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(SarnithDGCGetNrOfMeasuredValues(lib, res), 5);
    SarnithResourceClose(lib, res);
    SarnithExit(lib);

    CVCALC_CDGCCurve file;
    ASSERT_EQ(file.FromDGCFile("gain.dgc", root.str()), 0);
    EXPECT_EQ(file.GetFileName(), "gain.dgc");
    EXPECT_EQ(file.GetPoints().size(), 5u);

    CVCALC_CDGCCurve linear;
    ASSERT_EQ(linear.SetToLinear(-1.0), 0);
    EXPECT_TRUE(linear.IsLinear());
    CVCALC_CDGCCurve diagonal;
    ASSERT_EQ(diagonal.FromCurvePoints({{0.0, 0.0}, {1.0, 1.0}}, -1.0, 0.0, false, 0, false), 0);

    for (int i = 0; i <= 20; ++i) {
        const double x = i / 20.0;
        EXPECT_NEAR(file.GetValue(x), points.GetValue(x), 1e-9) << x;
        EXPECT_NEAR(linear.GetValue(x), x, 1e-6) << x;
        EXPECT_NEAR(diagonal.GetValue(x), x, 1e-6) << x;
    }
}

TEST_F(DGCCurveTest, AssignmentRebuildsFromEachSource)
{
    CVCALC_CDGCCurve points;
    ASSERT_EQ(points.FromCurvePoints(gainPoints(), 1.5, 0.25, true, 0, false), 0);
    ASSERT_EQ(points.SaveAs("gain.dgc", "", true), 0);
    CVCALC_CDGCCurve file;
    ASSERT_EQ(file.FromDGCFile("gain.dgc", root.str()), 0);
    CVCALC_CDGCCurve linear;
    ASSERT_EQ(linear.SetToLinear(-1.0), 0);
    ASSERT_EQ(linear.SetTransitionPoint(5.0, 6.0), 0);

    const CVCALC_CDGCCurve* sources[] = {&points, &file, &linear};
    for (const CVCALC_CDGCCurve* source : sources) {
        CVCALC_CDGCCurve copy(*source);
        EXPECT_EQ(copy.GetFileName(), source->GetFileName());
        EXPECT_EQ(copy.GetPoints().size(), source->GetPoints().size());
        EXPECT_EQ(copy.HasAdvancedReference(), source->HasAdvancedReference());
        EXPECT_EQ(copy.GetMaxDensity(), source->GetMaxDensity());
        for (int i = 0; i <= 10; ++i)
            EXPECT_NEAR(copy.GetValue(i / 10.0), source->GetValue(i / 10.0), 1e-9);
    }
    CVCALC_CDGCCurve closed;
    CVCALC_CDGCCurve target(points);
    target = closed;
    EXPECT_FALSE(target.IsOpen());
}

// A curve built from points and given a transition point has no stored points left; its copy
// still evaluates as it does (a user's target with a transition copied into a calculation).
TEST_F(DGCCurveTest, CopyOfPointsCurveWithTransitionPoint)
{
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "swapped" : "plain");
        CVCALC_CDGCCurve points;
        ASSERT_EQ(points.FromCurvePoints(gainPoints(), 1.5, 0.25, false, 0, swap), 0);
        ASSERT_EQ(points.SetTransitionPoint(10.0, 12.5), 0);
        ASSERT_TRUE(points.GetPoints().empty());
        CVCALC_CDGCCurve copy(points);
        CVCALC_CDGCCurve assigned;
        assigned = points;
        for (const CVCALC_CDGCCurve* c : {&copy, &assigned}) {
            EXPECT_TRUE(c->HasAdvancedReference());
            EXPECT_TRUE(c->GetPoints().empty());
            for (int i = 0; i <= 10; ++i) {
                ASSERT_GE(points.GetValue(i / 10.0), 0.0) << i;
                EXPECT_NEAR(c->GetValue(i / 10.0), points.GetValue(i / 10.0), 1e-9) << i;
            }
        }
    }
}

TEST_F(DGCCurveTest, FileReadWithReferenceReappliesIt)
{
    CVCALC_CDGCCurve points;
    ASSERT_EQ(points.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    ASSERT_EQ(points.SaveAs("gain.dgc", "", true), 0);

    CVCALC_CDGCCurve curve;
    ASSERT_EQ(curve.SetToLinear(-1.0), 0);
    ASSERT_EQ(curve.SetTransitionPoint(8.0, 9.0), 0);
    ASSERT_EQ(curve.FromDGCFile("gain.dgc", root.str()), 0);
    EXPECT_TRUE(curve.HasAdvancedReference());
    EXPECT_TRUE(curve.GetPoints().empty());
    EXPECT_EQ(curve.GetTransitionX(), 8.0);
    EXPECT_EQ(curve.GetTransitionY(), 9.0);
}

TEST_F(DGCCurveTest, BadFileNamesFailLikeMissingFiles)
{
    CVCALC_CDGCCurve points;
    ASSERT_EQ(points.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    ASSERT_EQ(points.SaveAs("gain.dgc", "", true), 0);
    const char* names[] = {"missing.dgc", "../refdgc/gain.dgc", "refdgc/gain.dgc", "..\\gain.dgc", ""};
    for (const char* name : names) {
        CVCALC_CDGCCurve curve;
        EXPECT_EQ(curve.FromDGCFile(name, root.str()), -2) << name;
        EXPECT_FALSE(curve.IsOpen()) << name;
    }
}

// A failed build leaves the wrapper closed, also when only the density was refused, so no
// half-built curve is evaluated.
TEST_F(DGCCurveTest, FailedBuildsLeaveTheCurveClosed)
{
    struct Case {
        const char* name;
        double density, smoothing;
        CVCALC_PointSet points;
        int expected;
    };
    const double nan = std::nan("");
    const Case cases[] = {{"density", nan, 0.0, gainPoints(), -2},
                          {"infinite density", HUGE_VAL, 0.0, gainPoints(), -2},
                          {"smoothing", 1.5, nan, gainPoints(), -3},
                          {"points", 1.5, 0.0, {{0.0, 0.0}, {0.5, nan}, {1.0, 1.0}}, -8}};
    for (const Case& c : cases) {
        CVCALC_CDGCCurve curve;
        ASSERT_EQ(curve.SetToLinear(-1.0), 0);
        EXPECT_EQ(curve.FromCurvePoints(c.points, c.density, c.smoothing, true, 0, false), c.expected) << c.name;
        EXPECT_FALSE(curve.IsOpen()) << c.name;
        EXPECT_TRUE(curve.GetPoints().empty()) << c.name;
        EXPECT_EQ(curve.GetValue(0.5), -1.0) << c.name;
    }
}

TEST_F(DGCCurveTest, SettersOnTheOpenCurve)
{
    CVCALC_CDGCCurve curve;
    ASSERT_EQ(curve.FromCurvePoints(gainPoints(), 1.5, 0.0, false, 0, false), 0);
    EXPECT_EQ(curve.GetOptimize(), 1);
    EXPECT_EQ(curve.SetSmoothing(0, 0.3), 0);
    EXPECT_EQ(curve.GetOptimize(), 0);
    EXPECT_DOUBLE_EQ(curve.GetSmoothingFactor(), 0.3);
    EXPECT_EQ(curve.SetMaxDensity(1.2), 0);
    EXPECT_DOUBLE_EQ(curve.GetMaxDensity(), 1.2);
    EXPECT_EQ(curve.GetRootDir(), root.str());
    curve.Reset();
    EXPECT_FALSE(curve.IsOpen());
}

// The demo reference curves of ISO 12647-2: their mid-tone tone value increase and the points
// they were made from (data/README.md).
TEST(BrimtalDemoReferenceCurves, MidToneIncrease)
{
    const std::string root = (TestSupport::dataDir() / "dgc").string() + "/";
    struct Case {
        const char* name;
        double increase;
    };
    const Case cases[] = {{"ISO12647-2_A.dgc", 0.13}, {"ISO12647-2_B.dgc", 0.16}, {"ISO12647-2_C.dgc", 0.19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVCALC_CDGCCurve curve;
        ASSERT_EQ(curve.FromDGCFile(c.name, root), 0);
        EXPECT_EQ(curve.GetPoints().size(), 11u);
        for (int i = 0; i <= 10; ++i) {
            const double x = i / 10.0;
            EXPECT_NEAR(curve.GetValue(x), x + c.increase * 4.0 * x * (1.0 - x), 0.001) << x;
        }
        EXPECT_NEAR(curve.GetInverseValue(0.5 + c.increase), 0.5, 1e-3);
    }
}

} // namespace
