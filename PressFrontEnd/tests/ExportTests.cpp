// The QNB_* functions over the library's sources: instances and their sharing, call traces, the
// unknown-handle results, the exception path with its emergency clean-up, tickets through the
// press description, and measurement JSON files with replies.
#include "FactoryFixture.h"
#include "InstanceTable.h"
#include "TicketFixture.h"

#include <Quentaro/Quentaro.h>

#include <Nucleorin/TCgats.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using namespace QuentaroTest;

// QNB_DEBUG at level 1 for the test's lifetime, so that call traces are written.
class DebugLevel {
public:
    DebugLevel()
    {
        setenv("QNB_DEBUG", "1", 1);
        Quentic::ResetDebugLevel();
    }
    ~DebugLevel()
    {
        unsetenv("QNB_DEBUG");
        Quentic::ResetDebugLevel();
    }
};

class Exports : public ::testing::Test {
protected:
    void TearDown() override { Quentic::SetForwardHook(nullptr); }
    DebugLevel debug;
    FactoryRoot db;
};

int Number(void* handle) { return Quentic::HandleNumber(handle); }

TEST_F(Exports, InstancesAreSharedByRootAndMode)
{
    void* first = QNB_Init(db.library, TDM::kIOText);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(db.Logged("API - QNB_Init(" + db.root + ") -> libHandle " + std::to_string(Number(first))));
    void* again = QNB_Init(db.library, TDM::kIOText);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(db.Logged("API - QNB_Init(" + db.root + ") returned " + std::to_string(Number(first))));
    void* xml = QNB_Init(db.library, TDM::kIOXML);
    ASSERT_NE(xml, nullptr);
    EXPECT_NE(xml, first);
    EXPECT_EQ(QNB_Init(nullptr, TDM::kIOText), nullptr);

    QNB_End(first);
    EXPECT_EQ(QNB_LockForWriting(first), 0); // still one reference
    QNB_End(first);
    EXPECT_TRUE(db.Logged("API - QNB_End(" + std::to_string(Number(first)) + ")"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(QNB_Save(first), -1);
    QNB_End(first); // ended: ignored without a word
    QNB_End(nullptr);
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "QNB - ERROR - Invalid handle\n"), 1u);
    QNB_End(xml);
}

TEST_F(Exports, RootsThatDifferInLetterCaseAreTwoInstances)
{
    TestSupport::TempDir base;
    std::vector<TCMSLibraryPtr> libraries;
    for (const char* name : {"Cms", "cms"}) {
        std::filesystem::create_directories(base / name / "w");
        libraries.push_back(TCMS_Init((base / name).string(), "", nullptr, false, false));
        ASSERT_TRUE(libraries.back()) << name;
    }
    void* upper = QNB_Init(libraries[0], TDM::kIOText);
    void* lower = QNB_Init(libraries[1], TDM::kIOText);
    ASSERT_TRUE(upper && lower);
    EXPECT_NE(upper, lower);
    QNB_End(upper);
    QNB_End(lower);
    for (const TCMSLibraryPtr& library : libraries)
        TCMS_End(library);
}

