// Print profiles loaded from the demo process "FOGRA39L coated" (checked against LittleCMS's
// absolute colorimetric transform of its ICC profile) and from the characterisation data
// "FOGRA39L.txt"; failures of the process and the gray-finder patch rule.
#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CProfile_i.h"
#include "CgatsTestCharts.h"
#include "ProfileTestProcess.h"
#include "TestEnvironment.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const char* const kProcess = "FOGRA39L coated";

std::string iccPath()
{
    return (TestSupport::dataDir() / "cms" / "profiles" / "FOGRA39L.icc").string();
}

// Lab that LittleCMS gives for CMYK percent with the absolute colorimetric intent (transicc -t3).
CVCALC_CLab lcmsLab(double c, double m, double y, double k)
{
    const CNumericLocale locale;
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(iccPath().c_str(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(cmyk, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    const double in[4] = {c, m, y, k};
    cmsCIELab out{};
    cmsDoTransform(t, in, &out, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(cmyk);
    return CVCALC_CLab(out.L, out.a, out.b);
}

const std::vector<CVCALC_CInk> kCMYK{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk()};

struct Loaded {
    int result = 0;
    CVCALC_CColorSample paper;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_CColorSample cmySolid;
    CVCALC_ProfilePatches grays;
    std::string conditions, source, detail;
};

class BrimtalProfileLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVCALC_CFileSpecs::GetInstance()->SetCharsetTarget_Path(layoutFolder());
    }
    Loaded load(const std::string& name, const std::vector<CVCALC_CInk>& inks = kCMYK, int mode = 1)
    {
        handler.SetDetailLevel(1);
        Loaded l;
        l.result = profile.LoadProfile(name, inks, mode, l.paper, l.solids, l.ramps, l.cmySolid, l.grays,
                                       &l.conditions, &l.source, &l.detail);
        return l;
    }
    void expectEmpty() const
    {
        EXPECT_TRUE(profile.mInks.empty());
        EXPECT_TRUE(profile.mProfilePatches.empty());
        EXPECT_TRUE(profile.mProfileName.empty());
        EXPECT_TRUE(profile.mProfileInfoHtml.empty());
        EXPECT_TRUE(profile.mInkInfoHtml.empty());
    }

    // Appended lines are kept from detail level 1 on; clearing returns the level to 0.
    void clear()
    {
        handler.ClearEvent();
        handler.SetDetailLevel(1);
    }

    CErrorHandler handler{1};
    CVCALC_CProfile_i profile{&handler};
};

TEST_F(BrimtalProfileLoad, FromProcessAgainstLittleCms)
{
    const Loaded l = load(kProcess);
    ASSERT_EQ(l.result, 0) << handler.GetEventString();
    EXPECT_EQ(l.source, "From ICC Profile");
    EXPECT_EQ(l.conditions.rfind("D50", 0), 0u) << l.conditions;
    EXPECT_NE(l.conditions.find(", Geometry: 45/0"), std::string::npos) << l.conditions;
    EXPECT_TRUE(l.detail.empty());
    EXPECT_FALSE(profile.mHasSpectralData); // a process gives colours, no spectra

    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    for (int k = 0; k <= 20; ++k) {
        for (unsigned int i = 0; i < 4; ++i)
            EXPECT_EQ(profile.mProfilePatches.count(CVCALC_CColorComposition(4, i, k / 20.0)), 1u) << i << " " << k;
        EXPECT_EQ(profile.mProfilePatches.count(finder->GetGrayComposition(k / 20.0, 4)), 1u) << k;
    }
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(l.ramps[i].size(), 19u);
    EXPECT_EQ(l.grays.size(), 19u); // cyan strictly between 0 and 1
    for (const auto& [composition, sample] : l.grays)
        EXPECT_TRUE(composition[0] > 0.0 && composition[0] < 1.0);

    struct Expected {
        const char* what;
        const CVCALC_CColorSample& sample;
        double c, m, y, k;
    } expected[] = {{"paper", l.paper, 0, 0, 0, 0},
                    {"cyan", l.solids[0], 100, 0, 0, 0},
                    {"magenta", l.solids[1], 0, 100, 0, 0},
                    {"yellow", l.solids[2], 0, 0, 100, 0},
                    {"black", l.solids[3], 0, 0, 0, 100},
                    {"M+Y", profile.mOverprintMY, 0, 100, 100, 0},
                    {"C+Y", profile.mOverprintCY, 100, 0, 100, 0},
                    {"C+M", profile.mOverprintCM, 100, 100, 0, 0},
                    {"CMY", l.cmySolid, 100, 100, 100, 0}};
    for (const Expected& e : expected) {
        ASSERT_GT(e.sample.getNumMeasurements(), 0) << e.what;
        const CVCALC_CLab reference = lcmsLab(e.c, e.m, e.y, e.k);
        EXPECT_LT(e.sample.getLab().CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, reference), 1.0)
            << e.what << ": " << e.sample.getLab().toString() << " vs " << reference.toString();
    }
    // Ink info: the paper and one entry per ink with a channel.
    EXPECT_EQ(profile.mInkInfoHtml.rfind("<p>Ink Info:<ul><li><b>Paper:</b><br/>", 0), 0u);
    EXPECT_NE(profile.mInkInfoHtml.find("<li><b>cyan [process]</b><br/>"), std::string::npos);
    EXPECT_NE(profile.mProfileInfoHtml.find(
                  "<tr><td class='lbl'>Has Spectral Data:</td><td class='val'>NO</td></tr>\n"
                  "</table></p>"),
              std::string::npos);
    EXPECT_EQ(profile.toString(0, "x", "y"), "");
    EXPECT_EQ(profile.toString(1, nullptr, nullptr).rfind("Profile:\n\tComposition 0.00000 0.00000 0.00000 0.00000 ,Lab ", 0),
              0u);
}

TEST_F(BrimtalProfileLoad, HeaderRowsAsLittleCmsReadsThem)
{
    ASSERT_EQ(load(kProcess).result, 0) << handler.GetEventString();
    const CNumericLocale locale;
    cmsHPROFILE icc = cmsOpenProfileFromFile(iccPath().c_str(), "r");
    ASSERT_NE(icc, nullptr);
    auto text = [](cmsUInt32Number sig) {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            const char c = static_cast<char>((sig >> (24 - 8 * i)) & 0xFF);
            s += c ? c : ' ';
        }
        return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    const cmsUInt32Number version = cmsGetEncodedICCversion(icc);
    struct tm created {};
    ASSERT_TRUE(cmsGetHeaderCreationDateTime(icc, &created));
    const std::string bytes = TestSupport::readFile(iccPath());
    const std::string cmm = text((cmsUInt32Number(static_cast<unsigned char>(bytes[4])) << 24) |
                                 (cmsUInt32Number(static_cast<unsigned char>(bytes[5])) << 16) |
                                 (cmsUInt32Number(static_cast<unsigned char>(bytes[6])) << 8) |
                                 cmsUInt32Number(static_cast<unsigned char>(bytes[7])));
    const std::string rows[] = {
        "<tr><td class='lbl'>Is Zandor ICC Profile:</td><td class='val'>No</td></tr>\n",
        "<tr><td class='lbl'>Creator:</td><td class='val'>" + text(cmsGetHeaderCreator(icc)) + "</td></tr>\n",
        "<tr><td class='lbl'>Version:</td><td class='val'>" + std::to_string(version >> 24) + "." +
            std::to_string((version >> 20) & 0xF) + "</td></tr>\n",
        "<tr><td class='lbl'>Profile Class:</td><td class='val'>" + text(cmsGetDeviceClass(icc)) + "</td></tr>\n",
        "<tr><td class='lbl'>Device Color Space:</td><td class='val'>" + text(cmsGetColorSpace(icc)) + "</td></tr>\n",
        "<tr><td class='lbl'>Profile Connection Space:</td><td class='val'>" + text(cmsGetPCS(icc)) + "</td></tr>\n",
        "<tr><td class='lbl'>CMM Signature:</td><td class='val'>" + cmm + "</td></tr>\n",
        "<tr><td class='lbl'>Creation date:</td><td class='val'>" + std::to_string(created.tm_year + 1900) + "-" +
            std::to_string(created.tm_mon + 1) + "-" + std::to_string(created.tm_mday) + " " +
            std::to_string(created.tm_hour) + ":" + std::to_string(created.tm_min) + ":" +
            std::to_string(created.tm_sec) + "</td></tr>\n"};
    cmsCloseProfile(icc);
    std::string all;
    for (const std::string& r : rows)
        all += r;
    EXPECT_NE(profile.mProfileInfoHtml.find("<pa><b>FOGRA39L coated</b></pa>\n<table class='lbl'>" + all),
              std::string::npos)
        << profile.mProfileInfoHtml;
    EXPECT_NE(profile.mProfileInfoHtml.find("<tr><td class='lbl'>Chart Name:</td><td class='val'>IT8.7/4 (FOGRA39L)</td></tr>\n"),
              std::string::npos);
}

TEST_F(BrimtalProfileLoad, WantedInksAndPatchSetModes)
{
    // Orange among the first four wanted inks: not all process inks.
    std::vector<CVCALC_CInk> orangeFirst{CVCALC_CInk::OrangeInk()};
    orangeFirst.insert(orangeFirst.end(), kCMYK.begin(), kCMYK.end());
    EXPECT_EQ(load(kProcess, orangeFirst).result, -907);
    EXPECT_NE(std::string(handler.GetEventString()).find("Profile <FOGRA39L coated> does not contain all process inks."),
              std::string::npos);
    expectEmpty();
    clear();

    // Orange last and missing: no channel, no ramp, no solid, no ink-info entry.
    std::vector<CVCALC_CInk> orangeLast = kCMYK;
    orangeLast.push_back(CVCALC_CInk::OrangeInk());
    const Loaded l = load(kProcess, orangeLast);
    ASSERT_EQ(l.result, 0) << handler.GetEventString();
    EXPECT_EQ(profile.mInkIndexes[4], -1);
    EXPECT_EQ(profile.GetInkIndex(CVCALC_CInk::OrangeInk()), -1);
    EXPECT_TRUE(l.ramps[4].empty());
    EXPECT_EQ(l.solids[4].getNumMeasurements(), 0);
    EXPECT_EQ(profile.mInkInfoHtml.find("Orange"), std::string::npos);
    EXPECT_TRUE(profile.GetGrayFinderPatches()->empty()); // mode 1

    // Fewer than three inks are refused.
    EXPECT_EQ(load(kProcess, {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk()}).result, -907);
    expectEmpty();
    clear();

    for (const int mode : {3, 4}) {
        ASSERT_EQ(load(kProcess, kCMYK, mode).result, 0) << handler.GetEventString();
        EXPECT_GE(profile.GetGrayFinderPatches()->size(), 175u) << mode;
        for (const auto& [composition, sample] : *profile.GetGrayFinderPatches())
            EXPECT_EQ(composition.GetNumComponents(), 3u);
    }
}

TEST_F(BrimtalProfileLoad, ProcessThatStopsAnswering)
{
    // Samples of a full load in mode 1: the composition set, then the paper, the four solids
    // and the CMY solid; mode 3 asks for the gray-finder patches after them.
    long base = 0;
    {
        const ScopedSampleBudget count(-1);
        ASSERT_EQ(load(kProcess).result, 0);
        base = samplesAnswered();
    }
    ASSERT_GT(base, 100);
    {
        const ScopedSampleBudget budget(base + 175);
        ASSERT_EQ(load(kProcess, kCMYK, 3).result, 0) << handler.GetEventString();
        EXPECT_EQ(profile.GetGrayFinderPatches()->size(), 175u);
        EXPECT_FALSE(handler.hasEvent()); // the gray-finder failure is only printed
    }
    {
        const ScopedSampleBudget budget(base + 174);
        ASSERT_EQ(load(kProcess, kCMYK, 3).result, 0) << handler.GetEventString();
        EXPECT_TRUE(profile.GetGrayFinderPatches()->empty());
    }
    // The samples of the load fail: the load fails and the profile is empty.
    {
        const ScopedSampleBudget budget(20);
        EXPECT_LT(load(kProcess).result, 0);
        EXPECT_NE(std::string(handler.GetEventString()).find("Could not read profile sample"), std::string::npos);
        EXPECT_NE(std::string(handler.GetEventString()).find("Error in LoadSamplesFromProc() for Profile <FOGRA39L coated>"),
                  std::string::npos)
            << handler.GetEventString();
        expectEmpty();
        clear();
    }
    // The process stops after the composition set and the paper: no solid of cyan (-108).
    {
        const ScopedSampleBudget budget(base - 5);
        EXPECT_EQ(load(kProcess).result, -108) << handler.GetEventString();
        EXPECT_NE(std::string(handler.GetEventString()).find("No patch for solid ink cyan (process) found in Profile <FOGRA39L coated>"),
                  std::string::npos)
            << handler.GetEventString();
        expectEmpty();
        clear();
    }
    // GetSample gives no sample when the process gives no values.
    ASSERT_EQ(load(kProcess).result, 0);
    {
        const ScopedSampleBudget none(0);
        CVCALC_CColorSample sample;
        EXPECT_FALSE(profile.GetSample(CVCALC_CColorComposition(4, 0, 0.5), sample));
        EXPECT_EQ(sample.getNumMeasurements(), 0);
    }
}

TEST_F(BrimtalProfileLoad, ToneResolutionAndSampleCount)
{
    ASSERT_EQ(load(kProcess).result, 0);
    CVCALC_CColorSample quantised;
    ASSERT_TRUE(profile.GetSample(CVCALC_CColorComposition(4, 1, 128.0 / 255.0), quantised));
    {
        const ScopedEnv env("CVCALC_TONERESOLUTION", std::string("256"));
        ASSERT_EQ(load(kProcess).result, 0);
        const CVCALC_CColorSample& stored = profile.mProfilePatches.at(CVCALC_CColorComposition(4, 1, 0.5));
        EXPECT_NEAR(stored.getLab().L, quantised.getLab().L, 1e-9);
        EXPECT_NEAR(stored.getLab().a, quantised.getLab().a, 1e-9);
    }
    CVCALC_CColorSample half;
    ASSERT_TRUE(profile.GetSample(CVCALC_CColorComposition(4, 1, 0.5), half));
    for (const char* resolution : {"1", "0"}) {
        const ScopedEnv env("CVCALC_TONERESOLUTION", std::string(resolution));
        ASSERT_EQ(load(kProcess).result, 0) << resolution;
        EXPECT_NEAR(profile.mProfilePatches.at(CVCALC_CColorComposition(4, 1, 0.5)).getLab().L, half.getLab().L, 1e-9)
            << resolution;
    }
    // No sample count: no ramps and no grays, but paper and solids through the process.
    for (const char* count : {"0", "-1"}) {
        const ScopedEnv env("CVCALC_DEFNUMESAMPLES", std::string(count));
        const Loaded l = load(kProcess);
        ASSERT_EQ(l.result, 0) << count << ": " << handler.GetEventString();
        EXPECT_TRUE(l.ramps[0].empty());
        EXPECT_EQ(profile.mProfilePatches.size(), 3u) << count; // the overprints
        EXPECT_GT(l.paper.getNumMeasurements(), 0);
        EXPECT_GT(l.solids[3].getNumMeasurements(), 0);
    }
    {
        const ScopedEnv env("CVCALC_DEFNUMESAMPLES", std::string("4"));
        const Loaded l = load(kProcess);
        ASSERT_EQ(l.result, 0);
        EXPECT_EQ(l.ramps[2].size(), 3u);
    }
}

TEST_F(BrimtalProfileLoad, FromCharacterisationData)
{
    const Loaded l = load("FOGRA39L.txt", kCMYK, 4);
    ASSERT_GE(l.result, 0) << handler.GetEventString();
    EXPECT_EQ(l.conditions, "From CGATS");
    EXPECT_EQ(l.source, "From CGATS");
    EXPECT_EQ(l.detail, "From CGATS");
    EXPECT_FALSE(profile.mHasSpectralData);
    EXPECT_TRUE(profile.mOwnSamples);
    EXPECT_EQ(profile.mProfileName, "FOGRA39L.txt");
    EXPECT_EQ(profile.mInkIndexes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(profile.GetExternalProc());
    EXPECT_NEAR(l.paper.getLab().L, 95.0, 0.05);
    std::set<long> cyanSteps; // the file's cyan-only tints strictly between 0 and 100 %
    {
        const LcmsIt8 it8((TestSupport::dataDir() / "mondavel" / "FOGRA39L.txt").string());
        for (int i = 0; i < it8.samples(); ++i) {
            const double c = it8.value(i, "CMYK_C");
            if (c > 0 && c < 100 && it8.value(i, "CMYK_M") == 0 && it8.value(i, "CMYK_Y") == 0 &&
                it8.value(i, "CMYK_K") == 0)
                cyanSteps.insert(std::lround(c * 1000));
        }
    }
    EXPECT_EQ(l.ramps[0].size(), cyanSteps.size());
    EXPECT_GT(l.solids[3].getNumMeasurements(), 0);
    EXPECT_NE(profile.mProfileInfoHtml.find("<li><b>DESCRIPTOR:</b> FOGRA39L</li>"), std::string::npos)
        << profile.mProfileInfoHtml;
    EXPECT_NE(profile.mLoaderReportHtml.find("Inks used for CurveSet"), std::string::npos);
    CVCALC_CColorSample solid;
    EXPECT_TRUE(profile.GetSample(CVCALC_CColorComposition(4, 0, 1.0), solid));
    EXPECT_DOUBLE_EQ(solid.getLab().L, l.solids[0].getLab().L);
    // A characterisation profile accepts the change operations.
    EXPECT_EQ(profile.ChangeProfilePatchValues({CVCALC_CColorComposition(4, 0, 0.33)}, {l.paper}), 0);

    // Exact first, then ignoring case; the extension test stays case-sensitive.
    EXPECT_GE(load("fogra39l.txt").result, 0) << handler.GetEventString();
    clear();
    EXPECT_EQ(load("FOGRA39L.TXT").result, -903); // looked up as a process
    EXPECT_NE(std::string(handler.GetEventString()).find("Error in GetProfileColorants() for Profile <FOGRA39L.TXT>"),
              std::string::npos);
    clear();
    EXPECT_EQ(load("FOGRA39L").result, -903);
    clear();
    // A name that leaves the folder fails like a missing file.
    const int missing = load("missing.txt").result;
    EXPECT_LT(missing, 0);
    clear();
    for (const char* name : {"../mondavel/FOGRA39L.txt", "sub/FOGRA39L.txt", "..\\FOGRA39L.txt"}) {
        EXPECT_EQ(load(name).result, missing) << name;
        EXPECT_NE(std::string(handler.GetEventString()).find("Error in Loading CGATS file as profile"), std::string::npos)
            << name;
        expectEmpty();
        clear();
    }
}

} // namespace
