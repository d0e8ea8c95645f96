// Charts built from a setup: the chart layout of its desired values (read back through
// LittleCMS's IT8 reader) and the desired-value files of layouts and of a measured file.
#include <clocale>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CSetup_i.h"

using namespace CorvaneCalculator;

namespace {

const std::vector<CVCALC_CInk> kChartCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
const std::vector<CVCALC_CInk> kChartCMYK{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk()};
const CVCALC_CInk kChartSpot("PANTONE+ Solid Coated", "PANTONE 185 C", "PANTONE 185 C");
const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

using Rows = std::vector<std::vector<double>>;

std::vector<double> coordinatesOf(const CVCALC_TCGats& chart, int index)
{
    CVCALC_CColorComposition composition;
    EXPECT_EQ(chart.getSampleCoordinates(index, composition), 0);
    return composition.GetTVComponents();
}

CVCALC_CColorSample sampleOf(const CVCALC_TCGats& chart, int index)
{
    CVCALC_CColorSample sample;
    EXPECT_EQ(chart.getSample(index, sample), 1) << index;
    return sample;
}

// Runs a scope under a locale that writes decimal commas, when the system has one.
class GermanLocale {
public:
    GermanLocale() : m_old(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "de_DE.UTF-8"); }
    ~GermanLocale() { std::setlocale(LC_ALL, m_old.c_str()); }

private:
    std::string m_old;
};

class BrimtalSetupCharts : public ::testing::Test {
protected:
    // Channels of the inks with 3 control-strip tones and valid paper and solid, the default
    // profile, and (with gray) the default gray balance with its desired values.
    void makeSetup(CVCALC_CSetup_i& setup, const std::vector<CVCALC_CInk>& inks, bool gray)
    {
        for (const CVCALC_CInk& ink : inks) {
            ASSERT_EQ(setup.InitToneSetupChannel(ink.GetID(), kChartCMY), 0);
            CVCALC_CToneSetupChannel_i& channel = *setup.GetToneSetupChannel_i(ink.GetID());
            channel.InitDefaultPatches(3, 3);
            channel.SetPaperAndSolidValues(0.0, 1.5);
        }
        if (gray) {
            ASSERT_EQ(setup.GetGraySetup_i().InitGraySetupToGracolDefaults(nullptr, 2, 3), 0);
        }
        ASSERT_EQ(setup.SetTargetProfileName(""), 0);
    }
    // A CMYK layout of the given patches (percent) with sample identifiers 1..n.
    std::unique_ptr<CVCALC_TCGats> layoutOf(const Rows& patches, int inkSet, const char* name = "chart")
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < patches.size(); ++i)
            names.push_back("P" + std::to_string(i + 1));
        TCgats kernel(100.0, 0.0, patches, Rows(), Rows(), Rows(), {}, names, {}, 0, 0, 0, false);
        EXPECT_EQ(kernel.GetErrorCode(), 0);
        kernel.AddLayoutInfo(1, static_cast<int>(patches.size()), 1, 0, 6.0, 6.0, 0.5, 0.5, 0, -1, inkSet, 0,
                             nullptr);
        return std::make_unique<CVCALC_TCGats>(&kernel, name, &handler);
    }

    CErrorHandler handler;
};

