// Press-curve matching: points of known curves are matched back, tie rules, failure codes on
// degenerate input, the refinement width and its cap.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PressCurves/CorvaneCurve.h"
#include "PressCurves/CorvaneMatch.h"

namespace {

// "<none>" stands for the linear record (as a name it does not parse).
CorvaneCurveParameters namedForMatch(const char* name)
{
    CorvaneCurveParameters p;
    if (std::string(name) != "<none>") {
        EXPECT_EQ(p.ParseName(name), 0) << name;
    }
    return p;
}

std::vector<CorvaneXYPoint> sampled(const char* name, int intervals)
{
    CCorvaneCurve curve;
    EXPECT_EQ(curve.ConstructCurve(namedForMatch(name)), 0);
    std::vector<CorvaneXYPoint> points;
    for (int i = 1; i < intervals; ++i) {
        const double x = static_cast<double>(i) / intervals;
        points.push_back({x, curve.GetY(x), 0.0});
    }
    return points;
}

// Sets an environment variable for the scope of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name)) {
            mHadValue = true;
            mOld = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        if (mHadValue)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName;
    bool mHadValue = false;
    std::string mOld;
};

struct RoundTrip {
    const char* curve;
    const char* start;
    double powerMode;
    int intervals;
};

class PressCurvesMatchRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(PressCurvesMatchRoundTrip, SampledCurveIsFoundAgain)
{
    const RoundTrip& c = GetParam();
    const std::vector<CorvaneXYPoint> points = sampled(c.curve, c.intervals);
    CorvaneCurveParameters result;
    double deviation = -1.0;
    ASSERT_EQ(FindBestCorvaneCurve(static_cast<int>(points.size()), points.data(), namedForMatch(c.start),
                                   c.powerMode, &deviation, result),
              0);
    EXPECT_EQ(result.GetShortName(), namedForMatch(c.curve).GetShortName());
    EXPECT_GE(deviation, 0.0);
    EXPECT_LT(deviation, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressCurvesMatchRoundTrip,
                         testing::Values(RoundTrip{"<D50>", "<E50>", 2, 20},
                                         RoundTrip{"<B62>", "<none>", 2, 10},
                                         RoundTrip{"<H21>", "<A70>", 1, 20},
                                         RoundTrip{"<A70>", "<none>", 2, 50},
                                         RoundTrip{"<C45>0.03|0.97", "<E50>0.03|0.97", 2, 20},
                                         RoundTrip{"<E40>0|1|0.02|0|1|0", "<E50>0|1|0.02|0|1|0", 2, 20},
                                         RoundTrip{"<D50>", "<E50>", 22, 20},
                                         RoundTrip{"<G35>0|1|0.02|35|1|24", "<E50>0|1|0.02|0|1|0", 22, 20},
                                         RoundTrip{"<F55>0.02|0.96|0|47|1|12", "<E50>0.02|0.96", 22, 50},
                                         RoundTrip{"<C40>0.03|0.97|0|99|1|99", "<E50>0.03|0.97", 32, 20},
                                         RoundTrip{"<B30>0|1|0.1|98|1|0", "<E50>0|1|0.1|0|1|0", 12, 20}));

// One point at x = 0.5 searches only the start letter; errors within 0.0001 keep the earlier
// number.
TEST(PressCurvesMatch, TiesKeepTheFirstCandidate)
{
    const struct {
        const char* start;
        double y;
        const char* expected;
    } cases[] = {{"<D50>", 0.505, "<D50>"},   // equal errors for 50 and 51
                 {"<D50>", 0.50504, "<D50>"}, // 51 better by less than 0.0001
                 {"<D50>", 0.5052, "<D51>"},  // 51 better by more
                 {"<B30>", 0.40, "<B40>"},
                 {"<none>", 0.333, "<E33>"}};
    for (const auto& c : cases) {
        const CorvaneXYPoint point{0.5, c.y, 0.0};
        CorvaneCurveParameters result;
        double deviation = -1.0;
        ASSERT_EQ(FindBestCorvaneCurve(1, &point, namedForMatch(c.start), 2.0, &deviation, result), 0) << c.y;
        EXPECT_EQ(result.GetShortName(), c.expected) << c.y;
    }
}

TEST(PressCurvesMatch, PointsOutsideTheRangeAreIgnored)
{
    std::vector<CorvaneXYPoint> points = sampled("<C45>", 20);
    points.push_back({-0.005, 0.9, 0.0}); // at or below keep0
    points.push_back({1.0, 0.1, 0.0});    // at 1
    points.push_back({1.005, 0.1, 0.0});  // beyond 1
    CorvaneCurveParameters result;
    double deviation = -1.0;
    ASSERT_EQ(FindBestCorvaneCurve(static_cast<int>(points.size()), points.data(), namedForMatch("<E50>"), 2.0,
                                   &deviation, result),
              0);
    EXPECT_EQ(result.GetShortName(), "<C45>");
    EXPECT_LT(deviation, 1e-9);

    // A narrower range drops the distorted shadow points.
    points.push_back({0.9, 0.2, 0.0});
    ASSERT_EQ(FindBestCorvaneCurve(static_cast<int>(points.size()), points.data(), namedForMatch("<E50>"), 2.0, 0.0,
                                   0.85, &deviation, result),
              0);
    EXPECT_EQ(result.GetShortName(), "<C45>");
}

TEST(PressCurvesMatch, DegenerateInputFails)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<CorvaneXYPoint> good = sampled("<D50>", 10);
    const struct {
        std::vector<CorvaneXYPoint> points;
        double powerMode;
        double xLow, xHigh;
        int code;
    } cases[] = {
        {{{0.3, nan, 0}, {0.5, 0.5, 0}}, 2, -0.01, 1.01, -1},
        {{{nan, 0.3, 0}, {0.5, 0.5, 0}}, 2, -0.01, 1.01, -1},
        {{{0.3, inf, 0}, {0.5, 0.5, 0}}, 22, -0.01, 1.01, -1},
        {{{1.2, 0.5, 0}, {-0.5, 0.2, 0}, {1.0, 1.0, 0}, {0.0, 0.0, 0}}, 2, -0.01, 1.01, -1}, // none in (0, 1)
        {good, 2, 0.6, 0.4, -1},                                                             // empty range
        {good, 2, nan, 1.01, -1},
        {good, nan, -0.01, 1.01, -1},
        {good, 0, -0.01, 1.01, -1},  // exponent 0
        {good, 20, -0.01, 1.01, -1}, // split with exponent 0
        {good, -2, -0.01, 1.01, -1},
    };
    for (const auto& c : cases) {
        CorvaneCurveParameters result = namedForMatch("<A20>");
        double deviation = 42.0;
        EXPECT_EQ(FindBestCorvaneCurve(static_cast<int>(c.points.size()), c.points.data(), namedForMatch("<E50>"),
                                       c.powerMode, c.xLow, c.xHigh, &deviation, result),
                  c.code);
        // A failure leaves the outputs alone.
        EXPECT_EQ(result.GetShortName(), "<A20>");
        EXPECT_EQ(deviation, 42.0);
    }
    CorvaneCurveParameters result;
    double deviation = 0.0;
    EXPECT_EQ(FindBestCorvaneCurve(0, good.data(), namedForMatch("<E50>"), 2.0, &deviation, result), -1);
    EXPECT_EQ(FindBestCorvaneCurve(3, nullptr, namedForMatch("<E50>"), 2.0, &deviation, result), -2);
}

