// Splitting and building parametric press curve names.
#include <Sarnith/SarnithCorvaneStrat.h>

#include "StrategyTestSupport.h"
#include "strategy/CorvaneStrategy.h"

using Sarnith::DGC_TCorvaneStrategy;

namespace {

struct SplitCase {
    const char* name;
    int code;
    const char* letter;
    const char* number;
    const char* minimum;
    const char* maximum;
};

class SarnithStrategyCurveNameSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SarnithStrategyCurveNameSplitTest, SplitsIntoTexts)
{
    const SplitCase& c = GetParam();
    std::string letter = "?", number = "?", minimum = "?", maximum = "?";
    EXPECT_EQ(DGC_TCorvaneStrategy::GetAttributesChar(c.name, letter, number, minimum, maximum), c.code);
    EXPECT_EQ(letter, c.letter);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(minimum, c.minimum);
    EXPECT_EQ(maximum, c.maximum);
}

const SplitCase kSplitCases[] = {
    {"<D50>", 0, "D", "50", "", "1.000"},
    {"<A 50>0.1|0.9", 0, "A", " 50", "0.1", "0.9"},
    {"press <d50>0.05|0.95", 0, "d", "50", "0.05", "0.95"},
    {"<D50>0.3|0.8", 0, "D", "50", "0.250", "0.8"},
    {"<D50>0.1|0.5", 0, "D", "50", "0.1", "0.750"},
    {"<D50>0.1|1.2", 0, "D", "50", "0.1", "1.000"},
    {"<D50>0.1", 0, "D", "50", "0.1", "1.000"},
    {"<D20>", 0, "D", "20", "", "1.000"},
    {"<D70>", 0, "D", "70", "", "1.000"},
    {"<D19>", -4, "D", "19", "?", "?"},
    {"<D71>", -4, "D", "71", "?", "?"},
    {"<A80>", -4, "A", "80", "?", "?"},
    {"<D5>", -3, "?", "?", "?", "?"},
    {"<D50", -2, "?", "?", "?", "?"},
    {"D50>", -1, "?", "?", "?", "?"},
    {"", -1, "?", "?", "?", "?"},
};

INSTANTIATE_TEST_SUITE_P(Names, SarnithStrategyCurveNameSplitTest, ::testing::ValuesIn(kSplitCases));

struct AdvCase {
    const char* name;
    int code;
    const char* minimum;
    const char* maximum;
    const char* keep0;
    const char* highlight;
    const char* keep100;
    const char* shadow;
};

class SarnithStrategyCurveNameAdvSplitTest : public ::testing::TestWithParam<AdvCase> {};

TEST_P(SarnithStrategyCurveNameAdvSplitTest, SplitsTheFlexibleFields)
{
    const AdvCase& c = GetParam();
    std::string letter, number, minimum, maximum, keep0, highlight, keep100, shadow;
    EXPECT_EQ(DGC_TCorvaneStrategy::GetAttributesAdvChar(c.name, letter, number, minimum, maximum, keep0,
                                                         highlight, keep100, shadow),
              c.code);
    EXPECT_EQ(minimum, c.minimum);
    EXPECT_EQ(maximum, c.maximum);
    EXPECT_EQ(keep0, c.keep0);
    EXPECT_EQ(highlight, c.highlight);
    EXPECT_EQ(keep100, c.keep100);
    EXPECT_EQ(shadow, c.shadow);
}

const AdvCase kAdvCases[] = {
    {"<D50>", 0, "0.000", "1.000", "0.000", "0", "0.000", "0"},
    // Without "|" the minimum keeps its preset too.
    {"<D50>0.05", 0, "0.000", "1.000", "0.000", "0", "0.000", "0"},
    {"<D50>0.05|0.95", 0, "0.05", "0.95", "0.000", "0", "0.000", "0"},
    {"<D50>0.05|0.95|0.01|5|1.0", 0, "0.05", "0.95", "0.000", "0", "0.000", "0"},
    {"<D50>0.05|0.95|0.01|5|1.0|7", 1, "0.05", "0.95", "0.01", "5", "1.0", "7"},
    {"<D50>0.4|0.5|0.01|5|1.0|7", 1, "0.250", "0.750", "0.01", "5", "1.0", "7"},
};

