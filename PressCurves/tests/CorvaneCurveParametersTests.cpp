// Parameter record: defaults, range checks with their codes and messages, limits, copying.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <NumberText/NumberText.h>

#include "PressCurves/CorvaneCurveParameters.h"

namespace {

TEST(PressCurvesParameters, NewRecordIsLinearWithDefaults)
{
    const CorvaneCurveParameters p(5, 85);
    EXPECT_FALSE(p.defined);
    EXPECT_EQ(p.letter, 'D');
    EXPECT_EQ(p.number, 50);
    EXPECT_EQ(p.minimum, 0.0);
    EXPECT_EQ(p.maximum, 1.0);
    EXPECT_EQ(p.keep100, 1.0);
    EXPECT_EQ(p.errorState, 0);
    EXPECT_EQ(p.GetShortName(), "<none>");
    EXPECT_NEAR(p.lowerLimitAngle, 5 * 3.141592653589793 / 180, 1e-15);
    EXPECT_NEAR(p.upperLimitAngle, 85 * 3.141592653589793 / 180, 1e-15);
    EXPECT_NEAR(p.BandHalfWidth(), std::tan(10 * 3.141592653589793 / 180) / 2, 1e-15);
    EXPECT_FALSE(p.IsFlexible());
}

struct RangeCase {
    char letter;
    int number;
    double minimum;
    double maximum;
    int code;
    const char* message;
};

class PressCurvesParametersLocale : public testing::TestWithParam<RangeCase> {};

TEST_P(PressCurvesParametersLocale, SetParametersChecksRanges)
{
    const RangeCase& c = GetParam();
    CorvaneCurveParameters p;
    EXPECT_EQ(p.SetParameters(c.letter, c.number, c.minimum, c.maximum), c.code);
    EXPECT_EQ(p.errorState, c.code);
    EXPECT_EQ(p.errorText, c.message);
    EXPECT_TRUE(p.defined); // a failed record still holds the rejected values
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressCurvesParametersLocale,
    testing::Values(
        RangeCase{'D', 50, 0.0, 1.0, 0, ""}, RangeCase{'h', 70, 0.0, 1.099, 0, ""},
        RangeCase{'I', 50, 0.0, 1.0, -101, "Corvane Letter 'I' out of range (Range: 'A' - 'H')"},
        RangeCase{'@', 50, 0.0, 1.0, -101, "Corvane Letter '@' out of range (Range: 'A' - 'H')"},
        RangeCase{'D', 19, 0.0, 1.0, -102, "Corvane Number 19 out of range (Range: 20 - 70)"},
        RangeCase{'D', 71, 0.0, 1.0, -102, "Corvane Number 71 out of range (Range: 20 - 70)"},
        // Letter and number both wrong: the later check's code and message stay.
        RangeCase{'Z', 10, 0.0, 1.0, -102, "Corvane Number 10 out of range (Range: 20 - 70)"},
        RangeCase{'D', 50, 0.42, 1.0, -103, "Corvane Minimum 42.0% out of range (Range: 0.0% - 41.2%)"},
        RangeCase{'D', 50, -0.01, 1.0, -103, "Corvane Minimum -1.0% out of range (Range: 0.0% - 41.2%)"},
        RangeCase{'D', 50, 0.0, 1.1, -103, "Corvane Maximum 110.0% out of range (Range: 58.8% - 109.9%)"},
        RangeCase{'D', 50, 0.0, 0.58, -103, "Corvane Maximum 58.0% out of range (Range: 58.8% - 109.9%)"},
        RangeCase{'D', 50, NAN, 1.0, -103, "Corvane Minimum nan% out of range (Range: 0.0% - 41.2%)"}));

TEST(PressCurvesParameters, LetterIsStoredUpperCase)
{
    CorvaneCurveParameters p;
    ASSERT_EQ(p.SetParameters('c', 45, 0.03, 0.97), 0);
    EXPECT_EQ(p.letter, 'C');
}

TEST(PressCurvesParameters, LessThanLetterGivesLinearRecord)
{
    CorvaneCurveParameters p;
    p.SetParameters('D', 50, 0.0, 1.0);
    EXPECT_EQ(p.SetParameters('<', 0, 5.0, 5.0), 0);
    EXPECT_FALSE(p.defined);
    EXPECT_EQ(p.GetShortName(), "<none>");
    EXPECT_EQ(p.SetParameters(false, 'D', 50, 0.0, 1.0), 0);
    EXPECT_FALSE(p.defined);
}

struct FlexibleCase {
    double keep0;
    int highlight;
    double keep100;
    int shadow;
    int code;
    const char* message;
};

class PressCurvesFlexibleLocale : public testing::TestWithParam<FlexibleCase> {};

TEST_P(PressCurvesFlexibleLocale, SetFlexibleParametersChecksRanges)
{
    const FlexibleCase& c = GetParam();
    CorvaneCurveParameters p;
    ASSERT_EQ(p.SetParameters('E', 55, 0.0, 1.0), 0);
    EXPECT_EQ(p.SetFlexibleParameters(c.keep0, c.highlight, c.keep100, c.shadow), c.code);
    EXPECT_EQ(p.errorText, c.message);
    // The values are stored also when a check fails.
    EXPECT_EQ(p.highlightShape, c.highlight);
    EXPECT_EQ(p.shadowShape, c.shadow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressCurvesFlexibleLocale,
    testing::Values(
        FlexibleCase{0.02, 35, 1.0, 0, 0, ""}, FlexibleCase{0.25, 99, 0.0, 99, 0, ""},
        FlexibleCase{0.3, 0, 1.0, 0, -401,
                     "Flexible Corvane Parameter Keep0 (30.000%) out of range (Range: 0.000% - 25.000%)"},
        FlexibleCase{-0.001, 0, 1.0, 0, -401,
                     "Flexible Corvane Parameter Keep0 (-0.100%) out of range (Range: 0.000% - 25.000%)"},
        FlexibleCase{NAN, 0, 1.0, 0, -401,
                     "Flexible Corvane Parameter Keep0 (nan%) out of range (Range: 0.000% - 25.000%)"},
        FlexibleCase{0.0, 0, 1.5, 0, -402,
                     "Flexible Corvane Parameter Keep100 (150.000%) out of range (Range: 0.000% - 100.000%)"},
        FlexibleCase{0.0, 100, 1.0, 0, -403,
                     "Flexible Corvane Parameter Shape Highlight (100) out of range (Range: 0 - 99)"},
        FlexibleCase{0.0, -1, 1.0, 0, -403,
                     "Flexible Corvane Parameter Shape Highlight (-1) out of range (Range: 0 - 99)"},
        FlexibleCase{0.0, 0, 1.0, 100, -404,
                     "Flexible Corvane Parameter Shape Shadows (100) out of range (Range: 0 - 99)"},
        // The first failure ends the checks.
        FlexibleCase{0.3, 100, 2.0, 100, -401,
                     "Flexible Corvane Parameter Keep0 (30.000%) out of range (Range: 0.000% - 25.000%)"}));

TEST(PressCurvesParameters, FlexibleParametersRefusedOnRecordInError)
{
    CorvaneCurveParameters p;
    ASSERT_EQ(p.SetParameters('D', 19, 0.0, 1.0), -102);
    EXPECT_EQ(p.SetFlexibleParameters(0.02, 35, 0.5, 10), -102);
    EXPECT_EQ(p.keep0, 0.0);
    EXPECT_EQ(p.highlightShape, 0);
    EXPECT_FALSE(p.IsFlexible());
}

TEST(PressCurvesParameters, FlexibleWhenAnyValueLeavesItsDefault)
{
    const struct {
        double keep0;
        int highlight;
        double keep100;
        int shadow;
        bool flexible;
    } cases[] = {{0, 0, 1, 0, false},
                 {0.01, 0, 1, 0, true},
                 {0, 1, 1, 0, true},
                 {0, 0, 0.99, 0, true},
                 {0, 0, 1, 1, true}};
    for (const auto& c : cases) {
        CorvaneCurveParameters p;
        p.SetParameters('D', 50, 0.0, 1.0);
        p.SetFlexibleParameters(c.keep0, c.highlight, c.keep100, c.shadow);
        double k0 = -1, k100 = -1;
        int h = -1, s = -1;
        EXPECT_EQ(p.GetFlexibleParameters(k0, h, k100, s), c.flexible);
        EXPECT_EQ(p.isCVAdvanced(), c.flexible);
        EXPECT_EQ(k0, c.keep0);
        EXPECT_EQ(h, c.highlight);
        EXPECT_EQ(k100, c.keep100);
        EXPECT_EQ(s, c.shadow);
    }
}

TEST(PressCurvesParameters, LimitsFollowTheNumber)
{
    CorvaneCurveParameters p;
    double low = -1, high = -1;
    p.GetMinimumLimits(low, high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 0.0); // linear record
    p.GetMaximumLimits(low, high);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 1.099);

    p.SetParameters('D', 50, 0.0, 1.0);
    p.GetMinimumLimits(low, high);
    EXPECT_NEAR(high, 0.4118, 1e-4);
    p.GetMaximumLimits(low, high);
    EXPECT_NEAR(low, 0.5882, 1e-4);
    EXPECT_TRUE(p.IsValidMinimum(0.41));
    EXPECT_FALSE(p.IsValidMinimum(0.42));
    EXPECT_TRUE(p.IsValidMaximum(1.099));
    EXPECT_FALSE(p.IsValidMaximum(1.1));

    char l0, l1;
    int n0, n1;
    CorvaneCurveParameters::GetLetterLimits(l0, l1);
    CorvaneCurveParameters::GetNumberLimits(n0, n1);
    EXPECT_EQ(l0, 'A');
    EXPECT_EQ(l1, 'H');
    EXPECT_EQ(n0, 20);
    EXPECT_EQ(n1, 70);
    EXPECT_TRUE(CorvaneCurveParameters::IsValidLetter('h'));
    EXPECT_FALSE(CorvaneCurveParameters::IsValidLetter('I'));
    EXPECT_FALSE(CorvaneCurveParameters::IsValidNumber(71));
}

TEST(PressCurvesParameters, CopyFromRevalidatesAndNeverCopiesTheErrorState)
{
    CorvaneCurveParameters source;
    source.SetParameters('E', 55, 0.02, 0.97);
    source.SetFlexibleParameters(0.01, 35, 0.5, 12);
    CorvaneCurveParameters copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetShortName(), source.GetShortName());
    EXPECT_EQ(copy.errorState, 0);

