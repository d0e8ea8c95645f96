// The press factory: presses in memory against the shared file, the lock rule, saving.
#include "FactoryFixture.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using namespace Quentic;
using namespace QuentaroTest;

namespace {

class Factory : public ::testing::Test {
protected:
    std::unique_ptr<PressFactory> Make(PressIOTiming timing = PressIOTiming())
    {
        auto factory = std::make_unique<PressFactory>(db.library, db.log, TDM::kIOText, std::move(timing));
        EXPECT_EQ(factory->ErrorState(), 0);
        return factory;
    }

    FactoryRoot db;
};

std::string GoldenPath() { return (TestSupport::sourceDir() / "PressFrontEnd/tests/golden/pressinfo.dat").string(); }

} // namespace

TEST_F(Factory, SavedPressMatchesTheGoldenFile)
{
    auto factory = Make();
    QNBPressInfo info = SamplePress();
    info.substrateDimensions = {{"Gloss", {320.5, 1000}}};
    info.substrateNames = {{"Gloss", "Gloss 80 g"}};
    info.white = true;
    ASSERT_EQ(factory->SetPress("press-1", info), 0);
    ASSERT_EQ(factory->AddPressCMSID("press-1", Spec(0, "Gloss", "", "UV")), 0);
    ASSERT_EQ(factory->AddPressCMSID("press-1", Spec(1)), 1);
    ASSERT_EQ(factory->SetPressInkLimit("press-1", 1, "Limit: 280%"), 0);
    ASSERT_EQ(factory->SetPressProfile("press-1", 0, "Gloss UV"), 0);
    ASSERT_EQ(factory->SetCurrentCMSID("press-1", 1), 0);
    ASSERT_EQ(factory->Save(), 0);
    EXPECT_EQ(TestSupport::readFile(db.Database()), TestSupport::readFile(GoldenPath()));

    auto reread = Make();
    ASSERT_EQ(reread->GetListOfPresses(), (std::vector<std::string>{"press-1"}));
    EXPECT_EQ(reread->GetPressInkLimit("press-1", 1), "Limit: 280%");
    EXPECT_EQ(reread->GetPressProfile("press-1", 0), "Gloss UV");
    EXPECT_EQ(reread->GetCurrentCMSID("press-1"), 1);
    EXPECT_EQ(reread->GetFullPressName("press-1", 0), "Alpha CMYK on FE1 (Gloss,default screen,UV)");
}

TEST_F(Factory, GettersReReadAnotherSaveOnlyAfterTheCheckIntervalAndNeverUnderTheLock)
{
    ManualTiming clock;
    auto reader = Make(clock.Timing());
    ManualTiming writerClock;
    auto writer = Make(writerClock.Timing());
    ASSERT_EQ(writer->SetPress("p", SamplePress()), 0);
    ASSERT_EQ(writer->Save(), 0);

    EXPECT_TRUE(reader->GetListOfPresses().empty()); // first look: the file was looked at now
    clock.now += std::chrono::seconds(1);
    EXPECT_TRUE(reader->GetListOfPresses().empty());
    clock.now += std::chrono::seconds(6);
    EXPECT_EQ(reader->GetListOfPresses(), (std::vector<std::string>{"p"}));

    // Under its own lock the reader answers from memory, however old the file is.
    ASSERT_EQ(reader->LockForWriting(), 0);
    ASSERT_EQ(writer->SetPress("q", SamplePress("Beta")), -1); // the reader holds the lock
    clock.now += std::chrono::seconds(60);
    const int calls = clock.nowCalls;
    EXPECT_EQ(reader->GetPressId("Alpha", "FE1"), "p");
    EXPECT_EQ(clock.nowCalls, calls);
    EXPECT_TRUE(db.Logged("Error creating lock CMS database"));
}