TEST_F(BrimtalSetupCharts, LayoutOfProcessChannels)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, kChartCMYK, false);
    CVCALC_TCGats* made = nullptr;
    ASSERT_EQ(setup.CreateCGATSLayout(0, &made), 0) << handler.GetEventString();
    std::unique_ptr<CVCALC_TCGats> layout(made);
    ASSERT_EQ(layout->GetNrSamples(0), 17);
    int rows = 0;
    int cols = 0;
    layout->GetRowsCols(rows, cols);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 17);
    EXPECT_TRUE(layout->IsZandorLayout());
    EXPECT_EQ(layout->GetInkSetNumber(), 22);
    EXPECT_EQ(layout->getCgatsFileName(), "CgatsLayoutFromSetup");
    EXPECT_EQ(coordinatesOf(*layout, 0), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(coordinatesOf(*layout, 1), (std::vector<double>{25, 0, 0, 0}));
    EXPECT_EQ(coordinatesOf(*layout, 4), (std::vector<double>{100, 0, 0, 0}));
    EXPECT_EQ(coordinatesOf(*layout, 16), (std::vector<double>{0, 0, 0, 100}));
    CVCALC_CColorSample paper;
    setup.GetTargetProfile().GetPaperSample(paper);
    EXPECT_EQ(sampleOf(*layout, 0).getLab(), paper.getLab());
    CVCALC_CColorSample desired;
    setup.GetDesiredSampleForComposition(CVCALC_CInk::MagentaInk(), 0.5, desired, true, true);
    EXPECT_EQ(sampleOf(*layout, 6).getLab(), desired.getLab());

    // Saved and read back by LittleCMS, whatever the locale.
    TestSupport::TempDir dir;
    const std::string path = (dir / "layout.it8").string();
    {
        GermanLocale german;
        ASSERT_EQ(layout->SaveAs(path.c_str()), 0);
    }
    TestSupport::LcmsIt8 it8(path);
    ASSERT_TRUE(it8);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), 17.0);
    const CVCALC_CLab lab = sampleOf(*layout, 6).getLab();
    EXPECT_NEAR(it8.value(6, "LAB_L"), lab.L, 0.01);
    EXPECT_NEAR(it8.value(6, "LAB_B"), lab.b, 0.01);
    CVCALC_CColorComposition c;
    layout->getSampleCoordinates(6, c);
    EXPECT_DOUBLE_EQ(c[1], 50.0);
}

TEST_F(BrimtalSetupCharts, LayoutWithGrayAndSpotPatches)
{
    CVCALC_CSetup_i setup(&handler, eLogic3C_K, 1, kChartCMY);
    ASSERT_EQ(setup.InitToneSetupChannel(kComposedChannelCMY, kChartCMY), 0);
    makeSetup(setup, {CVCALC_CInk::BlackInk(), kChartSpot}, true);
    CVCALC_CToneSetupChannel_i& composed = *setup.GetToneSetupChannel_i(kComposedChannelCMY);
    composed.InitDefaultPatches(3, 3);
    composed.SetTonePatches(eMeasurementControlStrip, {{0.1, 0}, {0.3, 0}, {0.5, 0}, {0.7, 0}, {0.9, 0}});
    composed.SetPaperAndSolidValues(0.0, 1.4);
    // Four desired gray values, two of them at tones of the channel.
    CVCALC_GrayDesiredValues grays;
    for (const double tone : {0.2, 0.5, 0.6, 0.9})
        grays.emplace(CVCALC_CGray_element(tone, CVCALC_CColorComposition(3)), CVCALC_CColorSample());
    ASSERT_EQ(setup.GetGraySetup().SetGrayDesiredValues(eMeasurementControlStrip, grays), 0) << handler.GetEventString();

    CVCALC_TCGats* made = nullptr;
    ASSERT_EQ(setup.CreateCGATSLayout(0, &made), 0) << handler.GetEventString();
    std::unique_ptr<CVCALC_TCGats> layout(made);
    // Paper, black's 3 steps and solid, 7 grays, the CMY solid, the spot's 3 steps and solid.
    ASSERT_EQ(layout->GetNrSamples(0), 1 + 4 + 7 + 1 + 4);
    for (int i = 5; i < 12; ++i) {
        const std::vector<double> c = coordinatesOf(*layout, i);
        EXPECT_GT(c[0], 0.0) << i;
        EXPECT_EQ(c[3], 0.0) << i;
        EXPECT_EQ(c[4], 0.0) << i;
    }
    EXPECT_EQ(coordinatesOf(*layout, 12), (std::vector<double>{100, 100, 100, 0, 0}));
    EXPECT_EQ(coordinatesOf(*layout, 13), (std::vector<double>{0, 0, 0, 0, 25}));
    EXPECT_EQ(coordinatesOf(*layout, 16), (std::vector<double>{0, 0, 0, 0, 100}));
}

TEST_F(BrimtalSetupCharts, LayoutFailures)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    ASSERT_EQ(setup.InitToneSetupChannel(CVCALC_CInk::CyanInk().GetID(), kChartCMY), 0);
    setup.GetToneSetupChannel_i(CVCALC_CInk::CyanInk().GetID())->InitDefaultPatches(3, 3);
    CVCALC_TCGats* made = reinterpret_cast<CVCALC_TCGats*>(&handler);
    // A channel without valid paper and solid ends the layout with its event.
    EXPECT_EQ(setup.CreateCGATSLayout(0, &made), -510);
    EXPECT_EQ(made, nullptr);
}

