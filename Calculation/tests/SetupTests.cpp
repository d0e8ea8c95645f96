// Setups: the interfaces' slot order, inks, default setups, tone channels and their order, the
// target profile, file lists, copies and the setup's text.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <TestSupport/Files.h>

#include "CVCALC_CSetup_i.h"
#include "SetupTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::slotOf;

namespace {

const CVCALC_CInk kSpotA("PANTONE+ Solid Coated", "PANTONE 185 C", "PANTONE 185 C");
const CVCALC_CInk kSpotB("PANTONE+ Solid Coated", "PANTONE 072 C", "PANTONE 072 C");
const std::vector<CVCALC_CInk> kSetupCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
const std::vector<CVCALC_CInk> kCMYKO{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                      CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk()};
const long long kID = 1700000000123456LL;

std::string goldenPath(const std::string& name)
{
    return std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/" + name;
}

// Compares with the reference text; HALVORN_REWRITE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& name, const std::string& actual)
{
    if (const char* update = std::getenv("HALVORN_REWRITE_GOLDEN"); update && std::string(update) == "1") {
        TestSupport::writeFile(goldenPath(name), actual);
        return;
    }
    EXPECT_EQ(actual, TestSupport::readFile(goldenPath(name))) << name;
}

std::vector<std::string> idsOf(const std::vector<CVCALC_CInk>& inks)
{
    std::vector<std::string> ids;
    for (const CVCALC_CInk& ink : inks)
        ids.push_back(ink.GetID());
    return ids;
}

TEST(BrimtalSetupInterfaces, SlotOrder)
{
    using S = CVCALC_CSetup;
    using CS = const CVCALC_CToneSetupChannel* (S::*)(const std::string&) const;
    using MS = CVCALC_CToneSetupChannel* (S::*)(const std::string&);
    using CG = const CVCALC_CGraySetup& (S::*)() const;
    using MG = CVCALC_CGraySetup& (S::*)();
    const std::ptrdiff_t setup[] = {
        slotOf(&S::GetID),
        slotOf(&S::GetUserInfo),
        slotOf(&S::SetUserInfo),
        slotOf(&S::toString),
        slotOf(&S::GetInks),
        slotOf(&S::GetLogic),
        slotOf(&S::SetTargetProfileName),
        slotOf(&S::IsTargetProfileNameEmpty),
        slotOf(&S::GetTargetProfileName),
        slotOf(&S::GetTargetProfileDescription),
        slotOf(&S::GetTargetProfile),
        slotOf(&S::GetListOfToneTargetCurves),
        slotOf(&S::GetListOfGrayTargets),
        slotOf(&S::GetListOfTargetProfiles),
        slotOf(&S::GetToneSetupChannelIDs),
        slotOf(&S::HasToneSetupChannel),
        slotOf(static_cast<MS>(&S::GetToneSetupChannel)),
        slotOf(static_cast<CS>(&S::GetToneSetupChannel)),
        slotOf(static_cast<MG>(&S::GetGraySetup)),
        slotOf(static_cast<CG>(&S::GetGraySetup)),
        slotOf(&S::SetCGATSDesiredValues),
        slotOf(&S::CreateCGATSLayoutAndDesiredFromMeasurement),
        slotOf(&S::CreateCGATSLayout),
        slotOf(&S::GetDesiredSampleForComposition),
        slotOf(&S::GetDesiredGraySampleForComposition),
        slotOf(&S::GetUserFlag),
        slotOf(&S::SetUserFlag),
    };
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(std::size(setup)); ++i)
        EXPECT_EQ(setup[i], i) << "setup slot " << i;

