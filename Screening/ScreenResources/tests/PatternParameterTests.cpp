// Pattern parameters of screen effects: the state and look-up failures, entries of "idem" angles
// computed once, the order of the effects' answers, warnings that flag an entry, and the groove
// and highlight switches.
#include <Kovaterm/ScrResMgr.h>

#include "TestDots.h"

#include "PatternParameters.h"

#include <Dottavel/Effect.h>
#include <Dottavel/EffectGroup.h>
#include <Nestovar/Nestovar.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An effect that only warns when it is given a screen.
class WarningEffect : public CEffect {
public:
    int GetEffectInfo(const char*, int, double, std::string& text) override
    {
        text = "warning effect";
        return 1;
    }
    bool HasValidParams() override { return true; }
    int LoadSpecificEffectParams(scrinfo_handle*, const char*) override { return 0; }
    int WriteSpecificEffectParams(rdb_db*, int) override { return 0; }
    int LoadSpecificEffectParams_FromSample(rdb_db*, const char*, double) override { return 0; }
    int WriteSpecificEffectParams_FromSample(rdb_db*, const char*, double) override { return 0; }
    bool IsDirectEffect() override { return false; }
    void BindParameters() override {}
    void SetDefaults() override {}
    void Reset() override {}
    int setOriginalScreenForEffect() override
    {
        SetWarning("WarningEffect::setOriginalScreenForEffect", 7, "dots too small for this ruling");
        return 0;
    }
    int ApplySpecificEffect() override { return 0; }
};

class PatternParams : public XDot::Fixture {
protected:
    void SetUp() override { Load(XDot::kTable); }

    // The own entries of the table, in slot order (the idem angle has none).
    std::vector<const screntry*> ownEntries() const
    {
        std::vector<const screntry*> out;
        for (int slot = 0; slot < mgr.GetNumAngles(); ++slot)
            for (int j = 0; j < mgr.GetNumScrEntries(slot); ++j)
                out.push_back(mgr.GetScrEntry(slot, j, nullptr));
        return out;
    }
};

} // namespace

TEST_F(PatternParams, FailsOnlyOnStateAndMissingEntry)
{
    // Loaded but not filtered (state 200).
    EXPECT_EQ(mgr.CalculateAllPatternParams(4000), -1);
    EXPECT_NE(mgr.ErrorHandler().GetErrorBuffer(true).find("Tamblor in wrong state (list not filtered yet)"),
              std::string::npos);
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateLoaded);

    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    EXPECT_EQ(mgr.CalculateAllPatternParams(4000), 0);
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStatePatterns);
    EXPECT_TRUE(mgr.IsCustomScreenCalculated());
    EXPECT_EQ(mgr.CalculatePatternParams(45, 300, 4000), 0);

    // No table at all.
    ScrResMgr empty(&parent);
    EXPECT_EQ(empty.CalculatePatternParams(45, 300, 4000), -1);
    EXPECT_NE(empty.ErrorHandler().GetErrorBuffer().find(
                  "Angle or ruling not found or filtered out (angle=45, ruling=300"),
              std::string::npos);
}

TEST_F(PatternParams, NearestEntryThroughAnIdemAngleIsRefused)
{
    // The idem angle 0 comes first and takes the rows of 15: its entries are found first.
    TestSupport::writeFile(dir / "scr4000X.re2", "[angles]\nmodulo = 90\nang = 0,15\n[lin_0]\nidem = 1\n"
                                                 "[lin_15]\nnum = 1\n1 = 150,a,0,0,0,1702,12,0,254\n");
    ScrResMgr other(&parent);
    ASSERT_EQ(other.Load_ClassicScreenSpecs_FromDatabase("X", 4000, "100", dir.str().c_str(), nullptr, 0), 0)
        << other.ErrorHandler().GetErrorBuffer();
    EXPECT_EQ(other.CalculatePatternParams(15, 150, 4000), -1);
    EXPECT_NE(other.ErrorHandler().GetErrorBuffer().find("(angle=15, ruling=150"), std::string::npos);
}

