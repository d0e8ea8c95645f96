// The screen resource manager's effect group and effect properties, its dynamic cell, the view
// mode and what unloading resets.
#include <Kovaterm/ScrResMgr.h>

#include "TestDots.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

cellcenter_properties_t ValidCellCenter()
{
    cellcenter_properties_t p{};
    p.ruling_multi = 2;
    p.start_point = 0.1;
    p.start_size = 0.2;
    p.end_point = 0.8;
    p.end_size = 0.9;
    p.quanta_end = 0.5;
    return p;
}

platecell_properties_t ValidPlateCell()
{
    platecell_properties_t p{};
    std::strcpy(p.pattern, "ring4");
    p.pattern_threshold = 0.5;
    p.pattern_shift = 1;
    return p;
}

concentric_properties_t ValidConcentric()
{
    concentric_properties_t p{};
    p.ring_thickness_pix = 2.0;
    p.space_thickness_pix = 3.0;
    p.grade = 1;
    return p;
}

// A loaded manager of a dot "X" with one dynamic row.
class KovatermLoadedManager : public XDot::Fixture {
protected:
    void SetUp() override { Load(XDot::kOneRow); }
};

} // namespace

TEST(KovatermManagerEffects, PropertiesGoThroughTheEffectGroup)
{
    CQN_ErrorHandler parent("TEST");
    ScrResMgr mgr(&parent);
    EXPECT_FALSE(mgr.getEffectGroup().HasAnEffect());
    const cellcenter_properties_t cell = ValidCellCenter();
    const platecell_properties_t plate = ValidPlateCell();
    const concentric_properties_t ring = ValidConcentric();
    struct Case {
        const char* name;
        int index;
        std::function<bool()> set;
        std::function<bool()> valid;
        std::function<void()> invalidate;
        std::function<bool()> same; // the getter addresses the values set
    };
    const Case cases[] = {
        {"cell centre", kEffectCellCenter, [&] { return mgr.SetCellCenterProperties(&cell); },
         [&] { return mgr.HasValidCellCenterParams(); }, [&] { mgr.InvalidateCellCenter(); },
         [&] {
             const cellcenter_properties_t* p = mgr.GetCellCenterProperties();
             return p == &mgr.getEffectGroup().GetCellCenterEffectParameter() && p->ruling_multi == 2 &&
                    p->quanta_end == 0.5;
         }},
        {"plate cell", kEffectPlateCell, [&] { return mgr.SetPlateCellProperties(&plate); },
         [&] { return mgr.HasValidPlateCellParams(); }, [&] { mgr.InvalidatePlateCell(); },
         [&] {
             const platecell_properties_t* p = mgr.GetPlateCellProperties();
             return p == &mgr.getEffectGroup().GetPlateCellEffectParameter() &&
                    std::string(p->pattern) == "ring4" && p->pattern_shift == 1;
         }},
        {"concentric", kEffectConcentric, [&] { return mgr.SetConcentricProperties(&ring); },
         [&] { return mgr.HasValidConcentricParams(); }, [&] { mgr.InvalidateConcentric(); },
         [&] {
             const concentric_properties_t* p = mgr.GetConcentricProperties();
             return p == &mgr.getEffectGroup().GetConcentricEffectParameter() &&
                    p->space_thickness_pix == 3.0 && p->grade == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.valid());
        EXPECT_TRUE(c.set());
        EXPECT_TRUE(c.valid());
        EXPECT_TRUE(mgr.getEffectGroup().HasValidParams(c.index)); // the index of the group
        EXPECT_TRUE(c.same());
    }
    // Invalidating one leaves the others.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].invalidate();
        EXPECT_FALSE(cases[i].valid());
        for (std::size_t j = i + 1; j < 3; ++j)
            EXPECT_TRUE(cases[j].valid()) << cases[j].name;
    }
    EXPECT_FALSE(mgr.getEffectGroup().HasAnEffect());

    // Groove, highlight and advanced blocks are the group's blocks too.
    wendrill_properties_t groove = *mgr.GetWendrillProperties();
    groove.pattern_shape = 1;
    groove.pattern_scheme = 2;
    EXPECT_TRUE(mgr.SetWendrillProperties(&groove));
    EXPECT_EQ(mgr.GetWendrillProperties(), &mgr.getEffectGroup().GetWendrillEffectParameter());
    EXPECT_EQ(mgr.GetWendrillProperties()->pattern_scheme, 2);
    EXPECT_TRUE(mgr.getEffectGroup().HasValidParams(kEffectWendrill));
    EXPECT_FALSE(mgr.SetWendrillProperties(nullptr));
    EXPECT_EQ(mgr.GetQuillonProperties(), &mgr.getEffectGroup().GetTavernelEffectParameter());
    advanced_parameters_t advanced = *mgr.GetAdvancedProperties();
    advanced.max_super_size_cell_pix = 777;
    mgr.SetAdvancedProperties(&advanced);
    EXPECT_EQ(mgr.GetAdvancedProperties()->max_super_size_cell_pix, 777);
    mgr.SetAdvancedProperties(nullptr);
    EXPECT_NE(mgr.GetAdvancedProperties()->max_super_size_cell_pix, 777);
}

