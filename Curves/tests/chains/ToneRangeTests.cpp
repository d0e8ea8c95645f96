// Tone range correction through the combiner: cut, hold, solid, applicability and its settings.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Combiner.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/ToneRangeCorrection.h>

#include "ChainTestSupport.h"

using namespace Sarnith;
using ChainTest::LogLines;
using ChainTest::TestRoot;

namespace {

const Sarnith_TContext kToneRangeDefault;

using Params = Sarnith_TToneRangeCorrectionParameters;

Params Low(double dot, double tone, int action)
{
    return Params(eToneRangeCorrectionMinimum, tone, dot, static_cast<EToneRangeMinimumActionType>(action),
                  100, 100, eToneRangeMaximumSolid);
}

Params High(double dot, double tone, int action)
{
    return Params(eToneRangeCorrectionMaximum, 0, 0, eToneRangeMinimumCut, tone, dot,
                  static_cast<EToneRangeMaximumActionType>(action));
}

Params Both(double minDot, double minTone, double maxDot, double maxTone)
{
    return Params(eToneRangeCorrectionBoth, minTone, minDot, eToneRangeMinimumCut, maxTone, maxDot,
                  eToneRangeMaximumSolid);
}

// A combiner over curves of the given exponents (none: the empty chain, an exact identity).
class ToneChain {
public:
    explicit ToneChain(std::vector<double> gammas = {})
    {
        std::vector<std::unique_ptr<Sarnith_TResource>> owned;
        std::vector<const Sarnith_TResource*> resources;
        for (double gamma : gammas) {
            owned.push_back(root.Power("p", gamma));
            resources.push_back(owned.back().get());
        }
        combiner = std::make_unique<Sarnith_TCombiner>(resources.data(), static_cast<int>(resources.size()),
                                                       nullptr);
    }
    Sarnith_TCombiner& operator*() { return *combiner; }
    Sarnith_TCombiner* operator->() { return combiner.get(); }

private:
    TestRoot root;
    std::unique_ptr<Sarnith_TCombiner> combiner;
};

// The low stitch point of the fits, found where the correction meets the plain chain again.
double FirstMeeting(Sarnith_TCombiner& chain, double from, double to)
{
    for (double x = from; x <= to; x += 0.0005)
        if (std::fabs(chain.Evaluate(x, kToneRangeDefault) - x) < 2e-5)
            return x;
    return -1.0;
}

} // namespace

// Forward values of the corrected empty chain (exact identity): (inputs, expected outputs).
struct ForwardCase {
    const char* name;
    Params parameters;
    std::vector<std::pair<double, double>> values;
};

class ToneRangeForward : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(ToneRangeForward, ReshapesTheEnds)
{
    ToneChain chain;
    ASSERT_EQ(chain->UseToneRangeCorrection(GetParam().parameters), 0);
    for (const auto& value : GetParam().values)
        EXPECT_NEAR(chain->Evaluate(value.first, kToneRangeDefault), value.second, 1e-5) << "x = " << value.first;
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ToneRangeForward,
    ::testing::Values(
        ForwardCase{"Off", Params(), {{0.0, 0.0}, {0.03, 0.03}, {0.97, 0.97}}},
        ForwardCase{
            "CutFiveTen", Low(5, 10, 1), {{0.0, 0.0}, {0.01, 0.0}, {0.0499, 0.0}, {0.05, 0.10}, {0.6, 0.6}}},
        ForwardCase{"HoldFiveTen",
                    Low(5, 10, 0),
                    {{0.0, 0.0}, {0.00001, 0.10}, {0.02, 0.10}, {0.0499, 0.10}, {0.05, 0.10}, {0.6, 0.6}}},
        ForwardCase{"CutActionSeven", Low(5, 10, 7), {{0.01, 0.0}, {0.05, 0.10}}},
        ForwardCase{
            "SolidNinetyFiveNinety", High(95, 90, 1), {{0.4, 0.4}, {0.95, 1.0}, {0.97, 1.0}, {1.0, 1.0}}},
        ForwardCase{
            "HoldNinetyFiveNinety", High(95, 90, 0), {{0.4, 0.4}, {0.95, 0.90}, {0.99, 0.90}, {1.0, 0.90}}},
        ForwardCase{"SolidActionMinusOne", High(95, 90, -1), {{0.97, 1.0}}},
        ForwardCase{"BothEnds", Both(5, 10, 95, 90), {{0.01, 0.0}, {0.05, 0.10}, {0.5, 0.5}, {0.96, 1.0}}}),
    ChainTest::CaseName());

