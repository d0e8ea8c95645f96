// Processes sharing one database: stations added at once, items appended to one device under
// its lock, and holders killed while they hold a lock or save.
#include <Kastrel/Kastrel.h>

#include "ManagerFixture.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TemporaryNames.h>
#include <Tollomir/StaleTempFiles.h>

#include <unistd.h>

#include <csignal>
#include <sched.h>
#include <set>

namespace {

using namespace KastrelTest;
using TestSupport::ChildProcess;

class KastrelCrossProcess : public testing::TestWithParam<int> {
protected:
    TDM::IOMode Mode() const { return static_cast<TDM::IOMode>(GetParam()); }
    // Station 0 with device 0 holding one item, saved.
    void MakeDevice() const
    {
        void* handle = TDM_Init(db.library, Mode());
        ASSERT_EQ(TDM_AddStation(handle, "shared"), 0);
        ASSERT_EQ(TDM_AddDevice(handle, 0, 0), 0);
        ASSERT_EQ(TDM_AddHistoryItem(handle, 0, 0, "Created", "d", "p", "r", nullptr, nullptr, "first"), 0);
        ASSERT_EQ(TDM_Save(handle, Mode()), 0);
        TDM_End(handle);
    }
    int ItemCount() const
    {
        void* handle = TDM_Init(db.library, Mode());
        const int count = TDM_GetNrHistoryItems(handle, 0, 0);
        TDM_End(handle);
        return count;
    }

    TestDatabase db;
};

TEST_P(KastrelCrossProcess, StationsAddedAtOnceAreAllKeptWithDistinctIds)
{
    std::vector<ChildProcess> children;
    for (int p = 0; p < 2; ++p)
        children.push_back(ChildProcess::fork([&, p](int) {
            void* handle = TDM_Init(db.library, Mode());
            int failures = 0;
            for (int i = 0; i < 20; ++i)
                failures += TDM_AddStation(handle, ("P" + std::to_string(p) + "-" + std::to_string(i)).c_str()) != 0;
            TDM_End(handle);
            return failures;
        }));
    for (auto& child : children) {
        const auto end = child.wait();
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
    }
    void* handle = TDM_Init(db.library, Mode());
    std::set<int> ids;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 20; ++i) {
            const int id = TDM_GetStationID(handle, ("P" + std::to_string(p) + "-" + std::to_string(i)).c_str());
            EXPECT_GE(id, 0);
            ids.insert(id);
        }
    EXPECT_EQ(ids.size(), 40u);
    TDM_End(handle);
}

TEST_P(KastrelCrossProcess, ItemsAppendedByTwoProcessesAreAllKept)
{
    MakeDevice();
    std::vector<ChildProcess> children;
    for (int p = 0; p < 2; ++p)
        children.push_back(ChildProcess::fork([&](int) {
            void* handle = TDM_Init(db.library, Mode());
            // Twenty rounds each interleave the two often enough; every save rewrites the whole
            // file (in XML mode an fsync'd document), so more rounds only make the test slow.
            for (int i = 0; i < 20; ++i) {
                // The other process holds the device between its add and its save: wait until
                // it is free (asking writes no log line), then try again.
                while (TDM_AddHistoryItem(handle, 0, 0, "Checked", "d", "p", "r", nullptr, nullptr, "x") != 0)
                    while (TDM_DeviceIsLocked(handle, 0, 0) == 1) sched_yield();
                if (TDM_Save(handle, Mode()) != 0) return 1;
            }
            TDM_End(handle);
            return 0;
        }));
    for (auto& child : children) {
        // Only for a child that never ends: a sanitizer build on a busy machine is slow.
        const auto end = child.wait(std::chrono::seconds(100));
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
    }
    EXPECT_EQ(ItemCount(), 41);
}

TEST_P(KastrelCrossProcess, AHolderKilledWithTheLockFreesItAtOnce)
{
    MakeDevice();
    auto child = ChildProcess::fork([&](int fd) {
        void* handle = TDM_Init(db.library, Mode());
        ChildProcess::report(fd, TDM_LockDevice(handle, 0, 0) == 0 ? "locked" : "failed");
        pause();
        return 0;
    });
    std::string line;
    ASSERT_TRUE(child.readLine(line));
    ASSERT_EQ(line, "locked");
    void* handle = TDM_Init(db.library, Mode());
    EXPECT_EQ(TDM_DeviceIsLocked(handle, 0, 0), 1);
    child.kill(SIGKILL);
    child.wait();
    EXPECT_EQ(TDM_DeviceIsLocked(handle, 0, 0), 0);
    EXPECT_EQ(TDM_LockDevice(handle, 0, 0), 0);
    EXPECT_EQ(TDM_GetNrHistoryItems(handle, 0, 0), 1);
    TDM_End(handle);
}

TEST_P(KastrelCrossProcess, AProcessKilledWhileSavingLeavesAReadableFile)
{
    MakeDevice();
    auto child = ChildProcess::fork([&](int fd) {
        void* handle = TDM_Init(db.library, Mode());
        for (int saved = 1;; ++saved) {
            if (TDM_AddHistoryItem(handle, 0, 0, "Checked", "d", "p", "r", nullptr, nullptr, "x") != 0 ||
                TDM_Save(handle, Mode()) != 0)
                return 1;
            ChildProcess::report(fd, std::to_string(saved));
        }
    });
    std::string line;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(child.readLine(line));
    child.kill(SIGKILL);
    child.wait();
    void* handle = TDM_Init(db.library, Mode());
    EXPECT_GE(TDM_GetNrHistoryItems(handle, 0, 0), 21);
    EXPECT_EQ(TDM_LockDevice(handle, 0, 0), 0);
    TDM_End(handle);
}

// Temporary files that interrupted saves left beside the stations file and a device file: the
// next save of each clears those of dead writers, and keeps a living writer's and a user's.
TEST_P(KastrelCrossProcess, InterruptedSavesLeaveNothingForTheNextSave)
{
    MakeDevice();
    const std::string host = TestSupport::HostInTemporaryNames();
    auto dying = ChildProcess::fork([](int) { return 0; });
    const std::string dead = std::to_string(dying.pid());
    dying.wait();
    const std::string alive = std::to_string(getpid());
    const fs::path stations = db.Tree(Mode()) / (GetParam() == 1 ? "stations.xml" : "stations.dat");
    const fs::path device = db.DeviceFile(Mode(), 0, 0);
    const std::vector<fs::path> leftovers = {fs::path(stations.string() + ".tmp" + dead + "-0-1@" + host),
                                             fs::path(device.string() + ".tmp" + dead + "-3-1@" + host)};
    const std::vector<fs::path> kept = {fs::path(stations.string() + ".tmp" + alive + "-0-2@" + host),
                                        fs::path(stations.string() + ".old"), fs::path(device.string() + ".tmp")};
    for (const auto& path : leftovers) TestSupport::writeFile(path, "half");
    for (const auto& path : kept) TestSupport::writeFile(path, "mine");

    void* handle = TDM_Init(db.library, Mode());
    ASSERT_EQ(TDM_AddStation(handle, "next"), 0);
    ASSERT_EQ(TDM_AddHistoryItem(handle, 0, 0, "Checked", "d", "p", "r", nullptr, nullptr, "x"), 0);
    ASSERT_EQ(TDM_Save(handle, Mode()), 0);
    TDM_End(handle);
    for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Modes, KastrelCrossProcess, testing::Values(0, 1));

} // namespace
