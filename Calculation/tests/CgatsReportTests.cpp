// The import report and tables of the CGATS set loader against reference texts: row classes,
// the gray-finder section only with gray-finder samples, a failing file, characterisation data
// without the substrate lines, no count line for one file. Rerun under a German locale.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CCgats_i.h"
#include "CgatsLoaderCharts.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

std::string goldenPath(const std::string& name)
{
    return std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/" + name;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Compares with the reference text; HALVORN_REWRITE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& name, const std::string& actual)
{
    if (const char* update = std::getenv("HALVORN_REWRITE_GOLDEN"); update && std::string(update) == "1") {
        TestSupport::writeFile(goldenPath(name), actual);
        return;
    }
    EXPECT_EQ(actual, TestSupport::readFile(goldenPath(name))) << name;
}

const std::vector<CVCALC_CInk> kInks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk()};

std::string run(const std::vector<std::string>& paths, const std::vector<int>& sources, const std::string& dir,
                std::vector<std::string>& status)
{
    CErrorHandler handler;
    CVCALC_CCgats_i loader(&handler);
    loader.Init(&kInks, "<h1><b><u>Measured Data</u></b></h1>");
    std::set<CVCALC_CInk> found;
    loader.loadCGATSFiles(paths, sources, &kInks, 4, found, status);
    EXPECT_EQ(loader.toString(found), 0);
    return replaceAll(loader.mReport + "\n----\n" + loader.mTables, dir, "@DIR@");
}

TEST(BrimtalCgatsReportLocale, MeasuredFileAndFailingFile)
{
    TestSupport::TempDir dir;
    const std::string good = writeMeasured(dir.path(), "measured.it8", basicPatches());
    std::vector<std::string> status;
    const std::string text = run({good, dir.str() + "missing.it8"}, {2, 1}, dir.str(), status);
    EXPECT_EQ(status[0], "");
    EXPECT_EQ(status[1].rfind("[ERROR]", 0), 0u);
    // Three tones: paper row plain, then odd, plain, odd, plain (the solid).
    EXPECT_NE(text.find("<tr><td>  0.0%</td>"), std::string::npos);
    EXPECT_NE(text.find("<tr class='odd'><td> 25.0%</td>"), std::string::npos);
    EXPECT_NE(text.find("<tr><td> 50.0%</td>"), std::string::npos);
    EXPECT_NE(text.find("<tr><td>100.0%</td>"), std::string::npos);
    EXPECT_EQ(text.find("GrayFinder samples</u>"), std::string::npos);
    EXPECT_EQ(text.find("Number of loaded CGATS files"), std::string::npos);
    EXPECT_EQ(text.find("<u>Ink Orange"), std::string::npos); // no data: no table
    EXPECT_NE(text.find("<li>Ink Orange (ClassicColors)</li>\n<ul><li>"), std::string::npos);
    expectGolden("report-measured.html", text);
}

TEST(BrimtalCgatsReportLocale, CharacterisationDataWithGrayFinderSamples)
{
    TestSupport::TempDir dir;
    std::vector<Patch> patches = basicPatches();
    patches.push_back({100, 100, 100, 0, 23.0, 0.5, -0.5});
    patches.push_back({49.8, 40, 40, 0, 58.0, 0.5, 1.5});
    patches.push_back({0, 100, 100, 0, 47.0, 68.0, 48.0});
    const std::string a = writeMeasured(dir.path(), "charset_a.txt", patches);
    const std::string b = writeMeasured(dir.path(), "charset_b.txt", patches);
    std::vector<std::string> status;
    const std::string text = run({a, b}, {5, 5}, dir.str(), status);
    EXPECT_EQ(text.find("Substrate:</b>"), std::string::npos);
    EXPECT_EQ(text.find("Ink Channels In Data"), std::string::npos);
    EXPECT_NE(text.find("<br/><p><u>GrayFinder samples</u>\n"), std::string::npos);
    EXPECT_NE(text.find("<p>Number of loaded CGATS files: 2</p>\n"), std::string::npos);
    expectGolden("report-characterisation.html", text);
}

} // namespace
