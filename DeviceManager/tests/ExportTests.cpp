// The exported functions: shared handles, sessions, invalid handles, reloads, records.
#include <Kastrel/Kastrel.h>

#include "ManagerFixture.h"

#include <cstdlib>
#include <unistd.h>
#include <functional>

namespace {

using namespace KastrelTest;

void* const kNeverIssued = reinterpret_cast<void*>(static_cast<std::intptr_t>(-77));

TEST(KastrelExports, OneDatabaseAndModeSharesAHandle)
{
    TestDatabase db;
    void* first = TDM_Init(db.library, TDM::kIOText);
    ASSERT_NE(first, nullptr);
    void* second = TDM_Init(db.library, TDM::kIOText);
    EXPECT_EQ(second, first);
    void* xml = TDM_Init(db.library, TDM::kIOXML);
    ASSERT_NE(xml, nullptr);
    EXPECT_NE(xml, first);
    TDM_End(first);
    EXPECT_EQ(TDM_AddStation(first, "A"), 0); // still valid
    TDM_End(second);
    TDM_End(xml);
    const int key = static_cast<int>(reinterpret_cast<std::intptr_t>(first));
    const auto lines = db.LogLines(0);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(db.Logged(0, "LOG", "TDM_End(" + std::to_string(key) + ")"));
    EXPECT_NE(lines.back().find(": Closed session."), std::string::npos);
    EXPECT_TRUE(db.Logged(0, "LOG", std::string("TDM_Init(") + TCMS_GetRoot(db.library) + ") returned " +
                                        std::to_string(key)));
    EXPECT_TRUE(fs::is_regular_file(db.Log(1)));
    testing::internal::CaptureStdout();
    EXPECT_EQ(TDM_AddStation(first, "B"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TDeviceManager - ERROR - Invalid handle\n");
}

TEST(KastrelExports, InvalidHandleValues)
{
    TestDatabase db;
    void* handle = TDM_Init(db.library, TDM::kIOText);
    ASSERT_NE(handle, nullptr);
    const auto logBefore = TestSupport::readFile(db.Log(0));
    const char* text = nullptr;
    const void* record = nullptr;
    int a, b, c, d, e, f;
    void* h = kNeverIssued;
    const std::vector<std::pair<int, std::function<int()>>> cases = {
        {1, [&] { return TDM_Save(h, TDM::kIOText); }},
        {-1, [&] { return TDM_StationPresent(h, "A"); }},
        {-1, [&] { return TDM_GetStationID(h, "A"); }},
        {1, [&] { return TDM_AddStation(h, "A"); }},
        {-1, [&] { return TDM_GetUniqueDeviceID(h, 0); }},
        {1, [&] { return TDM_AddDevice(h, 0, 0); }},
        {1, [&] { return TDM_RemoveDevice(h, 0, 0); }},
        {1, [&] { return TDM_CopyDevice(h, 0, 0, 1); }},
        {1, [&] { return TDM_LockDevice(h, 0, 0); }},
        {1, [&] { return TDM_UnlockDevice(h, 0, 0); }},
        {0, [&] { return TDM_DevicePresent(h, 0, 0); }},
        {1, [&] { return TDM_DeviceIsLocked(h, 0, 0); }},
        {1, [&] { return TDM_AddHistoryItem(h, 0, 0, "Created", "d", "p", "r", nullptr, "ink", "c"); }},
        {1, [&] { return TDM_AddHistoryItemRefine(h, 0, 0, "Checked", "d", "p", "r", nullptr, nullptr, nullptr, nullptr, "c"); }},
        {1, [&] { return TDM_RestoreHistoryItem(h, 0, 0, 0, 1); }},
        {-1, [&] { return TDM_ClearHistory(h, 0, 0); }},
        {-1, [&] { return TDM_GetNrHistoryItems(h, 0, 0); }},
        {1, [&] { return TDM_HistoryItemGetActionName(h, 0, 0, 0, &text); }},
        {1, [&] { return TDM_HistoryItemGetLinearizationInfo(h, 0, 0, 0, &record); }},
        {1, [&] { return TDM_HistoryItemGetInkLimitName(h, 0, 0, 0, &text); }},
        {1, [&] { return TDM_HistoryItemGetRefineStatistics(h, 0, 0, 0, &record); }},
        {1, [&] { return TDM_HistoryItemGetRefineThresholds(h, 0, 0, 0, &record); }},
        {1, [&] { return TDM_HistoryItemGetDeviceInfo(h, 0, 0, 0, &text, &text, &text); }},
        {1, [&] { return TDM_HistoryItemGetRestoreDate(h, 0, 0, 0, &a, &b, &c, &d, &e, &f); }},
        {1, [&] { return TDM_HistoryItemGetDate(h, 0, 0, 0, &a, &b, &c, &d, &e, &f); }},
        {1, [&] { return TDM_HistoryItemGetComments(h, 0, 0, 0, &text); }},
        {1, [&] { return TDM_HistoryItemSetComments(h, 0, 0, 0, "c"); }},
        {-999, [&] { TDM_ReloadFromFile(h); return -999; }},
    };
    for (void* tried : {kNeverIssued, static_cast<void*>(nullptr)}) {
        h = tried;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(cases[i].second(), cases[i].first) << "case " << i;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "TDeviceManager - ERROR - Invalid handle\n")
                << "case " << i;
        }
    }
    testing::internal::CaptureStdout();
    TDM_End(kNeverIssued);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(TestSupport::readFile(db.Log(0)), logBefore);
    TDM_End(handle);
}

TEST(KastrelExports, AddSaveReloadAndTheComputerName)
{
    TestDatabase db;
    setenv("COMPUTERNAME", "Station-7", 1);
    void* handle = TDM_Init(db.library, TDM::kIOXML);
    unsetenv("COMPUTERNAME");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(TDM_AddStation(handle, nullptr), 0);
    EXPECT_EQ(TDM_GetStationID(handle, ""), 0);
    EXPECT_EQ(TDM_GetStationID(handle, "station-7"), 0);
    EXPECT_EQ(TDM_StationPresent(handle, nullptr), 1);
    const int station = TDM_GetStationID(handle, nullptr);
    const int device = TDM_GetUniqueDeviceID(handle, station);
    ASSERT_EQ(device, 0);
    ASSERT_EQ(TDM_AddDevice(handle, station, device), 0);
    void* linearization = TDM_LinearizationInfoNew("type", "media", "epl");
    ASSERT_NE(linearization, nullptr);
    ASSERT_EQ(TDM_AddHistoryItem(handle, station, device, "Created", "press 1", "profile", "refinement",
                                 linearization, "limit", "made"),
              0);
    TDM_LinearizationInfoKill(linearization);
    EXPECT_EQ(TDM_DeviceIsLocked(handle, station, device), 0);
    ASSERT_EQ(TDM_Save(handle, TDM::kIOXML), 0);
    ASSERT_EQ(TDM_AddHistoryItem(handle, station, device, "Checked", "d", "p", "r", nullptr, nullptr, "unsaved"), 0);
    EXPECT_EQ(TDM_GetNrHistoryItems(handle, station, device), 2);
    TDM_ReloadFromFile(handle);
    EXPECT_EQ(TDM_GetNrHistoryItems(handle, station, device), 1);
    const char *action = nullptr, *ink = nullptr, *info[3] = {};
    const void* record = nullptr;
    EXPECT_EQ(TDM_HistoryItemGetActionName(handle, station, device, 0, &action), 0);
    EXPECT_STREQ(action, "Created");
    EXPECT_EQ(TDM_HistoryItemGetInkLimitName(handle, station, device, 0, &ink), 0);
    EXPECT_STREQ(ink, "limit");
    EXPECT_EQ(TDM_HistoryItemGetDeviceInfo(handle, station, device, 0, &info[0], &info[1], &info[2]), 0);
    EXPECT_STREQ(info[0], "press 1");
    EXPECT_STREQ(info[2], "refinement");
    EXPECT_EQ(TDM_HistoryItemGetLinearizationInfo(handle, station, device, 0, &record), 0);
    const char* media = nullptr;
    EXPECT_EQ(TDM_LinearizationInfoGetInfo(record, nullptr, &media, nullptr), 0);
    EXPECT_STREQ(media, "media");
    EXPECT_EQ(TDM_UnlockDevice(handle, station, device), 0);
    EXPECT_EQ(TDM_DevicePresent(handle, station, device), 1);
    EXPECT_EQ(TDM_DevicePresent(handle, station, device + 1), 0);
    EXPECT_EQ(TDM_ClearHistory(handle, station, 42), -1);
    TDM_End(handle);
}

TEST(KastrelExports, LongInkLimitNameFailsWithoutALogLine)
{
    TestDatabase db;
    void* handle = TDM_Init(db.library, TDM::kIOText);
    ASSERT_EQ(TDM_AddStation(handle, "A"), 0);
    ASSERT_EQ(TDM_AddDevice(handle, 0, 0), 0);
    const auto logBefore = TestSupport::readFile(db.Log(0));
    const std::string name(256, 'n');
    EXPECT_EQ(TDM_AddHistoryItem(handle, 0, 0, "Created", "d", "p", "r", nullptr, name.c_str(), "c"), 1);
    EXPECT_EQ(TDM_AddHistoryItemRefine(handle, 0, 0, "Checked", "d", "p", "r", nullptr, name.c_str(), nullptr,
                                       nullptr, "c"),
              1);
    EXPECT_EQ(TestSupport::readFile(db.Log(0)), logBefore);
    EXPECT_EQ(TDM_AddHistoryItem(handle, 0, 0, "Created", "d", "p", "r", nullptr, name.c_str() + 1, "c"), 0);
    TDM_End(handle);
}

TEST(KastrelExports, FailedInitGivesNullAndClosesItsSession)
{
    TestDatabase db;
    fs::create_directories(db.Tree(0));
    TestSupport::writeFile(db.Tree(0) / "stations.dat", "not a stations file");
    EXPECT_EQ(TDM_Init(db.library, TDM::kIOText), nullptr);
    EXPECT_TRUE(db.Logged(0, "ERROR", "TDM_Init()- Device Manager creation failed."));
    EXPECT_NE(db.LogLines(0).back().find(": Closed session."), std::string::npos);
}

TEST(KastrelExports, ActionListAndConstants)
{
    int count = 0;
    const char* const* list = TDM_GetActionListGUI(&count);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(TDM_GetActionListGUI(nullptr), list);
    const std::vector<std::pair<int, const char*>> expected = {
        {TDM_REFINEACTION_CHECK, "Checked"},
        {TDM_REFINEACTION_RECALIBRATE, "Recalibrated"},
        {TDM_REFINEACTION_RESTORE, "Restored"},
        {TDM_REFINEACTION_PROFILECHANGE, "Changed Profile"},
        {TDM_REFINEACTION_DUPLICATE, "Duplicated"},
        {TDM_REFINEACTION_INKLIMIT, "Set Ink Limits"},
        {TDM_REFINEACTION_CREATE, "Created"},
        {TDM_REFINEACTION_CALIBRATE, "Set up"},
        {TDM_REFINEACTION_SETTINGSCHANGE, "Changed Settings"},
        {TDM_REFINEACTION_RELINEARIZE, "Relinearized"},
        {TDM_REFINEACTION_RESETRECALIBRATION, "Recalibration Reset"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, static_cast<int>(i));
        EXPECT_STREQ(list[i], expected[i].second);
    }
}

TEST(KastrelExports, RecordFunctions)
{
    void* a = TDM_RefineStatisticsNew(3, 1.0, 2.0, 3.0, 4.0, 5.0, "dE2000");
    void* b = TDM_RefineStatisticsNew(3, 1.005, 2.0, 3.0, 4.0, 5.009, "de2000");
    void* c = TDM_RefineStatisticsCopy(a);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(TDM_RefineStatisticsCompare(a, b), 0);
    EXPECT_EQ(TDM_RefineStatisticsCompare(a, nullptr), 0);
    void* d = TDM_RefineStatisticsNew(4, 1.0, 2.0, 3.0, 4.0, 5.0, "dE2000");
    EXPECT_EQ(TDM_RefineStatisticsCompare(a, d), 1);
    EXPECT_STREQ(TDM_RefineStatisticsGetDifferenceFunction(c), "dE2000");
    EXPECT_EQ(TDM_RefineStatisticsGetDifferenceFunction(nullptr), nullptr);
    int cycles = 0;
    double grey = 0;
    EXPECT_EQ(TDM_RefineStatisticsGetInfo(c, &cycles, nullptr, nullptr, nullptr, nullptr, &grey, nullptr), 0);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(grey, 5.0);
    EXPECT_EQ(TDM_RefineStatisticsGetInfo(nullptr, &cycles, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(TDM_RefineStatisticsNew(1, 0, 0, 0, 0, 0, std::string(256, 'f').c_str()), nullptr);
    for (void* record : {a, b, c, d}) TDM_RefineStatisticsKill(record);
    TDM_RefineStatisticsKill(nullptr);

    void* t = TDM_RefineThresholdsNew(5, true, false, true, false, true, 1, 2, 3, 4, 5, "dE76");
    void* u = TDM_RefineThresholdsCopy(t);
    ASSERT_TRUE(t && u);
    EXPECT_EQ(TDM_RefineThresholdsCompare(t, u), 0);
    bool useMaximum = true, useGrey = false;
    double substrate = 0;
    EXPECT_EQ(TDM_RefineThresholdsGetInfo(u, nullptr, nullptr, &useMaximum, nullptr, nullptr, &useGrey, nullptr,
                                          nullptr, &substrate, nullptr, nullptr, nullptr),
              0);
    EXPECT_FALSE(useMaximum);
    EXPECT_TRUE(useGrey);
    EXPECT_EQ(substrate, 3.0);
    EXPECT_EQ(TDM_RefineThresholdsCopy(nullptr), nullptr);
    TDM_RefineThresholdsKill(t);
    TDM_RefineThresholdsKill(u);
    EXPECT_EQ(TDM_LinearizationInfoGetInfo(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(TDM_LinearizationInfoNew(std::string(256, 'x').c_str(), "", ""), nullptr);
    TDM_LinearizationInfoKill(nullptr);
}

} // namespace

namespace {

TEST(KastrelExports, WithoutComputerNameTheHostNameNamesTheStation)
{
    KastrelTest::TestDatabase db;
    const char* saved = std::getenv("COMPUTERNAME");
    const std::string previous = saved ? saved : "";
    setenv("COMPUTERNAME", "", 1);
    void* handle = TDM_Init(db.library, TDM::kIOText);
    if (saved) setenv("COMPUTERNAME", previous.c_str(), 1);
    else unsetenv("COMPUTERNAME");
    ASSERT_NE(handle, nullptr);
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    ASSERT_EQ(TDM_AddStation(handle, ""), 0);
    EXPECT_EQ(TDM_GetStationID(handle, host), 0);
    EXPECT_EQ(TDM_StationPresent(handle, host), 1);
    TDM_End(handle);
}

} // namespace