TEST_F(BrimtalSetupCharts, DesiredValuesByFlags)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()}, true);
    const CVCALC_CColorComposition cmy = setup.GetGraySetup().GetGrayComposition(0.5);
    const Rows patches{{0, 0, 0, 0},
                       {50, 0, 0, 0},
                       {100, 0, 0, 0},
                       {0, 0, 0, 50},
                       {cmy[0] * 100, cmy[1] * 100, cmy[2] * 100, 0},
                       {100, 100, 0, 0},
                       {50, 50, 0, 50},
                       {50, 40, 40, 50}};
    const std::unique_ptr<CVCALC_TCGats> layout = layoutOf(patches, 0, "/charts/press.it8");
    struct Case {
        int flags;
        std::vector<bool> valid; // desired sample given, per patch
    };
    const Case cases[] = {
        {0, {true, true, true, false, true, false, false, false}},
        {2, {true, true, true, true, true, true, true, true}},
        {1, {true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CVCALC_TCGats* made = nullptr;
        std::vector<CVCALC_CInk> mapped;
        ASSERT_EQ(setup.SetCGATSDesiredValues(*layout, c.flags, &made, mapped), 0) << handler.GetEventString();
        std::unique_ptr<CVCALC_TCGats> desired(made);
        EXPECT_EQ(mapped.size(), 4u);
        EXPECT_EQ(desired->getCgatsFileName(), "/charts/press.it8_Desired");
        ASSERT_EQ(desired->GetNrSamples(0), 8);
        for (int i = 0; i < 8; ++i) {
            CVCALC_CColorSample sample;
            desired->getSample(i, sample);
            EXPECT_EQ(sample.getNumMeasurements() > 0, c.valid[static_cast<std::size_t>(i)]) << "patch " << i;
            // Every patch the profile knows carries its Lab in the table.
            double lab[3] = {0, 0, 0};
            desired->GetLab(0, i, lab);
            EXPECT_GT(lab[0], 1.0) << "patch " << i;
        }
        CVCALC_CColorSample profileSample;
        setup.GetTargetProfile().GetSample(CVCALC_CColorComposition(std::vector<double>{0.5, 0, 0, 0}), profileSample);
        CVCALC_CColorSample half;
        desired->getSample(1, half);
        if (c.flags == 1) {
            EXPECT_EQ(half.getLab(), profileSample.getLab());
        }
        // A predefined ink set of inks mapped by identity: no ink names.
        EXPECT_EQ(desired->GetInkSetNumber(), 0);
        EXPECT_FALSE(desired->ContainsCustomProcessColorDescriptions());
        // The layout's names, not its running numbers, become the names of the desired values.
        ASSERT_TRUE(layout->hasSampleIDs());
        ASSERT_TRUE(layout->hasSampleNAMEs());
        EXPECT_EQ(desired->GetSampleName(0, 3), "P4");
    }

}

// The desired-value file carries the layout's patch names as SAMPLE_NAME (the identifiers only
// where the layout has no names) beside the running SAMPLE_ID, as LittleCMS reads the saved file.
TEST_F(BrimtalSetupCharts, DesiredValuesKeepTheLayoutsSampleNames)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, kChartCMYK, false);
    struct Case {
        const char* what;
        std::vector<std::string> fields;       // label fields before the CMYK fields
        std::vector<std::vector<std::string>> labels; // per patch, one per label field
        std::vector<std::string> names;        // expected SAMPLE_NAME column, empty: none
    };
    const Case cases[] = {
        {"identifiers and names", {"SAMPLE_ID", "SAMPLE_NAME"}, {{"1", "Paper"}, {"2", "C_50"}, {"3", "Solid"}},
         {"Paper", "C_50", "Solid"}},
        {"names before identifiers", {"SAMPLE_NAME", "SAMPLE_ID"}, {{"a b", "4"}, {"x", "5"}, {"y", "6"}},
         {"a b", "x", "y"}},
        {"SampleName only", {"SampleName"}, {{"P"}, {"Q"}, {"R"}}, {"P", "Q", "R"}},
        {"numeric identifiers only", {"SAMPLE_ID"}, {{"7"}, {"3"}, {"9"}}, {"7", "3", "9"}},
        {"text identifiers only", {"SAMPLE_ID"}, {{"A1"}, {"A2"}, {"A3"}}, {"A1", "A2", "A3"}},
        {"numeric names with identifiers", {"SAMPLE_ID", "SAMPLE_NAME"}, {{"1", "10"}, {"2", "20"}, {"3", "30"}},
         {"1", "2", "3"}},
        {"no labels", {}, {{}, {}, {}}, {}},
    };
    const Rows tints{{0, 0, 0, 0}, {50, 0, 0, 0}, {100, 0, 0, 0}};
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string format;
        for (const std::string& f : c.fields)
            format += f + " ";
        std::string text = "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(c.fields.size() + 4) +
                           "\nBEGIN_DATA_FORMAT\n" + format + "CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                           "NUMBER_OF_SETS 3\nBEGIN_DATA\n";
        for (std::size_t i = 0; i < tints.size(); ++i) {
            for (const std::string& l : c.labels[i])
                text += (l.find(' ') != std::string::npos ? "\"" + l + "\"" : l) + " ";
            text += std::to_string(static_cast<int>(tints[i][0])) + " 0 0 0\n";
        }
        text += "END_DATA\n";
        const std::string layoutPath = (dir / "layout.it8").string();
        std::ofstream(layoutPath, std::ios::binary) << text;
        const CVCALC_TCGats layout(layoutPath.c_str(), &handler);
        ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
        CVCALC_TCGats* made = nullptr;
        std::vector<CVCALC_CInk> mapped;
        ASSERT_EQ(setup.SetCGATSDesiredValues(layout, 0, &made, mapped), 0) << handler.GetEventString();
        std::unique_ptr<CVCALC_TCGats> desired(made);
        const std::string saved = (dir / "desired.it8").string();
        ASSERT_EQ(desired->SaveAs(saved.c_str()), 0);

        TestSupport::LcmsIt8 it8(saved);
        ASSERT_TRUE(it8);
        const int ids = it8.findDataFormat("SAMPLE_ID");
        ASSERT_GE(ids, 0);
        const int names = it8.findDataFormat("SAMPLE_NAME");
        if (c.names.empty()) {
            EXPECT_LT(names, 0);
            EXPECT_FALSE(desired->hasSampleNAMEs());
        } else {
            ASSERT_GE(names, 0);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(it8.dataRowCol(i, ids), std::to_string(i + 1).c_str()) << i;
            if (!c.names.empty()) {
                EXPECT_EQ(std::string(it8.dataRowCol(i, names)), c.names[static_cast<std::size_t>(i)]) << i;
            }
        }
        handler.ClearEvent();
    }
}

