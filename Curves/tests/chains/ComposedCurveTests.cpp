// Composed curves: resolving sequences per context, their values, and failures that leave nothing open.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/ComposedCurve.h>
#include <Sarnith/CurveSequence.h>
#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>

#include "ChainTestSupport.h"

using namespace Sarnith;
using ChainTest::PowerCurve;
using ChainTest::TestRoot;

namespace {

const Sarnith_TContext kComposedDefault;
const Sarnith_TContext kCyan("Cyan", "book", "round", 150, 45, SARNITH_CT, "Cyan");
const Sarnith_TContext kMagentaLW("Magenta", "book", "round", 150, 15, SARNITH_LW, "Magenta");

// The power curve a.dgc in percent.
double Pow2(double percent)
{
    return 100.0 * std::pow(percent / 100.0, 2.0);
}

Substrate S(int value)
{
    return static_cast<Substrate>(value);
}

// A root with power curves a (x^2), b (x^0.5), c (x^3) and a strategy choosing by ink.
class ComposedRoot : public TestRoot {
public:
    ComposedRoot()
    {
        Write("a.dgc", ChainTest::PowerCurveFile(2.0));
        Write("b.dgc", ChainTest::PowerCurveFile(0.5));
        Write("c.dgc", ChainTest::PowerCurveFile(3.0));
        Write("inks.velmora", "TESTSTRATEGY\nCyan=a.dgc\nMagenta=<none>\n*=c.dgc\n");
        Write("broken.velmora", "TESTSTRATEGY\nCyan=missing.dgc\n");
    }
};

int ExpectThrows(const TCurveSequence& sequence, const Sarnith_TContext& context, Sarnith_TResourceMgr* lib,
                 std::string& message)
{
    try {
        TComposedCurve composed(sequence, context, lib);
    } catch (const Exception& exception) {
        message = exception.message;
        return exception.code;
    }
    return 0;
}

} // namespace

TEST(SarnithChainsCurveSequence, OrdersBySubstrateThenCurveType)
{
    TCurveSequence sequence;
    sequence.setCurve(S(1), eCorrectionCurve, "x");
    sequence.setCurve(S(0), eCorrectionCurve, "y");
    sequence.setCurve(S(1), eSingleCurve, "z");
    sequence.setCurve(S(-2), static_cast<CurveType>(5), "w");
    sequence.setCurve(S(1), eSingleCurve, "z2");
    std::vector<std::string> order;
    for (auto it = sequence.getFirstCurve(); it != sequence.getLastCurve(); ++it)
        order.push_back(it->second);
    EXPECT_EQ(order, (std::vector<std::string>{"w", "y", "z2", "x"}));
    EXPECT_TRUE(sequence.hasCurve(S(0), eCorrectionCurve));
    EXPECT_EQ(sequence.getCurveName(S(7), eSingleCurve), "");
    sequence.removeCurve(S(0), eCorrectionCurve);
    sequence.removeCurve(S(9), eCorrectionCurve);
    EXPECT_FALSE(sequence.hasCurve(S(0), eCorrectionCurve));
    TCurveSequence copy(sequence);
    TCurveSequence moved(std::move(copy));
    EXPECT_EQ(moved.getCurveName(S(1), eSingleCurve), "z2");
    EXPECT_EQ(moved.toneRangeCorrection.maximumTone, 1.0);
}

TEST(SarnithChainsComposedCurve, EmptyAndIdentityNamedSequencesAreTheIdentity)
{
    ComposedRoot root;
    for (const char* name : {"", "Identity", "<none>", "None", "none", "<NONE>", "NONE"}) {
        TCurveSequence sequence;
        sequence.setCurve(S(0), eSingleCurve, name);
        TComposedCurve composed(sequence, kComposedDefault, root.lib());
        EXPECT_TRUE(composed.isIdentity()) << name;
        EXPECT_DOUBLE_EQ(composed.evaluate(0.3), 0.3);
        EXPECT_DOUBLE_EQ(composed.evaluateInverse(0.3), 0.3);
        EXPECT_EQ(composed.getSingleCurveName(S(0)), name);
        EXPECT_TRUE(composed.isValid());
        EXPECT_TRUE(composed.isToneRangeCorrectionValid());
    }
    TComposedCurve empty(TCurveSequence(), kComposedDefault, root.lib());
    EXPECT_TRUE(empty.isIdentity());
    EXPECT_EQ(empty.getComposedCurveValues(3), (std::vector<double>{0.0, 0.5, 1.0}));
}

