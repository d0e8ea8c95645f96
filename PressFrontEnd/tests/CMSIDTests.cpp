// CMS IDs as devices of the station "<GENERICDFE>", checked through the device manager's
// exported functions; and two processes issuing CMS IDs at once.
#include "FactoryFixture.h"

#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

using namespace Quentic;
using namespace QuentaroTest;

namespace {

const char kStation[] = "<GENERICDFE>";

struct HistoryItem {
    std::string action, device, profile, refinement, inkLimit;
};

// What the device manager's files hold, through a handle of its own read afresh.
class DeviceView {
public:
    explicit DeviceView(const TCMSLibraryPtr& library) : m_handle(TDM_Init(library, TDM::kIOText)) {}
    ~DeviceView() { TDM_End(m_handle); }
    DeviceView(const DeviceView&) = delete;
    DeviceView& operator=(const DeviceView&) = delete;

    int Station()
    {
        TDM_ReloadFromFile(m_handle);
        return TDM_GetStationID(m_handle, kStation);
    }
    bool Present(int device)
    {
        const int station = Station();
        return station >= 0 && TDM_DevicePresent(m_handle, station, device) == 1;
    }
    std::vector<HistoryItem> History(int device)
    {
        const int station = Station();
        std::vector<HistoryItem> items;
        const int count = TDM_GetNrHistoryItems(m_handle, station, device);
        for (int i = 0; i < count; ++i) {
            const char *action = nullptr, *info = nullptr, *profile = nullptr, *refinement = nullptr,
                       *limit = nullptr;
            TDM_HistoryItemGetActionName(m_handle, station, device, i, &action);
            TDM_HistoryItemGetDeviceInfo(m_handle, station, device, i, &info, &profile, &refinement);
            TDM_HistoryItemGetInkLimitName(m_handle, station, device, i, &limit);
            items.push_back({action ? action : "", info ? info : "", profile ? profile : "",
                             refinement ? refinement : "", limit ? limit : ""});
        }
        return items;
    }
    void* Handle() const { return m_handle; }

private:
    void* m_handle;
};

class CMSIDs : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = std::make_unique<PressFactory>(db.library, db.log, TDM::kIOText);
        ASSERT_EQ(factory->ErrorState(), 0);
        ASSERT_EQ(factory->SetPress("a", SamplePress()), 0);
        ASSERT_EQ(factory->SetPress("b", SamplePress("Beta")), 0);
    }

    FactoryRoot db;
    std::unique_ptr<PressFactory> factory;
};

} // namespace

TEST_F(CMSIDs, AddingMakesTheStationOnceAndADeviceWithItsCreatedItem)
{
    DeviceView view(db.library);
    EXPECT_LT(view.Station(), 0);
    const int first = factory->AddPressCMSID("a", Spec(0, "Gloss", "", "UV"));
    ASSERT_EQ(first, 0);
    const int station = view.Station();
    ASSERT_GE(station, 0);
    const int second = factory->AddPressCMSID("b", Spec(0));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(view.Station(), station);
    EXPECT_EQ(factory->GetStationID(), station);

    const std::vector<HistoryItem> history = view.History(first);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].action, "Created");
    EXPECT_EQ(history[0].device, "Alpha CMYK on FE1 (Gloss,default screen,UV)");
    EXPECT_EQ(history[0].profile, "None");
    EXPECT_EQ(history[0].refinement, "None");
    EXPECT_EQ(history[0].inkLimit, "None");

    // A configuration the press refuses takes no device.
    EXPECT_EQ(factory->AddPressCMSID("a", Spec(0, "Gloss", "", "UV")), -1);
    EXPECT_FALSE(view.Present(2));
    EXPECT_EQ(factory->AddPressCMSID("nobody", Spec(0)), -1);
    EXPECT_TRUE(db.Logged("AddPressCMSID(nobody) couldn't find press"));
}