TEST_F(BrimtalSetupCharts, DesiredValuesInkSets)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, {CVCALC_CInk::CyanInk(), CVCALC_CInk::BlueInk()}, false);
    // Ink set 5 is cyan, magenta, yellow, black and blue.
    {
        TCgats kernel(100.0, 0.0, Rows{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 50}}, Rows(), Rows(), Rows(), {}, {}, {}, 0,
                      0, 0, true);
        kernel.AddLayoutInfo(1, 2, 1, 0, 6.0, 6.0, 0.5, 0.5, 0, -1, 5, 0, nullptr);
        const CVCALC_TCGats layout(&kernel, "five", &handler);
        CVCALC_TCGats* made = nullptr;
        std::vector<CVCALC_CInk> mapped;
        ASSERT_EQ(setup.SetCGATSDesiredValues(layout, 0, &made, mapped), 0) << handler.GetEventString();
        std::unique_ptr<CVCALC_TCGats> desired(made);
        EXPECT_EQ(desired->GetInkSetNumber(), 5);
        EXPECT_FALSE(desired->ContainsCustomProcessColorDescriptions());
        ASSERT_EQ(mapped.size(), 5u);
        EXPECT_EQ(mapped[4], CVCALC_CInk::BlueInk());
    }
    const std::vector<std::string> names{"process/cyan", "process/magenta", "process/yellow", "process/black"};
    for (const int inkSet : {22, 25}) {
        TCgats kernel(100.0, 0.0, Rows{{0, 0, 0, 0}, {50, 0, 0, 0}}, Rows(), Rows(), Rows(), {}, {}, names, 0, 0, 0,
                      true);
        kernel.AddLayoutInfo(1, 2, 1, 0, 6.0, 6.0, 0.5, 0.5, 0, -1, inkSet, 0, nullptr);
        const CVCALC_TCGats layout(&kernel, "named", &handler);
        CVCALC_TCGats* made = nullptr;
        std::vector<CVCALC_CInk> mapped;
        ASSERT_EQ(setup.SetCGATSDesiredValues(layout, 0, &made, mapped), 0) << inkSet << handler.GetEventString();
        std::unique_ptr<CVCALC_TCGats> desired(made);
        EXPECT_EQ(desired->GetInkSetNumber(), 22) << inkSet;
        std::vector<std::string> written;
        desired->GetCustomProcessColorDescriptions(written);
        EXPECT_EQ(written, names) << inkSet;
    }
}

