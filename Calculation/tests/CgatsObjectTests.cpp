// The CGATS file object: identifier and name lists, lookups, rows and columns, the file
// descriptor, header listing, information tags and samples.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include <TestSupport/TempDir.h>

#include "CgatsTestCharts.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_TCGats;
using namespace BrimtalTest;

namespace {

// Rows of one identifier column and one optional name column.
std::vector<std::vector<std::string>> columns(const std::vector<std::string>& a,
                                              const std::vector<std::string>& b)
{
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::vector<std::string> row{a[i].empty() ? "\"\"" : a[i]};
        if (!b.empty())
            row.push_back(b[i]);
        row.push_back("10");
        rows.push_back(row);
    }
    return rows;
}

struct ListCase {
    const char* what;
    std::vector<std::string> fields;
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> ids;
    std::vector<std::string> names;
};

class BrimtalCgatsLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(BrimtalCgatsLists, FromTheDataFields)
{
    const ListCase& c = GetParam();
    TestSupport::TempDir dir;
    const std::string path =
        writeChart(dir.path(), "lists.txt", chartText({}, c.fields, columns(c.first, c.second)));
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
    EXPECT_EQ(chart.hasSampleIDs(), !c.ids.empty()) << c.what;
    EXPECT_EQ(chart.hasSampleNAMEs(), !c.names.empty()) << c.what;
    for (std::size_t i = 0; i < c.ids.size(); ++i)
        EXPECT_STREQ(chart.getSampleID(static_cast<int>(i)), c.ids[i].c_str()) << c.what;
    for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_STREQ(chart.getSampleNAME(static_cast<int>(i)), c.names[i].c_str()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrimtalCgatsLists,
    ::testing::Values(
        ListCase{"text identifiers fill the names, a text name column is ignored",
                 {"SAMPLE_ID", "SAMPLE_NAME", "CMYK_K"},
                 {"A1", "A2"},
                 {"x", "y"},
                 {},
                 {"A1", "A2"}},
        ListCase{"text identifiers and a numeric name column",
                 {"SAMPLE_ID", "SAMPLE_NAME", "CMYK_K"},
                 {"A1", "A2"},
                 {"5", "6"},
                 {"5", "6"},
                 {"A1", "A2"}},
        ListCase{"one empty identifier", {"SAMPLE_ID", "CMYK_K"}, {"1", ""}, {}, {}, {"1", ""}},
        ListCase{"one identifier 12a", {"SAMPLE_ID", "CMYK_K"}, {"1", "12a"}, {}, {}, {"1", "12a"}},
        ListCase{"only a numeric SampleName", {"SampleName", "CMYK_K"}, {"3", "4"}, {}, {"3", "4"}, {}},
        ListCase{"SampleID and SAMPLE_NAME",
                 {"SampleID", "SAMPLE_NAME", "CMYK_K"},
                 {"9", "8"},
                 {"p", "q"},
                 {"9", "8"},
                 {"p", "q"}},
        ListCase{"no field", {"CMYK_K", "SAMPLE_LOC", "LAB_L"}, {"10", "11"}, {"a", "b"}, {}, {}}));

TEST(BrimtalCgatsLookup, IdentifiersAndNames)
{
    TestSupport::TempDir dir;
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 100; ++i)
        rows.push_back({std::to_string(i), "\"A" + std::to_string(i) + "\"", "50"});
    const std::string path =
        writeChart(dir.path(), "hundred.txt", chartText({}, {"SAMPLE_ID", "SAMPLE_NAME", "CMYK_K"}, rows));
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    ASSERT_TRUE(chart.hasSampleIDs());
    ASSERT_TRUE(chart.hasSampleNAMEs());
    EXPECT_EQ(chart.getSampleIDIndex("7"), 6);
    EXPECT_EQ(chart.getSampleIDIndex("07"), -1);
    EXPECT_EQ(chart.getSampleIDIndex("101"), -1);
    EXPECT_EQ(chart.getSampleIDIndex(nullptr), -1);
    EXPECT_EQ(chart.getSampleNAMEIndex("A1"), 0);
    EXPECT_EQ(chart.getSampleNAMEIndex("a1"), -1);
    EXPECT_EQ(chart.getSampleNAMEIndex("A"), -1);
    EXPECT_EQ(chart.getSampleID(100), nullptr);
    EXPECT_EQ(chart.getSampleID(-1), nullptr);
    EXPECT_STREQ(chart.getSampleID(99), "100");
    EXPECT_STREQ(chart.getSampleNAME(99), "A100");