TEST_F(CMSIDs, AFailingDeviceSaveLeavesNeitherCMSIDNorDevice)
{
    {
        DeviceView view(db.library);
        ASSERT_EQ(TDM_AddStation(view.Handle(), kStation), 0);
        ASSERT_EQ(TDM_Save(view.Handle(), TDM::kIOText), 0);
    }
    const int station = factory->GetStationID();
    ASSERT_GE(station, 0);
    // The station folder becomes a file: no device file can be written into it.
    char name[64];
    std::snprintf(name, sizeof name, "devicemanager.%03d", station);
    const std::filesystem::path folder = db.writable.path() / name;
    std::filesystem::remove_all(folder);
    TestSupport::writeFile(folder, "not a folder");

    EXPECT_EQ(factory->AddPressCMSID("a", Spec(0)), -1);
    EXPECT_TRUE(factory->GetPressListOfCMSIDs("a").empty());
    DeviceView view(db.library);
    EXPECT_FALSE(view.Present(0));
    EXPECT_TRUE(db.Logged("AddPressCMSID(a) couldn't log device creation")); // the history is written at once
}

TEST_F(CMSIDs, ChangingWritesDuplicatedOnBothDevices)
{
    const int cmsId = factory->AddPressCMSID("a", Spec(1, "Matt"));
    ASSERT_EQ(cmsId, 0);
    ASSERT_EQ(factory->SetPressProfile("a", cmsId, "Matt profile"), 0);
    ASSERT_EQ(factory->SetCurrentCMSID("a", cmsId), 0);
    // Not saved yet: no group, nothing changes.
    EXPECT_EQ(factory->ChangePressCMSID("a", cmsId, 5), -1);
    EXPECT_TRUE(db.Logged("ChangePressCMSID(a) couldn't find press in IO object"));
    ASSERT_EQ(factory->Save(), 0);
    const int unsaved = factory->AddPressCMSID("a", Spec(0));
    ASSERT_EQ(unsaved, 1);
    EXPECT_EQ(factory->ChangePressCMSID("a", unsaved, 6), -1);
    EXPECT_TRUE(db.Logged("ChangePressCMSID(a) couldn't change CMS ID"));
    DeviceView view(db.library);
    EXPECT_FALSE(view.Present(6));
    EXPECT_EQ(factory->GetPressListOfCMSIDs("a"), (std::vector<int>{0, 1}));

    EXPECT_EQ(factory->ChangePressCMSID("a", cmsId, unsaved), -1); // a device already
    ASSERT_EQ(factory->ChangePressCMSID("a", cmsId, 5), 0);
    EXPECT_EQ(factory->GetPressListOfCMSIDs("a"), (std::vector<int>{1, 5}));
    EXPECT_EQ(factory->GetCurrentCMSID("a"), 5);
    EXPECT_EQ(factory->GetPressProfile("a", 5), "Matt profile");
    for (const int device : {cmsId, 5}) {
        const std::vector<HistoryItem> history = view.History(device);
        ASSERT_FALSE(history.empty()) << device;
        EXPECT_EQ(history.back().action, "Duplicated") << device;
        EXPECT_EQ(history.back().device, "Alpha CMY on FE1 (Matt,default screen,default ink type)");
        EXPECT_EQ(history.back().profile, "Matt profile");
    }
    EXPECT_TRUE(view.Present(cmsId)); // the old device keeps its history
    ASSERT_EQ(factory->Save(), 0);
    const std::string file = TestSupport::readFile(db.Database());
    EXPECT_EQ(Count(file, "<CMSID type=\"int\" value=\"0\"/>"), 0u);
    EXPECT_EQ(Count(file, "<CMSID type=\"int\" value=\"5\"/>"), 1u);
}

