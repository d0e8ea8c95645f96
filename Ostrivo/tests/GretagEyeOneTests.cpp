// The i1Pro driver over the test i1Pro SDK module: device choice, conditions, single and dual
// modes, scans, the button wait, cancellation, connection checks and SDK loading failures.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include <Nucleorin/TOneMeasurement.h>
#include <TestSupport/TempDir.h>

#include "DriverFixture.h"
#include "TGretagEyeOne.h"
#include "TestSdkState.h"

using namespace Ostrivo;
using OstrivoTest::AsyncCall;
using OstrivoTest::DriverTest;
using OstrivoTest::MessageLog;
using OstrivoTest::TestSdkModule;

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

class GretagEyeOneTest : public DriverTest {
protected:
    TestSdkModule sdk{"i1Pro.so"};
    TestSdkModule table{"i1IO.so"};
    TestSdk::I1State* state = nullptr;

    void SetUp() override
    {
        DriverTest::SetUp();
        state = sdk.State<TestSdk::I1State>("I1Test_State");
        state->Reset();
        table.State<TestSdk::I1IOState>("I1IOTest_State")->data.registerResult = 0;
        Spectra(1);
    }
    // n samples; sample i holds i + 1 / 100 at every wavelength.
    void Spectra(int n)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->data.spectra.clear();
        for (int i = 0; i < n; ++i) {
            std::array<float, 36> values;
            values.fill(static_cast<float>((i + 1) / 100.0));
            state->data.spectra.push_back(values);
        }
    }
    // A device that measures in dual mode under M1 and M2.
    void DualCapable()
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->data.options["AvailableMeasurementModes"] = "ReflectanceSpot,DualReflectanceSpot,ReflectanceScan";
    }
    Options SetOptions()
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->data.setOptions;
    }
    static bool Has(const Options& options, const std::string& key, const std::string& value)
    {
        return std::find(options.begin(), options.end(), std::make_pair(key, value)) != options.end();
    }
    static double First(const TSpectrumRecord& record) { return record.values[0]; }
};

} // namespace

TEST_F(GretagEyeOneTest, EachDriverTakesItsOwnDevice)
{
    state->data.deviceStatus = {5, 1};
    TGretagEyeOne meter(true);
    EXPECT_EQ(meter.GetErrorNumber(), 0);
    EXPECT_EQ(state->data.opened, 1);
    EXPECT_STREQ(meter.GetName(), "Gretag EyeOne");
    EXPECT_EQ(meter.GetClass(), MeterClassStripReader);
    EXPECT_TRUE(TGretagEyeOne::IsPresent(false));
    EXPECT_TRUE(TGretagEyeOne::IsPresent(true));

    TGretagEyeOne onTable(false);
    ASSERT_EQ(onTable.LoadSdk(), 0);
    EXPECT_EQ(onTable.OpenDevice(true, true), 0);
    EXPECT_EQ(state->data.opened, 0);
}

TEST_F(GretagEyeOneTest, NoFreeDeviceAndTheProbe)
{
    state->data.deviceStatus = {5};
    EXPECT_FALSE(TGretagEyeOne::IsPresent(false));
    {
        TGretagEyeOne meter(true);
        EXPECT_EQ(meter.GetErrorNumber(), 129);
    }
    table.State<TestSdk::I1IOState>("I1IOTest_State")->data.registerResult = 2006;
    EXPECT_FALSE(TGretagEyeOne::IsPresent(true));
    const std::vector<std::string> lines = DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The iO SDK requires a newer i1 library"), lines.end());
    // Every probe and the driver reset the SDK before it is unloaded.
    EXPECT_EQ(std::count(state->data.globalOptions.begin(), state->data.globalOptions.end(),
                         std::make_pair(std::string("Reset"), std::string("All"))),
              3);
}