    const CVCALC_TCGats copy(chart);
    EXPECT_EQ(copy.getSampleNAMEIndex("A50"), 49);
    CVCALC_TCGats assigned(chart);
    assigned = assigned;
    EXPECT_EQ(assigned.getSampleIDIndex("100"), 99);
}

TEST(BrimtalCgatsLookup, EmptyListsAndDuplicates)
{
    TestSupport::TempDir dir;
    const std::string path = writeChart(
        dir.path(), "dup.txt", chartText({}, {"SAMPLE_ID", "CMYK_K"}, {{"4", "1"}, {"4", "2"}, {"5", "3"}}));
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    EXPECT_EQ(chart.getSampleIDIndex("4"), 0); // the first equal entry
    EXPECT_EQ(chart.getSampleNAMEIndex("4"), -1);
    EXPECT_FALSE(chart.hasSampleNAMEs());
    EXPECT_EQ(chart.getSampleNAME(0), nullptr);
}

TEST(BrimtalCgatsLoad, PendingErrorLeavesTheListsEmpty)
{
    TestSupport::TempDir dir;
    const std::string path =
        writeChart(dir.path(), "ids.txt", chartText({}, {"SAMPLE_ID", "CMYK_K"}, {{"1", "0"}}));
    CErrorHandler handler;
    handler.SetEvent("test", -5, CErrorHandler::eError, "earlier failure");
    const CVCALC_TCGats chart(path.c_str(), &handler);
    EXPECT_EQ(chart.GetNrSamples(0), 1);
    EXPECT_FALSE(chart.hasSampleIDs());
    EXPECT_EQ(handler.GetEventNr(), -5);
}

