// Charts of a layout read back by LittleCMS's IT8 reader, the independent reference: device
// fractions as ink percentages and the layout keywords, under any locale.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <memory>

#include <TestSupport/TempDir.h>

#include "LayoutBuilder.h"

using namespace OstrivoTest;

namespace {

struct It8Deleter {
    void operator()(void* h) const { cmsIT8Free(h); }
};
using It8 = std::unique_ptr<void, It8Deleter>;

double field(cmsHANDLE it8, int sample, const char* name)
{
    return cmsIT8GetDataRowColDbl(it8, sample, cmsIT8FindDataFormat(it8, name));
}

LayoutBuilder threePatches()
{
    LayoutBuilder b;
    b.nrInks = 4;
    b.nrPatches = 3;
    b.patches = {1.0, 0.6, 0.0, 1.0, /* 2 */ 0.6, 0.6, 0.6, 0.6, /* 3 */ 0.0, 1.0, 1.0, 0.0};
    return b;
}

TEST(OstrivoLayoutCgatsLocale, CreateCgatsReadByLittleCms)
{
    auto layout = threePatches().build();
    std::unique_ptr<TCgats> chart(layout->CreateCgats());
    ASSERT_TRUE(chart);
    const std::string text = chart->WriteToBuffer();
    It8 it8(cmsIT8LoadFromMem(nullptr, text.data(), static_cast<cmsUInt32Number>(text.size())));
    ASSERT_TRUE(it8) << text;
    ASSERT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_SETS"), 3.0);
    const double expected[3][4] = {{0, 40, 100, 0}, {40, 40, 40, 40}, {100, 0, 0, 100}};
    const char* fields[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(field(it8.get(), s, fields[c]), expected[s][c], 1e-9) << s << " " << c;
    // No layout keywords on a chart made for the caller.
    EXPECT_EQ(cmsIT8GetProperty(it8.get(), "NUMBER_OF_ROWS"), nullptr);
}

TEST(OstrivoLayoutCgatsLocale, ExportReadByLittleCms)
{
    TestSupport::TempDir dir;
    auto layout = threePatches().build();
    const std::string path = (dir / "chart.it8").string();
    const int order[] = {2, 3, 0, 1};
    ASSERT_EQ(layout->ExportToCgatsFile(path.c_str(), order, 4, 2, 2, 1, 6.5, 5.25, 1.5, 0.75), 0);
    It8 it8(cmsIT8LoadFromFile(nullptr, path.c_str()));
    ASSERT_TRUE(it8);
    ASSERT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_SETS"), 4.0);
    EXPECT_NEAR(field(it8.get(), 0, "CMYK_C"), 100.0, 1e-9);
    EXPECT_NEAR(field(it8.get(), 1, "CMYK_K"), 0.0, 1e-9); // the added paper patch
    EXPECT_NEAR(field(it8.get(), 2, "CMYK_M"), 40.0, 1e-9);
    EXPECT_NEAR(field(it8.get(), 3, "CMYK_Y"), 40.0, 1e-9);
    EXPECT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_ROWS"), 2.0);
    EXPECT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_COLUMNS"), 2.0);
    EXPECT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_PAGES"), 1.0);
    EXPECT_DOUBLE_EQ(cmsIT8GetPropertyDbl(it8.get(), "PATCH_WIDTH"), 6.5);
    EXPECT_DOUBLE_EQ(cmsIT8GetPropertyDbl(it8.get(), "PATCH_HEIGHT"), 5.25);
    EXPECT_DOUBLE_EQ(cmsIT8GetPropertyDbl(it8.get(), "GAP_WIDTH"), 1.5);
    EXPECT_DOUBLE_EQ(cmsIT8GetPropertyDbl(it8.get(), "GAP_HEIGHT"), 0.75);
}

} // namespace
