#include <HalvornWizard/HVN_WizardRules.h>

#include <gtest/gtest.h>

using namespace Halvic;

TEST(WizardRules, LinearisedInkIsOneWithAScreenName)
{
    PrintingConditionPrintUnit unit;
    EXPECT_FALSE(isLinearizedInk(unit));
    unit.screenName = "CRS01";
    EXPECT_TRUE(isLinearizedInk(unit));
}

TEST(WizardRules, DotPopulationValueToCodeAndBack)
{
    const struct {
        double value;
        int code;
    } toCode[] = {{1.0, 0}, {0.5, 1}, {0.25, 2}, {0.500009, 1}, {0.25 - 0.000009, 2}, {0.50002, 0},
                  {0.75, 0}, {0.0, 0}, {-1.0, 0}, {2.0, 0}};
    for (const auto& row : toCode)
        EXPECT_EQ(dotPopulationCode(row.value), row.code) << row.value;

    const struct {
        int code;
        double value;
    } toValue[] = {{0, 1.0}, {1, 0.5}, {2, 0.25}, {3, 1.0}, {-1, 1.0}};
    for (const auto& row : toValue)
        EXPECT_EQ(dotPopulationValue(row.code), row.value) << row.code;
}
