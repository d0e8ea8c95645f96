// Real CGATS files written by others (Debian's icc-profiles-free and argyll-ref) give the same
// sample counts, identifiers, names and tint values through the CGATS file object as through
// LittleCMS's IT8 reader, or as their own text says where LittleCMS refuses them.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>

#include "CgatsTestCharts.h"

using BrimtalTest::LcmsIt8;
using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_TCGats;

namespace {

const char* const kFiles[] = {
    "/usr/share/color/icc/FOGRA39L.ti3",
    "/usr/share/color/icc/TR003.ti3",
    "/usr/share/color/argyll/ref/FograStrip2.ti1",
    "/usr/share/color/argyll/ref/ccxx.ti1",
    "/usr/share/color/argyll/ref/ColorCheckerDC.ti2",
    "/usr/share/color/argyll/ref/ColorCheckerSG.ti2",
    "/usr/share/color/argyll/ref/ECI2002.ti2",
    "/usr/share/color/argyll/ref/ECI2002R.ti2",
    "/usr/share/color/argyll/ref/CMP_Digital_Target-4.ti2",
    "/usr/share/color/argyll/ref/FograStrip2_2.ti2",
    "/usr/share/color/argyll/ref/FograStrip3_3.ti2",
    "/usr/share/color/argyll/ref/i1_RGB_Scan_1.4.ti2",
    "/usr/share/color/argyll/ref/ColorChecker.cie",
    "/usr/share/color/argyll/ref/ColorCheckerPassport.cie",
    "/usr/share/color/argyll/ref/CMP_Digital_Target-4.cie",
    "/usr/share/color/argyll/ref/QPcard_201.cie",
    "/usr/share/color/argyll/ref/SpyderChecker24.cie",
};

bool digitsOnly(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The identifier and name lists the rules give for two columns (either may be absent).
void expectedLists(const std::vector<std::string>* idColumn, const std::vector<std::string>* nameColumn,
                   std::vector<std::string>& ids, std::vector<std::string>& names)
{
    auto numeric = [](const std::vector<std::string>& c) {
        for (const std::string& v : c)
            if (!digitsOnly(v))
                return false;
        return true;
    };
    if (idColumn && !idColumn->empty())
        (numeric(*idColumn) ? ids : names) = *idColumn;
    if (nameColumn && !nameColumn->empty()) {
        if (numeric(*nameColumn)) {
            if (ids.empty())
                ids = *nameColumn;
        } else if (names.empty()) {
            names = *nameColumn;
        }
    }
}

void expectLists(const CVCALC_TCGats& chart, const std::vector<std::string>& ids,
                 const std::vector<std::string>& names)
{
    ASSERT_EQ(chart.hasSampleIDs(), !ids.empty());
    ASSERT_EQ(chart.hasSampleNAMEs(), !names.empty());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_STREQ(chart.getSampleID(static_cast<int>(i)), ids[i].c_str()) << i;
        // Lookups give the first equal entry.
        const int found = chart.getSampleIDIndex(ids[i].c_str());
        ASSERT_LE(found, static_cast<int>(i));
        ASSERT_EQ(ids[static_cast<std::size_t>(found)], ids[i]);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_STREQ(chart.getSampleNAME(static_cast<int>(i)), names[i].c_str()) << i;
    EXPECT_EQ(chart.getSampleID(static_cast<int>(ids.size())), nullptr);
}

class BrimtalCgatsReference : public ::testing::TestWithParam<const char*> {};

TEST_P(BrimtalCgatsReference, ReadsLikeLittleCms)
{
    const std::string path = GetParam();
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not installed";
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
    const LcmsIt8 it8(path);
    ASSERT_TRUE(it8) << "LittleCMS refuses " << path;
    const int n = it8.samples();
    ASSERT_EQ(chart.GetNrSamples(0), n);

    auto column = [&](const char* a, const char* b,
                      std::vector<std::string>& out) -> const std::vector<std::string>* {
        const char* field = it8.hasField(a) ? a : it8.hasField(b) ? b : nullptr;
        if (!field)
            return nullptr;
        for (int i = 0; i < n; ++i)
            out.push_back(it8.cell(i, field));
        return &out;
    };
    std::vector<std::string> idColumn;
    std::vector<std::string> nameColumn;
    std::vector<std::string> ids;
    std::vector<std::string> names;
    expectedLists(column("SAMPLE_ID", "SampleID", idColumn), column("SAMPLE_NAME", "SampleName", nameColumn),
                  ids, names);
    expectLists(chart, ids, names);

    std::vector<const char*> device;
    if (it8.hasField("CMYK_C"))
        device = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    else if (it8.hasField("RGB_R"))
        device = {"RGB_R", "RGB_G", "RGB_B"};
    ASSERT_EQ(chart.getNrInkChannels(), static_cast<int>(device.size()));
    for (int i = 0; i < n && !device.empty(); ++i) {
        CorvaneCalculator::CVCALC_CColorComposition tints;
        ASSERT_EQ(chart.getSampleCoordinates(i, tints), 0);
        ASSERT_EQ(tints.GetNumComponents(), device.size());
        for (std::size_t k = 0; k < device.size(); ++k)
            ASSERT_NEAR(tints[static_cast<unsigned>(k)], it8.value(i, device[k]), 1e-9)
                << i << " " << device[k];
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrimtalCgatsReference, ::testing::ValuesIn(kFiles));

// The first data set as its text has it: field names and whitespace-separated rows.
struct TextSet {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
};

TextSet firstSet(const std::string& text)
{
    TextSet set;
    std::istringstream in(text);
    std::string line;
    bool format = false;
    bool data = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("BEGIN_DATA_FORMAT", 0) == 0) {
            format = true;
            continue;
        }
        if (line.rfind("END_DATA_FORMAT", 0) == 0) {
            format = false;
            continue;
        }
        if (line.rfind("BEGIN_DATA", 0) == 0) {
            data = true;
            continue;
        }
        if (line.rfind("END_DATA", 0) == 0)
            break;
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) {
            if (w.size() >= 2 && w.front() == '"' && w.back() == '"')
                w = w.substr(1, w.size() - 2);
            tokens.push_back(w);
        }
        if (format)
            set.fields.insert(set.fields.end(), tokens.begin(), tokens.end());
        else if (data && !tokens.empty())
            set.rows.push_back(tokens);
    }
    return set;
}

