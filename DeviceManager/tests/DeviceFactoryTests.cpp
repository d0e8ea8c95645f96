// Station device folders: the device scan, free ids, removals, locks between instances and
// processes, and saves that keep what they must.
#include "DeviceFactory.h"
#include "ManagerFixture.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {

using namespace Kastrel;
using namespace KastrelTest;

class KastrelDeviceFactory : public testing::TestWithParam<int> {
protected:
    int Mode() const { return GetParam(); }
    std::unique_ptr<TDeviceFactory> Factory(int station = 3) const
    {
        return std::make_unique<TDeviceFactory>(db.library, session.key, station, Mode());
    }
    static int AddItem(TDeviceFactory& factory, int device, const char* comments = "c")
    {
        return factory.AddHistoryItem(device, "Created", "device", "profile", "refinement", nullptr, nullptr,
                                      comments);
    }
    void Touch(const std::string& baseName) const
    {
        fs::create_directories(db.StationFolder(Mode(), 3));
        TestSupport::writeFile(db.StationFolder(Mode(), 3) / (baseName + (Mode() == 1 ? ".xml" : ".device")), "");
    }

    TestDatabase db;
    TestSession session{db, Mode()};
};

TEST_P(KastrelDeviceFactory, OnlyDigitOnlyNamesAreDevicesEachIdOnce)
{
    for (const char* name : {"007", "12", "abc", "-3", "7x", "7"}) Touch(name);
    auto factory = Factory();
    ASSERT_FALSE(factory->Error());
    EXPECT_EQ(factory->DevicePresent(7), 1);
    EXPECT_EQ(factory->DevicePresent(12), 1);
    EXPECT_EQ(factory->DevicePresent(0), 0);
    EXPECT_EQ(factory->DevicePresent(3), 0);
    EXPECT_EQ(factory->AddDevice(7), 1);
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "AddDevice - device id already in use."));
    EXPECT_EQ(factory->AddDevice(-1), 1);
    EXPECT_EQ(factory->GetUniqueDeviceID(), 0);
}

TEST_P(KastrelDeviceFactory, MissingStationFolderGivesNoDevicesAndIsNotCreated)
{
    auto factory = Factory();
    ASSERT_FALSE(factory->Error());
    EXPECT_EQ(factory->GetUniqueDeviceID(), 0);
    EXPECT_FALSE(fs::exists(db.StationFolder(Mode(), 3)));
    EXPECT_TRUE(TDeviceFactory(db.library, session.key, -1, Mode()).Error());
    EXPECT_TRUE(TDeviceFactory(db.library, session.key, 0, 2).Error());
}

TEST_P(KastrelDeviceFactory, FreeIdsSkipUsedIdsAndFilesButNotRemovedOnes)
{
    auto factory = Factory();
    for (int id : {0, 1, 3}) ASSERT_EQ(factory->AddDevice(id), 0);
    EXPECT_EQ(factory->GetUniqueDeviceID(), 2);
    // A device file that another process wrote meanwhile is not handed out.
    Touch("002");
    EXPECT_EQ(factory->GetUniqueDeviceID(), 4);
    for (int id : {0, 1, 3}) ASSERT_EQ(AddItem(*factory, id), 0);
    ASSERT_EQ(factory->Save(Mode()), 0);
    ASSERT_EQ(factory->RemoveDevice(1), 0);
    EXPECT_EQ(factory->GetUniqueDeviceID(), 1);
    EXPECT_EQ(factory->RemoveDevice(1), 1);
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "RemoveDevice - device not found."));
}

TEST_P(KastrelDeviceFactory, RemoveReAddSaveKeepsTheNewFile)
{
    {
        auto factory = Factory();
        ASSERT_EQ(factory->AddDevice(1), 0);
        ASSERT_EQ(AddItem(*factory, 1, "old"), 0);
        ASSERT_EQ(AddItem(*factory, 1, "old"), 0);
        ASSERT_EQ(factory->Save(Mode()), 0);
    }
    auto factory = Factory();
    ASSERT_EQ(factory->RemoveDevice(1), 0);
    ASSERT_EQ(factory->AddDevice(1), 0);
    ASSERT_EQ(AddItem(*factory, 1, "new"), 0);
    ASSERT_EQ(factory->Save(Mode()), 0);
    ASSERT_TRUE(fs::exists(db.DeviceFile(Mode(), 3, 1)));
    auto reread = Factory();
    EXPECT_EQ(reread->GetNrHistoryItems(1), 1);
    const char* comments = nullptr;
    ASSERT_EQ(reread->History(1)->ItemGetComments(0, &comments), 0);
    EXPECT_STREQ(comments, "new");
}