TEST_F(Factory, SetPressOnAHeldIdKeepsItsCMSIDsAndState)
{
    auto factory = Make();
    ASSERT_EQ(factory->SetPress("p", SamplePress()), 0);
    const int cmsId = factory->AddPressCMSID("p", Spec(0));
    ASSERT_GE(cmsId, 0);
    ASSERT_EQ(factory->SetCurrentCMSID("p", cmsId), 0);
    ASSERT_EQ(factory->SetPressIsConnected("p", true), 0);
    ASSERT_EQ(factory->SetPress("p", SamplePress("Renamed")), 0);
    EXPECT_EQ(factory->GetPressListOfCMSIDs("p"), (std::vector<int>{cmsId}));
    EXPECT_EQ(factory->GetCurrentCMSID("p"), cmsId);
    EXPECT_TRUE(factory->GetIsConnected("p"));
    EXPECT_EQ(factory->GetPressId("Renamed", "FE1"), "p");

    QNBPressInfo bad = SamplePress();
    bad.resolutions.clear();
    EXPECT_EQ(factory->SetPress("p", bad), -1);
    EXPECT_TRUE(db.Logged("Error setting press for press p info in CMS database"));
    EXPECT_EQ(factory->SetPress("new", bad), -1);
    EXPECT_TRUE(factory->GetListOfPresses() == (std::vector<std::string>{"p"}));
}

TEST_F(Factory, UnknownPressesGiveTheFailureValues)
{
    auto factory = Make();
    EXPECT_EQ(factory->GetCurrentCMSID("none"), 0);
    EXPECT_TRUE(factory->GetPressHasUnfinishedWork("none", 1));
    EXPECT_FALSE(factory->GetIsConnected("none"));
    EXPECT_EQ(factory->GetPressInfo("none", nullptr), -1);
    EXPECT_EQ(factory->GetPressCMSID("none", Spec(0)), -1);
    EXPECT_EQ(factory->SetPressProfile("none", 1, "x"), -1);
    EXPECT_EQ(factory->RemovePress("none"), 0);
    EXPECT_TRUE(factory->Database()->IsLocked());
    EXPECT_EQ(factory->GetPressIdAndCMSID("nothing", nullptr, nullptr), -1);
}

TEST_F(Factory, ListsFullNamesOfConnectedPressesAndFindsTheSmallestPressId)
{
    auto factory = Make();
    ASSERT_EQ(factory->SetPress("b", SamplePress()), 0);
    ASSERT_EQ(factory->SetPress("a", SamplePress()), 0);
    ASSERT_EQ(factory->SetPress("c", SamplePress("Gamma")), 0);
    const int onB = factory->AddPressCMSID("b", Spec(0));
    const int onA = factory->AddPressCMSID("a", Spec(0));
    ASSERT_GE(factory->AddPressCMSID("c", Spec(1)), 0);
    ASSERT_EQ(factory->SetPressIsConnected("c", true), 0);
    EXPECT_EQ(factory->GetListOfFullPressNames(false),
              (std::vector<std::string>{"Gamma CMY on FE1 (default substrate,default screen,default ink type)"}));
    EXPECT_EQ(factory->GetListOfFullPressNames(true).size(), 3u);
    std::string pressId;
    int cmsId = -5;
    ASSERT_EQ(factory->GetPressIdAndCMSID("Alpha CMYK on FE1 (default substrate,default screen,default ink type)",
                                          &pressId, &cmsId),
              0);
    EXPECT_EQ(pressId, "a");
    EXPECT_EQ(cmsId, onA);
    EXPECT_NE(onA, onB);
}

TEST_F(Factory, LaterVersionGroupStaysAndIsNotLoaded)
{
    {
        PressIO io(db.work, db.log);
        ASSERT_EQ(io.Read(), 0);
        const PressIO::Item group = io.AddContainer("press", io.Root());
        ASSERT_EQ(io.AddString("pressId", "future", group, false), 0);
        ASSERT_EQ(io.AddDouble("version", 2.0, group), 0);
        ASSERT_EQ(io.SetString("PressName", "Future", group, false), 0);
        ASSERT_EQ(io.Save(), 0);
    }
    auto factory = Make();
    EXPECT_TRUE(factory->GetListOfPresses().empty());
    ASSERT_EQ(factory->SetPress("other", SamplePress()), 0);
    ASSERT_EQ(factory->Save(), 0);
    const std::string file = TestSupport::readFile(db.Database());
    EXPECT_NE(file.find("future"), std::string::npos);
    EXPECT_NE(file.find("Future"), std::string::npos);
    auto reread = Make();
    EXPECT_EQ(reread->GetListOfPresses(), (std::vector<std::string>{"other"}));
}