TEST_F(Exports, CallTracesAndErrorLines)
{
    void* handle = QNB_Init(db.library, TDM::kIOText);
    ASSERT_NE(handle, nullptr);
    const std::string h = std::to_string(Number(handle));
    ASSERT_EQ(QNB_SetPress(handle, "p1", SamplePress()), 0);
    const int cmsId = QNB_AddCMSID(handle, "p1", Spec(0, "Gloss", "AM"));
    ASSERT_GE(cmsId, 0);
    const std::string id = std::to_string(cmsId);
    EXPECT_EQ(QNB_SetProfile(handle, "p1", cmsId, "prof.icc"), 0);
    EXPECT_EQ(QNB_GetProfile(handle, "p1", cmsId), "prof.icc");
    EXPECT_EQ(QNB_SetHasUnfinishedWork(handle, "p1", cmsId, true), 0);
    ASSERT_EQ(QNB_SetPress(handle, "p2", SamplePress("Beta")), 0);
    EXPECT_TRUE(QNB_GetListOfCMSIDs(handle, "p2").empty());
    EXPECT_EQ(QNB_GetConfigSpec(handle, "p1", 999).inkSetNumber, -1);
    QNBPressInfo info;
    EXPECT_EQ(QNB_GetPressInfo(handle, "nobody", &info), -1);
    const std::string log = db.Log();
    for (const std::string& line :
         {"LOG  - API - QNB_SetPress(" + h + ",p1)", "LOG  - API - QNB_AddCMSID(" + h + ",p1,0,Gloss,AM)",
          "LOG  - API - QNB_SetProfile(" + h + ",p1," + id + ",prof.icc)",
          "LOG  - API - QNB_GetProfile(" + h + ",p1," + id + ")",
          "LOG  - API - QNB_SetHasUnfinishedWork(" + h + ",p1," + id + ",1)",
          "LOG  - API - QNB_GetListOfCMSIDs(" + h + ",p2) returned empty list",
          "ERROR - API - QNB_GetConfigSpec(" + h + ",p1,999)", "ERROR - API - QNB_GetPressInfo(" + h + ",nobody)"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("ERROR - API - QNB_GetListOfCMSIDs"), std::string::npos);
    EXPECT_EQ(log.find("ERROR - API - QNB_SetPress"), std::string::npos);
    QNB_End(handle);
}

TEST_F(Exports, UnknownHandles)
{
    void* const h = reinterpret_cast<void*>(std::intptr_t(424242));
    const QNBConfigSpec spec = Spec(0);
    std::string pressId = "kept";
    int cmsId = 77;
    QNBPressInfo info;
    info.pressName = "kept";
    Quentic::ImportInfo importInfo;
    const std::vector<std::pair<const char*, std::function<int()>>> statuses{
        {"QNB_LockForWriting", [&] { return QNB_LockForWriting(h); }},
        {"QNB_ReloadFromFile", [&] { return QNB_ReloadFromFile(h); }},
        {"QNB_Save", [&] { return QNB_Save(h); }},
        {"QNB_SetPress", [&] { return QNB_SetPress(h, "p", SamplePress()); }},
        {"QNB_RemovePress", [&] { return QNB_RemovePress(h, "p"); }},
        {"QNB_ConnectPress", [&] { return QNB_ConnectPress(h, "p"); }},
        {"QNB_DisconnectPress", [&] { return QNB_DisconnectPress(h, "p"); }},
        {"QNB_GetPressInfo", [&] { return QNB_GetPressInfo(h, "p", &info); }},
        {"QNB_GetPressIdAndCMSID", [&] { return QNB_GetPressIdAndCMSID(h, "n", &pressId, &cmsId); }},
        {"QNB_GetCMSID", [&] { return QNB_GetCMSID(h, "p", spec); }},
        {"QNB_AddCMSID", [&] { return QNB_AddCMSID(h, "p", spec); }},
        {"QNB_ChangeCMSID", [&] { return QNB_ChangeCMSID(h, "p", 0, 1); }},
        {"QNB_RemoveCMSID", [&] { return QNB_RemoveCMSID(h, "p", 0); }},
        {"QNB_GetCurrentCMSID", [&] { return QNB_GetCurrentCMSID(h, "p"); }},
        {"QNB_SetCurrentCMSID", [&] { return QNB_SetCurrentCMSID(h, "p", 0); }},
        {"QNB_SetProfile", [&] { return QNB_SetProfile(h, "p", 0, "x"); }},
        {"QNB_SetInkLimit", [&] { return QNB_SetInkLimit(h, "p", 0, "x"); }},
        {"QNB_SetRefinement", [&] { return QNB_SetRefinement(h, "p", 0, "x"); }},
        {"QNB_SetHasUnfinishedWork", [&] { return QNB_SetHasUnfinishedWork(h, "p", 0, true); }},
        {"QNB_SetPrintingPreferences", [&] { return QNB_SetPrintingPreferences(h, "p", 0, {}); }},
        {"QNB_Export", [&] { return QNB_Export(h, "p", 0, db.work + "/x.zip"); }},
        {"QNB_Import", [&] { return QNB_Import(h, db.work + "/x.zip", &pressId, &cmsId); }},
        {"QNB_GetImportInfo", [&] { return QNB_GetImportInfo(h, db.work + "/x.zip", &importInfo); }},
        {"QNB_WriteXML", [&] { return QNB_WriteXML(h, PlainTicket()); }},
        {"QNB_WriteTerminationTicket",
         [&] { return QNB_WriteTerminationTicket(h, "p", Quentic::Cancel, "r", "", ""); }},
    };
    for (const auto& [name, call] : statuses) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(call(), -1) << name;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("QNB - ERROR - Invalid handle\n"), std::string::npos)
            << name;
    }
    EXPECT_EQ(pressId, "kept");
    EXPECT_EQ(cmsId, 77);
    EXPECT_EQ(info.pressName, "kept");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(QNB_GetListOfPresses(h).empty());
    EXPECT_FALSE(QNB_GetIsConnected(h, "p"));
    EXPECT_EQ(QNB_GetPressId(h, "n", "f"), "");
    EXPECT_TRUE(QNB_GetListOfFullPressNames(h, true).empty());
    EXPECT_EQ(QNB_GetFullPressName(h, "p", 0), "");
    EXPECT_TRUE(QNB_GetListOfCMSIDs(h, "p").empty());
    const QNBConfigSpec none = QNB_GetConfigSpec(h, "p", 0);
    EXPECT_EQ(none.inkSetNumber, -1);
    EXPECT_EQ(none.substrate + none.screen + none.inkType, "");
    EXPECT_TRUE(QNB_GetInkSet(h, "p", 0).empty());
    EXPECT_EQ(QNB_GetProfile(h, "p", 0), "");
    EXPECT_EQ(QNB_GetInkLimit(h, "p", 0), "");
    EXPECT_EQ(QNB_GetRefinement(h, "p", 0), "");
    EXPECT_FALSE(QNB_GetHasUnfinishedWork(h, "p", 0));
    const Quentic::PrintingPreferences preferences = QNB_GetPrintingPreferences(h, "p", 0);
    EXPECT_FALSE(preferences.magenta1 || preferences.white || preferences.mirroring);
    EXPECT_EQ(preferences.rotation, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(out, "QNB - ERROR - Invalid handle\n"), 13u);
    EXPECT_EQ(out.find("API"), std::string::npos) << out; // no error line of the export's own
}