    using C = CVCALC_CToneSetupChannel;
    using Slot11 = int (C::*)(int, const char*, const CVCALC_CSetup*);
    using Slot12 = int (C::*)(int, const char*, const CVCALC_TargetCurveSettings&, const CVCALC_CProfile_i*);
    const std::ptrdiff_t channel[] = {
        slotOf(&C::IsSameChannel),
        slotOf(&C::GetChannelID),
        slotOf(&C::IsComposedChannel),
        slotOf(&C::GetInks),
        slotOf(&C::GetInk),
        slotOf(&C::GetMetricDescription),
        slotOf(&C::GetMetric),
        slotOf(&C::SetMetric),
        slotOf(&C::ChangeMetric),
        slotOf(&C::SetMeasurementCondition),
        slotOf(&C::IsTargetCurveTypeAvailable),
        slotOf(static_cast<Slot11>(&C::SetTargetCurve)),
        slotOf(static_cast<Slot12>(&C::SetTargetCurve)),
        slotOf(&C::SetTargetCurveSmoothing),
        slotOf(&C::SetTargetCurveTransition),
        slotOf(&C::GetTargetCurveTransition),
        slotOf(&C::SetScreenInfo),
        slotOf(&C::GetScreenInfo),
        slotOf(&C::GetTargetCurve),
        slotOf(&C::HasValidPaperAndSolid),
        slotOf(&C::GetPaperAndSolidValues),
        slotOf(&C::SetPaperAndSolidValues),
        slotOf(&C::GetNumTonePatches),
        slotOf(&C::GetToneDesiredValue),
        slotOf(&C::GetTargetDesiredValue),
        slotOf(&C::GetTargetCurvePoints),
        slotOf(&C::GetToneDesiredValues),
        slotOf(&C::SetTonePatches),
        slotOf(&C::toString),
    };
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(std::size(channel)); ++i)
        EXPECT_EQ(channel[i], i) << "channel slot " << i;
}

class BrimtalSetup : public ::testing::Test {
protected:
    CErrorHandler handler;
};

TEST_F(BrimtalSetup, Inks)
{
    CVCALC_CSetup_i empty(&handler, kSetupCMY);
    const std::vector<std::string> cmyk = idsOf({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                                 CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()});
    EXPECT_EQ(idsOf(empty.GetInks(false)), cmyk);
    EXPECT_EQ(idsOf(empty.GetInks(true)), cmyk);

    CVCALC_CSetup_i setup(&handler, eLogicCMYK, kID, kSetupCMY);
    for (const CVCALC_CInk& ink : {CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk(), CVCALC_CInk::CyanInk(),
                                   CVCALC_CInk::OtherInks()})
        ASSERT_EQ(setup.InitToneSetupChannel(ink.GetID(), kSetupCMY), 0);
    std::vector<std::string> expected = cmyk;
    expected.push_back(CVCALC_CInk::OrangeInk().GetID());
    EXPECT_EQ(idsOf(setup.GetInks(false)), expected);
    expected.push_back(CVCALC_CInk::OtherInks().GetID());
    EXPECT_EQ(idsOf(setup.GetInks(true)), expected);
}

TEST_F(BrimtalSetup, DefaultSetups)
{
    struct Case {
        ELogic logic;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {eLogic3C_K, {kComposedChannelCMY, CVCALC_CInk::BlackInk().GetID(), CVCALC_CInk::OrangeInk().GetID()}},
        {eLogicCMYK, idsOf(kCMYKO)},
    };
    for (const Case& c : cases) {
        CVCALC_CSetup_i setup(&handler, kSetupCMY);
        setup.SetUserInfo("someone", "something");
        ASSERT_EQ(setup.CreateDefaultSetup(c.logic, kCMYKO, nullptr), 0);
        EXPECT_EQ(setup.GetLogic(), c.logic);
        EXPECT_EQ(setup.GetToneSetupChannelIDs(), c.ids);
        for (const std::string& id : c.ids) {
            const auto* channel = setup.GetToneSetupChannel_i(id);
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(channel->IsComposedChannel(), id == kComposedChannelCMY);
            for (const int type : {eMeasurementTestChart, eMeasurementControlStrip}) {
                std::vector<double> tones;
                for (const auto& patch : *channel->GetTonePatches(type))
                    tones.push_back(patch.first);
                EXPECT_EQ(tones, (std::vector<double>{0.25, 0.5, 0.75})) << id;
            }
        }
        if (c.logic == eLogic3C_K) {
            EXPECT_EQ(idsOf(setup.GetToneSetupChannel(kComposedChannelCMY)->GetInks()), idsOf(kSetupCMY));
        }
        // The default profile is loaded while the name stays empty.
        EXPECT_TRUE(setup.IsTargetProfileNameEmpty());
        EXPECT_STREQ(setup.GetTargetProfileName(), "");
        EXPECT_EQ(setup.GetTargetProfile().mProfileName, "crom_offs");
        EXPECT_GE(setup.GetTargetProfile().GetInkIndex(CVCALC_CInk::CyanInk()), 0);
        EXPECT_EQ(setup.GetGraySetup().GetNumGrayDesiredValues(eMeasurementTestChart), 2);
        EXPECT_EQ(setup.GetGraySetup().GetNumGrayDesiredValues(eMeasurementControlStrip), 3);
        std::string user;
        std::string info;
        setup.GetUserInfo(user, info);
        EXPECT_TRUE(user.empty() && info.empty());
    }

    CVCALC_CSetup_i none(&handler, kSetupCMY);
    EXPECT_EQ(none.CreateDefaultSetup(eLogicNone, kCMYKO, nullptr), 0);
    EXPECT_TRUE(none.GetToneSetupChannelIDs().empty());
    EXPECT_TRUE(none.GetTargetProfile().mProfileName.empty());
}

