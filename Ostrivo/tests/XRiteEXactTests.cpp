// The eXact driver over the test eXact SDK module: scan permission, filter and spectral-set
// checks, spot and row measurements, calibration, paper calibration and the wavelength limit.
#include <algorithm>

#include <gtest/gtest.h>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/TempDir.h>

#include "DriverFixture.h"
#include "StoreFixture.h"
#include "TXRiteEXact.h"
#include "TestSdkState.h"

using namespace Ostrivo;
using OstrivoTest::DriverTest;
using OstrivoTest::MessageLog;
using OstrivoTest::TestSdkModule;

namespace {

class XRiteEXactTest : public DriverTest {
protected:
    TestSdkModule sdk{"eXact.so"};
    TestSdk::XactState* state = nullptr;

    void SetUp() override
    {
        DriverTest::SetUp();
        state = sdk.State<TestSdk::XactState>("XactTest_State");
        state->Reset();
    }
    bool Sent(const std::string& command)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return std::find(state->data.commands.begin(), state->data.commands.end(), command) !=
               state->data.commands.end();
    }
    // n patches whose values are "<p>.5" percent, p the patch number from 1.
    void ScanData(int n)
    {
        state->data.scanData.clear();
        for (int p = 1; p <= n; ++p) {
            std::string text;
            for (int j = 0; j < 31; ++j)
                text += (j ? "," : "") + std::to_string(p) + ".5";
            state->data.scanData.push_back(text);
        }
    }
};

} // namespace

TEST_F(XRiteEXactTest, ConnectsWithTheDeviceWavelengths)
{
    TXRiteEXact meter;
    EXPECT_EQ(meter.GetErrorNumber(), 0);
    EXPECT_STREQ(meter.GetName(), "X-Rite eXact");
    EXPECT_EQ(meter.GetClass(), MeterClassStripReader);
    int count = 0;
    const double* wavelengths = nullptr;
    meter.GetInfo(nullptr, nullptr, &count, &wavelengths);
    ASSERT_EQ(count, 31);
    EXPECT_EQ(wavelengths[30], 700.0);
    EXPECT_TRUE(TXRiteEXact::IsPresent());
    state->data.connected = false;
    EXPECT_FALSE(TXRiteEXact::IsPresent());

    state->data.scanSupported = false;
    TXRiteEXact spotOnly;
    EXPECT_EQ(spotOnly.GetClass(), MeterClassSpot);
}

TEST_F(XRiteEXactTest, TheConfigurationCanForbidScanning)
{
    OstrivoTest::StoreRoot root;
    const TCMSLibraryPtr library = root.library();
    ASSERT_EQ(TCMS_SetConfigText(library, "measuring", "exactscanmode", "0"), 0);
    ASSERT_EQ(TCMS_MeasureInit(library), 0);
    {
        TXRiteEXact meter;
        EXPECT_EQ(meter.GetClass(), MeterClassSpot);
        char text[kErrorTextSize];
        EXPECT_EQ(meter.MeasureSpectrum(false, false), 99);
        meter.GetError(text);
        EXPECT_STREQ(text, "Function not found in the loaded library: Only single patch mode allowed");
    }
    TCMS_MeasureEnd();
}

TEST_F(XRiteEXactTest, AFilterThatDoesNotMatchTheCondition)
{
    struct Case {
        TCMS::MeasurementCondition condition;
        const char* filter;
        std::vector<std::string> sets;
    };
    for (const Case& c : {Case{TCMS::MeasurementConditionM1, "0", {"M0", "M2"}},
                          Case{TCMS::MeasurementConditionM0, "1", {"M1"}}}) {
        state->data.filter = c.filter;
        state->data.setNames = c.sets;
        TXRiteEXact meter;
        meter.SetMeasurementCondition(c.condition);
        EXPECT_EQ(meter.Calibrate(), 17);
        EXPECT_EQ(meter.CalibratePaper(), 17);
        EXPECT_EQ(meter.MeasureSpectrum(true, false), 17);
        EXPECT_FALSE(meter.IsCalibrated());
    }
}

TEST_F(XRiteEXactTest, AMissingSpectralSet)
{
    state->data.filter = "1";
    state->data.setNames = {"M0", "M2"};
    TXRiteEXact meter;
    meter.SetMeasurementCondition(TCMS::MeasurementConditionM1);
    EXPECT_EQ(meter.MeasureSpectrum(true, false), 132);
    EXPECT_TRUE(meter.GetBuffer().empty());
}

TEST_F(XRiteEXactTest, SpotValuesArePercentOfTheConditionsSet)
{
    state->data.spectral.assign(31, 85.5);
    TXRiteEXact meter;
    EXPECT_EQ(meter.MeasureSpectrum(true, true), 0);
    ASSERT_EQ(meter.GetBuffer().size(), 1u);
    EXPECT_DOUBLE_EQ(meter.GetBuffer()[0].values[0], 0.855);
    EXPECT_TRUE(Sent("Menu Go SpotOpen"));
    // The test module adds 1000 per set index: M2 is the third set.
    meter.SetMeasurementCondition(TCMS::MeasurementConditionM2);
    EXPECT_EQ(meter.MeasureSpectrum(true, false), 0);
    EXPECT_DOUBLE_EQ(meter.GetBuffer()[0].values[30], 20.855);
}