TEST_F(PatternParams, WithoutEffectsEveryResultStaysZeroAndIdemEntriesAreComputedOnce)
{
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    mgr.ErrorHandler().SetDebugLevel(2, 3);
    testing::internal::CaptureStdout();
    ASSERT_EQ(mgr.CalculateAllPatternParams(4000), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    mgr.ErrorHandler().SetDebugLevel(0, 3);
    // Five own entries; the three of angle 0 are not asked again through angle 15.
    std::size_t lines = 0;
    for (std::size_t at = out.find("GetPatternParams(): Original screen angle="); at != std::string::npos;
         at = out.find("GetPatternParams(): Original screen angle=", at + 1))
        ++lines;
    EXPECT_EQ(lines, 5u) << out;
    EXPECT_NE(out.find("CalculateAllPatternParams(): num_angles=3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("GetPatternParams(): Original screen angle=45.0, ruling=300.0\n"), std::string::npos);
    for (const screntry* e : ownEntries()) {
        EXPECT_FALSE(e->flagged);
        EXPECT_EQ(e->patternValue1, 0.0);
        EXPECT_EQ(e->patternValue2, 0.0);
        EXPECT_EQ(e->patternValue3, 0.0);
        EXPECT_EQ(e->patternValue4, 0.0);
        EXPECT_EQ(e->complement + e->patternInt2 + e->patternInt3 + e->patternInt4 + e->patternInt5, 0);
    }
    EXPECT_FALSE(mgr.ErrorHandler().InWarning());
    EXPECT_EQ(mgr.GetFirstInvalidScrEntry(), nullptr);
}

TEST_F(PatternParams, AWarningOnlyEffectFlagsTheEntryWithWarning1101)
{
    ASSERT_EQ(mgr.getEffectGroup().ReplaceEffect(kEffectCellCenter, std::make_unique<WarningEffect>()), 0);
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    screntry* entry = mgr.GetFilteredScrEntry(2, 1, nullptr); // 45 degrees, 300 lpi
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(mgr.GetPatternParams(entry, 4000), 0);
    EXPECT_TRUE(entry->flagged);
    EXPECT_FALSE(mgr.ErrorHandler().InError());
    EXPECT_EQ(mgr.ErrorHandler().GetWarningNr(), 1101);
    const std::string warning = mgr.ErrorHandler().GetWarningBuffer(true);
    EXPECT_NE(warning.find("dots too small for this ruling"), std::string::npos) << warning;
    EXPECT_FALSE(mgr.getEffectGroup().InWarning()); // taken over from the group
    EXPECT_EQ(mgr.GetFirstInvalidScrEntry(), entry);

    // Computed again, the flag is cleared first and set again; the whole table is flagged.
    EXPECT_EQ(mgr.CalculateAllPatternParams(4000), 0);
    for (const screntry* e : ownEntries())
        EXPECT_TRUE(e->flagged);
    // The first flagged entry is the one with the smallest ruling.
    EXPECT_EQ(mgr.GetFirstInvalidScrEntry(), mgr.GetScrEntry(0, 0, nullptr));
}

TEST_F(PatternParams, AppendedStopMessageNamesTheWarningStep)
{
    ASSERT_EQ(mgr.getEffectGroup().ReplaceEffect(kEffectCellCenter, std::make_unique<WarningEffect>()), 0);
    mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3); // warning appends are kept from detail 1 on
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mgr.GetPatternParams(mgr.GetFilteredScrEntry(0, 0, nullptr), 4000), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(mgr.ErrorHandler().GetWarningBuffer().find(
                  "WARNING-APPEND (ScrResMgr::GetPatternParams): Warning in on of the effects"),
              std::string::npos)
        << mgr.ErrorHandler().GetWarningBuffer();
}

TEST_F(PatternParams, ConcentricResultsAreTheRingsOfItsRecord)
{
    concentric_properties_t rings{};
    rings.ring_thickness_pix = 1.5;
    rings.space_thickness_pix = 1.8;
    rings.grade = 2;
    ASSERT_TRUE(mgr.getEffectGroup().ChangeConcentricEffectParameter(&rings));
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    ASSERT_EQ(mgr.CalculateAllPatternParams(4000), 0);
    for (const screntry* e : ownEntries()) {
        EXPECT_FALSE(e->flagged) << mgr.ErrorHandler().GetWarningBuffer();
        EXPECT_EQ(e->patternValue3, 1.5);
        EXPECT_EQ(e->patternValue4, 1.8);
        EXPECT_EQ(e->patternInt4, 2);
        EXPECT_EQ(e->patternValue1, 0.0); // no groove or plate cell answer
    }
}

namespace {

// A group that answers with fixed values and counts the questions.
struct FixedGroup {
    bool valid[kEffectCount] = {};
    int failAt = -1;
    std::string asked;
    bool HasValidParams(int index) { return valid[index]; }
    int GetWendrillResults(int& complement, double& angle, double& ruling)
    {
        asked += "W";
        complement = 2;
        angle = 22.0;
        ruling = 33.0;
        return failAt == kEffectWendrill ? 5 : 0;
    }
    int GetTavernelResults(int& highlight, int& shadow)
    {
        asked += "T";
        highlight = 4;
        shadow = 6;
        return failAt == kEffectTavernel ? 5 : 0;
    }
    int GetConcentricResults(double& ring, double& space, int& grade)
    {
        asked += "C";
        ring = 1.25;
        space = 1.75;
        grade = 3;
        return failAt == kEffectConcentric ? 5 : 0;
    }
    int GetPlateCellEffectResult(int& first, int& multiplier, double& angle, double& ruling)
    {
        asked += "P";
        first = 1;
        multiplier = 7;
        angle = 45.0;
        ruling = 120.0;
        return failAt == kEffectPlateCell ? 5 : 0;
    }
};

} // namespace

TEST(PatternResultOrder, PlateCellAnswerStaysOverTheGroove)
{
    struct Case {
        bool groove, plate;
        int complement;
        double value1, value2;
        int int5;
    };
    const Case cases[] = {{true, true, 1, 120.0, 45.0, 7},
                          {true, false, 2, 33.0, 22.0, 0},
                          {false, true, 1, 120.0, 45.0, 7},
                          {false, false, 0, 0.0, 0.0, 0}};
    for (const Case& c : cases) {
        FixedGroup group;
        group.valid[kEffectWendrill] = c.groove;
        group.valid[kEffectPlateCell] = c.plate;
        group.valid[kEffectTavernel] = group.valid[kEffectConcentric] = true;
        screntry entry;
        ResetScrEntry(entry);
        std::string stop;
        ASSERT_TRUE(Kovaterm::CollectPatternResults(group, entry, stop));
        EXPECT_EQ(entry.complement, c.complement) << c.groove << c.plate;
        EXPECT_EQ(entry.patternValue1, c.value1);
        EXPECT_EQ(entry.patternValue2, c.value2);
        EXPECT_EQ(entry.patternInt5, c.int5);
        EXPECT_EQ(entry.patternInt2, 4);
        EXPECT_EQ(entry.patternInt3, 6);
        EXPECT_EQ(entry.patternValue3, 1.25);
        EXPECT_EQ(entry.patternValue4, 1.75);
        EXPECT_EQ(entry.patternInt4, 3);
    }
}

TEST(PatternResultOrder, AFailedAnswerStopsWithItsStep)
{
    const std::pair<int, const char*> cases[] = {
        {kEffectWendrill, "Error in (m_Private->m_EffectGroup.GetWendrillResults()"},
        {kEffectTavernel, "Error in (m_Private->m_EffectGroup.GetTavernelResults()"},
        {kEffectConcentric, "Error in (m_Private->m_EffectGroup.GetConcentricResults()"},
        {kEffectPlateCell, "Error in (m_Private->m_EffectGroup.GetPlateCellEffectResult()"}};
    const char* asked[] = {"W", "WT", "WTC", "WTCP"};
    int k = 0;
    for (const auto& c : cases) {
        FixedGroup group;
        for (bool& v : group.valid)
            v = true;
        group.failAt = c.first;
        screntry entry;
        ResetScrEntry(entry);
        std::string stop;
        EXPECT_FALSE(Kovaterm::CollectPatternResults(group, entry, stop));
        EXPECT_EQ(stop, c.second);
        EXPECT_EQ(group.asked, asked[k++]); // groove, highlight, concentric, plate cell
    }
}

TEST_F(PatternParams, GrooveAndPlateCellTogetherFlagTheEntry)
{
    // The effect group refuses the combination when it is given the screen.
    wendrill_properties_t groove{};
    ASSERT_TRUE(DemoGroove(groove));
    ASSERT_TRUE(mgr.getEffectGroup().ChangeWendrillEffectParameter(&groove));
    EXPECT_TRUE(mgr.HasValidWendrillParams());
    platecell_properties_t plate = mgr.getEffectGroup().GetPlateCellEffectParameter();
    std::snprintf(plate.pattern, sizeof plate.pattern, "%s", "PlateCell_0_7.csb");
    plate.pattern_threshold = 0.5;
    plate.pattern_shift = 2;
    setenv("KOVATERM_PLATECELLPATTERNS", (TestSupport::dataDir() / "screens" / "effects").string().c_str(),
           1);
    const bool plateValid = mgr.getEffectGroup().ChangePlateCellEffectParameter(&plate);
    ASSERT_TRUE(plateValid);
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    screntry* entry = mgr.GetFilteredScrEntry(0, 0, nullptr);
    EXPECT_EQ(mgr.GetPatternParams(entry, 4000), 0);
    unsetenv("KOVATERM_PLATECELLPATTERNS");
    EXPECT_TRUE(entry->flagged);
    EXPECT_EQ(mgr.ErrorHandler().GetWarningNr(), 1101);
    EXPECT_NE(mgr.ErrorHandler().GetWarningBuffer().find("can not be combined with PlateCell"),
              std::string::npos)
        << mgr.ErrorHandler().GetWarningBuffer();
}

TEST_F(PatternParams, GrooveAndHighlightSwitches)
{
    EXPECT_FALSE(mgr.HasValidWendrillParams());
    EXPECT_FALSE(mgr.HasValidQuillonParams());
    screntry entry;
    ResetScrEntry(entry);
    entry.nominalAngle = 7;
    entry.nominalRuling = 150;
    EXPECT_FALSE(mgr.HasValidWendrillParams(&entry));

    wendrill_properties_t groove{};
    ASSERT_TRUE(DemoGroove(groove));
    ASSERT_TRUE(mgr.getEffectGroup().ChangeWendrillEffectParameter(&groove));
    EXPECT_TRUE(mgr.HasValidWendrillParams());
    // The built-in rule: 30 and 60 degrees always out; 0, 15, 45, 75 out above 353 lpi.
    struct Case {
        double angle, ruling;
        bool valid;
    };
    const Case cases[] = {{7, 150, true},   {30, 150, false},   {59.6, 150, false}, {45, 353, true},
                          {45, 354, false}, {15.4, 400, false}, {22.5, 900, true}};
    for (const Case& c : cases) {
        entry.nominalAngle = c.angle;
        entry.nominalRuling = c.ruling;
        EXPECT_EQ(mgr.HasValidWendrillParams(&entry), c.valid) << c.angle << " " << c.ruling;
    }
    mgr.InvalidateWendrill();
    EXPECT_FALSE(mgr.HasValidWendrillParams());

    quillon_properties_t highlight = mgr.getEffectGroup().GetTavernelEffectParameter();
    highlight.mindot = 3;
    mgr.getEffectGroup().ChangeTavernelEffectParameter(&highlight);
    EXPECT_TRUE(mgr.HasValidQuillonParams());
    mgr.InvalidateQuillon();
    EXPECT_FALSE(mgr.HasValidQuillonParams());
}
