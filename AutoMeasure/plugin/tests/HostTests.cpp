// A host without an application of its own loads the plug-in with dlopen, resolves the six entry
// points by their decorated names and drives them; the module's exports, checked with nm,
// c++filt and readelf; the load and unload hooks, seen through the measuring library's start.
#include <dlfcn.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Ivrolek/Library.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

#include "YarnovalEntryPoints.h"

namespace {

using Result = Measure::CVMeasureFrameResultType;
using InitFn = Result (*)(void*, void*, const char*);
using StartFn = Result (*)(void*, void*);
using ShowFn = Result (*)(void*, void*, const char*);
using EventsFn = Result (*)(int);
using ResultFn = Result (*)(std::vector<std::string>&);
using EndFn = void (*)();

// The decorated names, with the signatures c++filt gives for them.
struct Entry {
    const char* mangled;
    const char* demangled;
};
const Entry kEntries[] = {
    {"_Z12TQLMEAS_InitPvS_PKc", "TQLMEAS_Init(void*, void*, char const*)"},
    {"_Z24TQLMEAS_startMeasurementPvS_", "TQLMEAS_startMeasurement(void*, void*)"},
    {"_Z23TQLMEAS_showMeasurementPvS_PKc", "TQLMEAS_showMeasurement(void*, void*, char const*)"},
    {"_Z18TQLMEAS_DoQTEventsi", "TQLMEAS_DoQTEvents(int)"},
    {"_Z28TQLMEAS_GetMeasurementResultRSt6vectorINSt7__cxx1112basic_stringIcSt11char_"
     "traitsIcESaIcEEESaIS5_EE",
     "TQLMEAS_GetMeasurementResult(std::vector<std::__cxx11::basic_string<char, std::char_traits<char>, "
     "std::allocator<char> >, std::allocator<std::__cxx11::basic_string<char, std::char_traits<char>, "
     "std::allocator<char> > > >&)"},
    {"_Z11TQLMEAS_Endv", "TQLMEAS_End()"},
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

struct Plugin {
    void* handle = nullptr;
    InitFn init = nullptr;
    StartFn start = nullptr;
    ShowFn show = nullptr;
    EventsFn events = nullptr;
    ResultFn result = nullptr;
    EndFn end = nullptr;
};

class YarnovalHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The module's load hook opens the colour library named by the environment.
        setenv("XJ_DATA_CMS", ((TestSupport::dataDir() / "cms").string() + "/").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ASSERT_FALSE(Measure::GetCMSLib()) << "the host starts no measuring library itself";
        plugin.handle = dlopen(YARNOVAL_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin.handle, nullptr) << dlerror();
        plugin.init = reinterpret_cast<InitFn>(dlsym(plugin.handle, kEntries[0].mangled));
        plugin.start = reinterpret_cast<StartFn>(dlsym(plugin.handle, kEntries[1].mangled));
        plugin.show = reinterpret_cast<ShowFn>(dlsym(plugin.handle, kEntries[2].mangled));
        plugin.events = reinterpret_cast<EventsFn>(dlsym(plugin.handle, kEntries[3].mangled));
        plugin.result = reinterpret_cast<ResultFn>(dlsym(plugin.handle, kEntries[4].mangled));
        plugin.end = reinterpret_cast<EndFn>(dlsym(plugin.handle, kEntries[5].mangled));
    }

    YarnovalHost()
    {
        std::vector<CorvaneCalculator::CVCALC_CInk> inks{
            CorvaneCalculator::CVCALC_CInk::CyanInk(), CorvaneCalculator::CVCALC_CInk::MagentaInk(),
            CorvaneCalculator::CVCALC_CInk::YellowInk(), CorvaneCalculator::CVCALC_CInk::BlackInk()};
        for (CorvaneCalculator::CVCALC_CCVCurveSet* set : {&curveSet, &otherCurveSet})
            EXPECT_GE(set->CreateCurveSet(CorvaneCalculator::eLogicCMYK, inks, {}), 0) << handler.GetEventString();
        measurement = curveSet.StartNewMeasurement(CorvaneCalculator::eMeasurementFromCGATS, nullptr);
        otherMeasurement = otherCurveSet.StartNewMeasurement(CorvaneCalculator::eMeasurementFromCGATS, nullptr);
        EXPECT_NE(measurement, nullptr);
        EXPECT_NE(otherMeasurement, nullptr);
        handler.ClearEvent();
        otherHandler.ClearEvent();
    }

    static Plugin plugin;
    CorvaneCalculator::CErrorHandler handler{0};
    CorvaneCalculator::CVCALC_CCVCurveSet curveSet{handler};
    CorvaneCalculator::CErrorHandler otherHandler{0};
    CorvaneCalculator::CVCALC_CCVCurveSet otherCurveSet{otherHandler};
    CorvaneCalculator::CVCALC_CMeasurement* measurement = nullptr;
    CorvaneCalculator::CVCALC_CMeasurement* otherMeasurement = nullptr;
};

Plugin YarnovalHost::plugin;

TEST_F(YarnovalHost, ExportsOnlyTheSixEntryPointsUnderDecoratedNames)
{
    for (const Entry& e : kEntries) {
        EXPECT_NE(dlsym(plugin.handle, e.mangled), nullptr) << e.mangled;
        EXPECT_EQ(TestSupport::commandOutput(std::string("c++filt ") + e.mangled), std::string(e.demangled) + "\n");
        // The bare name is not exported.
        EXPECT_EQ(dlsym(plugin.handle, e.demangled + 0), nullptr);
    }
    EXPECT_EQ(dlsym(plugin.handle, "TQLMEAS_Init"), nullptr);

    const std::vector<std::string> defined =
        lines(TestSupport::commandOutput(std::string("nm -D --defined-only ") + YARNOVAL_MODULE));
    std::vector<std::string> names;
    for (const std::string& line : defined)
        names.push_back(line.substr(line.rfind(' ') + 1));
    std::vector<std::string> expected;
    for (const Entry& e : kEntries)
        expected.push_back(e.mangled);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    // No STB_GNU_UNIQUE symbol keeps the module loaded after dlclose.
    EXPECT_EQ(TestSupport::commandOutput(std::string("readelf -sW ") + YARNOVAL_MODULE + " | grep -c UNIQUE"),
              "0\n");
}

TEST_F(YarnovalHost, BeforeAnyInitTheQueriesAnswerOne)
{
    EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultError);
    std::vector<std::string> files{"stale.it8"};
    EXPECT_EQ(plugin.result(files), Measure::CVMeasureFrameResultError);
    EXPECT_TRUE(files.empty());
    plugin.end();
    plugin.end();
}