TEST_F(XRiteEXactTest, AShortScanIsConfiguredAndScannedAgain)
{
    TXRiteEXact meter;
    MessageLog log;
    log.Attach(meter);
    ScanData(10);
    state->data.scanCounts = {9, 10};
    ASSERT_EQ(meter.SetTarget(10, 1, 6.0, 6.0, 1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Bad reading"});
    ASSERT_EQ(state->data.scanConfigs.size(), 2u);
    EXPECT_EQ(state->data.scanConfigs[0], std::make_pair(10, 7.5f));
    ASSERT_EQ(meter.GetBuffer().size(), 10u);
    EXPECT_DOUBLE_EQ(meter.GetBuffer()[0].values[0], 0.015);
    EXPECT_DOUBLE_EQ(meter.GetBuffer()[9].values[30], 0.105);
}

TEST_F(XRiteEXactTest, ScanDataThatIsMissingOrShort)
{
    TXRiteEXact meter;
    ASSERT_EQ(meter.SetTarget(2, 1, 6.0, 6.0, 1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    for (const char* second : {"<null>", "1,2,3"}) {
        ScanData(2);
        state->data.scanData[1] = second;
        EXPECT_EQ(meter.MeasureSpectrum(false, false), 51) << second;
        EXPECT_TRUE(meter.GetBuffer().empty());
    }
    state->data.scanConfigResult = false;
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 52);
}

TEST_F(XRiteEXactTest, ScanRecommendationFollowsTheAperture)
{
    TXRiteEXact meter;
    struct Case {
        bool has;
        const char* area;
        bool recommended;
    };
    for (const Case& c : {Case{true, "2mm", true}, Case{true, "6.0mm", false}, Case{true, "4mm", false},
                          Case{false, "", true}}) {
        state->data.hasArea = c.has;
        state->data.area = c.area;
        EXPECT_EQ(meter.IsScanModeRecommended(), c.recommended) << c.area;
    }
}

TEST_F(XRiteEXactTest, CalibrationOutcomes)
{
    TXRiteEXact meter;
    EXPECT_EQ(meter.Calibrate(), 0);
    EXPECT_TRUE(meter.IsCalibrated());
    state->data.calStatus = 1;
    state->data.lastError = "White tile dirty";
    char text[kErrorTextSize];
    EXPECT_EQ(meter.Calibrate(), 99);
    meter.GetError(text);
    EXPECT_STREQ(text, "Function not found in the loaded library: White tile dirty");
    state->data.calibrateStepResult = false;
    EXPECT_EQ(meter.Calibrate(), 6);
    meter.GetError(text);
    EXPECT_STREQ(text, "Meter cannot be calibrated: Please put the eXact in the upright position and try again.");
    EXPECT_EQ(state->data.aborts, 1);
}

TEST_F(XRiteEXactTest, PaperCalibrationEndsWithTheStatusOfTheDevice)
{
    TXRiteEXact meter;
    state->data.dataReadyDefault = 0;
    state->data.scanStatusScript = {0, 5};
    EXPECT_EQ(meter.CalibratePaper(), 0);
    EXPECT_TRUE(meter.IsPaperCalibrated());
    EXPECT_TRUE(Sent("Tasklistpaper set 0"));
    EXPECT_TRUE(Sent("menu go tasklistpaper"));
    EXPECT_TRUE(Sent("menu go home"));
    const auto pauses = Pauses();
    EXPECT_NE(std::find(pauses.begin(), pauses.end(), std::make_pair(300, false)), pauses.end());
    meter.ResetPaperCalibration();
    EXPECT_FALSE(meter.IsPaperCalibrated());
    EXPECT_TRUE(meter.NeedsPaperCalibration());
}

TEST_F(XRiteEXactTest, MoreThanFortyWavelengthsRefuseTheConnection)
{
    state->data.wavelengths.assign(41, 500);
    TXRiteEXact meter;
    char text[kErrorTextSize];
    EXPECT_EQ(meter.GetError(text), 8);
    EXPECT_STREQ(text, "Unexpected reply: 41 wavelengths");
    EXPECT_EQ(state->data.disconnects, 1);
    EXPECT_EQ(meter.MeasureSpectrum(true, false), 129);
}

TEST_F(XRiteEXactTest, ConnectionAndLoadingFailures)
{
    state->data.connectResult = false;
    char text[kErrorTextSize];
    {
        TXRiteEXact meter;
        EXPECT_EQ(meter.GetError(text), 129);
        EXPECT_STREQ(text, "Wrong type of spectrophotometer: No device");
    }
    TestSupport::TempDir empty;
    UseSdkFolder(empty.str());
    TXRiteEXact meter;
    EXPECT_EQ(meter.GetError(text), 98);
    EXPECT_STREQ(text, "Cannot load library: Problem loading eXact.dll");
    EXPECT_FALSE(TXRiteEXact::IsPresent());
}

TEST_F(XRiteEXactTest, ReArmingDropsAPendingSampleFirst)
{
    TXRiteEXact meter;
    state->data.dataReadyScript = {1, 0, 1};
    const int cleared = state->data.clearSamples;
    EXPECT_EQ(meter.MeasureSpectrum(true, true), 0);
    // One clear before the spot command, one for the pending sample.
    EXPECT_EQ(state->data.clearSamples - cleared, 2);
    const auto pauses = Pauses();
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0], std::make_pair(300, false));
    EXPECT_EQ(pauses[1], std::make_pair(100, true));
}
