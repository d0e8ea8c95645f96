// The meter functions over the current instrument: their answers without instrument, detection
// of the simulated table, the forwarding of its messages and the preferences.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include <Nucleorin/TMeasGeom.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/Message.h>
#include <Ostrivo/MeterFunctions.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "DriverFixture.h"
#include "StoreFixture.h"
#include "TestSdkState.h"

using namespace Ostrivo;
using OstrivoTest::DriverTest;

namespace {

class MeterFunctionsTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        Clear();
    }
    void TearDown() override
    {
        Clear();
        DriverTest::TearDown();
    }
    static void Clear()
    {
        TCMS_MeterDelete();
        TCMS_MeterSetDummy("");
        TCMS_SetPreferredSpectro(nullptr);
        TCMS_SetPreferredMeasurementCondition(TCMS::MeasurementConditionM0);
    }
};

TEST_F(MeterFunctionsTest, WithoutInstrumentEveryFunctionGivesItsNeutralAnswer)
{
    TestSupport::TempDir empty;
    UseSdkFolder(empty.str());
    int geometry = 77;
    const double* wavelengths = nullptr;
    struct Case {
        const char* function;
        std::function<bool()> neutral;
    };
    const Case cases[] = {
        {"Detect", [] { return TCMS_MeterDetect() == -1; }},
        {"IsCalibrated", [] { return !TCMS_MeterIsCalibrated(); }},
        {"IsPaperCalibrated", [] { return !TCMS_MeterIsPaperCalibrated(); }},
        {"Calibrate", [] { return TCMS_MeterCalibrate() == -1; }},
        {"CalibratePaper", [] { return TCMS_MeterCalibratePaper() == -1; }},
        {"MakeNewMeasurement", [] { return TCMS_MeterMakeNewMeasurement(false) == nullptr; }},
        {"GetDefaultSettings", [&] { return TCMS_MeterGetDefaultSettings(&geometry) == -1 && geometry == 77; }},
        {"GetName", [] { return std::string(TCMS_MeterGetName()).empty(); }},
        {"GetClass", [] { return TCMS_MeterGetClass() == MeterClassNone; }},
        {"CanDoAutomaticCalibration", [] { return !TCMS_MeterCanDoAutomaticCalibration(); }},
        {"CanSelectGeometry", [] { return !TCMS_MeterCanSelectGeometry(); }},
        {"CanReadSinglePatch", [] { return TCMS_MeterCanReadSinglePatch(); }},
        {"NeedsCalibration", [] { return !TCMS_MeterNeedsCalibration(); }},
        {"NeedsPaperCalibration", [] { return !TCMS_MeterNeedsPaperCalibration(); }},
        {"IsScanModeRecommended", [] { return !TCMS_MeterIsScanModeRecommended(); }},
        {"SetHeadAndUVFilter", [] { return TCMS_MeterSetHeadAndUVFilter() == -1; }},
        {"GetHeadAndUVFilter", [] { return TCMS_MeterGetHeadAndUVFilter() == -1; }},
        {"GetCurrGeometry", [&] { return TCMS_MeterGetCurrGeometry(&geometry) == -1; }},
        {"SetGeometry", [] { return TCMS_MeterSetGeometry(3) == -1; }},
        {"GetCurrGeometryName", [] { return TCMS_MeterGetCurrGeometryName().empty(); }},
        {"GetSupportedGeometries", [] { return TCMS_MeterGetSupportedGeometries() == nullptr; }},
        {"GetWavelengths", [&] { return TCMS_MeterGetWavelengths(&wavelengths) == -1 && !wavelengths; }},
        {"GetMeasurementCondition",
         [] { return TCMS_MeterGetMeasurementCondition() == TCMS::MeasurementConditionNone; }},
        {"SetMeasurementCondition", [] { return TCMS_MeterSetMeasurementCondition(TCMS::MeasurementConditionM1) == -1; }},
        {"GetSupportedMeasurementConditions", [] { return TCMS_MeterGetSupportedMeasurementConditions().empty(); }},
        {"GetRequiresDualMeasurement", [] { return !TCMS_MeterGetRequiresDualMeasurement(); }},
        {"GetError", [] {
             int number = 55;
             return TCMS_MeterGetError(&number) == "The spectrophotometer was not detected yet" && number == 55;
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.neutral()) << c.function;
    TCMS_MeterCancelMeasurement();
    TCMS_MeterResetPaperCalibration();
}

TEST_F(MeterFunctionsTest, DetectsTheSimulatedTableAndForwardsItsMessages)
{
    TCMS_MeterSetDummy("Gretag EyeOne IO");
    EXPECT_EQ(TCMS_MeterGetDummy(), "Gretag EyeOne IO");
    EXPECT_STREQ(TCMS_MeterGetName(), ""); // never detects
    EXPECT_EQ(TCMS_MeterDetect(), 0);
    EXPECT_EQ(TCMS_MeterDetect(), 1);
    EXPECT_STREQ(TCMS_MeterGetName(), "Gretag EyeOne IO");
    EXPECT_EQ(TCMS_MeterGetClass(), MeterClassTable);
    EXPECT_TRUE(TCMS_MeterNeedsCalibration());
    EXPECT_EQ(TCMS_MeterCalibrate(), 0);
    EXPECT_TRUE(TCMS_MeterIsCalibrated());
    const double* wavelengths = nullptr;
    ASSERT_EQ(TCMS_MeterGetWavelengths(&wavelengths), 36);
    EXPECT_EQ(wavelengths[35], 730.0);
    int geometry = -1;
    EXPECT_EQ(TCMS_MeterGetCurrGeometry(&geometry), 0);
    EXPECT_EQ(geometry, 0);
    EXPECT_EQ(TCMS_MeterSetGeometry(0), 0);
    EXPECT_EQ(TCMS_MeterGetCurrGeometryName(), TMeasGeom::GetNameOfCode(0));
    int number = -1;
    EXPECT_EQ(TCMS_MeterGetError(&number), "No error: No error.");
    EXPECT_EQ(number, 0);

    // The spot prompt arrives on the library's message signal; cancelling it gives nothing.
    std::vector<MIFMessage> kinds;
    boost::signals2::scoped_connection connection =
        Message::signal.connect([&kinds](MIFMessage kind, std::string, bool) {
            kinds.push_back(kind);
            TCMS_MeterCancelMeasurement();
        });
    EXPECT_EQ(TCMS_MeterMakeNewMeasurement(false), nullptr);
    EXPECT_EQ(kinds, std::vector<MIFMessage>({MIFMessageMeasureRow}));

    TCMS_MeterDelete();
    EXPECT_STREQ(TCMS_MeterGetName(), "");
    TCMS_MeterSetDummy("X-Rite eXact");
    EXPECT_EQ(TCMS_MeterDetect(), -1);
}

TEST_F(MeterFunctionsTest, ThePreferences)
{
    EXPECT_EQ(TCMS_GetPreferredSpectro(), nullptr);
    TCMS_SetPreferredSpectro("Barbieri Swing");
    EXPECT_STREQ(TCMS_GetPreferredSpectro(), "Barbieri Swing");
    TCMS_SetPreferredSpectro("");
    EXPECT_EQ(TCMS_GetPreferredSpectro(), nullptr);

    // The preferred condition is used by detection and applies at once to a current instrument.
    TCMS_MeterSetDummy("gretag eyeone io");
    TCMS_SetPreferredMeasurementCondition(TCMS::MeasurementConditionM2);
    EXPECT_EQ(TCMS_MeterGetMeasurementCondition(), TCMS::MeasurementConditionM2);
    TCMS_SetPreferredMeasurementCondition(TCMS::MeasurementConditionM1);
    EXPECT_EQ(TCMS_MeterGetMeasurementCondition(), TCMS::MeasurementConditionM1);
    EXPECT_EQ(TCMS_MeterSetMeasurementCondition(TCMS::MeasurementConditionM3), 0);
    EXPECT_EQ(TCMS_MeterGetMeasurementCondition(), TCMS::MeasurementConditionM3);
}

TEST_F(MeterFunctionsTest, TheInstrumentListOfTheStartedLibrary)
{
    EXPECT_TRUE(TCMS_GetListOfMeters().empty()); // stopped
    OstrivoTest::StoreRoot root;
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    EXPECT_TRUE(TCMS_GetListOfMeters().empty()); // no list
    root.writeCommon("spectros.res", TestSupport::readFile(TestSupport::dataDir() / "cms" / "cmn" / "spectros.res"));
    EXPECT_EQ(TCMS_GetListOfMeters(),
              std::vector<std::string>({"Gretag EyeOne", "Gretag EyeOne IO", "X-Rite eXact", "Barbieri Swing"}));
    TCMS_MeasureEnd();
}

TEST_F(MeterFunctionsTest, TheSettingsOfAnInstrument)
{
    int geometry = 9;
    char which[51] = "";
    {
        TestSupport::TempDir empty;
        UseSdkFolder(empty.str());
        EXPECT_EQ(TCMS_MeterSaveSettings(5, "Custom"), -1); // no instrument
    }
    TCMS_MeterSetDummy("Gretag EyeOne IO");
    OstrivoTest::StoreRoot root;
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    EXPECT_EQ(TCMS_MeterGetSettings(&geometry, which), 0); // no file: the default geometry
    EXPECT_EQ(geometry, 0);
    geometry = 9;
    EXPECT_EQ(TCMS_MeterGetCustomSettings(&geometry), 0);
    EXPECT_EQ(geometry, 0);

    EXPECT_EQ(TCMS_MeterSaveSettings(5, "Custom"), 0);
    EXPECT_EQ(TCMS_MeterGetSettings(&geometry, which), 0);
    EXPECT_EQ(geometry, 5);
    EXPECT_STREQ(which, "Custom");
    const std::filesystem::path file =
        std::filesystem::path(root.writableLayoutFolder()).parent_path() / "cmn" / "spectrophotometer.res";
    EXPECT_EQ(TestSupport::readFile(file), "[Gretag EyeOne IO]\ngeometry = 5\nlast used = Custom\n");

    // "Default" updates which settings were used last, not the custom geometry.
    EXPECT_EQ(TCMS_MeterSaveSettings(7, "Default"), 0);
    EXPECT_EQ(TCMS_MeterGetSettings(&geometry, which), 0);
    EXPECT_EQ(geometry, 0);
    EXPECT_STREQ(which, "Default");
    EXPECT_EQ(TCMS_MeterGetCustomSettings(&geometry), 0);
    EXPECT_EQ(geometry, 5);
    TCMS_MeasureEnd();
}

TEST_F(MeterFunctionsTest, AFailedDetectionDropsTheInstrument)
{
    OstrivoTest::TestSdkModule i1Sdk{"i1Pro.so"};
    OstrivoTest::TestSdkModule exactSdk{"eXact.so"};
    TestSdk::I1State* i1 = i1Sdk.State<TestSdk::I1State>("I1Test_State");
    TestSdk::XactState* exact = exactSdk.State<TestSdk::XactState>("XactTest_State");
    struct Case {
        int openResult;
        const char* illuminations;
        const char* line; // the last error line
    };
    const Case cases[] = {
        {1, "M0,M1,M2", "Wrong type of spectrophotometer"},
        {0, "", "Detection failed, no measurement condition set."},
    };
    for (const Case& c : cases) {
        i1->Reset();
        exact->Reset();
        exact->data.connected = false;
        i1->data.openResult = c.openResult;
        i1->data.options["AvailableIlluminationsKey"] = c.illuminations;
        const std::size_t before = ErrorLines().size();
        EXPECT_EQ(TCMS_MeterDetect(), -1) << c.line;
        EXPECT_STREQ(TCMS_MeterGetName(), "");
        EXPECT_EQ(TCMS_MeterGetError(nullptr), "The spectrophotometer was not detected yet");
        const std::vector<std::string> lines = ErrorLines();
        ASSERT_GT(lines.size(), before);
        EXPECT_NE(lines.back().find(c.line), std::string::npos) << lines.back();
    }
    i1->Reset();
    exact->Reset();
}

} // namespace