TEST_P(KastrelDeviceFactory, RemovedDeviceLosesItsFileLoadedOrNot)
{
    {
        auto factory = Factory();
        for (int id : {4, 5}) {
            ASSERT_EQ(factory->AddDevice(id), 0);
            ASSERT_EQ(AddItem(*factory, id), 0);
        }
        ASSERT_EQ(factory->Save(Mode()), 0);
    }
    auto factory = Factory();
    EXPECT_EQ(factory->GetNrHistoryItems(4), 1); // loaded
    ASSERT_EQ(factory->RemoveDevice(4), 0);
    ASSERT_EQ(factory->RemoveDevice(5), 0); // never loaded
    EXPECT_TRUE(fs::exists(db.DeviceFile(Mode(), 3, 5)));
    ASSERT_EQ(factory->Save(Mode()), 0);
    EXPECT_FALSE(fs::exists(db.DeviceFile(Mode(), 3, 4)));
    EXPECT_FALSE(fs::exists(db.DeviceFile(Mode(), 3, 5)));
    EXPECT_EQ(Factory()->DevicePresent(5), 0);
}

TEST_P(KastrelDeviceFactory, LockUnlockAndReloadMessages)
{
    auto first = Factory();
    auto second = Factory();
    ASSERT_EQ(first->AddDevice(2), 0);
    ASSERT_EQ(second->AddDevice(2), 0);
    ASSERT_EQ(first->LockDevice(2), 0);
    EXPECT_EQ(first->LockDevice(2), 0); // twice is fine
    EXPECT_EQ(first->DeviceIsLocked(2), 0);
    EXPECT_EQ(second->DeviceIsLocked(2), 1);

    struct Case {
        const char* what;
        std::function<int()> call;
        int result;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"lock held elsewhere", [&] { return second->LockDevice(2); }, 1,
         "LockDevice - device already locked by other user."},
        {"remove held elsewhere", [&] { return second->RemoveDevice(2); }, 1,
         "RemoveDevice - device already locked by other user."},
        {"add item held elsewhere", [&] { return AddItem(*second, 2); }, 1, "AddHistoryItem - couldn't lock device."},
        {"lock unknown", [&] { return first->LockDevice(9); }, 1, "LockDevice - couldn't find device."},
        {"unlock unknown", [&] { return first->UnlockDevice(9); }, 0, "UnlockDevice - couldn't find device."},
        {"reload unknown", [&] { return first->ReloadDevice(9); }, 1, "ReloadDevice - couldn't find device."},
        {"clear unknown", [&] { return first->ClearHistory(9); }, -1, "ClearHistory - couldn't find device."},
        {"change", [&] { return AddItem(*first, 2); }, 0, nullptr},
        {"unlock changed", [&] { return first->UnlockDevice(2); }, 1,
         "UnlockDevice - device was changed and needs save."},
        {"copy onto used", [&] { return first->CopyDevice(2, 2); }, 1, "CopyDevice - device id already in use."},
        {"copy negative", [&] { return first->CopyDevice(-1, 4); }, 1, "CopyDevice - illegal device id."},
        {"save", [&] { return first->Save(Mode()); }, 0, nullptr},
        {"reload unlocked", [&] { return first->ReloadDevice(2); }, 0, nullptr},
        {"lock", [&] { return first->LockDevice(2); }, 0, nullptr},
        {"reload locked", [&] { return first->ReloadDevice(2); }, 1, "ReloadDevice - device already changed or locked."},
        {"unlock unchanged", [&] { return first->UnlockDevice(2); }, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        if (c.line) {
            EXPECT_TRUE(db.Logged(Mode(), "ERROR", c.line)) << c.what;
        }
    }
    EXPECT_EQ(second->LockDevice(2), 0);
}

