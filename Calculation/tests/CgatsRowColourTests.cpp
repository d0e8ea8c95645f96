// The row check's rule for colours no instrument gives, over colours generated in each form a
// file gives them (XYZ, Lab, spectra): whether each one-row chart is refused is the verdict of
// an independent computation with python3-colormath (tools/colormath_instrument_colours.py).
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <NumberText/NumberText.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CgatsTestCharts.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_TCGats;

namespace {

// The colour fields of a form, in the order the script writes the values.
std::vector<std::string> colourFields(const std::string& form)
{
    if (form == "xyz")
        return {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    if (form == "lab")
        return {"LAB_L", "LAB_A", "LAB_B"};
    std::vector<std::string> bands;
    for (int w = 380; w <= 730; w += 10)
        bands.push_back("nm" + std::to_string(w));
    return bands;
}

TEST(BrimtalCgatsRowColours, RefusedAsColormathJudgesThem)
{
    if (!std::filesystem::exists("/usr/bin/python3") ||
        TestSupport::commandOutput("/usr/bin/python3 -c 'import colormath; print(1)'") != "1\n")
        GTEST_SKIP() << "python3-colormath is not installed";
    TestSupport::TempDir dir;
    const std::string table = (dir.path() / "colours.txt").string();
    const std::string script =
        std::string(HALVORN_TEST_SOURCE_DIR) + "/tools/colormath_instrument_colours.py";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + table + "'").c_str()), 0);
    std::istringstream lines(TestSupport::readFile(table));
    std::map<std::string, int> counts; // per form and verdict
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.size() < 3)
            continue;
        const std::string form = tokens.front();
        const bool refused = tokens.back() == "1";
        std::vector<std::string> fields{"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
        const std::vector<std::string> colour = colourFields(form);
        ASSERT_EQ(tokens.size(), colour.size() + 2) << line;
        fields.insert(fields.end(), colour.begin(), colour.end());
        std::vector<std::string> row{"1", "0", "0", "0", "0"};
        for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
            double v = 0.0;
            ASSERT_TRUE(NumberText::parseDouble(tokens[i], v)) << line;
            row.push_back(NumberText::format("%.10g", v));
        }
        const std::string path = BrimtalTest::writeChart(dir.path(), "colour" + std::to_string(++n) + ".it8",
                                                         BrimtalTest::chartText({}, fields, {row}));
        CErrorHandler handler;
        const CVCALC_TCGats chart(path.c_str(), &handler);
        ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
        EXPECT_EQ(chart.refuseUnusableRows(path, true) < 0, refused) << line << "\n"
                                                                     << handler.GetEventString();
        ++counts[form + (refused ? " refused" : " taken")];
    }
    // Every form holds colours of both verdicts.
    for (const char* form : {"xyz", "lab", "spectrum"})
        for (const char* verdict : {" refused", " taken"})
            EXPECT_GE(counts[std::string(form) + verdict], 8) << form << verdict;
}

} // namespace