TEST_F(YarnovalHost, NullKeysMakeNothing)
{
    EXPECT_EQ(plugin.init(nullptr, measurement, nullptr), Measure::CVMeasureFrameResultError);
    EXPECT_EQ(plugin.init(&curveSet, nullptr, nullptr), Measure::CVMeasureFrameResultError);
    EXPECT_EQ(plugin.start(nullptr, nullptr), Measure::CVMeasureFrameResultError);
    EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultError);
}

TEST_F(YarnovalHost, StartShowsTheWindowAndTheHostKeepsItRunning)
{
    // The plug-in's application leaves the host's number locale as it was.
    const std::string numericBefore = std::setlocale(LC_NUMERIC, nullptr);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(plugin.start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided)
        << handler.GetEventString();
    if (german) {
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    }
    std::setlocale(LC_NUMERIC, numericBefore.c_str());

    // Another thread than the application's is refused.
    Result fromThread = Measure::CVMeasureFrameResultUndecided;
    std::vector<std::string> threadFiles{"x"};
    std::thread([&] {
        fromThread = plugin.events(0);
        threadFiles.push_back(std::to_string(plugin.init(&curveSet, measurement, nullptr)));
    }).join();
    EXPECT_EQ(fromThread, Measure::CVMeasureFrameResultError);
    EXPECT_EQ(threadFiles.back(), "1");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultUndecided);
    std::vector<std::string> files{"stale.it8"};
    EXPECT_EQ(plugin.result(files), Measure::CVMeasureFrameResultUndecided);
    EXPECT_TRUE(files.empty());

    // Same keys: the window stays; other keys: windows and application are remade.
    EXPECT_EQ(plugin.init(&curveSet, measurement, nullptr), Measure::CVMeasureFrameResultUndecided);
    EXPECT_EQ(plugin.start(&otherCurveSet, otherMeasurement), Measure::CVMeasureFrameResultUndecided)
        << otherHandler.GetEventString();
    EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultUndecided);
    // The keys are those of the last start: the first curve set's error no longer counts.
    handler.SetEvent("host", -5, CorvaneCalculator::CErrorHandler::eError, "pending");
    EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultUndecided);
    handler.ClearEvent();
    EXPECT_EQ(plugin.start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided);

    // A pending error in the curve set's handler answers 1.
    handler.SetEvent("host", -5, CorvaneCalculator::CErrorHandler::eError, "pending");
    EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultError);
    handler.ClearEvent();

    plugin.end();
    plugin.end();
    EXPECT_EQ(plugin.events(0), Measure::CVMeasureFrameResultError);
    // After the end the next start makes a new application.
    EXPECT_EQ(plugin.start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided);
    plugin.end();
}

TEST_F(YarnovalHost, ShowingAnUnreadableFileAnswersOneAtOnce)
{
    EXPECT_EQ(plugin.show(&curveSet, measurement, "/nonexistent/folder/run.it8"), Measure::CVMeasureFrameResultError);
    EXPECT_TRUE(handler.hasError());
    handler.ClearEvent();
    plugin.end();
}

// Last: the unload hook ends the measuring library that the load hook started.
TEST_F(YarnovalHost, UnloadEndsTheMeasuringLibrary)
{
    EXPECT_TRUE(Measure::GetCMSLib());
    plugin.end();
    ASSERT_EQ(dlclose(plugin.handle), 0);
    plugin = Plugin();
    EXPECT_FALSE(Measure::GetCMSLib());
}

} // namespace
