#include "MinDotChart.h"

#include <Wardolin/CGATSFile.h>
#include <Wardolin/CurveMeasurements.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Lumidra;

namespace {

std::vector<MinDotChart::Sample> smallChart()
{
    std::vector<MinDotChart::Sample> samples = {
        {"Paper_false", MinDotChart::paperSpectrum()},
        {"Solid_false", MinDotChart::solidSpectrum()},
        {"SolidQOR_false", MinDotChart::solidSpectrum()},
    };
    for (std::uint32_t minDot = 1; minDot <= 3; ++minDot)
        samples.push_back({"Prismel_0_" + std::to_string(minDot) + "_1_false", MinDotChart::mixedSpectrum(0.1 * minDot)});
    return samples;
}

MinDotChart::Options smallOptions()
{
    MinDotChart::Options options;
    options.rows = 2;
    options.columns = 3;
    return options;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class ChartLoader : public ::testing::Test {
protected:
    std::string path(const std::string& text)
    {
        TestSupport::writeFile(m_dir / "chart.it8", text);
        return (m_dir / "chart.it8").string();
    }
    std::unique_ptr<Wardolin::CurveMeasurements> load(const std::string& text)
    {
        return std::make_unique<Wardolin::CurveMeasurements>(nullptr, path(text), Preferences());
    }
    TestSupport::TempDir m_dir;
};

TEST_F(ChartLoader, ReadsTheChartInAnyLocale)
{
    const auto chart = load(MinDotChart::write(smallChart(), smallOptions()));
    EXPECT_EQ(chart->getNumRows(), 2u);
    EXPECT_EQ(chart->getNumColumns(), 3u);
    EXPECT_EQ(chart->getNumPatches(), 6u);
    EXPECT_EQ(chart->getIndex(1, 2), 5u);
    EXPECT_EQ(chart->getOutputResolution(), 2540);
    EXPECT_EQ(chart->getScreenRuling(), 127);
    EXPECT_EQ(chart->getVersion(), "1.0");
}

TEST_F(ChartLoader, VersionDropsLeadingNonDigit)
{
    struct Case {
        const char* stored;
        const char* read;
    };
    for (const Case c : {Case{"1.0", "1.0"}, Case{"V1.0", "1.0"}, Case{"V2.1", "2.1"}}) {
        auto options = smallOptions();
        options.version = c.stored;
        EXPECT_EQ(load(MinDotChart::write(smallChart(), options))->getVersion(), c.read) << c.stored;
    }
}

TEST_F(ChartLoader, TablesSharePatchesAndOutliveTheLoader)
{
    auto chart = load(MinDotChart::write(smallChart(), smallOptions()));
    const auto first = chart->makeMeasurementTable();
    const auto second = chart->makeMeasurementTable();
    EXPECT_NE(first, second);
    chart.reset();
    const ScreenTechnology base{Prismel, 0, 1};
    EXPECT_EQ(first->getAllMindots(base, false), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(first->getToneValue(base, Population100, false, 3, Density),
                     second->getToneValue(base, Population100, false, 3, Density));
    EXPECT_GT(first->getToneValue(base, Population100, false, 3, SqrtDeltaE), 0.0);
}

// The measuring frame writes a numeric SAMPLE_ID and the labels as SAMPLE_NAME: the names are the
// patch labels then.
TEST_F(ChartLoader, SampleNamesStandInForTheSampleId)
{
    std::string text = MinDotChart::write(smallChart(), smallOptions());
    text = replaced(text, "SampleID", "SAMPLE_ID SAMPLE_NAME");
    text = replaced(text, "NUMBER_OF_FIELDS 42", "NUMBER_OF_FIELDS 43");
    const std::vector<MinDotChart::Sample> samples = smallChart();
    for (std::size_t i = 0; i < samples.size(); ++i)
        text = replaced(text, "\"" + samples[i].identifier + "\"",
                        std::to_string(i + 1) + " \"" + samples[i].identifier + "\"");
    const auto chart = load(text);
    const ScreenTechnology base{Prismel, 0, 1};
    EXPECT_EQ(chart->makeMeasurementTable()->getAllMindots(base, false), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(ChartLoader, EveryLoadStepFailsWithItsText)
{
    const std::string good = MinDotChart::write(smallChart(), smallOptions());
    auto options = smallOptions();
    options.rows = 5;
    options.columns = 5;
    auto twentyFour = smallChart();
    while (twentyFour.size() < 24)
        twentyFour.push_back({"Paper_true", MinDotChart::paperSpectrum()});
    auto zeroRuling = smallOptions();
    zeroRuling.screenRuling = "0";
    auto negativeResolution = smallOptions();
    negativeResolution.outputResolution = "-2540";
    auto hugeRuling = smallOptions();
    hugeRuling.screenRuling = "99999999999";
    auto textRuling = smallOptions();
    textRuling.screenRuling = "fine";
    // Values whose text goes on as a number: the integer in front is not what the file means.
    const auto withResolution = [](const char* value) {
        auto options = smallOptions();
        options.outputResolution = value;
        return MinDotChart::write(smallChart(), options);
    };
    auto fractionRuling = smallOptions();
    fractionRuling.screenRuling = "127.5";

    const std::string dataStart = good.substr(good.find("\nNUMBER_OF_FIELDS"));
    struct Case {
        const char* step;
        std::string text;
        const char* description;
    };
    const Case cases[] = {
        {"not CGATS", "nothing here", "Failed to load CGATS file"},
        {"no version", replaced(good, "KEYWORD \"LAYOUT_VERSION\"\nLAYOUT_VERSION \"1.0\"\n", ""),
         "Missing 'LAYOUT_VERSION' in CGATS file"},
        {"two tables", good + dataStart, "Expected a single CGATS table"},
        {"three fields",
         "CGATS.17\nKEYWORD \"LAYOUT_VERSION\"\nLAYOUT_VERSION \"1\"\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\n"
         "SampleID LAB_L LAB_A\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n\"Paper_false\" 1 2\nEND_DATA\n",
         "Not enough fields in CGATS table"},
        {"spot colours without descriptions", replaced(replaced(good, "2CLR_1", "SPOT_1"), "2CLR_2", "SPOT_2"),
         "Not spot color defined in CGATS table"},
        {"no custom colours", replaced(replaced(good, "2CLR_1", "X_1"), "2CLR_2", "X_2"),
         "Not color defined in CGATS table"},
        {"no custom colour descriptions",
         replaced(good, "KEYWORD \"PROCESS_COLOR_DESCRIPTION_1\"\nPROCESS_COLOR_DESCRIPTION_1 \"ClassicColors/Magenta\"\n", ""),
         "Not custom process colors defined in CGATS table"},
        {"no SampleID", replaced(good, "SampleID", "PATCH"), "No sample id in CGATS table"},
        {"no Lab", replaced(replaced(replaced(good, "LAB_L", "L_1"), "LAB_A", "A_1"), "LAB_B", "B_1"),
         "No Lab values in CGATS table"},
        {"24 samples in 5 x 5", MinDotChart::write(twentyFour, options), "Wrong number of table entries in CGATS file"},
        {"missing resolution",
         replaced(good, "KEYWORD \"OUTPUT_RESOLUTION\"\nOUTPUT_RESOLUTION \"2540\"\n", ""),
         "Tag 'OUTPUT_RESOLUTION' is missing in the mindot CGATS file"},
        {"missing ruling", replaced(good, "KEYWORD \"SCREEN_RULING\"\nSCREEN_RULING \"127\"\n", ""),
         "Tag 'SCREEN_RULING' is missing in the mindot CGATS file"},
        {"empty ruling", replaced(good, "SCREEN_RULING \"127\"", "SCREEN_RULING \"\""),
         "Tag 'SCREEN_RULING' is missing in the mindot CGATS file"},
        {"zero ruling", MinDotChart::write(smallChart(), zeroRuling),
         "Tag 'SCREEN_RULING' is invalid in the mindot CGATS file"},
        {"negative resolution", MinDotChart::write(smallChart(), negativeResolution),
         "Tag 'OUTPUT_RESOLUTION' is invalid in the mindot CGATS file"},
        {"huge ruling", MinDotChart::write(smallChart(), hugeRuling), "Invalid number in label: SCREEN_RULING"},
        {"text ruling", MinDotChart::write(smallChart(), textRuling), "Invalid number in label: SCREEN_RULING"},
        {"resolution with an exponent", withResolution("1e308"),
         "Tag 'OUTPUT_RESOLUTION' is invalid in the mindot CGATS file"},
        {"resolution with a fraction and an exponent", withResolution("2.54e3"),
         "Tag 'OUTPUT_RESOLUTION' is invalid in the mindot CGATS file"},
        {"resolution with a capital exponent", withResolution(" +25E2"),
         "Tag 'OUTPUT_RESOLUTION' is invalid in the mindot CGATS file"},
        {"ruling with a fraction", MinDotChart::write(smallChart(), fractionRuling),
         "Tag 'SCREEN_RULING' is invalid in the mindot CGATS file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        try {
            load(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const Wardolin::WardolinException& e) {
            EXPECT_EQ(e.GetDescriptionString(), c.description);
        }
    }
}

TEST_F(ChartLoader, MissingFileFails)
{
    try {
        Wardolin::CurveMeasurements chart(nullptr, boost::filesystem::path((m_dir / "absent.it8").string()), Preferences());
        ADD_FAILURE() << "loaded";
    } catch (const Wardolin::WardolinException& e) {
        EXPECT_EQ(e.GetDescriptionString(), "Failed to load CGATS file");
    }
}

TEST_F(ChartLoader, KeywordValuesLocale)
{
    auto options = smallOptions();
    options.outputResolution = " +2400dpi";
    const Wardolin::CGATSFile file(path(MinDotChart::write(smallChart(), options)).c_str());
    EXPECT_EQ(file.getOutputResolution(), 2400);
    // Trailing text that does not go on as a number stays ignored.
    for (const char* value : {"2400.", "2400e", "2400 e5", "2400.dpi", "2400-1"}) {
        options.outputResolution = value;
        const Wardolin::CGATSFile other(path(MinDotChart::write(smallChart(), options)).c_str());
        EXPECT_EQ(other.getOutputResolution(), 2400) << value;
    }
    EXPECT_STREQ(file.getCustomTagValue("SCREEN_RULING"), "127");
    EXPECT_EQ(file.getCustomTagValue("NO_SUCH_TAG"), nullptr);
}

} // namespace