TEST_F(Exports, AnExceptionCleansUpEveryInstanceAndReachesTheCaller)
{
    FactoryRoot other;
    void* mine = QNB_Init(db.library, TDM::kIOText);
    void* theirs = QNB_Init(db.library, TDM::kIOXML);
    void* elsewhere = QNB_Init(other.library, TDM::kIOText);
    ASSERT_TRUE(mine && theirs && elsewhere);
    ASSERT_EQ(QNB_SetPress(mine, "mine", SamplePress()), 0);
    ASSERT_EQ(QNB_SetPress(elsewhere, "kept", SamplePress()), 0);
    Quentic::SetForwardHook([](const char* name) {
        if (std::string(name) == "QNB_SetPress")
            throw std::runtime_error("injected");
    });
    EXPECT_THROW(QNB_SetPress(mine, "second", SamplePress("Beta")), std::runtime_error);
    Quentic::SetForwardHook(nullptr);
    EXPECT_TRUE(db.Logged("ERROR - API - Exception in QNB_SetPress()"));
    EXPECT_EQ(Count(db.Log(), "ERROR - API - Emergency cleanup\n"), 2u);
    EXPECT_EQ(Count(other.Log(), "ERROR - API - Emergency cleanup\n"), 1u);
    EXPECT_EQ(Quentic::InstanceCount(), 3u);

    // Another process's instance saves meanwhile: the change of the cleaned-up instance cannot be
    // saved without losing one side, so its save fails.
    ASSERT_EQ(QNB_SetPress(theirs, "theirs", SamplePress("Gamma")), 0);
    ASSERT_EQ(QNB_Save(theirs), 0);
    EXPECT_EQ(QNB_Save(mine), -1);
    EXPECT_EQ(TestSupport::readFile(db.Database()).find("mine"), std::string::npos);
    // Where nobody else saved, the change survives the clean-up and is saved.
    EXPECT_EQ(QNB_Save(elsewhere), 0);
    EXPECT_NE(TestSupport::readFile(other.Database()).find("kept"), std::string::npos);
    // The sessions are closed: later lines reach no file.
    const std::string before = other.Log();
    QNBPressInfo info;
    EXPECT_EQ(QNB_GetPressInfo(elsewhere, "nobody", &info), -1);
    EXPECT_EQ(other.Log(), before);
    for (void* handle : {mine, theirs, elsewhere})
        QNB_End(handle);
    EXPECT_EQ(Quentic::InstanceCount(), 0u);
}