class BrimtalCgatsReferenceText : public ::testing::TestWithParam<const char*> {};

TEST_P(BrimtalCgatsReferenceText, ReadsAsTheTextSays)
{
    const std::string path = GetParam();
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not installed";
    CErrorHandler handler;
    const CVCALC_TCGats chart(path.c_str(), &handler);
    ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
    const TextSet set = firstSet(TestSupport::readFile(path));
    ASSERT_FALSE(set.rows.empty());
    ASSERT_EQ(chart.GetNrSamples(0), static_cast<int>(set.rows.size()));
    auto column = [&](const char* name, std::vector<std::string>& out) -> const std::vector<std::string>* {
        for (std::size_t f = 0; f < set.fields.size(); ++f)
            if (set.fields[f] == name) {
                for (const auto& row : set.rows)
                    out.push_back(row.at(f));
                return &out;
            }
        return nullptr;
    };
    std::vector<std::string> idColumn;
    std::vector<std::string> nameColumn;
    std::vector<std::string> ids;
    std::vector<std::string> names;
    expectedLists(column("SAMPLE_ID", idColumn), column("SAMPLE_NAME", nameColumn), ids, names);
    expectLists(chart, ids, names);
    for (std::size_t f = 0; f < set.fields.size(); ++f)
        if (set.fields[f] == "CMYK_K" || set.fields[f] == "RGB_B") {
            const std::size_t k = set.fields[f] == "CMYK_K" ? 3 : 2;
            for (std::size_t i = 0; i < set.rows.size(); ++i) {
                CorvaneCalculator::CVCALC_CColorComposition tints;
                ASSERT_EQ(chart.getSampleCoordinates(static_cast<int>(i), tints), 0);
                double expected = 0.0;
                ASSERT_TRUE(NumberText::parseDouble(set.rows[i][f], expected));
                ASSERT_NEAR(tints[static_cast<unsigned>(k)], expected, 1e-9);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Files, BrimtalCgatsReferenceText,
                         ::testing::Values("/usr/share/color/argyll/ref/ColorChecker.ti2",
                                           "/usr/share/color/argyll/ref/FograStrip3.ti1"));

} // namespace
