// Press archives between installations: one CMS ID exported, described and imported.
#include "FactoryFixture.h"

#include <Kastrel/Kastrel.h>

#include <gtest/gtest.h>

using namespace Quentic;
using namespace QuentaroTest;

namespace {

class Archives : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = std::make_unique<PressFactory>(from.library, from.log, TDM::kIOText);
        target = std::make_unique<PressFactory>(to.library, to.log, TDM::kIOText);
        ASSERT_EQ(source->SetPress("alpha", SamplePress()), 0);
        ASSERT_EQ(source->AddPressCMSID("alpha", Spec(0)), 0);
        ASSERT_EQ(source->AddPressCMSID("alpha", Spec(0, "Gloss", "AM", "UV")), 1);
        ASSERT_EQ(source->AddPressCMSID("alpha", Spec(1)), 2);
        ASSERT_EQ(source->SetPressInkLimit("alpha", 1, "Limit/280"), 0);
        ASSERT_EQ(source->SetPressProfile("alpha", 1, "Gloss profile"), 0);
        archive = (from.writable.path() / "alpha.dpc").string();
    }

    bool Registered(const FactoryRoot& root, int cmsId, const char* action = "Created")
    {
        void* handle = TDM_Init(root.library, TDM::kIOText);
        const int station = TDM_GetStationID(handle, "<GENERICDFE>");
        const char* name = nullptr;
        const bool present = station >= 0 && TDM_DevicePresent(handle, station, cmsId) == 1 &&
                             TDM_GetNrHistoryItems(handle, station, cmsId) == 1 &&
                             TDM_HistoryItemGetActionName(handle, station, cmsId, 0, &name) == 0 &&
                             std::string(name) == action;
        TDM_End(handle);
        return present;
    }

    FactoryRoot from;
    FactoryRoot to;
    std::unique_ptr<PressFactory> source;
    std::unique_ptr<PressFactory> target;
    std::string archive;
};

} // namespace

TEST_F(Archives, OneCMSIDOfThreeBecomesOneRegisteredCMSID)
{
    ASSERT_EQ(source->Export("alpha", 1, archive), 0); // never saved: memory is exported
    ImportInfo info;
    ASSERT_EQ(target->GetImportInfo(archive, &info), 0);
    EXPECT_EQ(info.pressId, "alpha");
    EXPECT_EQ(info.cmsId, 1);
    EXPECT_EQ(info.fullPressName, "Alpha CMYK on FE1 (Gloss,AM,UV)");
    EXPECT_EQ(info.inkLimitName, "Limit/280");
    EXPECT_EQ(info.profileName, "Gloss profile");
    EXPECT_TRUE(target->GetListOfPresses().empty()); // describing changes nothing

    std::string pressId;
    int cmsId = -1;
    ASSERT_EQ(target->Import(archive, &pressId, &cmsId), 0);
    EXPECT_EQ(pressId, "alpha");
    EXPECT_EQ(cmsId, 1);
    EXPECT_EQ(target->GetPressListOfCMSIDs("alpha"), (std::vector<int>{1}));
    EXPECT_EQ(target->GetPressInkLimit("alpha", 1), "Limit/280");
    EXPECT_TRUE(Registered(to, 1));

    // Twice: the configuration is found, nothing is added.
    ASSERT_EQ(target->Import(archive, &pressId, &cmsId), 0);
    EXPECT_EQ(cmsId, 1);
    EXPECT_EQ(target->GetPressListOfCMSIDs("alpha"), (std::vector<int>{1}));
    ASSERT_EQ(target->Save(), 0);
    auto reread = std::make_unique<PressFactory>(to.library, to.log, TDM::kIOText);
    EXPECT_EQ(reread->GetPressListOfCMSIDs("alpha"), (std::vector<int>{1}));
}

TEST_F(Archives, ATakenNumberGetsANewCMSID)
{
    ASSERT_EQ(source->Export("alpha", 1, archive), 0);
    ASSERT_EQ(target->SetPress("other", SamplePress("Other")), 0);
    ASSERT_EQ(target->AddPressCMSID("other", Spec(0)), 0);
    ASSERT_EQ(target->AddPressCMSID("other", Spec(1)), 1);
    std::string pressId;
    int cmsId = -1;
    ASSERT_EQ(target->Import(archive, &pressId, &cmsId), 0);
    EXPECT_EQ(cmsId, 2);
    EXPECT_EQ(target->GetPressListOfCMSIDs("alpha"), (std::vector<int>{2}));
    EXPECT_EQ(target->GetFullPressName("alpha", 2), "Alpha CMYK on FE1 (Gloss,AM,UV)");
    EXPECT_TRUE(Registered(to, 2));
    EXPECT_EQ(target->GetPressListOfCMSIDs("other"), (std::vector<int>{0, 1}));
}

TEST_F(Archives, ArchivesWithoutAPressOrCMSIDAreRefused)
{
    EXPECT_EQ(source->Export("alpha", 9, archive), -1);
    EXPECT_EQ(source->Export("nobody", 1, archive), -1);
    EXPECT_TRUE(from.Logged("Press nobody not found for export"));

    TestSupport::writeFile(archive, "not an archive");
    ImportInfo info;
    info.pressId = "untouched";
    EXPECT_EQ(target->GetImportInfo(archive, &info), -1);
    EXPECT_EQ(info.pressId, "untouched");
    std::string pressId = "untouched";
    EXPECT_EQ(target->Import(archive, &pressId, nullptr), -1);
    EXPECT_EQ(pressId, "untouched");
    EXPECT_TRUE(to.Logged("Error getting import info while importing"));
}
