// The i1iO table driver over the test i1Pro and i1iO SDK modules: the table's description and
// extension, positions, row scans with their retries, single patches, conditions of old
// firmware, the order of the samples and the trace file.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "DriverFixture.h"
#include "TGretagIO.h"
#include "TestSdkState.h"

using namespace Ostrivo;
using OstrivoTest::DriverTest;
using OstrivoTest::TestSdkModule;

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

class GretagIOTest : public DriverTest {
protected:
    TestSdkModule sdk{"i1Pro.so"};
    TestSdkModule tableSdk{"i1IO.so"};
    TestSdk::I1State* state = nullptr;
    TestSdk::I1IOState* table = nullptr;

    void SetUp() override
    {
        DriverTest::SetUp();
        unsetenv("XJ_TMP");
        state = sdk.State<TestSdk::I1State>("I1Test_State");
        state->Reset();
        table = tableSdk.State<TestSdk::I1IOState>("I1IOTest_State");
        table->Reset();
        std::lock_guard<std::mutex> lock(state->mutex);
        state->data.deviceStatus = {5};
        state->data.options["I1T_SuggestedMinScanSpeed"] = "20";
        state->data.options["I1T_SuggestedMaxScanSpeed"] = "60";
        state->data.options["I1T_FirmwareVersion"] = "300";
        for (int i = 0; i < 12; ++i) {
            std::array<float, 36> values;
            values.fill(static_cast<float>((i + 1) / 100.0));
            state->data.spectra.push_back(values);
        }
    }
    void TearDown() override
    {
        unsetenv("XJ_TMP");
        DriverTest::TearDown();
    }
    static void Row(TGretagIO& meter, int count, double length, double sx, double ex)
    {
        ASSERT_EQ(meter.SetTarget(count, 1, length, 6, 1, 1, 0, 0, 0, 0, sx, 120, ex, 120), 0);
    }
    void Counts(std::deque<int> counts)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->data.sampleCounts = std::move(counts);
    }
    std::vector<std::string> Values(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        std::vector<std::string> values;
        for (const auto& option : state->data.setOptions)
            if (option.first == key)
                values.push_back(option.second);
        return values;
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(table->mutex);
        return table->data.calls;
    }
    void ClearCalls()
    {
        std::lock_guard<std::mutex> lock(table->mutex);
        table->data.calls.clear();
        std::lock_guard<std::mutex> lockOptions(state->mutex);
        state->data.setOptions.clear();
    }
};

TEST_F(GretagIOTest, DescribesTheTableAndOpensTheDeviceOnIt)
{
    state->data.deviceStatus = {1, 5};
    TGretagIO meter;
    EXPECT_EQ(meter.GetErrorNumber(), 0);
    EXPECT_EQ(state->data.opened, 1);
    EXPECT_STREQ(meter.GetName(), "Gretag EyeOne IO");
    EXPECT_EQ(meter.GetClass(), MeterClassTable);
    EXPECT_TRUE(meter.IsTable());
    EXPECT_TRUE(meter.NeedsCalibration());
    EXPECT_TRUE(meter.CanDoAutomaticCalibration());
    EXPECT_FALSE(meter.IsHandHeld());
    EXPECT_EQ(meter.ReleaseSheet(), 0);
    EXPECT_EQ(meter.ReleaseHoldPosition(), 1);
    EXPECT_EQ(meter.HoldSheet(), 0);
    EXPECT_EQ(Values("I1T_EnableElectrostaticFoil"), std::vector<std::string>({"1"}));
}

TEST_F(GretagIOTest, ARefusedRegistrationIsError128)
{
    table->data.registerResult = 2006;
    TGretagIO meter;
    EXPECT_EQ(meter.GetErrorNumber(), 128);
    char text[kErrorTextSize];
    meter.GetError(text);
    EXPECT_STREQ(text, "Registering i1iO table functions failed: i1iO SDK registration failed (result 2006");
    EXPECT_EQ(state->data.opened, -1);
}