TEST_F(Factory, SaveAfterALostLockKeepsChangesWhenTheFileChanged)
{
    auto factory = Make();
    auto other = Make();
    ASSERT_EQ(factory->SetPress("mine", SamplePress()), 0);
    factory->EmergencyCleanup(); // the lock goes, the change stays in memory
    ASSERT_EQ(other->SetPress("theirs", SamplePress("Beta")), 0);
    ASSERT_EQ(other->Save(), 0);

    EXPECT_EQ(factory->Save(), -1);
    EXPECT_TRUE(db.Logged("the file changed while changes were unsaved"));
    EXPECT_FALSE(factory->Database()->IsLocked());
    EXPECT_NE(factory->FindPress("mine"), nullptr);
    EXPECT_EQ(TestSupport::readFile(db.Database()).find("mine"), std::string::npos);

    // Without unsaved changes a save over another's file keeps that file's presses.
    auto third = Make();
    ASSERT_EQ(other->SetPress("later", SamplePress("Gamma")), 0);
    ASSERT_EQ(other->Save(), 0);
    EXPECT_EQ(third->Save(), 0);
    EXPECT_NE(TestSupport::readFile(db.Database()).find("later"), std::string::npos);
}

// A lock file that is refused (whatever stands at its name in place of a regular file of the work
// folder) has no holder: the factory's line says the lock file was refused, right after the
// database's line with the cause, through a change and through a save; a lock another process
// holds keeps the line "already locked".
TEST(QuentaroFactoryLock, RefusedLockFileIsToldFromAHeldLock)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        FactoryRoot db;
        ManualTiming timing;
        PressFactory factory(db.library, db.log, TDM::kIOText, timing.Timing());
        ASSERT_EQ(factory.ErrorState(), 0);
        const std::string lockFile = factory.Database()->LockFile();
        ASSERT_TRUE(c.make(lockFile));
        for (const bool save : {false, true}) {
            EXPECT_EQ(save ? factory.Save() : factory.LockForWriting(), -1);
            const std::vector<std::string> lines = LogLines(db.Log());
            ASSERT_GE(lines.size(), 2u);
            EXPECT_TRUE(EndsWith(lines[lines.size() - 2],
                                 "LockForWriting() failed - lock file refused: " + lockFile + c.kind))
                << lines[lines.size() - 2];
            EXPECT_TRUE(EndsWith(lines.back(),
                                 "Error creating lock CMS database " + db.root + " - lock file refused"))
                << lines.back();
        }
        EXPECT_EQ(db.Log().find("already locked"), std::string::npos) << db.Log();
        EXPECT_EQ(timing.waits, 0);
    }

    FactoryRoot db;
    ManualTiming timing;
    PressFactory factory(db.library, db.log, TDM::kIOText, timing.Timing());
    ASSERT_EQ(factory.ErrorState(), 0);
    TestSupport::ChildProcess holder = TestSupport::ChildProcess::exec(
        {"sh", "-c", "exec 9>\"$0\"; flock -x 9; echo held; exec sleep 60", factory.Database()->LockFile()});
    std::string line;
    ASSERT_TRUE(holder.readLine(line));
    ASSERT_EQ(line, "held");
    EXPECT_EQ(factory.LockForWriting(), -1);
    EXPECT_TRUE(EndsWith(LogLines(db.Log()).back(),
                         "Error creating lock CMS database " + db.root + " - already locked"))
        << db.Log();
    EXPECT_EQ(db.Log().find("lock file refused"), std::string::npos) << db.Log();
    holder.kill(SIGKILL);
    holder.wait();
}
