// The CGATS set loader over small measured charts: sorting of patches, averaging of repeated
// files, the warning of tones without a solid, failures and kept warnings, ink indexes.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CInk.h>

#include <TestSupport/TempDir.h>

#include "CVCALC_CCgats_i.h"
#include "CgatsLoaderCharts.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const std::vector<CVCALC_CInk> kCMYK{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk()};

class BrimtalCgatsLoader : public ::testing::Test {
protected:
    // Loads the files with source 2 (or the given sources) into a fresh worker.
    int load(const std::vector<std::string>& paths, std::vector<int> sources = {})
    {
        if (sources.empty())
            sources.assign(paths.size(), CVCALC_CCgats_i::eSourceImportedMeasurement);
        loader.Init(&inks, "<h1><b><u>Measured Data</u></b></h1>");
        status.assign(paths.size(), "untouched");
        found.clear();
        return loader.loadCGATSFiles(paths, sources, &inks, 4, found, status);
    }

    TestSupport::TempDir dir;
    CErrorHandler handler;
    CVCALC_CCgats_i loader{&handler};
    std::vector<CVCALC_CInk> inks = kCMYK;
    std::set<CVCALC_CInk> found;
    std::vector<std::string> status;
};

TEST_F(BrimtalCgatsLoader, SortsPatchesIntoCollections)
{
    std::vector<Patch> patches = basicPatches();
    patches.push_back({0, 100, 100, 0, 47.0, 68.0, 48.0});  // Red
    patches.push_back({100, 0, 100, 0, 50.0, -65.0, 27.0}); // Green
    patches.push_back({100, 100, 0, 0, 24.0, 22.0, -46.0}); // Blue
    patches.push_back({100, 100, 100, 0, 23.0, 0.0, 0.0});  // CMY solid
    patches.push_back({50, 40, 40, 0, 60.0, 1.0, 0.0});     // a nominal gray
    patches.push_back({50, 50, 0, 100, 10.0, 0.0, 0.0});    // C+M+K: skipped
    patches.push_back({30, 30, 30, 30, 40.0, 0.0, 0.0});    // four inks: skipped
    const std::string path = writeMeasured(dir.path(), "chart.it8", patches);
    ASSERT_EQ(load({path}), 0) << handler.GetEventString();
    EXPECT_EQ(status[0], "");
    EXPECT_EQ(found, (std::set<CVCALC_CInk>(kCMYK.begin(), kCMYK.end())));
    EXPECT_EQ(loader.mPaper.getNumMeasurements(), 1);
    EXPECT_DOUBLE_EQ(loader.mPaper.getLab().L, 95.0);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(loader.mSolids[k].getNumMeasurements(), 1) << k;
        ASSERT_EQ(loader.mTones[k].size(), 3u) << k;
        EXPECT_EQ(loader.GetInkIndex(kCMYK[k]), static_cast<int>(k));
        // Tones are relative to paper and solid: the linear Lab ramp gives its DeltaE fraction.
        EXPECT_NEAR(loader.mTones[k].at(0.5).getDeltaE_PS(), 0.5, 1e-6) << k;
    }
    EXPECT_DOUBLE_EQ(loader.mOverprints[CVCALC_CCgats_i::eRed].getLab().L, 47.0);
    EXPECT_DOUBLE_EQ(loader.mOverprints[CVCALC_CCgats_i::eGreen].getLab().L, 50.0);
    EXPECT_DOUBLE_EQ(loader.mOverprints[CVCALC_CCgats_i::eBlue].getLab().L, 24.0);
    EXPECT_DOUBLE_EQ(loader.mCMYSolid.getLab().L, 23.0);
    // The overprints, the CMY solid and the skipped patches are no grays.
    for (const auto& [composition, sample] : loader.mG7Grays)
        EXPECT_TRUE(composition[0] > 0.0 && composition[0] < 1.0) << composition.toString(0);
    for (const auto& [composition, sample] : loader.mGrayFinderSamples)
        EXPECT_GT(composition[0], 0.0) << composition.toString(0);
    EXPECT_EQ(loader.mSpectral, 0);
}