// A setup of another implementation: forwards to a library setup, but cannot be copied.
class ForeignSetup : public CVCALC_CSetup {
public:
    explicit ForeignSetup(const CVCALC_CSetup_i& inner) : m(inner) {}
    ~ForeignSetup() override = default;
    CVCALC_TimeStamp GetID() const override { return m.GetID(); }
    void GetUserInfo(std::string& a, std::string& b) const override { m.GetUserInfo(a, b); }
    void SetUserInfo(const std::string&, const std::string&) override {}
    std::string toString(int l, const char* t) const override { return m.toString(l, t); }
    std::vector<CVCALC_CInk> GetInks(bool f) const override { return m.GetInks(f); }
    ELogic GetLogic() const override { return m.GetLogic(); }
    int SetTargetProfileName(const std::string&) override { return 0; }
    bool IsTargetProfileNameEmpty() const override { return m.IsTargetProfileNameEmpty(); }
    const char* GetTargetProfileName() const override { return m.GetTargetProfileName(); }
    int GetTargetProfileDescription(int u, std::string& d) const override { return m.GetTargetProfileDescription(u, d); }
    const CVCALC_CProfile_i& GetTargetProfile() const override { return m.GetTargetProfile(); }
    int GetListOfToneTargetCurves(std::vector<std::string>&, std::string&, std::string&) const override { return 0; }
    int GetListOfGrayTargets(std::vector<std::string>&, std::string&, std::string&) const override { return 0; }
    int GetListOfTargetProfiles(std::vector<std::string>&, std::string&, std::string&) const override { return 0; }
    std::vector<std::string> GetToneSetupChannelIDs() const override { return m.GetToneSetupChannelIDs(); }
    bool HasToneSetupChannel(const std::string& id) const override { return m.HasToneSetupChannel(id); }
    CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string&) override { return nullptr; }
    const CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string& id) const override
    {
        return m.GetToneSetupChannel(id);
    }
    CVCALC_CGraySetup& GetGraySetup() override { return const_cast<CVCALC_CSetup_i&>(m).GetGraySetup(); }
    const CVCALC_CGraySetup& GetGraySetup() const override { return m.GetGraySetup(); }
    int SetCGATSDesiredValues(const CVCALC_TCGats&, int, CVCALC_TCGats**, std::vector<CVCALC_CInk>&) const override
    {
        return 0;
    }
    int CreateCGATSLayoutAndDesiredFromMeasurement(const char*, int, CVCALC_TCGats**, CVCALC_TCGats**,
                                                   std::vector<CVCALC_CInk>&) const override
    {
        return 0;
    }
    int CreateCGATSLayout(int, CVCALC_TCGats**) const override { return 0; }
    int GetDesiredSampleForComposition(const CVCALC_CInk& i, double t, CVCALC_CColorSample& s, bool a,
                                       bool c) const override
    {
        return m.GetDesiredSampleForComposition(i, t, s, a, c);
    }
    int GetDesiredGraySampleForComposition(bool a, const CVCALC_CColorComposition& c,
                                           CVCALC_CColorSample& s) const override
    {
        return m.GetDesiredGraySampleForComposition(a, c, s);
    }
    bool GetUserFlag() const override { return false; }
    void SetUserFlag(bool) override {}

