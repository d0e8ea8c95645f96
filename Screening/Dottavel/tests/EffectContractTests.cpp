// The effect contract: binding, activity, level range, screen data and the base behaviour of the
// slots, shown on the CellCenter effect and on a recording effect.
#include "../src/effects/CellCenter_Priv.h"
#include "EffectSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

scrparams cellCenterRecord()
{
    scrparams r = EffectSupport::EmptyRecord();
    r.cellcenter = CCellCenter_Priv::Defaults();
    return r;
}

} // namespace

TEST(DottavelEffectContract, InitWithoutBlockIsRefused)
{
    CCellCenter_Priv effect;
    EXPECT_NE(effect.Init(nullptr), 0);
    EXPECT_NE(effect.GetErrorBuffer().find("No valid screen effect parameter handler"), std::string::npos);
    EXPECT_EQ(effect.getParameterBlock(), nullptr);
}

TEST(DottavelEffectContract, InvalidParametersKeepTheEffectInactive)
{
    scrparams r = cellCenterRecord();
    r.cellcenter.ruling_multi = 0;
    CCellCenter_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    ASSERT_TRUE(tile);
    EXPECT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
    EXPECT_FALSE(effect.IsActive());
    int start = 0, end = 0;
    effect.GetLevelRange(start, end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_NE(effect.ApplyEffect(), 0);
    EXPECT_NE(effect.GetErrorBuffer().find("Effect not active"), std::string::npos);
    EXPECT_NE(effect.setOriginalScreen(nullptr, 0, 0, 150.0, 1), 0);
    EXPECT_NE(effect.GetErrorBuffer().find("Invalid original screen"), std::string::npos);
}

TEST(DottavelEffectContract, ScreenDataAndResolutionZero)
{
    scrparams r = cellCenterRecord();
    CCellCenter_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    auto tile = EffectSupport::ClassicTile(3, 12, 1, 2, 255, 0.0);
    ASSERT_TRUE(tile);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 1, 1, 123.0, 2), 0);
    EXPECT_TRUE(effect.IsActive());
    EXPECT_EQ(effect.getResolution(), 0.0);        // the effect keeps the value it read
    EXPECT_EQ(tile->getResolution(), 4000.0);      // the screen gets the default
    EXPECT_DOUBLE_EQ(effect.getRuling4000(), Ssb::Calculate_Ruling(3, 12, 1, 2, 4000.0));
    EXPECT_DOUBLE_EQ(effect.getNominalAngle(),
                     Ssb::AngleAfterTileRotation(effect.getScreenAngle(), 1, 1, 360));
    EXPECT_EQ(effect.getNominalRuling(), 123.0);
    EXPECT_EQ(effect.getAppliedTileMultiplier(), 2);
    effect.InvalidateScreen();
    EXPECT_FALSE(effect.IsActive());
    EXPECT_EQ(effect.getOriginalScreen(), tile.get()); // the pointer stays
    effect.Invalidate();
    EXPECT_EQ(effect.getOriginalScreen(), nullptr);
    EXPECT_FALSE(effect.HasValidParams());
}

TEST(DottavelEffectContract, MinimumDotStripFromTheRulingFault)
{
    struct Case {
        bool set;
        double fault;
        double strip;
    };
    const Case cases[] = {{true, 6.0, 0.0}, {true, 12.0, 0.12}, {false, 12.0, 0.0}};
    for (const Case& c : cases) {
        if (c.set)
            setenv("KOVATERM_MAKEMINDOTSTRIP", "", 1);
        else
            unsetenv("KOVATERM_MAKEMINDOTSTRIP");
        scrparams r = cellCenterRecord();
        r.advanced.max_ruling_fault_lpi = c.fault;
        CCellCenter_Priv effect;
        ASSERT_EQ(effect.Init(&r), 0);
        auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
        ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
        EXPECT_DOUBLE_EQ(effect.getMinDotStrip(), c.strip) << c.fault << " set " << c.set;
    }
    unsetenv("KOVATERM_MAKEMINDOTSTRIP");
}

TEST(DottavelEffectContract, BaseSlots)
{
    scrparams r = cellCenterRecord();
    CCellCenter_Priv effect;
    ASSERT_EQ(effect.Init(&r), 0);
    EXPECT_EQ(effect.GetResultValue(), -1.0);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    int m = 5, l = 255;
    EXPECT_EQ(effect.CalcRequiredTileChanges(tile.get(), 0, 0, 150.0, m, l), 0);
    EXPECT_EQ(effect.getRequiredTileMultiplier(), 1);
    // The base preview form switches the effect off.
    ASSERT_TRUE(effect.HasValidParams());
    EXPECT_EQ(effect.changeEffectToViewVersion(0), 0);
    EXPECT_FALSE(effect.HasValidParams());
    EXPECT_EQ(r.cellcenter.ruling_multi, 0);
    EXPECT_NE(effect.CalcRequiredTileChanges(tile.get(), 0, 0, 150.0, m, l), 0);
    EXPECT_NE(effect.GetErrorBuffer().find("Effect Parameters not set"), std::string::npos);
}

TEST(DottavelEffectContract, ThrownStepTextFailsTheEffectCleanly)
{
    std::vector<std::string> log;
    scrparams r = EffectSupport::EmptyRecord();
    EffectSupport::RecordingEffect effect(log, 2);
    ASSERT_EQ(effect.Init(&r), 0);
    effect.throwText = true;
    effect.SetErrorMessageDetail(1);
    auto tile = EffectSupport::ClassicTile(0, 16, 0, 2, 255);
    ASSERT_EQ(effect.setOriginalScreen(tile.get(), 0, 0, 150.0, 1), 0);
    EXPECT_NE(effect.ApplyEffect(), 0);
    const std::string text = effect.GetErrorBuffer();
    EXPECT_NE(text.find("step failed in the fake effect"), std::string::npos);
    EXPECT_NE(text.find("Error in ApplySpecificEffect"), std::string::npos);
}