TEST_F(GretagIOTest, HomeAndPositionsOutOfRange)
{
    TGretagIO meter;
    EXPECT_EQ(meter.MoveToPosition(0, 0), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>({"home", "set 0 0"}));
    ClearCalls();
    // The range check's line goes to the debug output (twice for a move), never to standard output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(meter.MoveToPosition(0, 99.9), 42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::vector<std::string> debug = DebugLines();
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "Parameter(s) out of range."), 2);
    EXPECT_EQ(meter.GetErrorNumber(), 42);
    EXPECT_EQ(Calls(), std::vector<std::string>({"home"}));
    EXPECT_FALSE(Values("I1T_HoldPosition").empty());
    EXPECT_EQ(Values("I1T_HoldPosition").back(), "0");

    const struct {
        double x, y;
    } cases[] = {{-170, 100}, {170, 357}, {-170.01, 200}, {0, 357.1}, {12.5, 250}};
    for (const auto& c : cases) {
        const int expected = c.x < -170 || c.x > 170 || c.y < 100 || c.y > 357 ? 42 : 0;
        EXPECT_EQ(meter.MoveVisorToPosition(c.x, c.y), expected) << c.x << " " << c.y;
    }
    EXPECT_EQ(Values("I1T_IsVisorCoordinate").back(), "1");

    // Reading positions: the visor pauses 500 ms; a failed read is error 42.
    double x = 0, y = 0;
    EXPECT_EQ(meter.GetVisorPosition(&x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(12.5, 250.0));
    EXPECT_EQ(Pauses().back(), std::make_pair(500, false));
    table->data.getPositionResults = {3};
    EXPECT_EQ(meter.GetPosition(&x, &y), 42);
    // Without a position the head does not move to the visor.
    table->data.getPositionResults = {3};
    ClearCalls();
    meter.BeforeTrigger();
    EXPECT_TRUE(Calls().empty());
    meter.BeforeTrigger();
    EXPECT_EQ(Calls(), std::vector<std::string>({"set 12.5 250"}));
}

TEST_F(GretagIOTest, RowScansRetryAtFallingSpeedsInTurningDirections)
{
    TGretagIO meter;
    // 12 samples on the second scan: forward at the maximum, backward at the middle speed.
    Row(meter, 12, 8, 10, -88);
    Counts({10, 12});
    testing::internal::CaptureStdout();
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The sample counts of the scans go to the debug output.
    std::vector<std::string> counts;
    for (const std::string& line : DebugLines())
        if (line.rfind("numberOfSamples", 0) == 0)
            counts.push_back(line);
    EXPECT_EQ(counts, std::vector<std::string>({"numberOfSamples = 10", "numberOfSamples = 12"}));
    EXPECT_EQ(meter.GetBuffer().size(), 12u);
    EXPECT_EQ(Values("I1T_ScanSpeed"), std::vector<std::string>({"60", "40"}));
    const std::vector<std::string> scans{"scan 10 120 -88 120", "scan -88 120 10 120"};
    EXPECT_EQ(Calls(), scans);
    EXPECT_TRUE(meter.ScansForward()); // inverted twice
    ClearCalls();
    Counts({12});
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>({"scan 10 120 -88 120"}));
    EXPECT_FALSE(meter.ScansForward()); // a good single row turns the next one

    // 7 of 12: below two thirds, error 51 at once and the head goes home.
    ClearCalls();
    Counts({7});
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 51);
    EXPECT_EQ(Calls(), std::vector<std::string>({"scan -88 120 10 120", "home"}));

    // Five scans at maximum, middle, minimum, 0.7 x minimum and minimum, then patch mode.
    ClearCalls();
    Counts({11, 11, 11, 11, 11});
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 134);
    EXPECT_EQ(Values("I1T_ScanSpeed"), std::vector<std::string>({"60", "40", "20", "14", "20"}));
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls.back(), "home");
    // Without going home on errors the head stays.
    meter.SetHomePositionOnErrorPolicy(false);
    ClearCalls();
    Counts({11, 11, 11, 11, 11});
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 134);
    EXPECT_EQ(Calls().size(), 5u);
}

