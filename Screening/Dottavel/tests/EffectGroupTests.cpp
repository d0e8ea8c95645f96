// The effect group: construction from a record, access, constraints, texts and merge.
#include "../src/effects/CellCenter_Priv.h"
#include "EffectSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

scrparams cellCenterRecord()
{
    scrparams r = EffectSupport::EmptyRecord();
    r.cellcenter = CCellCenter_Priv::Defaults();
    return r;
}

size_t countLines(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

} // namespace

TEST(DottavelEffectGroup, NullRecordSwitchesEverythingOff)
{
    CEffectGroup group(nullptr, nullptr);
    advanced_parameters_t defaults{};
    scrinfo_get_default_advanced_parameters(&defaults);
    EXPECT_EQ(std::memcmp(&group.GetAdvancedParameter(), &defaults, sizeof defaults), 0);
    for (int i = 0; i < CEffectGroup::numEffects(); ++i) {
        ASSERT_NE(group.getEffect(i), nullptr);
        EXPECT_FALSE(group.HasValidParams(i)) << i;
    }
    EXPECT_EQ(group.GetCellCenterEffectParameter().ruling_multi, 0); // CellCenter's Reset
    EXPECT_FALSE(group.HasAnEffect());
    EXPECT_FALSE(group.InError());
}

TEST(DottavelEffectGroup, IndexesAreRangeChecked)
{
    CEffectGroup group(nullptr, nullptr);
    for (int bad : {-1, 5, 1000}) {
        group.ClearErrors();
        EXPECT_EQ(group.getEffect(bad), nullptr);
        EXPECT_TRUE(group.InError());
        EXPECT_FALSE(group.HasValidParams(bad));
        EXPECT_FALSE(group.hasEffect(bad));
        group.InvalidateEffect(bad);
        std::string text;
        EXPECT_EQ(group.getEffectInfo("", bad, 0, 2540, text), 0);
        std::string message;
        EXPECT_TRUE(group.HasConstrains(bad, message));
        EXPECT_EQ(message, "Invalid Effect Index");
        const CEffectGroup& constGroup = group;
        EXPECT_EQ(constGroup.getEffect(bad), nullptr);
    }
}

TEST(DottavelEffectGroup, CurveNameCountsAsAnEffect)
{
    struct Case {
        const char* curve;
        bool effect;
    };
    const Case cases[] = {{"", false}, {"D", false}, {"D5", true}, {"<D50>", true}};
    for (const Case& c : cases) {
        scrparams r = EffectSupport::EmptyRecord();
        std::strncpy(r.advanced.curve, c.curve, sizeof r.advanced.curve - 1);
        CEffectGroup group(&r, nullptr);
        EXPECT_EQ(group.HasAnEffect(), c.effect) << c.curve;
    }
    scrparams r = cellCenterRecord();
    CEffectGroup group(&r, nullptr);
    EXPECT_TRUE(group.HasAnEffect());
    EXPECT_TRUE(group.hasSurfaceEffect());
    EXPECT_TRUE(group.hasEffect(kEffectCellCenter));
    EXPECT_EQ(group.getFennimaxScreenMode(), CEffectGroup::kFennimaxAM);
    CEffectGroup none(nullptr, nullptr);
    EXPECT_EQ(none.getFennimaxScreenMode(), CEffectGroup::kFennimaxNone);
}

TEST(DottavelEffectGroup, ConstraintsOfConcentricWithCellCenter)
{
    scrparams r = cellCenterRecord();
    CEffectGroup group(&r, nullptr);
    std::vector<std::string> log;
    auto fakes = EffectSupport::Install(group, log, {kEffectConcentric});
    std::string message;
    EXPECT_TRUE(group.HasConstrains(kEffectConcentric, message));
    EXPECT_EQ(message, "Concentric screen can not be combined with CellCenter screening ");
    EXPECT_TRUE(group.HasConstrains(kEffectCellCenter, message));
    EXPECT_EQ(message, "CellCentered screening con not be combined with Concentric Screening");
    EXPECT_FALSE(group.HasConstrains(kEffectTavernel, message));
    EXPECT_TRUE(message.empty());
    fakes[0]->valid = false;
    EXPECT_FALSE(group.HasConstrains(kEffectCellCenter, message));
}

TEST(DottavelEffectGroup, ConstraintsOfGrooveWithPlateCell)
{
    CEffectGroup group(nullptr, nullptr);
    std::vector<std::string> log;
    EffectSupport::Install(group, log, {kEffectWendrill, kEffectPlateCell});
    std::string message;
    EXPECT_TRUE(group.HasConstrains(kEffectWendrill, message));
    EXPECT_EQ(message, "Wendrill screen can not be combined with PlateCell Patterning");
    EXPECT_TRUE(group.HasConstrains(kEffectPlateCell, message));
    EXPECT_EQ(message, "PlateCell can not be combined with Wendrill screen");
}