TEST_F(BrimtalSetup, ChannelsAndTheirTemplates)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, kID, kSetupCMY);
    // A profile name that fails at once keeps the reloads after every change short.
    setup.InitSetup(eLogicCMYK, kID, "no such process");
    ASSERT_EQ(setup.AddToneSetupChannel(CVCALC_CInk::CyanInk()), 0);
    handler.ClearEvent();
    EXPECT_EQ(setup.AddToneSetupChannel(CVCALC_CInk::CyanInk()), -51);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_EQ(setup.GetToneSetupChannel("no such channel"), nullptr);
    EXPECT_EQ(static_cast<const CVCALC_CSetup_i&>(setup).GetToneSetupChannel("no such channel"), nullptr);

    // Only process channels: the first of them is the template.
    setup.GetToneSetupChannel_i(CVCALC_CInk::CyanInk().GetID())->SetMetric(eMetricSCTV);
    ASSERT_EQ(setup.AddToneSetupChannel(CVCALC_CInk::MagentaInk()), 0);
    setup.GetToneSetupChannel_i(CVCALC_CInk::MagentaInk().GetID())->SetMetric(eMetricDeltaE);
    ASSERT_EQ(setup.AddToneSetupChannel(kSpotA), 0);
    EXPECT_EQ(setup.GetToneSetupChannel(kSpotA.GetID())->GetMetric(), eMetricSCTV);
    // A spot channel is the template from then on.
    setup.GetToneSetupChannel_i(kSpotA.GetID())->SetMetric(eMetricRelativeDeltaE);
    ASSERT_EQ(setup.AddToneSetupChannel(CVCALC_CInk::BlackInk()), 0);
    EXPECT_EQ(setup.GetToneSetupChannel(CVCALC_CInk::BlackInk().GetID())->GetMetric(), eMetricRelativeDeltaE);
    EXPECT_EQ(setup.GetToneSetupChannel(CVCALC_CInk::BlackInk().GetID())->GetChannelID(),
              CVCALC_CInk::BlackInk().GetID());

    EXPECT_EQ(setup.RemoveToneSetupChannel(kSpotA), 0);
    EXPECT_FALSE(setup.HasToneSetupChannel(kSpotA.GetID()));
    EXPECT_EQ(setup.RemoveToneSetupChannel(kSpotA), 0);
}

TEST_F(BrimtalSetup, ChannelsFromTheDocument)
{
    CVCALC_CSetup_i cmyk(&handler, eLogicCMYK, kID, kSetupCMY);
    EXPECT_EQ(cmyk.InitToneSetupChannel(kComposedChannelCMY, kSetupCMY), -611);
    EXPECT_EQ(cmyk.InitToneSetupChannel("not an ink", kSetupCMY), -609);
    EXPECT_TRUE(cmyk.GetToneSetupChannelIDs().empty());
    EXPECT_FALSE(handler.hasEvent());

    CVCALC_CSetup_i gray(&handler, eLogic3C_K, kID, kSetupCMY);
    for (const std::string& id : {kSpotB.GetID(), CVCALC_CInk::BlackInk().GetID(), kSpotA.GetID(),
                                  std::string(kComposedChannelCMY)})
        ASSERT_EQ(gray.InitToneSetupChannel(id, kSetupCMY), 0) << id;
    std::vector<std::string> spots{kSpotA.GetID(), kSpotB.GetID()};
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(gray.GetToneSetupChannelIDs(),
              (std::vector<std::string>{kComposedChannelCMY, CVCALC_CInk::BlackInk().GetID(), spots[0], spots[1]}));
    EXPECT_TRUE(gray.GetToneSetupChannel(kComposedChannelCMY)->IsComposedChannel());
    // An identifier already present keeps its channel.
    gray.GetToneSetupChannel_i(kSpotA.GetID())->SetMetric(eMetricSCTV);
    EXPECT_EQ(gray.InitToneSetupChannel(kSpotA.GetID(), kSetupCMY), 0);
    EXPECT_EQ(gray.GetToneSetupChannel(kSpotA.GetID())->GetMetric(), eMetricSCTV);

    EXPECT_EQ(gray.InitSetup(eLogicCMYK, 42, "FOGRA39L.txt"), 0);
    EXPECT_EQ(gray.GetID().count(), 42);
    EXPECT_STREQ(gray.GetTargetProfileName(), "FOGRA39L.txt");
    EXPECT_TRUE(gray.GetToneSetupChannelIDs().empty());
}

