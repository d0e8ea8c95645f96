// Duplicate samples and mappings, characterisation data (files, layout series, descriptions)
// and processes imported from measured grids.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include <Nucleorin/TCgats.h>
#include <TestSupport/CgatsText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "TestLibrary.h"

using namespace ColvarinTest;
using Rows = TCgats::Rows;

namespace {

TEST(ColvarinCgatsDuplicates, MergeWithinTolerance)
{
    const Rows cmyk = {{10, 20, 30, 40}, {10.05, 20, 30, 40}, {10.1, 20, 30, 40}, {50, 50, 50, 50}};
    const Rows lab = {{50, 1, 2}, {51, 1, 2}, {52, 1, 2}, {30, 0, 0}};
    const TCgats chart(100.0, 0.0, cmyk, lab, {}, {}, {}, {}, {}, 0, 0, 0, false);
    char error[256] = "";
    auto reduced = TCMS_CGATSRemoveDuplicates(&chart, error);
    ASSERT_TRUE(reduced) << error;
    ASSERT_EQ(reduced->GetNrSamples(0), 3);
    double v[4], l[3];
    reduced->GetCoordinates(0, 1, v);
    EXPECT_DOUBLE_EQ(v[0], 10.1); // 0.1 apart: kept
    reduced->GetLab(0, 1, l);
    EXPECT_DOUBLE_EQ(l[0], 52.0);
    EXPECT_TRUE(reduced->IsCMYKDefined(0));

    const auto mapping = TCMS_CGATSCreateMapping(reduced.get(), &chart, error);
    EXPECT_EQ(mapping, (std::vector<std::set<int>>{{0, 1}, {1, 2}, {3}}));

    // Device values read from the chart as percent, whatever their field form.
    const TCgats other(100.0, 0.0, {{50.08, 50, 50, 50}, {0, 0, 0, 0}}, {}, {}, {}, {}, {}, {}, 0, 0, 0, true);
    EXPECT_EQ(TCMS_CGATSCreateMapping(&other, &chart, error), (std::vector<std::set<int>>{{3}, {}}));

    const TCgats three(100.0, 0.0, {{1, 2, 3}}, {}, {}, {}, {}, {}, {}, 0, 0, 0, true);
    EXPECT_TRUE(TCMS_CGATSCreateMapping(&three, &chart, error).empty());
    EXPECT_NE(std::string(error), "");
    EXPECT_FALSE(TCMS_CGATSRemoveDuplicates(nullptr, error));
    const TCgats broken("/no/such/chart.it8");
    EXPECT_FALSE(TCMS_CGATSRemoveDuplicates(&broken, nullptr));
}

// Colours of the test grid: a smooth function of the device percentages.
std::vector<double> labOf(const std::vector<double>& p)
{
    return {92.0 - 0.3 * p[0] - 0.35 * p[1] - 0.1 * p[2], -0.3 * p[0] + 0.6 * p[1] - 0.05 * p[2],
            -0.4 * p[0] - 0.1 * p[1] + 0.8 * p[2] - 2.0};
}

std::vector<double> xyzOf(const std::vector<double>& lab)
{
    const cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsCIEXYZ x;
    cmsLab2XYZ(cmsD50_XYZ(), &x, &l);
    return {x.X * 100, x.Y * 100, x.Z * 100};
}

// A CMY grid: cyan and magenta at 0, 50, 100 %, yellow at 0 and 100 %, in a shuffled order.
Rows gridChart(Rows& lab)
{
    Rows device;
    for (double y : {0.0, 100.0})
        for (double m : {0.0, 50.0, 100.0})
            for (double c : {0.0, 50.0, 100.0})
                device.push_back({c, m, y});
    std::vector<std::size_t> order(device.size());
    std::iota(order.begin(), order.end(), 0);
    std::reverse(order.begin(), order.end());
    std::rotate(order.begin(), order.begin() + 5, order.end());
    Rows shuffled;
    lab.clear();
    for (std::size_t i : order) {
        shuffled.push_back(device[i]);
        lab.push_back(labOf(device[i]));
    }
    return shuffled;
}

TEST(ColvarinImportCgats, CompleteGridImports)
{
    Rows lab;
    const Rows device = gridChart(lab);
    const TCgats chart(100.0, 0.0, device, lab, {}, {}, {}, {}, {}, 0, 0, 0, true);
    ASSERT_EQ(chart.GetErrorCode(), 0);
    std::vector<int> index;
    TProcPtr p = TCMS_ProcNewImportCGATS(demo(), &chart, 0, "tempLayoutProfile", 0, &index, nullptr, TCMS::ProcInfo());
    ASSERT_TRUE(p) << TCMS_GetLastError();
    EXPECT_STREQ(TCMS_ProcGetName(p), "tempLayoutProfile");
    EXPECT_EQ(TCMS_ProcGetNrInks(p), 3);
    EXPECT_EQ(TCMS_ProcGetKind(p), kTCMS_ProcMeasured);

    // The index map is a permutation of the chart's samples.
    std::vector<int> sorted = index;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(18);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_EQ(sorted, all);

    TProcFileDataPtr data = TCMS_ProcGetProcFileDataCopy(p);
    ASSERT_TRUE(data);
    EXPECT_EQ(TCMS_ProcFileDataGetNrOfSeries(data), 1);
    EXPECT_EQ(TCMS_ProcFileDataGetNrOfExtendedSeries(data), 0);
    EXPECT_EQ(TCMS_ProcFileDataGetNrOfInksInGamutPart(data, 0), 3);
    EXPECT_EQ(TCMS_ProcFileDataGetSeriesEnd(data, 0), 18);
    int n = 0;
    const int* r = TCMS_ProcFileDataGetResolutions(data, &n, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[1], 3);
    double white[3];
    ASSERT_EQ(TCMS_ProcFileDataGetWhite(data, white), 0);
    const auto paper = xyzOf(labOf({0, 0, 0}));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(white[c], paper[static_cast<std::size_t>(c)], 1e-6);
    for (int i = 0; i < 18; ++i) {
        int count = 0;
        const double* d = TCMS_ProcFileDataGetDeviceCoord(data, i, &count);
        ASSERT_TRUE(d);
        ASSERT_EQ(count, 3);
        const auto& source = device[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
        double xyz[3];
        ASSERT_EQ(TCMS_ProcFileDataGetMeasurement(data, i, xyz), 0);
        const auto expected = xyzOf(lab[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])]);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(d[c], (100.0 - source[static_cast<std::size_t>(c)]) / 100.0, 1e-12);
            EXPECT_NEAR(xyz[c], expected[static_cast<std::size_t>(c)], 1e-6);
        }
    }
    // Paper first, then the first channel changing fastest.
    EXPECT_EQ(std::vector<double>(TCMS_ProcFileDataGetDeviceCoord(data, 1, &n), TCMS_ProcFileDataGetDeviceCoord(data, 1, &n) + 3),
              (std::vector<double>{0.5, 1.0, 1.0}));
    EXPECT_EQ(TCMS_ProcFileDataGetDeviceCoord(data, 18, &n), nullptr);

    // The process gives the measured colours at the grid points and interpolates between.
    const double at[] = {0.5, 0.0, 1.0};
    double got[3];
    ASSERT_EQ(TCMS_ProcToLAB(p, at, got, nullptr, 1), 0);
    const auto want = labOf({50, 100, 0});
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[static_cast<std::size_t>(c)], 1e-6);
    const double between[] = {0.75, 1.0, 1.0}; // 25 % cyan: half way in XYZ
    ASSERT_EQ(TCMS_ProcToXYZ(p, between, got, nullptr, 1), 0);
    const auto a = xyzOf(labOf({0, 0, 0})), b = xyzOf(labOf({50, 0, 0}));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], (a[static_cast<std::size_t>(c)] + b[static_cast<std::size_t>(c)]) / 2, 1e-6);
}