TEST(DottavelEffectGroup, MergeOfAGrooveOnly)
{
    scrparams mine = cellCenterRecord();
    mine.wendrill.pattern_shape = 7;
    CEffectGroup group(&mine, nullptr);
    // A group without effects changes nothing.
    CEffectGroup none(nullptr, nullptr);
    EXPECT_EQ(group.MergeEffects(none), 0);
    EXPECT_EQ(std::memcmp(&group.getScreenEffectParams(), &mine, sizeof mine), 0);

    scrparams theirs = EffectSupport::EmptyRecord();
    theirs.wendrill.pattern_shape = 42;
    theirs.wendrill.hastransition = 1;
    theirs.cellcenter.ruling_multi = 3; // not valid there: sizes outside 0 to 1
    theirs.cellcenter.end_size = 2.0;
    theirs.advanced.max_angle_fault_deg = 9.0;
    CEffectGroup other(&theirs, nullptr);
    std::vector<std::string> log;
    EffectSupport::Install(other, log, {kEffectWendrill});
    ASSERT_EQ(group.MergeEffects(other), 0);
    scrparams expected = mine;
    expected.wendrill = theirs.wendrill;
    EXPECT_EQ(std::memcmp(&group.getScreenEffectParams(), &expected, sizeof expected), 0);
}

TEST(DottavelEffectGroup, ScreenEffectsInfoCountsTwoLinesPerLine)
{
    scrparams r = EffectSupport::EmptyRecord();
    std::strcpy(r.advanced.curve, "<D60>");
    CEffectGroup group(&r, nullptr);
    std::vector<std::string> log;
    EffectSupport::Install(group, log, {kEffectTavernel});
    std::string text;
    EXPECT_EQ(group.GetScreenEffectsInfo("  ", 2540, 0, text), 7);
    EXPECT_EQ(text, "fake line 1\nfake line 2\nfake line 3\n  Screen curve: <D60>");
}

TEST(DottavelEffectGroup, AdvancedParametersInfo)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.advanced.output_max_level = 1023;
    r.advanced.distance_from_45_deg = 2.25;
    std::strcpy(r.advanced.curve, "<C45>");
    CEffectGroup group(&r, nullptr);
    std::string text;
    EXPECT_EQ(group.getAdvancedParamsInfo(0, text), 13);
    EXPECT_EQ(countLines(text), 15u);
    EXPECT_NE(text.find("\t output maxlevel:\t1023 \n"), std::string::npos);
    EXPECT_NE(text.find("\t Distance from 0/45/90 angle:\t2.2 \n"), std::string::npos);
    EXPECT_NE(text.find("\t Curve:\t<C45> \n"), std::string::npos);
}

TEST(DottavelEffectGroup, ChangeAdvancedParameterNullRestoresDefaults)
{
    scrparams r = cellCenterRecord();
    r.advanced.max_super_size_cell_pix = 77;
    CEffectGroup group(&r, nullptr);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    CEffect* cc = group.getEffect(kEffectCellCenter);
    ASSERT_EQ(cc->setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
    ASSERT_TRUE(cc->IsActive());
    group.ChangeAdvancedParameter(nullptr);
    advanced_parameters_t defaults{};
    scrinfo_get_default_advanced_parameters(&defaults);
    EXPECT_EQ(std::memcmp(&group.GetAdvancedParameter(), &defaults, sizeof defaults), 0);
    EXPECT_FALSE(cc->IsActive());
    EXPECT_TRUE(group.hasEffect(kEffectCellCenter)); // parameters kept
}

TEST(DottavelEffectGroup, ChangingABlockRebindsTheEffect)
{
    CEffectGroup group(nullptr, nullptr);
    cellcenter_properties_t p = CCellCenter_Priv::Defaults();
    EXPECT_TRUE(group.ChangeCellCenterEffectParameter(&p));
    p.start_point = 1.5;
    EXPECT_FALSE(group.ChangeCellCenterEffectParameter(&p));
    EXPECT_FALSE(group.ChangeCellCenterEffectParameter(nullptr));
    // Copies share no effect objects: assignment copies the record only.
    CEffectGroup other(nullptr, nullptr);
    p.start_point = 0.5;
    group.ChangeCellCenterEffectParameter(&p);
    other = group;
    EXPECT_TRUE(other.hasEffect(kEffectCellCenter));
    EXPECT_EQ(other.GetCellCenterEffectParameter().start_point, 0.5);
    EXPECT_NE(other.getEffect(kEffectCellCenter), group.getEffect(kEffectCellCenter));
}

TEST(DottavelEffectGroup, GrooveAndHighlightResultsNeedTheirEffectGivenAScreen)
{
    scrparams r = EffectSupport::EmptyRecord();
    r.quillon.mindot = 3;
    CEffectGroup group(&r, nullptr);
    ASSERT_TRUE(group.HasValidParams(kEffectTavernel));
    int highlight = -5, shadow = -5, copy = -5;
    double angle = -5, ruling = -5;
    // Valid parameters alone are not enough: the effect has no screen yet.
    EXPECT_EQ(group.GetTavernelResults(highlight, shadow), -1);
    EXPECT_NE(group.GetErrorBuffer(true).find("Tavernel not active"), std::string::npos);
    EXPECT_EQ(group.GetWendrillResults(copy, angle, ruling), -1);
    EXPECT_NE(group.GetErrorBuffer(true).find("Wendrill not active"), std::string::npos);
    EXPECT_EQ(highlight, -5);
    EXPECT_EQ(angle, -5);

    auto tile = EffectSupport::ClassicTile(0, 20, 0, 2, 255, 2540);
    ASSERT_EQ(group.SetEffectParamsForSimulatedScreen(tile.get(), 0, 0, 127), 0) << group.GetErrorBuffer();
    EXPECT_EQ(group.GetTavernelResults(highlight, shadow), 0) << group.GetErrorBuffer();
    EXPECT_GE(highlight, 0);
    EXPECT_GE(shadow, 0);
    group.InvalidateScreenAllEffects();
}