private:
    const CVCALC_CSetup_i& m;
};

TEST_F(BrimtalSetupCharts, DesiredValuesNeedTheLibrarysSetup)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, kChartCMYK, false);
    const ForeignSetup foreign(setup);
    const std::unique_ptr<CVCALC_TCGats> layout = layoutOf({{0, 0, 0, 0}, {50, 0, 0, 0}}, 5);
    CVCALC_CCgats_i worker(&handler);
    CVCALC_TCGats* made = nullptr;
    std::vector<CVCALC_CInk> mapped;
    EXPECT_EQ(worker.setCGATSDesiredValues(&foreign, *layout, 0, &made, mapped), -111);
    EXPECT_TRUE(handler.hasError());
    EXPECT_EQ(made, nullptr);
    handler.ClearEvent();
    CVCALC_TCGats* layoutMade = nullptr;
    EXPECT_EQ(worker.createCGATSLayoutAndDesiredFromMeasurement(&foreign, kFogra, 0, &made, &layoutMade, mapped), -111);
    EXPECT_EQ(layoutMade, nullptr);
    // The layout a foreign setup describes is still built through its interface.
    handler.ClearEvent();
    EXPECT_EQ(worker.createCGATSLayout(&foreign, 0, &made), 0) << handler.GetEventString();
    delete made;
}

TEST_F(BrimtalSetupCharts, OwnLayoutsKeepTheirLayoutInformation)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, kChartCMYK, false);
    CVCALC_TCGats* made = nullptr;
    ASSERT_EQ(setup.CreateCGATSLayout(0, &made), 0);
    std::unique_ptr<CVCALC_TCGats> own(made);
    TestSupport::TempDir dir;
    const std::string path = (dir / "own.it8").string();
    ASSERT_EQ(own->SaveAs(path.c_str()), 0);
    CVCALC_TCGats* desired = nullptr;
    CVCALC_TCGats* layout = nullptr;
    std::vector<CVCALC_CInk> mapped;
    ASSERT_EQ(setup.CreateCGATSLayoutAndDesiredFromMeasurement(path.c_str(), 0, &desired, &layout, mapped), 0)
        << handler.GetEventString();
    std::unique_ptr<CVCALC_TCGats> d(desired);
    std::unique_ptr<CVCALC_TCGats> l(layout);
    EXPECT_TRUE(l->IsZandorLayout());
    EXPECT_EQ(l->GetNrOfCols(), 17);
    EXPECT_DOUBLE_EQ(l->GetPatchWidth(), 8.0);
    EXPECT_EQ(d->getCgatsFileName(), path + "_Desired");

    EXPECT_LT(setup.CreateCGATSLayoutAndDesiredFromMeasurement((dir / "missing.it8").c_str(), 0, &desired, &layout,
                                                               mapped),
              0);
    EXPECT_EQ(desired, nullptr);
    EXPECT_EQ(layout, nullptr);
}

TEST_F(BrimtalSetupCharts, MeasuredFograChart)
{
    if (!std::ifstream(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, 1, kChartCMY);
    makeSetup(setup, kChartCMYK, true);
    CVCALC_TCGats* desired = nullptr;
    CVCALC_TCGats* layout = nullptr;
    std::vector<CVCALC_CInk> mapped;
    ASSERT_EQ(setup.CreateCGATSLayoutAndDesiredFromMeasurement(kFogra, 0, &desired, &layout, mapped), 0)
        << handler.GetEventString();
    std::unique_ptr<CVCALC_TCGats> d(desired);
    std::unique_ptr<CVCALC_TCGats> l(layout);
    ASSERT_EQ(l->GetNrSamples(0), 1617);
    ASSERT_EQ(d->GetNrSamples(0), 1617);
    CVCALC_CColorSample paper;
    setup.GetTargetProfile().GetPaperSample(paper);
    int paperIndex = -1;
    for (int i = 0; i < 1617 && paperIndex < 0; ++i) {
        const std::vector<double> c = coordinatesOf(*l, i);
        if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0)
            paperIndex = i;
    }
    ASSERT_GE(paperIndex, 0);
    EXPECT_EQ(sampleOf(*d, paperIndex).getLab(), paper.getLab());
}

} // namespace