TEST_F(GretagIOTest, ScanFailures)
{
    TGretagIO meter;
    Row(meter, 12, 8, 10, -88);
    table->data.scanResults = {60};
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 134);
    EXPECT_EQ(Calls().size(), 1u); // the head stays
    table->data.scanResults = {5};
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 42);
    EXPECT_EQ(Calls().back(), "home");

    // A dual row of 5 patches fails as a small scan whatever the SDK answers.
    state->data.options["AvailableMeasurementModes"] = "ReflectanceSpot,DualReflectanceSpot,ReflectanceScan";
    ASSERT_EQ(meter.SetMeasurementCondition(TCMS::MeasurementConditionM1), 0);
    ASSERT_TRUE(meter.GetRequiresDualMeasurement());
    Row(meter, 5, 8, 10, -30);
    ClearCalls();
    table->data.scanResults = {5};
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 134);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Values("PatchesPerLine"), std::vector<std::string>({"5"}));
}

TEST_F(GretagIOTest, PatchLengthTextInAnyLocale)
{
    TGretagIO meter;
    for (const auto& c : {std::make_pair(5.0, "8"), std::make_pair(12.5, "12.5"), std::make_pair(8.25, "8.25")}) {
        ClearCalls();
        Row(meter, 2, c.first, 10, 2);
        Counts({2});
        ASSERT_EQ(meter.MeasureSpectrum(false, false), 0);
        EXPECT_EQ(Values("I1T_PatchLength"), std::vector<std::string>({c.second})) << c.first;
    }
    state->data.options["I1T_SuggestedMinScanSpeed"] = "12.5";
    ClearCalls();
    Counts({1, 1, 1, 1, 1});
    Row(meter, 2, 8, 10, 2);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 134);
    EXPECT_EQ(Values("I1T_ScanSpeed"), std::vector<std::string>({"60", "36.25", "12.5", "8.75", "12.5"}));
}

TEST_F(GretagIOTest, OldFirmwareMeasuresOneConditionOnly)
{
    const struct {
        const char* firmware;
        std::set<TCMS::MeasurementCondition> conditions;
    } cases[] = {
        {"262.9", {TCMS::MeasurementConditionM0}},
        {"263", {TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM1, TCMS::MeasurementConditionM2}},
        {"abc", {TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM1, TCMS::MeasurementConditionM2}},
    };
    TGretagIO meter;
    for (const auto& c : cases) {
        state->data.options["I1T_FirmwareVersion"] = c.firmware;
        EXPECT_EQ(meter.GetSupportedMeasurementConditions(), c.conditions) << c.firmware;
    }
}

TEST_F(GretagIOTest, SamplesLandInTheRecordsOfTheirPatches)
{
    const struct {
        bool mirrored;
        double sx, ex;
        double first; // the value of the first record (sample i holds (i + 1) / 100)
    } cases[] = {{false, 10, 200, 0.03}, {false, 200, 10, 0.01}, {true, 10, 200, 0.01}, {true, 200, 10, 0.03}};
    for (const auto& c : cases) {
        TGretagIO meter;
        meter.SetMirrored(c.mirrored);
        Row(meter, 3, 8, c.sx, c.ex);
        Counts({3});
        ASSERT_EQ(meter.MeasureSpectrum(false, false), 0);
        ASSERT_EQ(meter.GetBuffer().size(), 3u);
        EXPECT_FLOAT_EQ(meter.GetBuffer()[0].values[0], c.first) << c.mirrored << " " << c.sx;
    }
}

TEST_F(GretagIOTest, ASinglePatchIsMeasuredWhereTheTargetStarts)
{
    TGretagIO meter;
    meter.SetMeasurementMode(MIFMeasurementModePatch);
    Row(meter, 1, 8, 30, 30);
    Counts({1});
    EXPECT_EQ(meter.MeasureSpectrum(true, false), 0); // patch mode: the table measures by itself
    EXPECT_EQ(Calls(), std::vector<std::string>({"set 30 120"}));
    EXPECT_EQ(meter.GetBuffer().size(), 1u);
    EXPECT_EQ(state->data.triggers, 1);
    // Leaving patch mode releases the hold.
    ClearCalls();
    meter.SetMeasurementMode(MIFMeasurementModeScan);
    EXPECT_EQ(Values("I1T_HoldPosition"), std::vector<std::string>({"0"}));
}

