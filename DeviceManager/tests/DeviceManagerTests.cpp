// The device manager: the stations file, station texts, forwarding lines and saves in the own
// and the other storage form.
#include "Archives.h"
#include "DeviceManager.h"
#include "ManagerFixture.h"

#include <TestSupport/NamedPipe.h>

#include <algorithm>

namespace {

using namespace Kastrel;
using namespace KastrelTest;

class KastrelDeviceManager : public testing::TestWithParam<int> {
protected:
    int Mode() const { return GetParam(); }
    std::unique_ptr<TDeviceManager> Manager(int ioMode = -1) const
    {
        return std::make_unique<TDeviceManager>(db.library, session.key, ioMode < 0 ? Mode() : ioMode);
    }
    static int AddItem(TDeviceManager& manager, int station, int device)
    {
        return manager.AddHistoryItem(station, device, "Created", "d", "p", "r", nullptr, nullptr, "c");
    }
    fs::path StationsFile(int ioMode) const { return db.Tree(ioMode) / (ioMode == 1 ? "stations.xml" : "stations.dat"); }

    TestDatabase db;
    TestSession session{db, Mode()};
};

TEST_P(KastrelDeviceManager, NewDatabaseStartsEmptyAndStationsGetIdsInOrder)
{
    auto manager = Manager();
    ASSERT_FALSE(manager->Error(0));
    EXPECT_EQ(manager->GetStationID("press"), -1);
    EXPECT_EQ(manager->GetStationID(""), 0);
    EXPECT_EQ(manager->StationPresent(""), 1);
    ASSERT_EQ(manager->AddStation("Alpha"), 0);
    ASSERT_EQ(manager->AddStation("Beta"), 0);
    EXPECT_EQ(manager->GetStationID("alpha"), 0);
    EXPECT_EQ(manager->GetStationID("BETA"), 1);
    // Added stations are in the file at once.
    EXPECT_EQ(Manager()->GetStationID("Beta"), 1);
}

TEST_P(KastrelDeviceManager, StationTexts)
{
    auto manager = Manager();
    ASSERT_EQ(manager->AddStation("Press Room"), 0);
    struct Case {
        const char* name;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"press room", -1, "Station press room already present."},
        {"PRESS ROOM", -1, "Station PRESS ROOM already present."},
        {"", -1, "Adding station: empty station name."},
        {nullptr, -1, "Adding station: empty station name."},
        {"Other", 0, "Added station Other."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->AddStation(c.name), c.result) << (c.name ? c.name : "null");
        EXPECT_TRUE(db.Logged(Mode(), c.result ? "ERROR" : "LOG", c.line)) << c.line;
    }
    EXPECT_TRUE(db.Logged(Mode(), "LOG", "Adding station press room."));
}

TEST_P(KastrelDeviceManager, UnknownStationsLogOrErrorAsEachOperationSays)
{
    auto manager = Manager();
    struct Case {
        std::function<int()> call;
        int result;
        const char* level;
        const char* first;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[&] { return manager->AddDevice(9, 1); }, 1, "ERROR", "Adding device 001 on station 009",
         "AddDevice - couldn't find station."},
        {[&] { return manager->RemoveDevice(9, 1); }, 1, "ERROR", "Removing device 001 from station 009",
         "RemoveDevice - couldn't find station."},
        {[&] { return manager->CopyDevice(9, 1, 2); }, 1, "ERROR", "Copying device 001 to device 002 on station 009",
         "CopyDevice - couldn't find station."},
        {[&] { return manager->LockDevice(9, 1); }, 1, "LOG", "Locking device 001 on station 009",
         "LockDevice - couldn't find station."},
        {[&] { return manager->UnlockDevice(9, 1); }, 0, "LOG", "Unlocking device 001 on station 009",
         "UnlockDevice - couldn't find station."},
        {[&] { return AddItem(*manager, 9, 1); }, 1, "LOG", "Adding history item for device 001 on station 009",
         "AddHistoryItem - couldn't find station."},
        {[&] { return manager->RestoreHistoryItem(9, 1, 0, 2); }, 1, "LOG",
         "Restoring history item from device 001 to device 002 on station 009",
         "RestoreHistoryItem - couldn't find station."},
        {[&] { return manager->ClearHistory(9, 1); }, 1, "LOG", "Clearing history of device 001 on station 009",
         "ClearHistory - couldn't find station."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.line;
        EXPECT_TRUE(db.Logged(Mode(), "LOG", c.first)) << c.first;
        EXPECT_TRUE(db.Logged(Mode(), c.level, c.line)) << c.line;
        EXPECT_FALSE(db.Logged(Mode(), std::string(c.level) == "LOG" ? "ERROR" : "LOG", c.line)) << c.line;
    }
    EXPECT_EQ(manager->DevicePresent(9, 1), 0);
    EXPECT_EQ(manager->DeviceIsLocked(9, 1), 0);
    EXPECT_EQ(manager->GetNrHistoryItems(9, 1), -1);
    EXPECT_EQ(manager->GetUniqueDeviceID(9), -1);
}