TEST(ColvarinImportCgats, OtherChartsGiveNull)
{
    Rows lab;
    Rows device = gridChart(lab);
    // A duplicate 0.05 apart still makes a complete grid; the first sample stands for it.
    Rows withDuplicate = device, duplicateLab = lab;
    withDuplicate.push_back({50.05, 0, 0});
    duplicateLab.push_back(labOf({50, 0, 0}));
    const TCgats duplicated(100.0, 0.0, withDuplicate, duplicateLab, {}, {}, {}, {}, {}, 0, 0, 0, true);
    std::vector<int> index;
    EXPECT_TRUE(TCMS_ProcNewImportCGATS(demo(), &duplicated, 0, "x", 0, &index, nullptr, TCMS::ProcInfo()));
    EXPECT_EQ(index.size(), 18u);

    Rows missing = device, missingLab = lab;
    missing.pop_back();
    missingLab.pop_back();
    const TCgats incomplete(100.0, 0.0, missing, missingLab, {}, {}, {}, {}, {}, 0, 0, 0, true);
    EXPECT_FALSE(TCMS_ProcNewImportCGATS(demo(), &incomplete, 0, "x", 0, nullptr, nullptr, TCMS::ProcInfo()));

    Rows noWhite = device;
    for (auto& row : noWhite)
        row[0] = row[0] == 0 ? 10 : row[0];
    const TCgats white(100.0, 0.0, noWhite, lab, {}, {}, {}, {}, {}, 0, 0, 0, true);
    EXPECT_FALSE(TCMS_ProcNewImportCGATS(demo(), &white, 0, "x", 0, nullptr, nullptr, TCMS::ProcInfo()));

    const TCgats noColour(100.0, 0.0, device, {}, {}, {}, {}, {}, {}, 0, 0, 0, true);
    EXPECT_FALSE(TCMS_ProcNewImportCGATS(demo(), &noColour, 0, "x", 0, nullptr, nullptr, TCMS::ProcInfo()));
    EXPECT_FALSE(TCMS_ProcNewImportCGATS(demo(), nullptr, 0, "x", 0, nullptr, nullptr, TCMS::ProcInfo()));
}