TEST_F(CMSIDs, RemovingTouchesOnlyTheDeviceOfTheOwnCMSID)
{
    const int onA = factory->AddPressCMSID("a", Spec(0));
    const int onB = factory->AddPressCMSID("b", Spec(0));
    ASSERT_EQ(factory->Save(), 0);
    DeviceView view(db.library);

    EXPECT_EQ(factory->RemovePressCMSID("a", onB), -1);
    EXPECT_TRUE(view.Present(onB));
    EXPECT_EQ(factory->GetPressListOfCMSIDs("b"), (std::vector<int>{onB}));

    // Saved: its group goes with it.
    ASSERT_EQ(factory->RemovePressCMSID("a", onA), 0);
    EXPECT_FALSE(view.Present(onA));
    // Added since the save: no group, no error.
    const int fresh = factory->AddPressCMSID("b", Spec(1));
    ASSERT_GE(fresh, 0);
    EXPECT_EQ(factory->RemovePressCMSID("b", fresh), 0);
    EXPECT_FALSE(view.Present(fresh));
    // A press never saved.
    ASSERT_EQ(factory->SetPress("c", SamplePress("Gamma")), 0);
    const int onC = factory->AddPressCMSID("c", Spec(0));
    ASSERT_GE(onC, 0);
    EXPECT_EQ(factory->RemovePressCMSID("c", onC), 0);
    EXPECT_FALSE(view.Present(onC));
    EXPECT_TRUE(factory->GetPressListOfCMSIDs("c").empty());

    ASSERT_EQ(factory->Save(), 0);
    auto reread = std::make_unique<PressFactory>(db.library, db.log, TDM::kIOText);
    EXPECT_TRUE(reread->GetPressListOfCMSIDs("a").empty());
    EXPECT_EQ(reread->GetPressListOfCMSIDs("b"), (std::vector<int>{onB}));
}

namespace {

// Adds and saves count CMS IDs to pressId, retrying while the other process holds the lock.
int AddMany(const TCMSLibraryPtr& library, int log, const std::string& pressId, int count)
{
    PressIOTiming timing;
    timing.wait = [](std::chrono::milliseconds) { std::this_thread::yield(); };
    PressFactory factory(library, log, TDM::kIOText, timing);
    if (factory.ErrorState() != 0)
        return 2;
    for (int done = 0, attempts = 0; done < count; ++attempts) {
        if (attempts > 100000)
            return 3;
        const std::string substrate = "S" + std::to_string(done % 10);
        if (factory.AddPressCMSID(pressId, Spec(done / 10, substrate)) < 0)
            continue;
        if (factory.Save() != 0)
            return 4;
        ++done;
    }
    return 0;
}

} // namespace

TEST(QuentaroCMSIDProcesses, TwoProcessesNeverIssueOneCMSID)
{
    TemporaryBase inMemory("/dev/shm");
    FactoryRoot db;
    inMemory.Restore();
    QNBPressInfo info = SamplePress();
    info.substrates.clear();
    for (int i = 0; i < 10; ++i)
        info.substrates.push_back("S" + std::to_string(i));
    {
        PressFactory factory(db.library, db.log, TDM::kIOText);
        ASSERT_EQ(factory.SetPress("p0", info), 0);
        ASSERT_EQ(factory.SetPress("p1", info), 0);
        ASSERT_EQ(factory.Save(), 0);
    }
    std::vector<TestSupport::ChildProcess> children;
    for (const char* press : {"p0", "p1"})
        children.push_back(TestSupport::ChildProcess::fork(
            [&, press](int) { return AddMany(db.library, db.log, press, 20); }));
    for (auto& child : children) {
        const TestSupport::ChildExit exit = child.wait(std::chrono::seconds(60));
        EXPECT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, 0);
    }
    PressFactory factory(db.library, db.log, TDM::kIOText);
    std::set<int> ids;
    for (const char* press : {"p0", "p1"}) {
        const std::vector<int> list = factory.GetPressListOfCMSIDs(press);
        EXPECT_EQ(list.size(), 20u) << press;
        ids.insert(list.begin(), list.end());
    }
    EXPECT_EQ(ids.size(), 40u);
    DeviceView view(db.library);
    for (const int id : ids) {
        const std::vector<HistoryItem> history = view.History(id);
        ASSERT_EQ(history.size(), 1u) << id;
        EXPECT_EQ(history[0].action, "Created");
    }
    EXPECT_FALSE(view.Present(40));
    EXPECT_EQ(Count(TestSupport::readFile(db.Database()), "<CMSInfo "), 40u);
}
