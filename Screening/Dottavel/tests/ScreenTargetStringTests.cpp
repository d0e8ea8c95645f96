// The target template of a catalogue key.
#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(ScreenTargetString, TokensAndDefaults)
{
    for (const char* name : {"VELBRANT_ALLOWOFFSETANGLES", "VELBRANT_ALLOWFLEXOANGLES", "VELBRANT_MINRULING",
                             "VELBRANT_MAXRULING"})
        unsetenv(name);
    struct Case {
        const char* text;
        std::string target, image;
        double ruling, percent, minimum, maximum;
    };
    const Case cases[] = {
        {"Bench | AM_BUMP_150LPI_4.5 | Img.ct | LPISTART_100_END_200", "Bench", "Img.ct", 150, 4.5, 100, 200},
        {"Bench", "Bench", "Velbrant_Image.ct", 175, 6.0, 98, 250},
        {"Bench|AM_BUMP_x|Img.ct", "Bench", "Img.ct", 175, 6.0, 98, 250},
        {" | | T |  | AM_BUMP_120LPI_3 ", "T", "Velbrant_Image.ct", 120, 3.0, 98, 250}, // empty tokens dropped
        {nullptr, "Velbrant_Benchmark", "Velbrant_Image.ct", 175, 6.0, 98, 250},
    };
    for (const Case& c : cases) {
        const char* target = nullptr;
        const char* image = nullptr;
        double ruling = 0, percent = 0;
        CFilter filter;
        EXPECT_EQ(CScreenGenDB::ParseScreenTargetString(c.text, &target, &image, ruling, percent, filter), 0);
        const std::string label = c.text ? c.text : "(null)";
        EXPECT_EQ(target, c.target) << label;
        EXPECT_EQ(image, c.image) << label;
        EXPECT_EQ(ruling, c.ruling) << label;
        EXPECT_EQ(percent, c.percent) << label;
        EXPECT_EQ(filter.GetMinRuling(), c.minimum) << label;
        EXPECT_EQ(filter.GetMaxRuling(), c.maximum) << label;
        EXPECT_TRUE(filter.OffsetAngleAllowed());
    }

    setenv("VELBRANT_ALLOWOFFSETANGLES", "0", 1);
    setenv("VELBRANT_MINRULING", "60.5", 1);
    CFilter filter;
    double ruling = 0, percent = 0;
    CScreenGenDB::ParseScreenTargetString("Bench", nullptr, nullptr, ruling, percent, filter);
    EXPECT_FALSE(filter.OffsetAngleAllowed());
    EXPECT_TRUE(filter.FlexoAngleAllowed());
    EXPECT_EQ(filter.GetMinRuling(), 60.5);
    unsetenv("VELBRANT_ALLOWOFFSETANGLES");
    unsetenv("VELBRANT_MINRULING");
}