TEST_F(BrimtalCgatsLoader, EdgeCasesOfSorting)
{
    struct Case {
        const char* what;
        std::vector<Patch> extra;
        int red;         // measurements in the Red overprint
        std::size_t grayFinder;
        int expected;    // result of loadCGATSFiles
        int magentaTones;
    } cases[] = {
        {"C+M+K skipped", {{100, 100, 0, 100, 5.0, 0.0, 0.0}}, 0, 0, 0, 3},
        {"M+Y into Red, not into gray-finder samples", {{0, 100, 100, 0, 47.0, 68.0, 48.0}}, 1, 0, 0, 3},
        {"a P2P25 8-bit gray into the gray-finder samples",
         {{49.8, 40, 40, 0, 55.0, 0.0, 0.0}}, 0, 1, 0, 3},
    };
    for (const Case& c : cases) {
        std::vector<Patch> patches = basicPatches();
        patches.insert(patches.end(), c.extra.begin(), c.extra.end());
        const std::string path = writeMeasured(dir.path(), "edge.it8", patches);
        EXPECT_EQ(load({path}), c.expected) << c.what << ": " << handler.GetEventString();
        EXPECT_EQ(loader.mOverprints[CVCALC_CCgats_i::eRed].getNumMeasurements(), c.red) << c.what;
        EXPECT_EQ(loader.mGrayFinderSamples.size(), c.grayFinder) << c.what;
        EXPECT_EQ(static_cast<int>(loader.mTones[1].size()), c.magentaTones) << c.what;
        EXPECT_EQ(loader.mCMYSolid.getNumMeasurements(), 0) << c.what;
        handler.ClearEvent();
    }
}

TEST_F(BrimtalCgatsLoader, RepeatedFilesAverageAndShareToneKeys)
{
    std::vector<Patch> first = basicPatches();
    std::vector<Patch> second = basicPatches();
    first.push_back({40, 0, 0, 0, 80.0, -10.0, -20.0});
    second.push_back({40.00001, 0, 0, 0, 82.0, -12.0, -22.0});
    second[0].L = 93.0; // paper: the mean is 94
    const std::string a = writeMeasured(dir.path(), "a.it8", first);
    const std::string b = writeMeasured(dir.path(), "b.it8", second);
    ASSERT_EQ(load({a, b}), 0) << handler.GetEventString();
    EXPECT_EQ(loader.mPaper.getNumMeasurements(), 2);
    EXPECT_DOUBLE_EQ(loader.mPaper.getLab().L, 94.0);
    ASSERT_EQ(loader.mTones[0].size(), 4u); // 25, 40, 50, 75
    const CVCALC_CColorSample& forty = loader.mTones[0].at(0.4);
    EXPECT_EQ(forty.getNumMeasurements(), 2);
    EXPECT_DOUBLE_EQ(forty.getLab().L, 81.0);
    EXPECT_DOUBLE_EQ(forty.getLab().b, -21.0);
    EXPECT_EQ(loader.mSolids[2].getNumMeasurements(), 2);
    EXPECT_NE(loader.mReport.find("<p>Number of loaded CGATS files: 2</p>\n"), std::string::npos);
}

TEST_F(BrimtalCgatsLoader, TonesWithoutSolidWarnAndKeepOtherInks)
{
    std::vector<Patch> patches = basicPatches();
    patches.erase(patches.begin() + 2); // the magenta solid
    const std::string path = writeMeasured(dir.path(), "nosolid.it8", patches);
    EXPECT_EQ(load({path}), 1);
    EXPECT_TRUE(handler.hasWarning());
    EXPECT_NE(std::string(handler.GetEventString()).find("Patches for Ink magenta (process) are measured but no solid"),
              std::string::npos)
        << handler.GetEventString();
    EXPECT_EQ(status[0], "");
    EXPECT_TRUE(loader.mTones[1].empty());
    EXPECT_EQ(loader.mSolids[1].getNumMeasurements(), 0);
    EXPECT_EQ(loader.mTones[0].size(), 3u);
    EXPECT_EQ(loader.mSolids[0].getNumMeasurements(), 1);
}

TEST_F(BrimtalCgatsLoader, InkOutsideTheCurveSetContributesNothing)
{
    inks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
    std::vector<Patch> patches = basicPatches();
    patches.push_back({50, 40, 40, 10, 50.0, 0.0, 0.0});
    const std::string path = writeMeasured(dir.path(), "cmy.it8", patches);
    ASSERT_EQ(load({path}), 0) << handler.GetEventString();
    ASSERT_EQ(loader.mTones.size(), 3u);
    EXPECT_EQ(loader.mPaper.getNumMeasurements(), 1);
    for (const auto& [composition, sample] : loader.mG7Grays)
        EXPECT_NE(composition[0], 0.5);
    EXPECT_EQ(found.count(CVCALC_CInk::BlackInk()), 1u); // found in the file all the same
    EXPECT_EQ(loader.GetInkIndex(CVCALC_CInk::BlackInk()), -2);
}