TEST_F(GretagEyeOneTest, SupportedConditionsFromTheIlluminations)
{
    TGretagEyeOne meter(true);
    EXPECT_EQ(meter.GetSupportedMeasurementConditions(),
              (std::set<TCMS::MeasurementCondition>{TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM1,
                                                    TCMS::MeasurementConditionM2}));
    state->data.options["AvailableIlluminationsKey"] = "";
    EXPECT_TRUE(meter.GetSupportedMeasurementConditions().empty());
    TGretagEyeOne none(true);
    EXPECT_EQ(none.GetMeasurementCondition(), TCMS::MeasurementConditionNone);
}

TEST_F(GretagEyeOneTest, SingleModesUnderM0)
{
    DualCapable();
    TGretagEyeOne meter(true);
    ASSERT_EQ(meter.GetMeasurementCondition(), TCMS::MeasurementConditionM0);
    EXPECT_FALSE(meter.GetRequiresDualMeasurement());
    EXPECT_EQ(meter.MeasureSpectrum(true, false), 0);
    EXPECT_TRUE(Has(SetOptions(), "MeasurementMode", "ReflectanceSpot"));
    EXPECT_TRUE(Has(SetOptions(), "ResultIndexKey", "M0"));
    EXPECT_EQ(Beeps(), 1);
    ASSERT_EQ(meter.GetBuffer().size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(First(meter.GetBuffer()[0])), 0.01f);

    Spectra(4);
    ASSERT_EQ(meter.SetTarget(4, 1, 6.0, 6.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    EXPECT_TRUE(Has(SetOptions(), "MeasurementMode", "ReflectanceScan"));
    EXPECT_TRUE(Has(SetOptions(), "RecognitionKey", "RecognitionBasic"));
    EXPECT_EQ(state->data.triggers, 2);
    EXPECT_EQ(meter.GetBuffer().size(), 4u);
    EXPECT_EQ(Beeps(), 1); // a scan gives no tone
}

TEST_F(GretagEyeOneTest, DualModesAndTwoPassesUnderM1)
{
    DualCapable();
    TGretagEyeOne meter(true);
    ASSERT_EQ(meter.SetMeasurementCondition(TCMS::MeasurementConditionM1), 0);
    EXPECT_TRUE(meter.GetRequiresDualMeasurement());
    EXPECT_EQ(meter.Calibrate(), 0);
    EXPECT_TRUE(meter.IsCalibrated());
    EXPECT_TRUE(Has(SetOptions(), "MeasurementMode", "DualReflectanceSpot"));
    EXPECT_TRUE(Has(SetOptions(), "MeasurementMode", "DualReflectanceScan"));
    // The single flag was never set: back under M0 the device needs a calibration.
    meter.SetMeasurementCondition(TCMS::MeasurementConditionM0);
    EXPECT_FALSE(meter.IsCalibrated());
    meter.SetMeasurementCondition(TCMS::MeasurementConditionM1);

    Spectra(12);
    ASSERT_EQ(meter.SetTarget(12, 1, 6.0, 6.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    MessageLog log;
    log.Attach(meter);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    const Options options = SetOptions();
    for (const auto& option : Options{{"MeasurementMode", "DualReflectanceScan"},
                                      {"RecognitionKey", "RecognitionPosition"},
                                      {"PatchesPerLine", "12"},
                                      {"ScanDirectionKey", "1"},
                                      {"IndicatorLedKey", "IndicatorLedWait4RightScan"},
                                      {"ScanDirectionKey", "2"},
                                      {"IndicatorLedKey", "IndicatorLedWait4LeftScan"},
                                      {"ResultIndexKey", "M1"}})
        EXPECT_TRUE(Has(options, option.first, option.second)) << option.first << " " << option.second;
    EXPECT_EQ(state->data.triggers, 2);
    EXPECT_EQ(log.All().size(), 2u); // one prompt per pass
    EXPECT_EQ(log.All()[0].kind, MIFMessageMeasureRow);
    EXPECT_TRUE(Has(state->data.globalOptions, "OnMeasurementSuccessNoLedIndication", "1"));
}

TEST_F(GretagEyeOneTest, AShortScanIsReadAgainAndAMirroredRowIsReversed)
{
    TGretagEyeOne meter(true);
    MessageLog log;
    log.Attach(meter);
    Spectra(12);
    state->data.sampleCounts = {11, 12};
    ASSERT_EQ(meter.SetTarget(12, 1, 6.0, 6.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    meter.SetMirrored(true);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Bad reading"});
    EXPECT_EQ(state->data.triggers, 2);
    ASSERT_EQ(meter.GetBuffer().size(), 12u);
    EXPECT_FLOAT_EQ(static_cast<float>(First(meter.GetBuffer()[11])), 0.01f);
    EXPECT_FLOAT_EQ(static_cast<float>(First(meter.GetBuffer()[0])), 0.12f);
    EXPECT_EQ(meter.GetErrorNumber(), 0); // a bad reading is not recorded
}

TEST_F(GretagEyeOneTest, AButtonStillHeldPausesBeforeThePolling)
{
    TGretagEyeOne meter(true);
    state->data.buttonScript = {1000, 1001, 1001, 1000};
    EXPECT_EQ(meter.MeasureSpectrum(true, true), 0);
    const std::vector<std::pair<int, bool>> pauses = Pauses();
    ASSERT_EQ(pauses.size(), 3u);
    EXPECT_EQ(pauses[0], std::make_pair(300, false));
    EXPECT_EQ(pauses[1], std::make_pair(100, true));
    EXPECT_EQ(meter.GetBuffer().size(), 1u);
}

TEST_F(GretagEyeOneTest, CancelWhileTheButtonIsPolled)
{
    TGretagEyeOne meter(true);
    state->data.buttonDefault = 1001;
    AsyncCall measure([&] { return meter.MeasureSpectrum(true, false); });
    ASSERT_TRUE(state->WaitFor([&] { return state->data.buttonCalls >= 2; }));
    meter.CancelMeasurement();
    ASSERT_TRUE(measure.Wait());
    EXPECT_EQ(measure.Result(), 0);
    EXPECT_TRUE(meter.GetBuffer().empty());
    EXPECT_EQ(state->data.triggers, 0);
}

TEST_F(GretagEyeOneTest, CancelDuringAHeldButtonCall)
{
    TGretagEyeOne meter(true);
    state->data.button.held = true;
    AsyncCall measure([&] { return meter.MeasureSpectrum(true, false); });
    ASSERT_TRUE(state->WaitFor([&] { return state->data.button.inside; }));
    meter.CancelMeasurement();
    // The wait has its decision; the worker ends as soon as the SDK call returns.
    state->Release(state->data.button);
    ASSERT_TRUE(measure.Wait());
    EXPECT_EQ(measure.Result(), 0);
    EXPECT_TRUE(meter.GetBuffer().empty());
    EXPECT_EQ(state->data.triggers, 0);
}

TEST_F(GretagEyeOneTest, ReconnectionWhenTheSerialNumberIsGone)
{
    TGretagEyeOne meter(true);
    ASSERT_EQ(meter.Calibrate(), 0);
    ASSERT_TRUE(meter.IsCalibrated());
    state->data.serialResults = {9};
    EXPECT_EQ(meter.CheckConnection(false), 1);
    EXPECT_EQ(meter.GetErrorNumber(), 0);
    EXPECT_FALSE(meter.IsCalibrated());
    EXPECT_EQ(ErrorLines().size(), 1u); // the loss was logged as error 16

    state->data.serialResults = {12};
    state->data.deviceStatus = {};
    EXPECT_EQ(meter.CheckConnection(false), -1);
    EXPECT_EQ(meter.MeasureSpectrum(true, false), 129);
}

TEST_F(GretagEyeOneTest, CalibrationFailureReportsTheSdkError)
{
    TGretagEyeOne meter(true);
    state->data.calibrateResults = {0, 3};
    EXPECT_EQ(meter.Calibrate(), 16);
    EXPECT_FALSE(meter.IsCalibrated());
    const std::vector<std::string> lines = DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Device busy (7)"), lines.end());
}

TEST_F(GretagEyeOneTest, UvCutFilterAndRowLimits)
{
    TGretagEyeOne meter(true);
    state->data.options["HasUVcutFilter"] = "1";
    int geometry = -1;
    EXPECT_EQ(meter.GetCurrGeometry(nullptr, nullptr, nullptr, nullptr, &geometry), 65);
    // The build falls back to geometry 0 and still yields a reflection measurement.
    const TOneMeasurement* measurement = meter.MakeNewMeasurement(true, false);
    ASSERT_NE(measurement, nullptr);
    EXPECT_EQ(measurement->GetGeometry().GetCode(), 0);

    EXPECT_EQ(meter.SetTarget(33, 1, 99.0, 6.0, 99.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(meter.SetTarget(34, 1, 6.0, 6.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 83);
    EXPECT_EQ(meter.SetTarget(12, 1, 100.0, 6.0, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 83);
    EXPECT_EQ(meter.SetTarget(12, 1, 6.0, 6.0, 100.0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 83);
}

TEST_F(GretagEyeOneTest, FaultySdkAnswersGiveBadReading)
{
    TGretagEyeOne meter(true);
    MessageLog log;
    log.Attach(meter);
    // A failed trigger without the button reads no spectra.
    state->data.triggerResults = {1};
    EXPECT_EQ(meter.MeasureCore(true, true, false), 51);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Bad reading"});
    EXPECT_TRUE(meter.GetBuffer().empty());

    struct Case {
        int samples;
        int failAt;
    };
    for (const Case& c : {Case{-1, -1}, Case{1 << 30, -1}, Case{1, 0}}) {
        state->data.sampleCounts = {c.samples};
        state->data.spectrumFailAt = c.failAt;
        EXPECT_EQ(meter.MeasureSpectrum(true, false), 51) << c.samples;
        EXPECT_TRUE(meter.GetBuffer().empty());
    }
    state->data.spectrumFailAt = -1;
    // M3 has no result index.
    meter.SetMeasurementCondition(TCMS::MeasurementConditionM0);
    state->data.options["AvailableIlluminationsKey"] = "M0,M3";
    ASSERT_EQ(meter.SetMeasurementCondition(TCMS::MeasurementConditionM3), 0);
    EXPECT_EQ(meter.MeasureSpectrum(true, false), -1);
    EXPECT_EQ(log.Errors().back(), "The requested Measure M Mode does not exist");
}

TEST_F(GretagEyeOneTest, MissingGarbageAndIncompleteSdkModules)
{
    TestSupport::TempDir folder;
    UseSdkFolder(folder.str());
    char text[kErrorTextSize];
    {
        TGretagEyeOne meter(true);
        EXPECT_EQ(meter.GetError(text), 98);
        EXPECT_STREQ(text, "Cannot load library: Problem loading i1Pro.dll");
        EXPECT_EQ(meter.MeasureSpectrum(true, false), 129);
        EXPECT_FALSE(TGretagEyeOne::IsPresent(false));
    }
    {
        std::ofstream(folder / "i1Pro.so") << "not a module";
        TGretagEyeOne meter(true);
        EXPECT_EQ(meter.GetError(text), 98);
        EXPECT_NE(std::string(text).find("Cannot load library: "), std::string::npos);
        EXPECT_EQ(std::string(text).find("Problem loading"), std::string::npos) << text;
    }
    {
        // A case-blind match of the file name is loaded.
        std::filesystem::remove(folder / "i1Pro.so");
        std::filesystem::create_symlink(std::filesystem::path(OSTRIVO_TEST_SDK_DIR) / "i1Pro.so", folder / "I1PRO.SO");
        TGretagEyeOne meter(true);
        EXPECT_EQ(meter.GetErrorNumber(), 0);
    }
    UseSdkFolder(OSTRIVO_TEST_PARTIAL_SDK_DIR);
    {
        TGretagEyeOne meter(true);
        EXPECT_EQ(meter.GetError(text), 99);
        EXPECT_STREQ(text, "Function not found in the loaded library: I1_TriggerMeasurement");
        EXPECT_EQ(meter.MeasureSpectrum(true, false), 129);
        EXPECT_EQ(meter.Calibrate(), 129);
    }
}
