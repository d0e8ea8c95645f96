// Refusing a CGATS file from its header alone: the declared samples against what the chart
// tables hold on the declared pages (255 rows of 255 columns, 65,025 samples, on each).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

namespace {

std::string header(const std::string& keywords)
{
    return "CGATS.17\nORIGINATOR \"header tests\"\n" + keywords +
           "NUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n";
}

TEST(OstrivoLayoutHeader, DeclaredSamplesAgainstTheChartTables)
{
    struct Case {
        const char* what;
        std::string text;
        int refused;
        const char* reason; // %s: the file; empty when not refused
    };
    const Case cases[] = {
        {"as many as one page holds", header("NUMBER_OF_SETS 65025\n") + "BEGIN_DATA\n", 0, ""},
        {"one more", header("NUMBER_OF_SETS 65026\n") + "BEGIN_DATA\n", 1,
         "layout big: the file %s declares 65026 samples on 1 page; the chart tables hold at most 65025 (255 rows "
         "of 255 columns) on each page"},
        {"two pages hold twice as many", header("NUMBER_OF_PAGES 2\nNUMBER_OF_SETS 130050\n") + "BEGIN_DATA\n", 0,
         ""},
        {"one more than two pages", header("NUMBER_OF_PAGES 2\r\nNUMBER_OF_SETS \"130051\"\r\n") + "BEGIN_DATA\r\n",
         1,
         "layout big: the file %s declares 130051 samples on 2 pages; the chart tables hold at most 65025 (255 "
         "rows of 255 columns) on each page"},
        {"zero pages count as one", header("NUMBER_OF_PAGES 0\nNUMBER_OF_SETS 70000\n") + "BEGIN_DATA\n1\n", 1,
         "layout big: the file %s declares 70000 samples on 1 page; the chart tables hold at most 65025 (255 rows "
         "of 255 columns) on each page"},
        {"sets after the data's start are not the header's", header("") + "BEGIN_DATA\nNUMBER_OF_SETS 70000\n", 0,
         ""},
        {"no header end", header("NUMBER_OF_SETS 70000\n"), 0, ""},
        {"a count that is no number", header("NUMBER_OF_SETS 7e4\n") + "BEGIN_DATA\n", 0, ""},
        {"a negative count", header("NUMBER_OF_SETS -70000\n") + "BEGIN_DATA\n", 0, ""},
        {"a count past every integer",
         header("NUMBER_OF_SETS 99999999999999999999999\n") + "BEGIN_DATA\n", 0, ""},
        {"pages so many that the product overflows",
         header("NUMBER_OF_PAGES 9223372036854775807\nNUMBER_OF_SETS 9223372036854775807\n") + "BEGIN_DATA\n", 0,
         ""},
        {"an empty file", "", 0, ""},
    };
    TestSupport::TempDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (folder.path() / "big file.it8").string();
        TestSupport::writeFile(path, c.text);
        std::string reason = "left";
        EXPECT_EQ(TCMS_LayoutRefusesCgatsFile("big", path.c_str(), &reason), c.refused);
        if (c.refused) {
            char expected[512];
            std::snprintf(expected, sizeof expected, c.reason, path.c_str());
            EXPECT_EQ(reason, expected);
        } else {
            EXPECT_EQ(reason, "left");
        }
        EXPECT_EQ(TCMS_LayoutRefusesCgatsFile("big", path.c_str(), nullptr), c.refused);
    }
    // What cannot be read refuses nothing: the load itself reports it.
    EXPECT_EQ(TCMS_LayoutRefusesCgatsFile("big", (folder.path() / "missing.it8").string().c_str(), nullptr), 0);
    EXPECT_EQ(TCMS_LayoutRefusesCgatsFile("big", folder.path().string().c_str(), nullptr), 0);
    EXPECT_EQ(TCMS_LayoutRefusesCgatsFile("big", nullptr, nullptr), 0);
}

TEST(OstrivoLayoutHeader, AHeaderLongerThanAChunkIsReadWhole)
{
    // The counts stand after 200 kB of header text (a long comment of keywords).
    std::string keywords;
    for (int i = 0; i < 4000; ++i)
        keywords += "KEYWORD \"MY_KEYWORD_" + std::to_string(i) + "\"\n";
    TestSupport::TempDir folder;
    const std::string path = (folder.path() / "long.it8").string();
    TestSupport::writeFile(path, header(keywords + "NUMBER_OF_SETS 65026\n") + "BEGIN_DATA\n");
    EXPECT_EQ(TCMS_LayoutRefusesCgatsFile("long", path.c_str(), nullptr), 1);
}

} // namespace