TEST_P(KastrelDeviceFactory, LockRereadsWhatAnotherInstanceSaved)
{
    auto reader = Factory();
    auto writer = Factory();
    ASSERT_EQ(writer->AddDevice(0), 0);
    ASSERT_EQ(AddItem(*writer, 0), 0);
    ASSERT_EQ(writer->Save(Mode()), 0);
    auto late = Factory();
    EXPECT_EQ(late->GetNrHistoryItems(0), 1);
    ASSERT_EQ(AddItem(*writer, 0), 0);
    ASSERT_EQ(writer->Save(Mode()), 0);
    // The locked history holds the other instance's save, so appending keeps both items.
    ASSERT_EQ(AddItem(*late, 0), 0);
    EXPECT_EQ(late->GetNrHistoryItems(0), 3);
    ASSERT_EQ(late->Save(Mode()), 0);
    EXPECT_EQ(Factory()->GetNrHistoryItems(0), 3);
}

TEST_P(KastrelDeviceFactory, DeviceIsLockedWhileAnotherProcessHoldsTheLock)
{
    auto factory = Factory();
    ASSERT_EQ(factory->AddDevice(6), 0);
    ASSERT_EQ(factory->LockDevice(6), 0);
    ASSERT_EQ(factory->UnlockDevice(6), 0);
    const std::string lockFile = db.LockFile(Mode(), 3, 6).string();
    {
        auto child = TestSupport::ChildProcess::fork([&](int fd) {
            flock_handle lock = flock_get(lockFile.c_str());
            TestSupport::ChildProcess::report(fd, lock ? "locked" : "failed");
            pause();
            return 0;
        });
        std::string line;
        ASSERT_TRUE(child.readLine(line));
        ASSERT_EQ(line, "locked");
        EXPECT_EQ(factory->DeviceIsLocked(6), 1);
        EXPECT_EQ(factory->LockDevice(6), 1);
        // Killed while holding it: the lock is free at once.
        child.kill(SIGKILL);
        child.wait();
    }
    EXPECT_EQ(factory->DeviceIsLocked(6), 0);
    {
        // flock(1) holds the lock until its command ends, which it does once the stop file exists.
        const std::string stop = (db.writable / "stop").string();
        auto child = TestSupport::ChildProcess::exec(
            {"flock", "-n", lockFile, "sh", "-c", "echo held; while [ ! -e '" + stop + "' ]; do sleep 0.01; done"});
        std::string line;
        ASSERT_TRUE(child.readLine(line));
        ASSERT_EQ(line, "held");
        EXPECT_EQ(factory->DeviceIsLocked(6), 1);
        TestSupport::writeFile(stop, "");
        EXPECT_TRUE(child.wait().exited);
    }
    EXPECT_EQ(factory->LockDevice(6), 0);
}

// A device lock file that is refused (whatever stands at its name in place of a regular file of
// the station folder) is no lock of another user: each operation that locks answers at once and
// says which file is refused and why; DeviceIsLocked answers 1, as nobody can change the device,
// and logs the cause once however often it is asked. The file is never opened.
TEST_P(KastrelDeviceFactory, RefusedLockFilesAreNotLocksOfOtherUsers)
{
    auto factory = Factory();
    int device = 10;
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c)) continue;
        SCOPED_TRACE(c.name);
        ++device;
        ASSERT_EQ(factory->AddDevice(device), 0);
        fs::create_directories(db.StationFolder(Mode(), 3));
        const fs::path lockFile = db.LockFile(Mode(), 3, device);
        ASSERT_TRUE(c.make(lockFile));
        const TestSupport::OpenWatch watch(lockFile);
        const std::string refused = " - lock file refused: " + lockFile.string() + c.kind + ".";
        const struct {
            std::function<int()> call;
            int result;
            std::string line;
        } cases[] = {
            {[&] { return factory->LockDevice(device); }, 1, "LockDevice" + refused},
            {[&] { return AddItem(*factory, device); }, 1, "AddHistoryItem - couldn't lock device."},
            {[&] { return factory->RemoveDevice(device); }, 1, "RemoveDevice" + refused},
            {[&] { return factory->DeviceIsLocked(device); }, 1, "DeviceIsLocked" + refused},
            {[&] { return factory->DeviceIsLocked(device); }, 1, "DeviceIsLocked" + refused},
        };
        for (const auto& step : cases) {
            int result = -2;
            EXPECT_LE(TestSupport::timedCall(lockFile, [&] { result = step.call(); }), TestSupport::kPromptAnswer)
                << step.line;
            EXPECT_EQ(result, step.result) << step.line;
            EXPECT_TRUE(db.Logged(Mode(), "ERROR", step.line)) << step.line;
        }
        const auto lines = db.LogLines(Mode());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find("DeviceIsLocked" + refused) != std::string::npos; }),
                  1);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("by other user") != std::string::npos; }),
                  0);
        EXPECT_FALSE(watch.opened()) << "a lock opened what stands at " << lockFile;
    }
}