TEST(ColvarinImportCgats, StoredProcessIsCataloguedUntilRemoved)
{
    TestSupport::TempDir writable;
    TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
    ASSERT_TRUE(library);
    Rows lab;
    const TCgats chart(100.0, 0.0, gridChart(lab), lab, {}, {}, {}, {}, {}, 0, 0, 0, true);
    const std::string name = TCMS_ProcGetUniqueName(library, "tempLayoutProfile");
    TCMS::ProcInfo info;
    info.inkSet = 1;
    ASSERT_TRUE(TCMS_ProcNewImportCGATS(library, &chart, 0, name.c_str(), 1, nullptr, nullptr, info))
        << TCMS_GetLastError();
    EXPECT_EQ(TCMS_ProcGetUniqueName(library, "tempLayoutProfile"), "tempLayoutProfile_1");
    TProcPtr stored = TCMS_ProcDBNew(library, name.c_str());
    ASSERT_TRUE(stored) << TCMS_GetLastError();
    EXPECT_EQ(TCMS_ProcGetKind(stored), kTCMS_ProcMeasured);
    EXPECT_EQ(TCMSDB_ProcGetInkSetNumber(library, name.c_str()), 1);
    const double at[] = {0.5, 0.0, 1.0};
    double got[3];
    ASSERT_EQ(TCMS_ProcToLAB(stored, at, got, nullptr, 1), 0);
    const auto want = labOf({50, 100, 0});
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[static_cast<std::size_t>(c)], 1e-6);
    EXPECT_TRUE(TCMS_ProcGetProcFileDataCopy(stored));
    EXPECT_TRUE(std::filesystem::exists(writable / "processes" / "tempLayoutProfile.proc"));
    ASSERT_EQ(TCMSDB_ProcRem(library, name.c_str()), 0) << TCMS_GetLastError();
    EXPECT_FALSE(TCMS_ProcDBNew(library, name.c_str()));
    EXPECT_FALSE(std::filesystem::exists(writable / "processes" / "tempLayoutProfile.proc"));
    EXPECT_FALSE(std::filesystem::exists(writable / "processes" / "tempLayoutProfile.res"));
}