TEST_F(GretagIOTest, TheTraceFile)
{
    TestSupport::TempDir folder;
    // A folder name longer than the logical-name buffer.
    const std::filesystem::path deep = folder.path() / std::string(120, 'a') / std::string(120, 'b') / "trace";
    std::filesystem::create_directories(deep);
    setenv("XJ_TMP", deep.c_str(), 1);
    {
        TGretagIO meter;
        ASSERT_EQ(meter.Calibrate(), 0);
        Row(meter, 2, 12.5, 10.5, -5.25);
        Counts({2});
        ASSERT_EQ(meter.MeasureSpectrum(false, false), 0);
        table->data.scanResults = {42};
        EXPECT_EQ(meter.MeasureSpectrum(false, false), 42);
        ASSERT_EQ(meter.MoveToPosition(20, 150), 0);
    }
    std::istringstream text(TestSupport::readFile(deep / "gretagio.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    const std::regex start("Start logging at [ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9] on [ 0-9][0-9]-[ 0-9][0-9]-[0-9]{4}");
    const std::regex end("End logging at [ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9] on [ 0-9][0-9]-[ 0-9][0-9]-[0-9]{4}");
    EXPECT_TRUE(std::regex_match(lines.front(), start)) << lines.front();
    EXPECT_EQ(lines.back(), "");
    EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], end)) << lines[lines.size() - 2];
    const std::string release = "Releasing hold position ------ iI1_SetOption(I1IO_HOLD_POSITION_KEY, I1_NO)";
    const std::string home = "Moving to home position ------ iI1IO_MoveToHomePosition()";
    const std::string meter = "Switch to  meter coordinates - iI1_SetOption(I1IO_USE_VISOR_COORDINATE_KEY, I1_NO)";
    const std::vector<std::string> preparation = {
        "Enabling hold position ------- iI1_SetOption( I1IO_HOLD_POSITION_KEY, I1_YES)",
        "Set to reflectance mode ------ iI1_SetOption(I1_MEASUREMENT_MODE, I1_REFLECTANCE_SCAN)",
        "Setting CIELab color space --- iI1_SetOption(COLOR_SPACE_KEY, COLOR_SPACE_CIELab)",
        "Setting D50 illuminant ------- iI1_SetOption(ILLUMINATION_KEY, ILLUMINATION_D50)",
        "Setting 2 degree observer ---- iI1_SetOption(OBSERVER_KEY, OBSERVER_TWO_DEGREE)",
        "Setting move speed ----------- iI1_SetOption(I1IO_MOVE_SPEED_KEY, \"600\")",
        meter,
        "Enable recognition ----------- iI1_SetOption(I1_PATCH_RECOGNITION_KEY, I1_PATCH_RECOGNITION_BASIC)",
        "Setting scan speed ----------- iI1_SetOption(I1IO_SCAN_SPEED_KEY, 60)",
    };
    std::vector<std::string> expected = {
        "Enabling electrostatic foil -- iI1_SetOption(I1IO_ENABLE_ELECTROSTATIC_FOIL_KEY, I1_YES)",
        home,
        "Set to reflectance mode ------ iI1_SetOption(I1_MEASUREMENT_MODE, I1_REFLECTANCE_SCAN)",
        "Calibrating ------------------ iI1_Calibrate()",
        release,
    };
    expected.insert(expected.end(), preparation.begin(), preparation.end());
    expected.push_back("Scanning --------------------- iI1IO_Scan(10.50000,120.00000,-5.25000,120.00000)");
    expected.insert(expected.end(), preparation.begin(), preparation.end());
    expected.push_back("Scanning --------------------- iI1IO_Scan(-5.25000,120.00000,10.50000,120.00000)");
    expected.push_back("Scanning failed with internal error code 42.");
    expected.push_back(home);
    expected.push_back(release);
    expected.push_back(meter);
    expected.push_back("Setting current position ----- iI1IO_SetPosition(20.00000,150.00000)");
    expected.push_back(release);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 2), expected);
    // The same lines went to the debug output.
    const std::vector<std::string> debug = DebugLines();
    EXPECT_TRUE(std::any_of(debug.begin(), debug.end(),
                            [&](const std::string& line) { return line.rfind(expected[3], 0) == 0; }));
}

} // namespace