TEST(SarnithChainsToneRange, LowTransitionMeetsThePlainChainWithEqualSlope)
{
    ToneChain chain;
    chain->UseToneRangeCorrection(Low(5, 10, 1));
    // The fit of (0.05, 0.10) touches the identity at 0.405770.
    const double stitch = 0.405770;
    EXPECT_NEAR(FirstMeeting(*chain, 0.06, 0.6), stitch, 0.01);
    EXPECT_NEAR(chain->Evaluate(stitch - 1e-7, kToneRangeDefault), chain->Evaluate(stitch + 1e-7, kToneRangeDefault), 1e-5);
    // Slopes on either side, each measured within one piece.
    const double h = 1e-3;
    for (double x : {stitch - 2 * h, stitch + 2 * h}) {
        double slope = (chain->Evaluate(x + h, kToneRangeDefault) - chain->Evaluate(x - h, kToneRangeDefault)) / (2 * h);
        EXPECT_NEAR(slope, 1.0, 0.005) << x;
    }
    // Below the stitch point the transition lies above the plain chain and rises.
    EXPECT_GT(chain->Evaluate(0.2, kToneRangeDefault), 0.2);
    EXPECT_LT(chain->Evaluate(0.1, kToneRangeDefault), chain->Evaluate(0.2, kToneRangeDefault));
}

TEST(SarnithChainsToneRange, CutOnACurvedChainGivesTheMinimumTone)
{
    ToneChain chain({2.0, 0.8});
    chain->UseToneRangeCorrection(Low(5, 10, 1));
    EXPECT_NEAR(chain->Evaluate(0.05, kToneRangeDefault), 0.10, 1e-6);
    EXPECT_EQ(chain->Evaluate(0.04, kToneRangeDefault), 0.0);
    // Far from the ends the chain is untouched: (x^2)^0.8.
    EXPECT_NEAR(chain->Evaluate(0.7, kToneRangeDefault), std::pow(0.7, 1.6), 1e-9);
}

TEST(SarnithChainsToneRange, CorrectedInverseUndoesTheCorrectedForward)
{
    ToneChain chain({1.3});
    chain->UseToneRangeCorrection(Both(5, 10, 95, 90));
    for (double x = 0.06; x < 0.94; x += 0.04) {
        double y = chain->Evaluate(x, kToneRangeDefault);
        EXPECT_NEAR(chain->Evaluate(chain->EvaluateInverse(y, kToneRangeDefault), kToneRangeDefault), y, 2e-4) << x;
    }
    // Outputs the cut never produces map to the minimum dot; above the solid point to the maximum dot.
    EXPECT_NEAR(chain->EvaluateInverse(0.05, kToneRangeDefault), 0.05, 1e-9);
    EXPECT_NEAR(chain->EvaluateInverse(1.0, kToneRangeDefault), 0.95, 1e-6);
}

TEST(SarnithChainsToneRange, TypeZeroSwitchesOffAndUnknownTypeKeepsTheSettings)
{
    ToneChain chain;
    chain->UseToneRangeCorrection(Low(5, 10, 1));
    EXPECT_EQ(chain->Evaluate(0.01, kToneRangeDefault), 0.0);
    Params unknown = Low(20, 30, 0);
    unknown.SetParameters(static_cast<EToneRangeCorrectionType>(4), 30, 20, eToneRangeMinimumHold, 100, 100,
                          eToneRangeMaximumSolid);
    chain->UseToneRangeCorrection(unknown);
    EXPECT_EQ(chain->Evaluate(0.01, kToneRangeDefault), 0.0);
    EXPECT_NEAR(chain->Evaluate(0.05, kToneRangeDefault), 0.10, 1e-6);
    EXPECT_FALSE(chain->IsIdentity());
    chain->UseToneRangeCorrection(Params());
    EXPECT_DOUBLE_EQ(chain->Evaluate(0.01, kToneRangeDefault), 0.01);
    EXPECT_TRUE(chain->IsIdentity());
}

