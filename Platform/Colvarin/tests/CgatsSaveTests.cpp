// Saving a chart: the file read back by LittleCMS, the atomic replace and the error texts.
#include <gtest/gtest.h>

#include <Colvarin/Cgats.h>
#include <Colvarin/Types.h>
#include <Nucleorin/TCgats.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

TEST(ColvarinCgatsSave, WrittenChartReadsBackInLittleCms)
{
    TestSupport::TempDir dir;
    TCgats chart(kFogra);
    ASSERT_EQ(chart.GetError(), 0) << chart.GetErrorMsg();
    const std::string target = (dir / "T__Desired.it8").string();
    char error[64] = "stale";
    ASSERT_EQ(TCMS_CGATSSave(&chart, target.c_str(), error, sizeof error), TCMS::kOk);
    EXPECT_STREQ(error, "");

    TestSupport::LcmsIt8 reference(kFogra);
    TestSupport::LcmsIt8 saved(target);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved.propertyDbl("NUMBER_OF_SETS"), reference.propertyDbl("NUMBER_OF_SETS"));
    const int sets = static_cast<int>(reference.propertyDbl("NUMBER_OF_SETS"));
    for (int row : {0, 1, sets / 2, sets - 1})
        for (const char* field : {"CMYK_C", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"})
            EXPECT_NEAR(saved.value(row, field), reference.value(row, field), 1e-3) << row << " " << field;
    // No temporary file is left beside the target.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ColvarinCgatsSave, FailuresLeaveTheOldFileAndFillTheBuffer)
{
    TestSupport::TempDir dir;
    TCgats chart(kFogra);
    const TCgats empty;

    struct Case {
        const char* name;
        const TCgats* chart;
        std::string path;
        int code;
    };
    const std::string existing = (dir / "old.it8").string();
    TestSupport::writeFile(existing, "keep me");
    const Case cases[] = {
        {"null chart", nullptr, existing, TCMS::kErrArgument},
        {"no file name", &chart, "", TCMS::kErrArgument},
        {"empty chart", &empty, existing, TCMS::kErrData},
        {"missing folder", &chart, (dir / "no" / "such" / "x.it8").string(), TCMS::kErrIo},
    };
    for (const Case& c : cases) {
        char error[256] = "";
        EXPECT_EQ(TCMS_CGATSSave(c.chart, c.path.c_str(), error, sizeof error), c.code) << c.name;
        EXPECT_GT(std::strlen(error), 0u) << c.name;
        EXPECT_STRNE(TCMS_GetLastError(), "") << c.name;
    }
    EXPECT_EQ(TestSupport::readFile(existing), "keep me");

    // A small buffer gets a cut, terminated text; no buffer at all is allowed.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_NE(TCMS_CGATSSave(nullptr, existing.c_str(), small, sizeof small), TCMS::kOk);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_NE(TCMS_CGATSSave(nullptr, existing.c_str(), nullptr, 0), TCMS::kOk);
}

}  // namespace