INSTANTIATE_TEST_SUITE_P(Names, SarnithStrategyCurveNameAdvSplitTest, ::testing::ValuesIn(kAdvCases));

TEST(SarnithStrategyCurveNameTest, GetAttributesReadsNumbers)
{
    char letter[2] = {};
    int number = 0;
    double minimum = 0, maximum = 0;
    EXPECT_EQ(SarnithCorvaneStratGetAttributes("<A 50>0.1|0.9", letter, &number, &minimum, &maximum), 0);
    EXPECT_STREQ(letter, "A");
    EXPECT_EQ(number, 50);
    EXPECT_DOUBLE_EQ(minimum, 0.1);
    EXPECT_DOUBLE_EQ(maximum, 0.9);
    EXPECT_EQ(SarnithCorvaneStratGetAttributes("A50", letter, &number, &minimum, &maximum), -1);
    EXPECT_EQ(SarnithCorvaneStratGetAttributes("<A50", letter, &number, &minimum, &maximum), -2);
    EXPECT_EQ(SarnithCorvaneStratGetAttributes("<A5>", letter, &number, &minimum, &maximum), -3);
    EXPECT_EQ(SarnithCorvaneStratGetAttributes("<A80>", letter, &number, &minimum, &maximum), -4);
    char texts[4][SARNITH_NAME_MAX];
    EXPECT_EQ(SarnithCorvaneStratGetAttributesChar("<B30>0.3|0.5", texts[0], texts[1], texts[2], texts[3]),
              0);
    EXPECT_STREQ(texts[0], "B");
    EXPECT_STREQ(texts[1], "30");
    EXPECT_STREQ(texts[2], "0.250");
    EXPECT_STREQ(texts[3], "0.750");
}

struct BuildCase {
    const char* letter;
    int number;
    double minimum;
    double maximum;
    int code;
    const char* name; // null: only the start is checked
};

class SarnithStrategyCurveNameBuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(SarnithStrategyCurveNameBuildTest, BuildsTheCanonicalName)
{
    const BuildCase& c = GetParam();
    std::string name;
    int code = DGC_TCorvaneStrategy::GetName(c.letter, c.number, c.minimum, c.maximum, name);
    if (code == -900)
        GTEST_SKIP() << "press curves are not part of this build";
    EXPECT_EQ(code, c.code);
    if (c.name) {
        EXPECT_EQ(name, c.name);
    } else
        EXPECT_EQ(name.rfind(std::string("<") + c.letter, 0), 0u) << name;
}

const BuildCase kBuildCases[] = {
    {"D", 50, 0.0, 1.0, 0, "<D50>"},    {"d", 50, 0.05, 0.95, 0, "<D50>0.0500000|0.9500000"},
    {"a", 20, 0.0, 1.0, 0, "<A20>"},    {"I", 50, 0.0, 1.0, -101, nullptr},
    {"D", 71, 0.0, 1.0, -102, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Names, SarnithStrategyCurveNameBuildTest, ::testing::ValuesIn(kBuildCases));

TEST(SarnithStrategyCurveNameTest, ExportedBuildersCopyTheName)
{
    char name[SARNITH_NAME_MAX] = "unchanged";
    int code = SarnithCorvaneStratGetNameChar("d", "50", "0.05", "0.95", name);
    if (code == -900)
        GTEST_SKIP() << "press curves are not part of this build";
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(name, "<D50>0.0500000|0.9500000");
    std::string flexible;
    EXPECT_EQ(DGC_TCorvaneStrategy::GetNameAdv("D", 50, 0.05, 0.95, 0.01, 5, 1.0, 0, flexible), 0);
    EXPECT_EQ(flexible, "<D50>0.0500000|0.9500000|0.0100000|5|1.0000000|0");
    EXPECT_LT(SarnithCorvaneStratGetName("I", 50, 0.0, 1.0, name), 0);
}

} // namespace