TEST(SarnithChainsToneRange, SettingNullParametersThroughTheExportSwitchesOff)
{
    TestRoot root;
    Sarnith_TResource* combiner = SarnithCombinerNew(root.lib(), nullptr, 0);
    ASSERT_TRUE(combiner);
    Params cut = Low(5, 10, 1);
    ASSERT_EQ(SarnithCombinerSetToneRangeCorrection(root.lib(), combiner, &cut), 0);
    double out = -1;
    SarnithResourceGetCompensationValue(root.lib(), combiner, 1.0, &out, "", "", "", -1, -1, 1);
    EXPECT_EQ(out, 0.0);
    ASSERT_EQ(SarnithCombinerSetToneRangeCorrection(root.lib(), combiner, nullptr), 0);
    SarnithResourceGetCompensationValue(root.lib(), combiner, 1.0, &out, "", "", "", -1, -1, 1);
    EXPECT_NEAR(out, 1.0, 1e-12);
    SarnithResourceClose(root.lib(), combiner);
}

TEST(SarnithChainsToneRange, AFitThatCannotBeMadeLeavesThatEndUncorrected)
{
    ToneChain chain;
    LogLines log;
    // A minimum tone above 100 % has no touching power curve: the exponent search runs out.
    chain->UseToneRangeCorrection(Both(5, 150, 95, 90));
    EXPECT_NEAR(chain->Evaluate(0.01, kToneRangeDefault), 0.01, 1e-12);
    EXPECT_NEAR(chain->Evaluate(0.97, kToneRangeDefault), 1.0, 1e-12);
    EXPECT_TRUE(log.Contains("no power curve fits the low end"));
    EXPECT_NEAR(chain->EvaluateInverse(0.01, kToneRangeDefault), 0.01, 1e-12);
}

// Applicability on the exact identity: (parameters, strict, expected).
struct ApplyCase {
    const char* name;
    Params parameters;
    bool strict;
    bool expected;
};

class ToneRangeCanApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ToneRangeCanApply, FollowsTheRangesAndStitchPoints)
{
    ToneChain chain;
    EXPECT_EQ(chain->CanApplyToneRangeCorrection(kToneRangeDefault, GetParam().parameters, GetParam().strict),
              GetParam().expected);
    // The combiner's own settings stay: no correction.
    EXPECT_DOUBLE_EQ(chain->Evaluate(0.01, kToneRangeDefault), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ToneRangeCanApply,
    ::testing::Values(ApplyCase{"None", Params(), true, true},
                      ApplyCase{"CutFiveTen", Low(5, 10, 1), true, true},
                      ApplyCase{"MinimumToneFifty", Low(5, 50, 1), false, false},
                      ApplyCase{"MinimumDotFifty", Low(50, 10, 1), false, false},
                      ApplyCase{"MinimumDotNegative", Low(-1, 10, 1), false, false},
                      ApplyCase{"MaximumToneFifty", High(95, 50, 1), false, false},
                      ApplyCase{"MaximumDotAboveHundred", High(101, 90, 1), false, false},
                      ApplyCase{"SolidNinetyFiveNinety", High(95, 90, 1), true, true},
                      // The fit of (0.10, 0.30) touches at 0.525: refused only when strict.
                      ApplyCase{"LowStitchAboveHalfStrict", Low(10, 30, 1), true, false},
                      ApplyCase{"LowStitchAboveHalf", Low(10, 30, 1), false, true},
                      // The upper fit of (0.55, 0.51) touches at 0.400.
                      ApplyCase{"HighStitchBelowHalfStrict", High(55, 51, 1), true, false},
                      ApplyCase{"HighStitchBelowHalf", High(55, 51, 1), false, true},
                      // Stitch points 0.525 and 0.475 cross.
                      ApplyCase{"CrossingStitchPoints", Both(10, 30, 90, 70), false, false},
                      ApplyCase{"BothEnds", Both(5, 10, 95, 90), true, true}),
    ChainTest::CaseName());

TEST(SarnithChainsToneRange, CanApplyExportChecksItsHandles)
{
    TestRoot root;
    Params cut = Low(5, 10, 1);
    Params bad = Low(5, 50, 1);
    Sarnith_TResource* combiner = SarnithCombinerNew(root.lib(), nullptr, 0);
    Sarnith_TResource* identity = SarnithIdentityNew(root.lib());
    root.lib()->SetLastError(-7);
    EXPECT_TRUE(SarnithCombinerCanApplyToneRangeCorrection(root.lib(), combiner, "Cyan", nullptr, nullptr,
                                                           150, 45, 1, &cut, true));
    EXPECT_FALSE(SarnithCombinerCanApplyToneRangeCorrection(root.lib(), combiner, nullptr, nullptr, nullptr,
                                                            -1, -1, 1, &bad, true));
    EXPECT_TRUE(SarnithCombinerCanApplyToneRangeCorrection(root.lib(), combiner, nullptr, nullptr, nullptr,
                                                           -1, -1, 1, nullptr, true));
    EXPECT_FALSE(SarnithCombinerCanApplyToneRangeCorrection(nullptr, combiner, nullptr, nullptr, nullptr, -1,
                                                            -1, 1, &cut, true));
    EXPECT_FALSE(SarnithCombinerCanApplyToneRangeCorrection(root.lib(), identity, nullptr, nullptr, nullptr,
                                                            -1, -1, 1, &cut, true));
    // The last error is left alone.
    EXPECT_EQ(SarnithGetLastError(root.lib()), -7);
    SarnithResourceClose(root.lib(), combiner);
    SarnithResourceClose(root.lib(), identity);
}

TEST(SarnithChainsToneRange, CorrectionFollowsTheContext)
{
    TestRoot root;
    Sarnith_TResource inks(root.lib(), "inks", ChainTest::PowerCurve(1.0, {{"Cyan", 2.0}}));
    const Sarnith_TResource* resources[] = {&inks};
    Sarnith_TCombiner chain(resources, 1, nullptr);
    Sarnith_TCombiner fresh(resources, 1, nullptr);
    chain.UseToneRangeCorrection(Low(5, 10, 1));
    fresh.UseToneRangeCorrection(Low(5, 10, 1));
    Sarnith_TContext cyan("Cyan", "", "", -1, -1, 1, "Cyan");
    // At the minimum dot the output is the minimum tone whatever the curve of the context.
    EXPECT_NEAR(chain.Evaluate(0.05, cyan), 0.10, 1e-6);
    EXPECT_NEAR(chain.Evaluate(0.8, cyan), 0.64, 1e-9);
    double cyanValue = chain.Evaluate(0.2, cyan);
    double defaultValue = fresh.Evaluate(0.2, kToneRangeDefault);
    ASSERT_GT(std::fabs(cyanValue - defaultValue), 1e-3);
    // Copies share the chains: one that moves them to another context leaves no stale
    // corrected functions in the other.
    Sarnith_TCombiner copy(chain);
    EXPECT_NEAR(copy.Evaluate(0.2, kToneRangeDefault), defaultValue, 1e-12);
    EXPECT_NEAR(chain.Evaluate(0.2, kToneRangeDefault), defaultValue, 1e-12);
    EXPECT_TRUE(chain.CanApplyToneRangeCorrection(cyan, Low(5, 10, 1), false));
    EXPECT_NEAR(copy.Evaluate(0.2, cyan), cyanValue, 1e-12);
    EXPECT_NEAR(chain.Evaluate(0.2, cyan), cyanValue, 1e-12);
}