TEST(SarnithChainsComposedCurve, ChainsInMapOrder)
{
    ComposedRoot root;
    TCurveSequence sequence;
    sequence.setCurve(S(1), eCorrectionCurve, "c.dgc");
    sequence.setCurve(S(0), eCorrectionCurve, "a.dgc");
    sequence.setCurve(S(1), eSingleCurve, "b.dgc");
    TComposedCurve composed(sequence, kComposedDefault, root.lib());
    EXPECT_FALSE(composed.isIdentity());
    // a, then b, then c: ((x^2)^0.5)^3.
    EXPECT_NEAR(composed.evaluate(0.6), std::pow(0.6, 3.0), 1e-12);
    EXPECT_NEAR(composed.evaluateInverse(std::pow(0.6, 3.0)), 0.6, 1e-12);
    std::vector<double> values = composed.getComposedCurveValues(3);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 1.0 - 1.0, 1e-12);
    EXPECT_NEAR(values[1], 1.0 - std::pow(0.5, 3.0), 1e-12);
    EXPECT_NEAR(values[2], 1.0, 1e-12);
}

TEST(SarnithChainsComposedCurve, ChainsDgcCurvesReadFromFiles)
{
    ComposedRoot root;
    std::mt19937 random(3);
    for (int n = 0; n < 5; ++n) {
        root.Write("g.dgc", ChainTest::DgcCurveFile(ChainTest::RandomDgcPairs(random)));
        root.Write("h.dgc", ChainTest::DgcCurveFile(ChainTest::RandomDgcPairs(random)));
        Sarnith_TResource g(root.lib(), std::string("g.dgc"), 0);
        Sarnith_TResource h(root.lib(), std::string("h.dgc"), 0);
        ASSERT_TRUE(g.GetCurve());
        ASSERT_EQ(g.GetCurve()->GetCurveType(), SARNITH_TYPE_DGC);
        TCurveSequence sequence;
        sequence.setCurve(S(0), eSingleCurve, "g.dgc");
        sequence.setCurve(S(0), eCorrectionCurve, "a.dgc");
        sequence.setCurve(S(1), eSingleCurve, "h.dgc");
        TComposedCurve composed(sequence, kComposedDefault, root.lib());
        EXPECT_FALSE(composed.isIdentity());
        EXPECT_TRUE(composed.isValid());
        for (int i = 0; i <= 20; ++i) {
            double x = i / 20.0;
            // g, then a (x^2), then h.
            double expected =
                h.GetCompensationValue(Pow2(g.GetCompensationValue(100.0 * x, kComposedDefault)), kComposedDefault) / 100.0;
            EXPECT_NEAR(composed.evaluate(x), expected, 1e-12) << n << " " << x;
            // Two DGC inverses, each to its 0.0001 % search tolerance, and the square's slope.
            EXPECT_NEAR(composed.evaluate(composed.evaluateInverse(x)), x, 1e-4) << n << " " << x;
        }
        std::vector<double> single = composed.getSingleCurveValues(S(1), 5);
        ASSERT_EQ(single.size(), 5u);
        for (unsigned i = 0; i < 5; ++i)
            EXPECT_NEAR(single[i], 1.0 - h.GetCompensationValue(100.0 * (1.0 - i / 4.0), kComposedDefault) / 100.0,
                        1e-12);
    }
}

// Names a strategy resolves per context: (context, resolved name, forward value at 0.5).
struct ContextCase {
    const char* name;
    Sarnith_TContext context;
    const char* resolved;
    double value;
    SarnithGraphicDataType content;
};

class ComposedContexts : public ::testing::TestWithParam<ContextCase> {};