    CorvaneCurveParameters wrong;
    wrong.SetParameters('D', 19, 0.0, 1.0);
    copy.CopyFrom(wrong);
    EXPECT_EQ(copy.errorState, -102);

    copy.CopyFrom(CorvaneCurveParameters());
    EXPECT_FALSE(copy.defined);
    EXPECT_EQ(copy.errorState, 0);
}

TEST(PressCurvesParameters, ResetValuesKeepsFamilyAndRebuildsName)
{
    CorvaneCurveParameters p;
    p.ParseName("<C45>0.03|0.97|0.02|35|1|0");
    p.ResetValues();
    EXPECT_EQ(p.letter, 'C');
    EXPECT_EQ(p.number, 45);
    EXPECT_FALSE(p.IsFlexible());
    EXPECT_EQ(p.GetShortName(), "<C45>");
}

// The first value out of its range, in the order of the checks, whichever check the error text
// names: the band half-width is tan(10 degrees) / 2 = 0.0881634903542325.
TEST(PressCurvesParameters, FirstValueOutOfRangeInTheOrderOfTheChecks)
{
    const double band = std::tan(10.0 * 3.141592653589793 / 180.0) / 2.0;
    ASSERT_NEAR(band, 0.0881634903542325, 1e-15);
    const struct {
        char letter;
        int number;
        double minimum, maximum, keep0;
        int highlight;
        double keep100;
        int shadow;
        std::string judged;
    } cases[] = {
        {'D', 50, 0.0, 1.0, 0.0, 0, 1.0, 0, ""},
        {'I', 99, 0.0, 0.5, 0.0, 0, 1.0, 0, "series 'I', outside A to H"},
        {'D', 99, 0.03, 0.97, 0.0, 0, 1.0, 0, "midpoint 99, outside 20 to 70"},
        {'D', 50, 0.42, 0.5, 0.0, 0, 1.0, 0, NumberText::format("minimum 0.42, outside 0 to %g", 0.5 - band)},
        {'D', 50, 0.0, 1.1, 0.0, 0, 1.0, 0, NumberText::format("maximum 1.1, outside %g to 1.099", 0.5 + band)},
        {'D', 50, 0.0, 1.0, 0.3, 0, 1.0, 0, "keep0 0.3, outside 0 to 0.25"},
        {'D', 50, 0.0, 1.0, 0.0, 0, 1.5, 0, "keep100 1.5, outside 0 to 1"},
        {'D', 50, 0.0, 1.0, 0.0, 100, 1.0, 0, "shapeHL 100, outside 0 to 99"},
        {'D', 50, 0.0, 1.0, 0.0, 0, 1.0, -1, "shapeSH -1, outside 0 to 99"},
    };
    for (const auto& c : cases) {
        CorvaneCurveParameters record;
        if (record.SetParameters(c.letter, c.number, c.minimum, c.maximum) == 0)
            record.SetFlexibleParameters(c.keep0, c.highlight, c.keep100, c.shadow);
        EXPECT_EQ(record.FirstValueOutOfRange(), c.judged) << c.letter << c.number;
    }
    // The error text of the midpoint case names the maximum, the last check that failed.
    CorvaneCurveParameters record;
    EXPECT_EQ(record.SetParameters('D', 99, 0.03, 0.97), -103);
    EXPECT_NE(record.errorText.find("Corvane Maximum"), std::string::npos) << record.errorText;
    EXPECT_EQ(CorvaneCurveParameters().FirstValueOutOfRange(), "");
}

} // namespace