TEST_F(BrimtalSetup, TargetProfileLoadFailureLeavesNoEvent)
{
    CVCALC_CSetup_i setup(&handler, eLogicCMYK, kID, kSetupCMY);
    EXPECT_LT(setup.SetTargetProfileName("no such process"), 0);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_STREQ(setup.GetTargetProfileName(), "no such process");
    EXPECT_FALSE(setup.IsTargetProfileNameEmpty());
    EXPECT_EQ(setup.SetTargetProfileName(""), 0) << handler.GetEventString();
    std::string description;
    EXPECT_EQ(setup.GetTargetProfileDescription(0, description), 0);
    EXPECT_NE(description.find("<br/>"), std::string::npos);
}

TEST_F(BrimtalSetup, TargetProfileList)
{
    CVCALC_CFileSpecs::GetInstance()->SetCharsetTarget_Path(std::string(HALVORN_TEST_SOURCE_DIR) +
                                                             "/../../data/mondavel/");
    CVCALC_CSetup_i setup(&handler, kSetupCMY);
    std::vector<std::string> names;
    std::string folder = "x";
    std::string extension = "y";
    ASSERT_EQ(setup.GetListOfTargetProfiles(names, folder, extension), 0);
    EXPECT_TRUE(folder.empty());
    EXPECT_TRUE(extension.empty());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "FOGRA39L.txt");
    EXPECT_NE(std::find(names.begin(), names.end(), "crom_offs"), names.end());

    ASSERT_EQ(setup.GetListOfToneTargetCurves(names, folder, extension), 0);
    EXPECT_EQ(extension, ".dgc");
    EXPECT_NE(std::find(names.begin(), names.end(), "ISO12647-2_A.dgc"), names.end());
}

TEST_F(BrimtalSetup, CopiesShareNothing)
{
    CVCALC_CSetup_i source(&handler, kSetupCMY);
    source.CreateDefaultSetup(eLogic3C_K, kCMYKO, nullptr);
    source.SetUserInfo("Ann", "first");
    source.SetUserFlag(true);
    CErrorHandler other;
    CVCALC_CSetup_i copy(source, &other, 0);
    EXPECT_EQ(copy.GetID(), source.GetID());
    EXPECT_EQ(copy.GetErrorHandler(), &other);
    EXPECT_EQ(copy.GetToneSetupChannelIDs(), source.GetToneSetupChannelIDs());
    EXPECT_TRUE(copy.GetUserFlag());
    EXPECT_EQ(copy.GetTargetProfile().mProfileName, "crom_offs");
    EXPECT_EQ(CVCALC_CSetup_i(source, &other, 77).GetID().count(), 77);

    copy.GetToneSetupChannel_i(CVCALC_CInk::BlackInk().GetID())->SetMetric(eMetricSCTV);
    EXPECT_EQ(source.GetToneSetupChannel(CVCALC_CInk::BlackInk().GetID())->GetMetric(), eMetricDotArea);
    // The copy's channels record into the copy's handler.
    double paper = 0.0;
    double solid = 0.0;
    EXPECT_NE(copy.GetToneSetupChannel(CVCALC_CInk::BlackInk().GetID())->GetPaperAndSolidValues(paper, solid), 0);
    EXPECT_TRUE(other.hasError());
    EXPECT_FALSE(handler.hasError());

    CVCALC_CSetup_i assigned(&other, kSetupCMY);
    assigned = source;
    EXPECT_EQ(assigned.GetErrorHandler(), &handler);
    EXPECT_EQ(assigned.GetToneSetupChannelIDs(), source.GetToneSetupChannelIDs());
}

TEST_F(BrimtalSetup, Texts)
{
    CVCALC_CSetup_i setup(&handler, eLogic3C_K, kID, kSetupCMY);
    setup.CreateDefaultSetup(eLogic3C_K, kCMYKO, nullptr);
    setup.SetUserInfo("Ann", "Press 4, coated");
    EXPECT_EQ(setup.toString(0, nullptr), "");
    EXPECT_EQ(setup.toString(2, nullptr), "<br/>");
    const std::string level3 = setup.toString(3, nullptr);
    EXPECT_EQ(level3.find("<h3>Tone Targets</h3>"), std::string::npos);
    expectGolden("setup-level3.html", level3);
    expectGolden("setup-level10.html", setup.toString(10, nullptr));
}

} // namespace