TEST_P(ComposedContexts, StrategiesResolveForTheContext)
{
    ComposedRoot root;
    TCurveSequence sequence;
    sequence.setCurve(S(0), eSingleCurve, "inks.velmora");
    sequence.setCurve(S(0), eCorrectionCurve, "b.dgc");
    TComposedCurve composed(sequence, GetParam().context, root.lib());
    EXPECT_EQ(composed.getSingleCurveName(S(0)), GetParam().resolved);
    EXPECT_EQ(composed.getCorrectionCurveName(S(0)), "b.dgc");
    EXPECT_EQ(composed.getCorrectionCurveName(S(3)), "");
    EXPECT_NEAR(composed.evaluate(0.5), GetParam().value, 1e-12);
    EXPECT_EQ(composed.getContentType(), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ComposedContexts,
    ::testing::Values(ContextCase{"Cyan", kCyan, "a.dgc", 0.5, SARNITH_CT},
                      ContextCase{"MagentaIsIdentity", kMagentaLW, "<none>", std::sqrt(0.5), SARNITH_LW},
                      ContextCase{"OtherInks", kComposedDefault, "c.dgc", std::pow(0.5, 1.5), SARNITH_CT}),
    ChainTest::CaseName());

TEST(SarnithChainsComposedCurve, PartValuesAreSeenFromTheOtherEnd)
{
    ComposedRoot root;
    TCurveSequence sequence;
    sequence.setCurve(S(2), eSingleCurve, "a.dgc");
    sequence.setCurve(S(2), eCorrectionCurve, "inks.velmora");
    TComposedCurve composed(sequence, kCyan, root.lib());
    std::vector<double> single = composed.getSingleCurveValues(S(2), 5);
    ASSERT_EQ(single.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        double x = i / 4.0;
        EXPECT_NEAR(single[i], 1.0 - std::pow(1.0 - x, 2.0), 1e-12) << i;
    }
    // The strategy resolved to a.dgc for Cyan.
    EXPECT_EQ(composed.getCorrectionCurveValues(S(2), 5), single);
    // A substrate without that curve: the identity.
    EXPECT_EQ(composed.getSingleCurveValues(S(9), 3), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_TRUE(composed.getSingleCurveValues(S(2), 0).empty());
    EXPECT_EQ(composed.getSingleCurveValues(S(9), 1), std::vector<double>{0.0});
}

// Sequences that cannot be composed: (names in order, code, message).
struct FailureCase {
    const char* name;
    std::vector<std::string> names;
    int code;
    std::string message;
};

class ComposedFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ComposedFailures, ThrowAndLeaveNothingOpen)
{
    ComposedRoot root;
    TCurveSequence sequence;
    int substrate = 0;
    for (const auto& name : GetParam().names)
        sequence.setCurve(S(substrate++), eSingleCurve, name);
    int live = PowerCurve::Live();
    std::string message;
    EXPECT_EQ(ExpectThrows(sequence, kCyan, root.lib(), message), GetParam().code);
    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(PowerCurve::Live(), live);
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ComposedFailures,
    ::testing::Values(
        FailureCase{
            "MissingFile", {"a.dgc", "b.dgc", "missing.dgc"}, 7, "Invalid or unresolvable curve missing.dgc"},
        FailureCase{"MissingSelection",
                    {"a.dgc", "broken.velmora"},
                    7,
                    "Invalid or unresolvable curve broken.velmora"},
        FailureCase{"BadPressCurveName", {"a.dgc", "<Q999>"}, 7, "Invalid or unresolvable curve <Q999>"}),
    ChainTest::CaseName());

TEST(SarnithChainsComposedCurve, NoLibraryIsCodeSix)
{
    std::string message;
    EXPECT_EQ(ExpectThrows(TCurveSequence(), kComposedDefault, nullptr, message), 6);
    EXPECT_EQ(message, "Null Sarnith lib handle provided");
}

TEST(SarnithChainsComposedCurve, NoCurveIsLeftOpenAfterUse)
{
    int live = PowerCurve::Live();
    {
        ComposedRoot root;
        TCurveSequence sequence;
        sequence.setCurve(S(0), eSingleCurve, "a.dgc");
        sequence.setCurve(S(1), eSingleCurve, "inks.velmora");
        TComposedCurve composed(sequence, kComposedDefault, root.lib());
        composed.getSingleCurveValues(S(0), 3);
        composed.getSingleCurveValues(S(5), 3);
        // The combiner holds its own two copies of each curve.
        EXPECT_EQ(PowerCurve::Live(), live + 4);
    }
    EXPECT_EQ(PowerCurve::Live(), live);
}

// The record's values are fractions; the correction is applied only when it passes the strict test.
struct CorrectionCase {
    const char* name;
    TToneRangeCorrection record;
    bool applies;
    double at;
    double expected;
};

class ComposedCorrection : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(ComposedCorrection, IsAppliedWhenItCanBe)
{
    ComposedRoot root;
    TCurveSequence sequence;
    sequence.setCurve(S(0), eSingleCurve, "Identity");
    sequence.toneRangeCorrection = GetParam().record;
    TComposedCurve composed(sequence, kComposedDefault, root.lib());
    EXPECT_EQ(composed.isToneRangeCorrectionValid(), GetParam().applies);
    EXPECT_EQ(composed.isValid(), GetParam().applies);
    int type = GetParam().record.toneRangeCorrectionType;
    EXPECT_EQ(composed.isIdentity(), !(GetParam().applies && type >= 1 && type <= 3));
    EXPECT_NEAR(composed.evaluate(GetParam().at), GetParam().expected, 1e-6);
    EXPECT_EQ(composed.getToneRangeCorrectionValues().minimumTone, GetParam().record.minimumTone);
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ComposedCorrection,
    ::testing::Values(CorrectionCase{"None", {0, 0.0, 0.0, 1, 1.0, 1.0, 1}, true, 0.02, 0.02},
                      CorrectionCase{"Cut", {1, 0.10, 0.05, 1, 1.0, 1.0, 1}, true, 0.02, 0.0},
                      CorrectionCase{"Hold", {1, 0.10, 0.05, 0, 1.0, 1.0, 1}, true, 0.02, 0.10},
                      CorrectionCase{"Solid", {2, 0.0, 0.0, 1, 0.90, 0.95, 1}, true, 0.97, 1.0},
                      CorrectionCase{"MinimumToneSixty", {1, 0.60, 0.05, 1, 1.0, 1.0, 1}, false, 0.02, 0.02},
                      CorrectionCase{"UnknownTypeIsNone", {9, 0.10, 0.05, 1, 1.0, 1.0, 1}, true, 0.02, 0.02}),
    ChainTest::CaseName());