TEST(BrimtalCgatsLoad, FailuresAreEvents)
{
    TestSupport::TempDir dir;
    CErrorHandler handler;
    const CVCALC_TCGats missing((dir.path() / "none.it8").string().c_str(), &handler);
    EXPECT_TRUE(handler.hasError());
    EXPECT_EQ(handler.GetEventNr(), -1);
    EXPECT_NE(std::string(handler.GetEventString()).find("CGATS Error 1: "), std::string::npos)
        << handler.GetEventString();
    EXPECT_EQ(missing.GetNrSamples(0), 0);

    CErrorHandler second;
    const std::string bad = writeChart(dir.path(), "bad.txt", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID\n");
    const CVCALC_TCGats broken(bad.c_str(), &second);
    EXPECT_TRUE(second.hasError());
    EXPECT_FALSE(broken.hasSampleIDs());

    const CVCALC_TCGats nullPath(nullptr, static_cast<CErrorHandler*>(nullptr));
    EXPECT_EQ(nullPath.getCgatsFileName(), "");
    EXPECT_EQ(nullPath.GetNrSamples(0), 0);
}

struct RowsColsCase {
    int samples;
    std::vector<std::pair<std::string, std::string>> keywords;
    int rows;
    int cols;
};

class BrimtalCgatsRowsCols : public ::testing::TestWithParam<RowsColsCase> {};

TEST_P(BrimtalCgatsRowsCols, FromKeywordsAndCount)
{
    const RowsColsCase& c = GetParam();
    TestSupport::TempDir dir;
    const std::string path = writeChart(
        dir.path(), "rc.txt", chartText(c.keywords, {"SAMPLE_ID", "CMYK_K"}, numberedRows(c.samples, {"0"})));
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    ASSERT_EQ(chart.GetNrSamples(0), c.samples);
    int rows = -7;
    int cols = -7;
    EXPECT_EQ(chart.GetRowsCols(rows, cols), 0);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(cols, c.cols);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrimtalCgatsRowsCols,
    ::testing::Values(RowsColsCase{50, {}, 1, 50}, RowsColsCase{51, {}, 6, 8}, RowsColsCase{60, {}, 7, 8},
                      RowsColsCase{0, {}, 1, 0},
                      RowsColsCase{40, {{"NUMBER_OF_ROWS", "6"}, {"NUMBER_OF_COLUMNS", "5"}}, 6, 7},
                      RowsColsCase{40, {{"NUMBER_OF_ROWS", "4"}, {"NUMBER_OF_COLUMNS", "10"}}, 4, 10},
                      // 21 x 28 on each of three pages holds the 1617 patches of an IT8.7/4 chart.
                      RowsColsCase{1617,
                                   {{"NUMBER_OF_ROWS", "21"}, {"NUMBER_OF_COLUMNS", "28"}, {"NUMBER_OF_PAGES", "3"}},
                                   21,
                                   28},
                      RowsColsCase{40, {{"NUMBER_OF_ROWS", "3"}, {"NUMBER_OF_COLUMNS", "5"}, {"NUMBER_OF_PAGES", "2"}}, 3, 7},
                      RowsColsCase{40, {{"LAYOUT_ROWS", "3"}}, 3, 14},
                      RowsColsCase{40, {{"NUMBER_OF_ROWS", "0"}, {"LAYOUT_ROWS", "5"}}, 5, 8},
                      RowsColsCase{40, {{"NUMBER_OF_ROWS", "\" 7x\""}}, 7, 6},
                      RowsColsCase{40, {{"NUMBER_OF_COLUMNS", "9"}}, 1, 40},
                      RowsColsCase{
                          3,
                          {{"NUMBER_OF_ROWS", "99999999999999"}, {"NUMBER_OF_COLUMNS", "2147483647"}},
                          2147483647,
                          2147483647},
                      RowsColsCase{3, {{"NUMBER_OF_ROWS", "-4"}}, 1, 3}));

TEST(BrimtalCgatsHeader, FileDescriptorAndInfo)
{
    TestSupport::TempDir dir;
    const std::string text =
        "CGATS.17\nORIGINATOR \"Fogra\" # x\nFILE_DESCRIPTOR \"IT8 chart\" # m\n"
        "DESCRIPTOR \"other\"\nCREATED \"2026-01-02\"\nKEYWORD \"PRINTINGCONDITION\"\n"
        "PRINTINGCONDITION \"Flexo film\"\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0\nEND_DATA\n";
    const std::string path = writeChart(dir.path(), "head.txt", text);
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
    EXPECT_STREQ(chart.GetFileDescriptor(), "IT8 chart");
    std::vector<std::string> names{"stale"};
    std::vector<std::string> values;
    EXPECT_EQ(chart.GetFileInfo(names, values), 4);
    EXPECT_EQ(names, (std::vector<std::string>{"ORIGINATOR", "FILE_DESCRIPTOR", "DESCRIPTOR", "CREATED"}));
    EXPECT_EQ(values, (std::vector<std::string>{"Fogra", "IT8 chart", "other", "2026-01-02"}));
    EXPECT_STREQ(chart.getPrintingConditionDescription(), "Flexo film");
    EXPECT_STREQ(chart.getCustomTagValue("DESCRIPTOR"), "other");
    EXPECT_EQ(chart.getCustomTagValue("TARGET_TYPE"), nullptr);

    const CVCALC_TCGats::TInfoTags tags = chart.getInfoTags();
    EXPECT_EQ(tags.created, "2026-01-02");
    EXPECT_EQ(tags.originator, "Fogra");
    EXPECT_EQ(tags.fileDescriptor, "IT8 chart");
    EXPECT_EQ(tags.targetType, "");
    EXPECT_EQ(tags.printingCondition, "Flexo film");
    EXPECT_EQ(tags.screenRuling, 0);

    const std::string shortText =
        writeChart(dir.path(), "short.txt",
                   "CGATS.17\nDESCRIPTOR \"only\" # x\nNUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\n"
                   "SAMPLE_ID\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n");
    const CVCALC_TCGats other(shortText.c_str(), &handler);
    EXPECT_STREQ(other.GetFileDescriptor(), "only");
    EXPECT_STREQ(chart.GetFileDescriptor(), "IT8 chart");
    const CVCALC_TCGats none(nullptr, "none", &handler);
    EXPECT_STREQ(none.GetFileDescriptor(), "");
}

TEST(BrimtalCgatsHeader, FileDescriptorBufferPerThread)
{
    TestSupport::TempDir dir;
    CErrorHandler handler;
    const CVCALC_TCGats a(
        writeChart(dir.path(), "a.txt", chartText({{"FILE_DESCRIPTOR", "\"first\""}}, {"SAMPLE_ID"}, {{"1"}}))
            .c_str(),
        &handler);
    const CVCALC_TCGats b(
        writeChart(dir.path(), "b.txt", chartText({{"DESCRIPTOR", "\"second\""}}, {"SAMPLE_ID"}, {{"1"}}))
            .c_str(),
        &handler);
    const char* mine = a.GetFileDescriptor();
    std::string other;
    std::thread([&] { other = b.GetFileDescriptor(); }).join();
    EXPECT_STREQ(mine, "first"); // another thread's call leaves this thread's text
    EXPECT_EQ(other, "second");
}

TEST(BrimtalCgatsTagsLocale, RulingResolutionAndTagsRoundTrip)
{
    TestSupport::TempDir dir;
    const std::string path = writeChart(
        dir.path(), "tags.it8",
        chartText({{"SCREEN_RULING", "\"133\""}}, {"SAMPLE_ID", "CMYK_K"}, numberedRows(2, {"50.5"})));
    CErrorHandler handler;
    CVCALC_TCGats chart(path.c_str(), &handler);
    int value = -1;
    EXPECT_EQ(chart.getScreenRuling(value), 1);
    EXPECT_EQ(value, 133);
    EXPECT_EQ(chart.getOutputResolution(value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(chart.setScreenRuling(150), 0);
    EXPECT_EQ(chart.getScreenRuling(value), 1);
    EXPECT_EQ(value, 150);
    EXPECT_EQ(chart.setOutputResolution(-2540), 0);
    EXPECT_STREQ(chart.getCustomTagValue("OUTPUT_RESOLUTION"), "-2540");

    CVCALC_TCGats::TInfoTags tags;
    tags.originator = "Halvorn";
    tags.targetType = "P2P25";
    tags.version = "2.1";
    tags.fileDescriptor = "tone chart";
    tags.printingCondition = "Film 48 L/cm";
    tags.outputResolution = 2540;
    chart.setInfoTags(tags); // ruling 0 keeps 150, empty created keeps none
    EXPECT_EQ(chart.getScreenRuling(value), 1);
    EXPECT_EQ(value, 150);
    EXPECT_EQ(chart.GetCreated(), nullptr);
    const std::string saved = (dir.path() / "saved.it8").string();
    ASSERT_EQ(chart.SaveAs(saved.c_str()), 0);

    const CVCALC_TCGats back(saved.c_str(), &handler);
    ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
    const CVCALC_TCGats::TInfoTags read = back.getInfoTags();
    EXPECT_EQ(read.originator, "Halvorn");
    EXPECT_EQ(read.targetType, "P2P25");
    EXPECT_EQ(read.version, "2.1");
    EXPECT_EQ(read.fileDescriptor, "tone chart");
    EXPECT_EQ(read.printingCondition, "Film 48 L/cm");
    EXPECT_EQ(read.outputResolution, 2540);
    EXPECT_EQ(read.screenRuling, 150);

    const LcmsIt8 it8(saved);
    ASSERT_TRUE(it8);
    EXPECT_EQ(it8.property("SCREEN_RULING"), "150");
    EXPECT_EQ(it8.property("OUTPUT_RESOLUTION"), "2540");
    EXPECT_EQ(it8.property("PRINTINGCONDITION"), "Film 48 L/cm");
    EXPECT_DOUBLE_EQ(it8.value(1, "CMYK_K"), 50.5);
}

TEST(BrimtalCgatsTags, IntegerConversion)
{
    TestSupport::TempDir dir;
    struct Case {
        const char* text;
        int found;
        int value;
    } cases[] = {{"\" 42dpi\"", 1, 42}, {"\"+7\"", 1, 7}, {"\"-3\"", 1, -3},
                 {"\"dpi\"", 0, 0},     {"\"\"", 0, 0},   {"\"99999999999\"", 0, 0}};
    for (const Case& c : cases) {
        const std::string path =
            writeChart(dir.path(), "int.txt", chartText({{"SCREEN_RULING", c.text}}, {"SAMPLE_ID"}, {{"1"}}));
        CErrorHandler handler;
        const CVCALC_TCGats chart(path.c_str(), &handler);
        int value = -1;
        EXPECT_EQ(chart.getScreenRuling(value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(BrimtalCgatsSamples, SetSamplesComeFirst)
{
    TestSupport::TempDir dir;
    const std::string path = writeChart(
        dir.path(), "lab.txt",
        chartText({}, {"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"},
                  {{"1", "0", "0", "0", "0", "95", "0", "-2"},
                   {"2", "100", "0", "0", "0", "55", "-37", "-50"},
                   {"3", "0", "100", "0", "0", "48", "74", "-3"},
                   {"4", "0", "0", "0", "100", "16", "0", "0"}}));
    CErrorHandler handler;
    CVCALC_TCGats chart(path.c_str(), &handler);
    CorvaneCalculator::CVCALC_CColorSample sample;
    ASSERT_EQ(chart.getSample(3, sample), 1);
    EXPECT_NEAR(sample.getLab().L, 16.0, 1e-9);
    EXPECT_EQ(chart.getSample(4, sample), 0);
    EXPECT_NEAR(sample.getLab().L, 16.0, 1e-9); // untouched

    std::vector<CorvaneCalculator::CVCALC_CColorSample> set(3);
    const double xyz[3] = {1, 2, 3};
    set[2].setSampleWithNoPaperInfo(CorvaneCalculator::CVCALC_CLab(33, 1, 2), xyz, 0, nullptr, false, 1);
    chart.setSamples(set);
    ASSERT_EQ(chart.getSample(2, sample), 1);
    EXPECT_NEAR(sample.getLab().L, 33.0, 1e-9);
    ASSERT_EQ(chart.getSample(3, sample), 1);
    EXPECT_NEAR(sample.getLab().L, 16.0, 1e-9);

    CorvaneCalculator::CVCALC_CColorComposition composition;
    ASSERT_EQ(chart.getSampleCoordinates(1, composition), 0);
    EXPECT_EQ(composition.GetTVComponents(), (std::vector<double>{100, 0, 0, 0}));
    double values[4] = {-1, -1, -1, -1};
    double* p = values;
    EXPECT_EQ(chart.getSampleCoordinates(2, &p), 0);
    EXPECT_EQ(values[1], 100.0);
    EXPECT_EQ(chart.getNrInkChannels(), 4);

    EXPECT_NE(chart.getSampleCoordinates(9, composition), 0);
    EXPECT_TRUE(handler.hasError());
    EXPECT_EQ(std::string(handler.GetEventString()).rfind("Error reading coordinates from CGATS data", 0),
              0u);
}

} // namespace