TEST(KovatermManagerEffects, SetEffectGroupTakesACopy)
{
    CQN_ErrorHandler parent("TEST");
    ScrResMgr mgr(&parent);
    CEffectGroup group(&parent);
    const cellcenter_properties_t cell = ValidCellCenter();
    ASSERT_TRUE(group.ChangeCellCenterEffectParameter(&cell));
    EXPECT_EQ(mgr.SetEffectGroup(group), 0);
    EXPECT_TRUE(mgr.HasValidCellCenterParams());
    group.InvalidateAllEffects(); // the manager's copy stays
    EXPECT_TRUE(mgr.HasValidCellCenterParams());
    EXPECT_EQ(mgr.SetEffectGroup(&group), 0);
    EXPECT_FALSE(mgr.HasValidCellCenterParams());
    ASSERT_TRUE(group.ChangeCellCenterEffectParameter(&cell));
    EXPECT_EQ(mgr.SetEffectGroup(&group), 0);
    EXPECT_EQ(mgr.SetEffectGroup(nullptr), 0);
    EXPECT_FALSE(mgr.getEffectGroup().HasAnEffect());
}

TEST(KovatermManagerEffects, DynamicCellIsACopyReportingThroughTheManager)
{
    CQN_ErrorHandler parent("TEST");
    ScrResMgr mgr(&parent);
    EXPECT_FALSE(mgr.IsMorvilex());
    CMorvilex cell;
    ASSERT_EQ(cell.SetMorvilexDYN(-1, "C", 150), CMorvilex::kDynamic);
    EXPECT_EQ(mgr.SetMorvilexProperties(&cell), 0);
    EXPECT_TRUE(mgr.IsMorvilex());
    cell.Invalidate(); // the manager holds its own copy
    EXPECT_TRUE(mgr.IsMorvilex());
    EXPECT_EQ(mgr.GetMorvilexProperties()->GetRuling_4000PPI(), 150.0);
    mgr.InvalidateMorvilex();
    EXPECT_FALSE(mgr.IsMorvilex());
    cell.SetMorvilexCSB("t.csb");
    mgr.SetMorvilexProperties(&cell);
    EXPECT_EQ(mgr.GetMorvilexProperties()->GetMorvilexType(), CMorvilex::kCSBFile);
    EXPECT_EQ(mgr.SetMorvilexProperties(nullptr), 0);
    EXPECT_FALSE(mgr.IsMorvilex());

    // The cell and the effect group take their settings from the manager's handler.
    mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3);
    EXPECT_EQ(mgr.GetMorvilexProperties()->GetErrorDetailLevel(), 1);
    EXPECT_EQ(mgr.getEffectGroup().GetErrorDetailLevel(), 1);
    CMorvilex* own = mgr.GetMorvilexProperties();
    own->SetMorvilexCSB("ab");
    const int status = own->WriteMorvilexParameters(nullptr, "T");
    EXPECT_EQ(own->GetErrorBuffer(), "ERROR (CMorvilex::WriteMorvilexParameters [" + std::to_string(status) +
                                         "]): Error in rdb_add_item(<T> <morvilex_CSB> ab)\n");
}

TEST_F(KovatermLoadedManager, ViewModeShowsTheCircularDot)
{
    const struct {
        int mode;
        const char* dot;
        const char* name;
    } steps[] = {{0, "X", "Xdot"}, {1, "c", "Circular"}, {7, "c", "Circular"}, {0, "X", "Xdot"}};
    for (const auto& s : steps) {
        mgr.SetCustomscreenViewMode(s.mode);
        EXPECT_EQ(mgr.GetCustomscreenViewMode(), s.mode);
        EXPECT_STREQ(mgr.GetOriginalDot(), s.dot) << s.mode;
        EXPECT_STREQ(mgr.GetOriginalDotName(), s.name) << s.mode;
    }
    // Unloading ends the view mode; the original dot is gone.
    mgr.SetCustomscreenViewMode(1);
    mgr.UnloadAllScreenSpecs();
    EXPECT_EQ(mgr.GetCustomscreenViewMode(), 0);
    EXPECT_STREQ(mgr.GetOriginalDot(), "");
    EXPECT_STREQ(mgr.GetOriginalDotName(), "");
}

TEST_F(KovatermLoadedManager, UnloadingResetsEffectsAndFilter)
{
    const cellcenter_properties_t cell = ValidCellCenter();
    ASSERT_TRUE(mgr.SetCellCenterProperties(&cell));
    CFilter filter(true, false, 100, 200);
    ASSERT_EQ(mgr.ApplyScreenFilter(&filter), 0);
    EXPECT_FALSE(mgr.GetOutputFilter().IsFilterOff());
    CMorvilex dyn;
    dyn.SetMorvilexDYN(-1, "C", 150);
    mgr.SetMorvilexProperties(&dyn);
    mgr.FreeCachedModifiedScreen(); // nothing cached: nothing to do

    // Choosing the same file again keeps everything.
    ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 4000, "100", dir.str().c_str(), nullptr, 0), 0);
    EXPECT_TRUE(mgr.HasValidCellCenterParams());
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateFiltered);

    mgr.UnloadAllScreenSpecs();
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateEmpty);
    EXPECT_FALSE(mgr.HasValidCellCenterParams());
    EXPECT_FALSE(mgr.getEffectGroup().HasAnEffect());
    EXPECT_TRUE(mgr.GetOutputFilter().IsFilterOff());
    EXPECT_STREQ(mgr.GetModifiedDot(), "");
    EXPECT_STREQ(mgr.GetModifiedDotName(), "");
    EXPECT_STREQ(mgr.GetTemplateData(), "");
    EXPECT_EQ(mgr.GetResolution(), 0);
    EXPECT_TRUE(mgr.IsMorvilex()); // the dynamic cell is not part of the table
    const screntry& custom = mgr.GetCustomScreenEntry();
    EXPECT_EQ(custom.nominalRuling, 0.0);
    EXPECT_STREQ(custom.tileFileName, "");
}