TEST_F(Exports, PrintRunTicketsThroughThePressDescription)
{
    TicketRoot tickets; // the most recent library: its ink sets name the tickets
    void* handle = QNB_Init(db.library, TDM::kIOText);
    ASSERT_NE(handle, nullptr);
    QNBPressInfo press = SamplePress();
    press.hotFolder = tickets.hot;
    press.minHeight = 100;
    press.maxHeight = 1000;
    press.inkLimitation = true;
    ASSERT_EQ(QNB_SetPress(handle, "p1", press), 0);
    struct Case {
        double length;
        const char* inkLimitation;
        const char* repeatLength; // "" for none
        const char* written;      // "" for none
    };
    const std::vector<Case> cases{{100, "None", "", ""},  {1000, "none", "", "none"}, {99.5, "Heavy", "100", "Heavy"},
                                  {1000.25, "", "1000", ""}, {500, "None ", "", "None "}};
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Quentic::TicketItems ticket = PlainTicket();
        ticket.pressId = "p1";
        ticket.jobName = "job" + std::to_string(i);
        ticket.lengthInPrintDirection = cases[i].length;
        ticket.inkLimitationSet = cases[i].inkLimitation;
        ticket.repeatLength = 777; // overwritten
        ASSERT_EQ(QNB_WriteXML(handle, ticket), 0) << i;
        paths.push_back(tickets.hot + "/" + ticket.jobName + ".xml");
    }
    const auto files = ReadByPython(paths);
    ASSERT_EQ(files.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(files[i].second.size(), 2u);
        const Attributes& command = files[i].second[1].attributes;
        const auto value = [&](const char* name) {
            const auto found = command.find(name);
            return found == command.end() ? std::string() : found->second;
        };
        EXPECT_EQ(value("repeatLength"), cases[i].repeatLength) << i;
        EXPECT_EQ(value("inkLimitationSet"), cases[i].written) << i;
    }
    Quentic::TicketItems ticket = PlainTicket();
    ticket.pressId = "p1";
    ticket.jobName = "endless";
    ticket.lengthInPrintDirection = std::numeric_limits<double>::infinity();
    EXPECT_EQ(QNB_WriteXML(handle, ticket), -1);
    EXPECT_FALSE(std::filesystem::exists(tickets.hot + "/endless.xml"));
    ticket = PlainTicket();
    ticket.pressId = "nobody";
    EXPECT_EQ(QNB_WriteXML(handle, ticket), -1);
    EXPECT_TRUE(db.Logged("ERROR - API - QNB_WriteXML(" + std::to_string(Number(handle)) +
                          ",job) - couldn't get press info"));
    // A given hot folder needs no press description.
    EXPECT_EQ(QNB_WriteTerminationTicket(handle, "nobody", Quentic::Error, "r9", tickets.hot, "E1"), 0);
    EXPECT_EQ(QNB_GetIsTerminationOrderFromXML(tickets.hot + "/r9.xml"), "r9");
    EXPECT_EQ(QNB_WriteTerminationTicket(handle, "p1", Quentic::Cancel, "r10", "", ""), 0);
    EXPECT_EQ(QNB_GetIsTerminationOrderFromXML(tickets.hot + "/r10.xml"), "r10");
    EXPECT_EQ(QNB_WriteTerminationTicket(handle, "nobody", Quentic::Cancel, "r11", "", ""), -1);
    // A ticket that cannot be delivered: the call's line goes on with the folder that failed and
    // the system's reason.
    TestSupport::writeFile(tickets.hot + "-plain", "x");
    const std::string blocked = tickets.hot + "-plain/hot";
    EXPECT_EQ(QNB_WriteTerminationTicket(handle, "nobody", Quentic::Cancel, "r12", blocked, ""), -1);
    EXPECT_TRUE(db.Logged("ERROR - API - QNB_WriteTerminationTicket(" + std::to_string(Number(handle)) + ",r12) - " +
                          blocked + ": " + std::strerror(ENOTDIR) + "\n"))
        << db.Log();
    QNB_End(handle);
}