TEST(PressCurvesMatch, ConstantAndRepeatedPointsStillEnd)
{
    // Constant heights: some curve, a finite deviation.
    std::vector<CorvaneXYPoint> flat; // filled below, read-only afterwards
    for (int i = 1; i < 10; ++i)
        flat.push_back({i / 10.0, 0.3, 0.0});
    // One x repeated: a single point after merging.
    const std::vector<CorvaneXYPoint> repeated(5, CorvaneXYPoint{0.5, 0.45, 0.0});
    for (const std::vector<CorvaneXYPoint>* points :
         {static_cast<const std::vector<CorvaneXYPoint>*>(&flat), &repeated})
        for (double mode : {2.0, 22.0}) {
            CorvaneCurveParameters result;
            double deviation = -1.0;
            EXPECT_EQ(FindBestCorvaneCurve(static_cast<int>(points->size()), points->data(), namedForMatch("<E50>"),
                                           mode, &deviation, result),
                      0);
            EXPECT_TRUE(std::isfinite(deviation));
            EXPECT_EQ(result.errorState, 0);
        }
}

TEST(PressCurvesMatch, InvalidStartFallsBackToE50)
{
    // Neither Q25 nor E50 allow the range 0.15 to 0.5: the search starts from E50 over 0 to 1.
    CorvaneCurveParameters broken;
    broken.SetParameters('Q', 25, 0.15, 0.5);
    ASSERT_NE(broken.errorState, 0);
    const CorvaneXYPoint point{0.5, 0.5, 0.0};
    CorvaneCurveParameters result;
    double deviation = -1.0;
    ASSERT_EQ(FindBestCorvaneCurve(1, &point, broken, 2.0, &deviation, result), 0);
    EXPECT_EQ(result.GetShortName(), "<E50>");
    EXPECT_LT(deviation, 1e-9);
}

TEST(PressCurvesMatch, RefinementWidthAndItsCap)
{
    const std::vector<CorvaneXYPoint> points = sampled("<C40>0.03|0.97|0|99|1|99", 20);
    const CorvaneCurveParameters start = namedForMatch("<E50>0.03|0.97");
    auto match = [&](double mode) {
        CorvaneCurveParameters result;
        double deviation = -1.0;
        EXPECT_EQ(FindBestCorvaneCurve(static_cast<int>(points.size()), points.data(), start, mode,
                                       &deviation, result),
                  0);
        return result.GetShortName();
    };
    const std::string width0 = match(12);
    const std::string width1 = match(22);
    const std::string width2 = match(32);
    ASSERT_NE(width0, width1);
    ASSERT_NE(width1, width2);
    const ScopedEnvironment cap("CVCALC_FITPOWERMODE_MAX", "1");
    EXPECT_EQ(match(52), width1);
}

TEST(PressCurvesMatch, MatcherObjectAndDefaultRange)
{
    CCorvaneMatch_i* matcher = CreateCorvaneMatch();
    ASSERT_NE(matcher, nullptr);
    const std::vector<CorvaneXYPoint> points = sampled("<F60>", 10);
    CorvaneCurveParameters result;
    EXPECT_EQ(matcher->FindBestCorvaneCurveFromXYPoints(static_cast<int>(points.size()), points.data(),
                                                        CorvaneCurveParameters(), 2.0, nullptr, result),
              0);
    EXPECT_EQ(result.GetShortName(), "<F60>");
    delete matcher;
}

} // namespace