TEST(ColvarinProcFileDataLocale, FileRoundTripAndDescription)
{
    TestSupport::TempDir dir;
    Rows lab;
    const Rows device = gridChart(lab);
    const TCgats chart(100.0, 0.0, device, lab, {}, {}, {}, {}, {}, 0, 0, 0, true);
    TProcFileDataPtr data =
        TCMS_ProcGetProcFileDataCopy(TCMS_ProcNewImportCGATS(demo(), &chart, 0, "x", 0, nullptr, nullptr, TCMS::ProcInfo()));
    ASSERT_TRUE(data);
    const std::string path = (dir / "grid.proc").string();
    ASSERT_EQ(TCMS_ProcFileDataSave(data, path.c_str()), 0);
    TProcFileDataPtr back = TCMS_ProcFileDataNew(demo(), path.c_str());
    ASSERT_TRUE(back) << TCMS_GetLastError();
    ASSERT_EQ(TCMS_ProcFileDataGetNrOfMeasurements(back), 18);
    EXPECT_EQ(TCMS_ProcFileDataGetSeriesEnd(back, 0), 18);
    for (int i = 0; i < 18; ++i) {
        int n = 0;
        double a[3], b[3];
        TCMS_ProcFileDataGetMeasurement(data, i, a);
        TCMS_ProcFileDataGetMeasurement(back, i, b);
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(a[c], b[c]);
            EXPECT_NEAR(TCMS_ProcFileDataGetDeviceCoord(data, i, &n)[c], TCMS_ProcFileDataGetDeviceCoord(back, i, &n)[c],
                        1e-12);
        }
    }
    // LittleCMS reads the file as CGATS with our keywords.
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
    ASSERT_TRUE(it8);
    EXPECT_STREQ(cmsIT8GetProperty(it8, "PROC_SERIES_1_RESOLUTIONS"), "3, 3");
    cmsIT8Free(it8);

    // The demo print process names its characterisation data.
    TProcFileDataPtr demoData = TCMS_ProcFileDataDBNew(demo(), "FOGRA39L coated");
    ASSERT_TRUE(demoData) << TCMS_GetLastError();
    EXPECT_EQ(TCMS_ProcFileDataGetNrOfMeasurements(demoData), 192);
    EXPECT_EQ(TCMS_ProcFileDataGetInkSet(demoData), 0);
    // Saved again, data gives its device values as its file does (10, not 9.999999999999998), and
    // LittleCMS reads those texts.
    // Tints such as 10 % are the ones that conversions there and back change.
    const std::string demoText = [] {
        std::string text = TestSupport::readFile(TestSupport::dataDir() / "cms" / "processes" / "FOGRA39L.proc");
        for (const auto& [from, to] : {std::pair<const char*, const char*>{"\n2 40 0 0 0 ", "\n2 10 0 0 0 "},
                                       {"\n3 70 0 0 0 ", "\n3 20 0 0 0 "},
                                       {"\n6 40 40 0 0 ", "\n6 55 2.5 0 0 "}})
            text.replace(text.find(from), std::strlen(from), to);
        return text;
    }();
    TestSupport::writeFile(dir / "tints.proc", demoText);
    const TProcFileDataPtr tints = TCMS_ProcFileDataNew(demo(), (dir / "tints.proc").string().c_str());
    ASSERT_TRUE(tints) << TCMS_GetLastError();
    const std::string saved = (dir / "demo.proc").string();
    ASSERT_EQ(TCMS_ProcFileDataSave(tints, saved.c_str()), 0);
    cmsHANDLE savedIt8 = cmsIT8LoadFromFile(nullptr, saved.c_str());
    ASSERT_TRUE(savedIt8);
    for (const char* ink : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}) {
        const std::vector<std::string> texts = TestSupport::cgatsFieldTexts(TestSupport::readFile(saved), ink);
        ASSERT_EQ(texts, TestSupport::cgatsFieldTexts(demoText, ink)) << ink;
        for (int row = 0; row < 192; row += 7)
            EXPECT_STREQ(cmsIT8GetData(savedIt8, std::to_string(row + 1).c_str(), ink), texts[row].c_str()) << ink;
    }
    cmsIT8Free(savedIt8);
    EXPECT_TRUE(TCMS_ProcGetProcFileDataCopy(TCMS_ProcDBNew(demo(), "FOGRA39L coated")));
    EXPECT_FALSE(TCMS_ProcFileDataDBNew(demo(), "Lab"));
    EXPECT_FALSE(TCMS_ProcGetProcFileDataCopy(TCMS_ProcDBNew(demo(), "Lab")));

    // Series that do not hold the patches are refused.
    TestSupport::writeFile(dir / "bad.proc", "CGATS.17\nKEYWORD \"PROC_SERIES\"\nPROC_SERIES \"1\"\n"
                                              "KEYWORD \"PROC_SERIES_1_INKS\"\nPROC_SERIES_1_INKS \"2\"\n"
                                              "KEYWORD \"PROC_SERIES_1_RESOLUTIONS\"\nPROC_SERIES_1_RESOLUTIONS \"65536 65536\"\n"
                                              "KEYWORD \"PROC_SERIES_1_EXTENDED\"\nPROC_SERIES_1_EXTENDED \"0\"\n"
                                              "NUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G\nEND_DATA_FORMAT\n"
                                              "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 0\nEND_DATA\n");
    EXPECT_FALSE(TCMS_ProcFileDataNew(demo(), (dir / "bad.proc").string().c_str()));
    EXPECT_FALSE(TCMS_ProcFileDataNew(demo(), (dir / "none.proc").string().c_str()));
}