std::shared_ptr<const TCgats> MeasuredChart()
{
    std::vector<double> grid, spectrum;
    for (int i = 0; i < 36; ++i) {
        grid.push_back(380 + 10 * i);
        spectrum.push_back(0.01 * i);
    }
    const TCgats::Rows percent{{0, 0, 0, 0}, {100, 50, 25.5, 0}};
    return std::make_shared<TCgats>(100.0, 0.0, percent, TCgats::Rows(), TCgats::Rows(),
                                    TCgats::Rows{spectrum, spectrum}, grid, std::vector<std::string>(),
                                    std::vector<std::string>(), 0, 0, 0, false);
}

TEST_F(Exports, MeasurementJsonAndTheSimulatedPress)
{
    TestSupport::TempDir dir;
    void* handle = QNB_Init(db.library, TDM::kIOText);
    ASSERT_NE(handle, nullptr);
    const auto chart = MeasuredChart();
    const std::string ticketPath = (dir / "session7.json").string();
    ASSERT_TRUE(QNB_MakeJSONTicket(handle, ticketPath, chart, "unused", false));
    EXPECT_FALSE(QNB_MakeJSONTicket(handle, ticketPath, nullptr, "", false));

    // Success: the measurements and the reply that names them.
    const std::string replies = (dir / "replies").string();
    const std::string measured = (dir / "measured.json").string();
    ASSERT_TRUE(QNB_SimulateSPM(handle, ticketPath, replies, measured, chart, false, ""));
    std::string referenceId, detail;
    ASSERT_EQ(QNB_ParseDFEReply(replies + "/session7.xml", referenceId, detail), Quentic::Success);
    EXPECT_EQ(referenceId, "session7");
    EXPECT_EQ(detail, measured);
    std::string session, error;
    bool cancelled = true;
    const auto back = QNB_ReadJSON(handle, db.library, detail, &session, &cancelled, &error, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(session, "measured");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(back->GetNrSamples(), 2);

    // Cancelled wins over an error text; an error text alone gives a failed reply.
    ASSERT_TRUE(QNB_SimulateSPM(handle, ticketPath, replies, measured, chart, true, "lamp"));
    EXPECT_EQ(QNB_ParseDFEReply(replies + "/session7 (2).xml", referenceId, detail), Quentic::Cancelled);
    ASSERT_TRUE(QNB_SimulateSPM(handle, ticketPath, replies, measured, chart, false, "lamp"));
    EXPECT_EQ(QNB_ParseDFEReply(replies + "/session7 (3).xml", referenceId, detail), Quentic::Failed);
    EXPECT_EQ(detail, "lamp");
    // No reply written: a folder whose parent is missing.
    EXPECT_FALSE(QNB_SimulateSPM(handle, ticketPath, (dir / "a/b").string(), measured, chart, true, ""));
    EXPECT_FALSE(QNB_SimulateSPM(handle, (dir / "none.json").string(), replies, measured, chart, false, ""));
    EXPECT_TRUE(db.Logged("Could not load sessin ID from original ticket"));

    // A session cancellation: the flag with a pointer; without one the conversion is tried.
    const std::string cancelledPath = (dir / "c.json").string();
    TestSupport::writeFile(cancelledPath, "{\"ZandorSessionCancellation\":\"by operator\"}");
    cancelled = false;
    EXPECT_FALSE(QNB_ReadJSON(handle, db.library, cancelledPath, nullptr, &cancelled, nullptr, false));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(QNB_ReadJSON(handle, db.library, cancelledPath, nullptr, nullptr, nullptr, false));
    error.clear();
    EXPECT_FALSE(QNB_ReadJSON(handle, db.library, (dir / "none.json").string(), nullptr, nullptr, &error, false));
    EXPECT_EQ(error, "Error loading JSON file.");
    EXPECT_TRUE(db.Logged("ERROR - API - Error getting data from JSON ticket"));
    QNB_End(handle);
}

TEST_F(Exports, InkSetNumbers)
{
    EXPECT_EQ(QNB_InkSetToInkSetNumber(db.library, ProcessInks(true)), 0);
    EXPECT_EQ(QNB_InkSetToInkSetNumber(db.library, ProcessInks(false)), 1);
}

} // namespace