TEST_P(KastrelDeviceManager, StationsFileWithoutANameFailsConstruction)
{
    fs::create_directories(db.Tree(Mode()));
    TWriter* writer = OpenWriter(StationsFile(Mode()).string().c_str(), Mode());
    ASSERT_NE(writer, nullptr);
    writer->OpenBracket("@ENDMANAGERFIELD");
    writer->BeginGroup("station");
    writer->OpenBracket("@ENDSTATIONFIELD");
    writer->WriteInt("id", 4);
    writer->CloseBracket();
    writer->EndGroup();
    writer->CloseBracket();
    ASSERT_EQ(DeleteWriter(writer), 0);
    EXPECT_TRUE(Manager()->Error(0));
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "Missing station ID or station name."));
}

TEST_P(KastrelDeviceManager, SaveMergesStationsAddedByAnotherInstance)
{
    auto first = Manager();
    auto second = Manager();
    ASSERT_EQ(first->AddStation("A"), 0);
    ASSERT_EQ(second->AddStation("B"), 0);
    EXPECT_EQ(second->GetStationID("A"), 0);
    EXPECT_EQ(second->GetStationID("B"), 1);
    ASSERT_EQ(first->Save(Mode()), 0);
    auto third = Manager();
    EXPECT_EQ(third->GetStationID("A"), 0);
    EXPECT_EQ(third->GetStationID("B"), 1);
    EXPECT_TRUE(db.Logged(Mode(), "LOG", "Device manager save success."));
}

// A stations lock file that is refused has no holder to wait for: adding a station and saving
// fail at once, naming the stations file, the lock file and the cause; the lock file is never
// opened.
TEST_P(KastrelDeviceManager, RefusedStationsLockFailsAtOnceWithItsCause)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c)) continue;
        SCOPED_TRACE(c.name);
        TestDatabase fresh;
        TestSession freshSession{fresh, Mode()};
        TDeviceManager manager(fresh.library, freshSession.key, Mode());
        const fs::path lockFile = fresh.Tree(Mode()) / "stations.lock";
        ASSERT_TRUE(c.make(lockFile));
        const TestSupport::OpenWatch watch(lockFile);
        const std::string line = "Couldn't lock station information file " +
                                 (fresh.Tree(Mode()) / (Mode() == 1 ? "stations.xml" : "stations.dat")).string() +
                                 ": " + lockFile.string() + c.kind + ".";
        int added = 0, saved = 0;
        EXPECT_LE(TestSupport::timedCall(lockFile, [&] { added = manager.AddStation("S"); }), TestSupport::kPromptAnswer);
        EXPECT_EQ(added, -1);
        EXPECT_LE(TestSupport::timedCall(lockFile, [&] { saved = manager.Save(Mode()); }), TestSupport::kPromptAnswer);
        EXPECT_EQ(saved, 1);
        const auto lines = fresh.LogLines(Mode());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& logged) {
                                    return logged.size() > line.size() &&
                                           logged.compare(logged.size() - line.size(), line.size(), line) == 0;
                                }),
                  2)
            << line;
        EXPECT_FALSE(watch.opened()) << "the stations lock opened what stands at " << lockFile;
    }
}

TEST_P(KastrelDeviceManager, ExportWritesTheWholeDatabaseAndLeavesTheOwnTree)
{
    {
        auto manager = Manager();
        for (const char* name : {"A", "B"}) ASSERT_EQ(manager->AddStation(name), 0);
        for (int station : {0, 1})
            for (int device : {0, 1}) {
                ASSERT_EQ(manager->AddDevice(station, device), 0);
                ASSERT_EQ(AddItem(*manager, station, device), 0);
            }
        ASSERT_EQ(manager->Save(Mode()), 0);
    }
    auto manager = Manager();
    ASSERT_EQ(AddItem(*manager, 0, 1), 0); // changed and locked, not saved
    const auto ownBefore = TestSupport::readFile(db.DeviceFile(Mode(), 0, 1));
    const int other = 1 - Mode();
    ASSERT_EQ(manager->Save(other), 0);
    for (int station : {0, 1})
        for (int device : {0, 1}) EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(other, station, device)));
    EXPECT_TRUE(fs::is_regular_file(StationsFile(other)));
    EXPECT_EQ(TestSupport::readFile(db.DeviceFile(Mode(), 0, 1)), ownBefore);
    EXPECT_EQ(manager->UnlockDevice(0, 1), 1);
    auto exported = Manager(other);
    ASSERT_FALSE(exported->Error(0));
    EXPECT_EQ(exported->GetStationID("B"), 1);
    EXPECT_EQ(exported->GetNrHistoryItems(0, 1), 2);
    EXPECT_EQ(exported->GetNrHistoryItems(1, 0), 1);
}

TEST_P(KastrelDeviceManager, AFailingStationDoesNotStopTheExport)
{
    {
        auto manager = Manager();
        for (const char* name : {"A", "B"}) ASSERT_EQ(manager->AddStation(name), 0);
        for (int station : {0, 1}) {
            ASSERT_EQ(manager->AddDevice(station, 0), 0);
            ASSERT_EQ(AddItem(*manager, station, 0), 0);
        }
        ASSERT_EQ(manager->Save(Mode()), 0);
    }
    // Station A's folder in the other tree cannot be made.
    TestSupport::writeFile(db.StationFolder(1 - Mode(), 0), "in the way");
    auto manager = Manager();
    EXPECT_EQ(manager->Save(1 - Mode()), 1);
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "Couldn't save device factory for station A."));
    EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(1 - Mode(), 1, 0)));
    EXPECT_TRUE(fs::is_regular_file(StationsFile(1 - Mode())));
}

INSTANTIATE_TEST_SUITE_P(Modes, KastrelDeviceManager, testing::Values(0, 1));

} // namespace
