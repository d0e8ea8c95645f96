// The demo installation's screen data folder reads as its files say.
#include "ScreenFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

TEST(NestovarDemoFolderLocale, RoundDotAndGrooveDot)
{
    Handle handle(scrinfo_open((TestSupport::dataDir() / "screens").string().c_str()));
    ASSERT_NE(handle, nullptr);
    scrinfo_handle* h = handle.get();
    _scrinfo_list dots[8];
    int count = 0;
    ASSERT_EQ(scrinfo_list_dots(h, dots, 8, &count), 1);
    std::set<std::pair<std::string, std::string>> listed;
    for (int i = 0; i < count; ++i)
        listed.insert({dots[i].name, dots[i].display_name});
    EXPECT_EQ(listed, (std::set<std::pair<std::string, std::string>>{{"c", "Circular"}, {"cgr", "Circular Groove"}}));

    _scrinfo_list types[4];
    ASSERT_EQ(scrinfo_list_types(h, "C", types, 4, &count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(types[0].name, "100");
    ASSERT_EQ(scrinfo_list_anglesystems(h, "C", types, 4, &count), 1);
    EXPECT_EQ(count, 2);
    int values[8] = {};
    ASSERT_EQ(scrinfo_list_resolutions(h, "C", "100", values, 8, &count), 1);
    EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{2400, 2540, 4000}));
    EXPECT_STREQ(scrinfo_get_resfilename(h, "C", "100", 2400), "scr2400C.re2");
    EXPECT_STREQ(scrinfo_get_resfilename(h, "C", "100", 2540), "scr2540C.re2");
    EXPECT_STREQ(scrinfo_get_resfilename(h, "C", "100", 4000), "scr4000C.re2");
    for (int resolution : {2400, 2540, 4000}) {
        ASSERT_EQ(scrinfo_list_angles(h, "C", "100", resolution, values, 8, &count), 1);
        EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{0, 15, 45, 75})) << resolution;
    }
    // 105 degrees is 15 modulo 90: the K, L, M row, then the static tile's row.
    ASSERT_EQ(scrinfo_list_rulings(h, "C", "100", 2540, 105, values, 8, &count), 1);
    EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{114, 154}));
    int lo = 0;
    int hi = 0;
    // At 0 degrees: the static tile of 2540 / 17 = 149.4 lpi, K, L, M of 130 and A, B, M, N of 120.
    ASSERT_EQ(scrinfo_get_minmaxruling(h, "C", "100", 2540, 0, &lo, &hi), 1);
    EXPECT_EQ(lo, 120);
    EXPECT_EQ(hi, 149);
    ASSERT_EQ(scrinfo_get_minmaxruling(h, "C", "100", 2400, 0, &lo, &hi), 1);
    EXPECT_EQ(lo, 120);
    EXPECT_EQ(hi, 150);

    advanced_parameters_t advanced;
    advanced_parameters_t defaults;
    ASSERT_EQ(scrinfo_get_advanced_parameters(h, "C", &advanced), 1);
    scrinfo_get_default_advanced_parameters(&defaults);
    EXPECT_EQ(std::memcmp(&advanced, &defaults, sizeof advanced), 0);

    wendrill_properties_t groove{};
    ASSERT_EQ(scrinfo_get_wendrill_properties(h, "CGR", &groove), 1);
    EXPECT_STREQ(groove.original_dot, "C");
    EXPECT_EQ(groove.stop_original_screen, 1.0);
    EXPECT_EQ(groove.start_percentage, 0.3);
    EXPECT_EQ(groove.solid_pattern_percentage, 0.1);
    EXPECT_EQ(groove.hastransition, 1);
    EXPECT_EQ(scrinfo_get_wendrill_properties(h, "C", &groove), 15);
    char original[64];
    ASSERT_EQ(scrinfo_get_original_dot(h, "CGR", original, sizeof original), 1);
    EXPECT_STREQ(original, "C");
    ASSERT_EQ(scrinfo_get_original_dot(h, "C", original, sizeof original), 1);
    EXPECT_STREQ(original, "C"); // its own mnemonic
    outputfilter_properties_t filter;
    ASSERT_EQ(scrinfo_get_outputfilter(h, "CGR", &filter), 1);
    EXPECT_EQ(filter.filter_off, 0);
    EXPECT_EQ(filter.allow_offset_angles, 0);
    EXPECT_EQ(filter.max_nom_ruling_4000, 250.0);
    ASSERT_EQ(scrinfo_get_outputfilter(h, "C", &filter), 1);
    EXPECT_EQ(filter.filter_off, 1);
}