TEST_F(BrimtalCgatsLoader, FailuresWarningsAndSkippedSources)
{
    const std::string good = writeMeasured(dir.path(), "good.it8", basicPatches());
    const std::string good2 = writeMeasured(dir.path(), "good2.it8", basicPatches());
    const std::string missing = (dir.path() / "missing.it8").string();
    const std::string empty =
        writeChart(dir.path(), "empty.it8", chartText({}, {"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K",
                                                           "LAB_L", "LAB_A", "LAB_B"},
                                                      {}));
    // Every file fails: -1 listing each "[ERROR]" text.
    EXPECT_EQ(load({missing, empty}), -1);
    EXPECT_TRUE(handler.hasError());
    const std::string all = handler.GetEventString();
    EXPECT_EQ(all.find("[ERROR]"), 0u) << all;
    EXPECT_NE(all.find("[ERROR]", 1), std::string::npos) << all;
    EXPECT_EQ(status[0].rfind("[ERROR]", 0), 0u);
    EXPECT_EQ(status[1].rfind("[ERROR]", 0), 0u);
    EXPECT_NE(status[1].find("No Samples in CGATS file"), std::string::npos) << status[1];
    EXPECT_EQ(loader.GetInkIndex(CVCALC_CInk::CyanInk()), -2); // set only for a file that loaded
    handler.ClearEvent();

    // One of three fails: 21, the two others are in the collections.
    EXPECT_EQ(load({good, missing, good2}), 21);
    EXPECT_STREQ(handler.GetEventString(), "Not all measurement files could be loaded\n");
    EXPECT_EQ(loader.mPaper.getNumMeasurements(), 2);
    EXPECT_EQ(status[0], "");
    EXPECT_EQ(status[2], "");
    handler.ClearEvent();

    // A warning pending before the load stays pending; a failed file makes it 21.
    handler.SetEvent("caller", 7, CErrorHandler::eWarning, "caller's warning");
    EXPECT_EQ(load({good}), 7);
    EXPECT_NE(std::string(handler.GetEventString()).find("caller's warning"), std::string::npos);
    EXPECT_EQ(load({good, missing}), 21);
    EXPECT_TRUE(handler.hasWarning());
    EXPECT_NE(std::string(handler.GetEventString()).find("caller's warning"), std::string::npos);
    handler.ClearEvent();

    // Sources 0, 3 and 4 are passed over without a report line or status text.
    EXPECT_EQ(load({missing, missing, missing, good}, {0, 3, 4, 2}), 0);
    EXPECT_EQ(status, (std::vector<std::string>{"untouched", "untouched", "untouched", ""}));
    EXPECT_EQ(loader.mReport.find("missing.it8"), std::string::npos);
    EXPECT_EQ(loader.mReport.find("Number of loaded CGATS files"), std::string::npos);
}

TEST_F(BrimtalCgatsLoader, SingleFileResetsAndReportsSpectralState)
{
    const std::string good = writeMeasured(dir.path(), "good.it8", basicPatches());
    loader.Init(&inks, "title");
    EXPECT_EQ(loader.loadCGATSFile(good, 2, 4, 0, 0, &inks), 0);
    EXPECT_EQ(loader.mSpectral, 0);
    // Spectral state: 1 while every file has spectra, 0 after one without.
    const std::string spectral = std::string(HALVORN_TEST_SOURCE_DIR) + "/../fuzz/loader-corpus/spectral.it8";
    EXPECT_EQ(load({spectral}), 0) << handler.GetEventString();
    EXPECT_EQ(loader.mSpectral, 1);
    EXPECT_TRUE(loader.mPaper.hasSpectralData());
    EXPECT_EQ(loader.loadCGATSFiles({good}, {2}, &inks, 4, found, status), 0);
    EXPECT_EQ(loader.mSpectral, 0);
    EXPECT_EQ(loader.loadCGATSFile(good, 2, 4, 0, 0, &inks), 0);
    EXPECT_EQ(loader.mPaper.getNumMeasurements(), 1); // reset before each file
    EXPECT_NE(loader.mReport.find("<pa><u>" + good + "</u></pa>\n"), std::string::npos);
    const std::string missing = (dir.path() / "missing.it8").string();
    EXPECT_LT(loader.loadCGATSFile(missing, 2, 4, 0, 0, &inks), 0);
    EXPECT_NE(std::string(handler.GetEventString()).find("Error loading CGATS file " + missing), std::string::npos)
        << handler.GetEventString();
}

} // namespace
