// Screen information and gray balance elements: equality, order, moves and texts.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CGray_element.h>
#include <Brimtal/CVCALC_CScreenInfo.h>

using namespace CorvaneCalculator;

namespace {

TEST(BrimtalValueRecords, ScreenInfoEqualityAndMove)
{
    const CVCALC_CScreenInfo base("Round 150", 22.5, 150.0, 3, 0.05, true);
    EXPECT_EQ(base, CVCALC_CScreenInfo("Round 150", 22.5, 150.0, 3, 0.05, true));
    const CVCALC_CScreenInfo different[] = {
        {"round 150", 22.5, 150.0, 3, 0.05, true}, {"Round 150", 22.5000001, 150.0, 3, 0.05, true},
        {"Round 150", 22.5, 133.0, 3, 0.05, true}, {"Round 150", 22.5, 150.0, 4, 0.05, true},
        {"Round 150", 22.5, 150.0, 3, 0.06, true}, {"Round 150", 22.5, 150.0, 3, 0.05, false},
    };
    for (const CVCALC_CScreenInfo& other : different)
        EXPECT_NE(base, other) << other.screenName;

    const CVCALC_CScreenInfo empty;
    EXPECT_EQ(empty, CVCALC_CScreenInfo("", 0, 0, 0, 0, false));

    CVCALC_CScreenInfo source(base);
    CVCALC_CScreenInfo moved(std::move(source));
    EXPECT_EQ(moved, base);
    EXPECT_TRUE(source.screenName.empty());
    EXPECT_EQ(source.ruling, 150.0);
    CVCALC_CScreenInfo assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned, base);
    EXPECT_TRUE(moved.screenName.empty());
}

TEST(BrimtalValueRecords, GrayElementOrderIgnoresComposition)
{
    const CVCALC_CColorComposition a(std::vector<double>{0.1, 0.2, 0.3});
    const CVCALC_CColorComposition b(std::vector<double>{0.9, 0.8, 0.7});
    EXPECT_EQ(CVCALC_CGray_element(0.50000, a), CVCALC_CGray_element(0.50009, b));
    EXPECT_FALSE(CVCALC_CGray_element(0.5, a) < CVCALC_CGray_element(0.50009, b));
    EXPECT_FALSE(CVCALC_CGray_element(0.50009, a) < CVCALC_CGray_element(0.5, b));
    EXPECT_TRUE(CVCALC_CGray_element(0.5, a) < CVCALC_CGray_element(0.5002, a));
    EXPECT_FALSE(CVCALC_CGray_element(0.5002, a) < CVCALC_CGray_element(0.5, a));
    EXPECT_FALSE(CVCALC_CGray_element(0.5, a) == CVCALC_CGray_element(0.5002, a));

    const CVCALC_CGray_element empty;
    EXPECT_EQ(empty.getGrayTint(), 0.0);
    EXPECT_EQ(empty.getGrayComposition().GetTVComponents(), (std::vector<double>{0, 0, 0}));
    CVCALC_CGray_element element;
    element.getGrayTint() = 0.25;
    element.getGrayComposition()[1] = 0.5;
    EXPECT_EQ(element.getGrayComposition()[1], 0.5);
}

TEST(BrimtalValueRecords, GrayElementText)
{
    const CVCALC_CGray_element element(0.5, CVCALC_CColorComposition(std::vector<double>{0.4, 0.3, 0.3}));
    EXPECT_EQ(element.toString(), "Gray: 50.0%, Composition: 0.40000 0.30000 0.30000 ");
    // Long compositions are cut at 59 characters.
    const CVCALC_CGray_element longer(
        0.125, CVCALC_CColorComposition(std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}));
    const std::string text = longer.toString();
    EXPECT_EQ(text.size(), 59u);
    EXPECT_EQ(text.substr(0, 35), "Gray: 12.5%, Composition: 0.10000 0");
}

} // namespace