TEST_P(KastrelDeviceFactory, FailedWriteKeepsTheLockAndTheChanges)
{
    auto factory = Factory();
    ASSERT_EQ(factory->AddDevice(1), 0);
    ASSERT_EQ(factory->AddDevice(2), 0);
    ASSERT_EQ(AddItem(*factory, 1), 0);
    ASSERT_EQ(AddItem(*factory, 2), 0);
    // A folder where device 1's file should go makes its write fail.
    fs::create_directories(db.DeviceFile(Mode(), 3, 1));
    EXPECT_EQ(factory->Save(Mode()), 1);
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "Save failed for device 000 (device ID 001)."));
    EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(Mode(), 3, 2)));
    const auto heldElsewhere = [&](int device) {
        flock_handle lock = flock_get(db.LockFile(Mode(), 3, device).string().c_str());
        flock_free(lock);
        return lock == 0;
    };
    EXPECT_TRUE(heldElsewhere(1));
    EXPECT_FALSE(heldElsewhere(2));
    EXPECT_EQ(factory->UnlockDevice(1), 1);
    fs::remove(db.DeviceFile(Mode(), 3, 1));
    EXPECT_EQ(factory->Save(Mode()), 0);
    EXPECT_FALSE(heldElsewhere(1));
    EXPECT_EQ(Factory()->GetNrHistoryItems(1), 1);
}

TEST_P(KastrelDeviceFactory, ExportWritesEveryDeviceAndLeavesLocksAndFlags)
{
    {
        auto factory = Factory();
        ASSERT_EQ(factory->AddDevice(0), 0);
        ASSERT_EQ(AddItem(*factory, 0), 0);
        ASSERT_EQ(factory->Save(Mode()), 0);
    }
    auto factory = Factory();
    ASSERT_EQ(factory->AddDevice(1), 0);
    ASSERT_EQ(AddItem(*factory, 1), 0); // changed and locked
    const int other = 1 - Mode();
    ASSERT_EQ(factory->Save(other), 0);
    EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(other, 3, 0)));
    EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(other, 3, 1)));
    EXPECT_FALSE(fs::exists(db.DeviceFile(Mode(), 3, 1)));
    EXPECT_EQ(factory->UnlockDevice(1), 1); // still changed, still locked
    EXPECT_EQ(TDeviceFactory(db.library, session.key, 3, other).GetNrHistoryItems(1), 1);
    ASSERT_EQ(factory->Save(Mode()), 0);
    EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(Mode(), 3, 1)));
}

TEST_P(KastrelDeviceFactory, ExportReportsAHistoryThatCannotBeLoaded)
{
    Touch("000"); // empty: not a history
    {
        auto factory = Factory();
        ASSERT_EQ(factory->AddDevice(1), 0);
        ASSERT_EQ(AddItem(*factory, 1), 0);
        ASSERT_EQ(factory->Save(Mode()), 0);
    }
    auto factory = Factory();
    EXPECT_EQ(factory->Save(1 - Mode()), 1);
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "Save failed for device 000 (device ID 000)."));
    EXPECT_TRUE(fs::is_regular_file(db.DeviceFile(1 - Mode(), 3, 1)));
}

TEST_P(KastrelDeviceFactory, CopyAndRestore)
{
    auto factory = Factory();
    ASSERT_EQ(factory->AddDevice(0), 0);
    ASSERT_EQ(AddItem(*factory, 0), 0);
    ASSERT_EQ(factory->CopyDevice(0, 5), 0);
    EXPECT_EQ(factory->GetNrHistoryItems(5), 1);
    EXPECT_EQ(factory->RestoreHistoryItem(0, 0, 5), 0);
    EXPECT_EQ(factory->GetNrHistoryItems(5), 2);
    EXPECT_EQ(factory->RestoreHistoryItem(0, 7, 5), 1);
    EXPECT_TRUE(db.Logged(Mode(), "ERROR", "RestoreHistoryItem - couldn't retrieve history item to restore."));
    ASSERT_EQ(factory->Save(Mode()), 0);
    EXPECT_EQ(Factory()->GetNrHistoryItems(5), 2);
    EXPECT_EQ(factory->ClearHistory(5), 0);
    EXPECT_EQ(factory->GetNrHistoryItems(5), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, KastrelDeviceFactory, testing::Values(0, 1));

} // namespace