TEST(ColvarinProcFileData, FromLayoutSeries)
{
    TProcFileDataPtr data = TCMS_ProcFileDataNew(demo(), 1, 1, 3, {{1, 2, 0}}, {2}, {{0.9, 0.5}}, {{2, 3}},
                                                 {{{0.2, 0.8}, {0.1, 0.4, 0.7}}});
    ASSERT_TRUE(data) << TCMS_GetLastError();
    EXPECT_EQ(TCMS_ProcFileDataGetNrOfMeasurements(data), 13);
    EXPECT_EQ(TCMS_ProcFileDataGetNrOfInksInGamutPart(data, 0), 3);
    EXPECT_EQ(TCMS_ProcFileDataGetSeriesEnd(data, 0), 13);
    int n = 0;
    const double* first = TCMS_ProcFileDataGetDeviceCoord(data, 0, &n);
    EXPECT_EQ(std::vector<double>(first, first + 3), (std::vector<double>{0.7, 0.7, 0.5}));
    const double* last = TCMS_ProcFileDataGetDeviceCoord(data, 12, &n);
    EXPECT_EQ(std::vector<double>(last, last + 3), (std::vector<double>{0.2, 0.2, 0.9}));
    double xyz[3];
    EXPECT_NE(TCMS_ProcFileDataGetMeasurement(data, 0, xyz), 0);
    EXPECT_NE(TCMS_ProcFileDataGetWhite(data, xyz), 0);
    EXPECT_EQ(TCMS_ProcFileDataGetInkSet(data), 1);
    // Lists shorter than their counts are refused.
    EXPECT_FALSE(TCMS_ProcFileDataNew(demo(), 1, 1, 3, {{1, 2, 0}}, {2}, {{0.9}}, {{2, 3}}, {{{0.2, 0.8}}}));
    EXPECT_FALSE(TCMS_ProcFileDataNew(demo(), 1, 2, 3, {{1, 2, 0}}, {1}, {{0.9}}, {{1}}, {{{0.2}}}));
}

} // namespace
