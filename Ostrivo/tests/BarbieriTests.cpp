// The Barbieri Swing driver over the test Barbieri SDK module: the job record, the job with its
// progress, preparation commands, ejection, results, cancellation and the presence probe.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include <TestSupport/TempDir.h>

#include "DriverFixture.h"
#include "TBarbieriSwing.h"
#include "TestSdkState.h"

using namespace Ostrivo;
using OstrivoTest::AsyncCall;
using OstrivoTest::DriverTest;
using OstrivoTest::MessageLog;
using OstrivoTest::TestSdkModule;

namespace {

class BarbieriTest : public DriverTest {
protected:
    TestSdkModule sdk{"Speclib.so"};
    TestSdk::SpeclibState* state = nullptr;

    void SetUp() override
    {
        DriverTest::SetUp();
        state = sdk.State<TestSdk::SpeclibState>("SpeclibTest_State");
        state->Reset();
    }
    // rows x columns results; row r, column c holds (10 r + c) / 100 + w / 100000 at w nm.
    void Results(int rows, int columns, int measured)
    {
        state->data.rows = rows;
        state->data.columns = columns;
        state->data.measured = measured;
        state->data.columnData.assign(static_cast<std::size_t>(columns),
                                      std::vector<double>(static_cast<std::size_t>(334 + 983 * std::max(rows, 1) + 80)));
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                for (int w = 400; w <= 700; w += 10)
                    state->data.columnData[static_cast<std::size_t>(c)][static_cast<std::size_t>(
                        334 + 983 * r + w / 10)] = (10 * r + c) / 100.0 + w / 100000.0;
    }
    static int SetSmallTarget(TBarbieriSwing& meter, int a, int b)
    {
        return meter.SetTarget(a, b, 8.0, 10.0, 2.0, 4.0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
};

// The bytes a little-endian writer of the record puts at an offset, written independently.
void Put(std::vector<unsigned char>& record, std::size_t offset, std::uint64_t bits, int width)
{
    for (int i = 0; i < width; ++i)
        record[offset + static_cast<std::size_t>(i)] = static_cast<unsigned char>((bits >> (8 * i)) & 0xff);
}
void PutI(std::vector<unsigned char>& record, std::size_t offset, std::int64_t value)
{
    Put(record, offset, static_cast<std::uint64_t>(value) & 0xffffffffu, 4);
}
void PutD(std::vector<unsigned char>& record, std::size_t offset, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Put(record, offset, bits, 8);
}

} // namespace

TEST_F(BarbieriTest, TheJobRecordOfTheExampleTarget)
{
    TBarbieriSwing meter;
    ASSERT_EQ(meter.GetErrorNumber(), 0);
    ASSERT_EQ(meter.SetTarget(12, 3, 8.0, 10.0, 2.0, 4.0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    std::vector<unsigned char> expected(6016, 0xCD);
    PutI(expected, 0x20, 3);
    PutI(expected, 0x24, 12);
    PutI(expected, 0x28, 36);
    PutI(expected, 0x2c, 1);
    PutI(expected, 0x30, 1);
    PutD(expected, 0x38, 38.0);
    PutD(expected, 0x40, 118.0);
    PutI(expected, 0x48, 0);
    const char* name = "BARBIERI - Vertical (left - right), ProfileMaker Reference File";
    ASSERT_EQ(std::strlen(name), 63u);
    std::memcpy(expected.data() + 0x4c, name, 64);
    for (const auto& field : std::vector<std::pair<std::size_t, int>>{{0x178, 1}, {0x17c, 1}, {0x2b0, 1},
                                                                        {0x410, 3}, {0x414, 0}, {0x418, 0},
                                                                        {0x41c, 20}, {0x938, 1}, {0x93c, 10},
                                                                        {0x940, 1}, {0x944, 0}, {0x948, 0},
                                                                        {0x94c, 0}, {0x1768, 0}, {0x176c, 0}})
        PutI(expected, field.first, field.second);
    PutD(expected, 0x420, 33.0);
    PutD(expected, 0x428, 25.0);
    PutD(expected, 0x430, 1.5);
    PutD(expected, 0x438, 3.0);
    PutD(expected, 0x950, 0.0);
    const unsigned char* record = meter.JobRecord();
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(record[i], expected[i]) << "offset 0x" << std::hex << i;
    EXPECT_EQ(meter.GetTargetStripCount(), 3);
}

TEST_F(BarbieriTest, ProgressOfAFortyPatchJob)
{
    TBarbieriSwing meter;
    std::vector<int> progress;
    boost::signals2::scoped_connection connection =
        meter.signalProgress.connect([&progress](int percent) { progress.push_back(percent); });
    ASSERT_EQ(SetSmallTarget(meter, 10, 4), 0);
    Results(4, 10, 40);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    std::vector<int> expected;
    for (int step = 1; step <= 40; ++step)
        expected.push_back(std::max(1, static_cast<int>(std::floor(step / 40.0 * 100.0 + 1e-9))));
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(progress.front(), 2);
    EXPECT_EQ(progress[2], 7);
    EXPECT_EQ(meter.GetBuffer().size(), 40u);
    EXPECT_EQ(meter.TargetLoaded(), 0);
    EXPECT_EQ(meter.PageInserted(), 0);
}

TEST_F(BarbieriTest, PreparationCommandsAndHoming)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 2, 1), 0);
    Results(1, 2, 2);
    state->data.x = 120;
    MessageLog log;
    log.Attach(meter);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 0);
    ASSERT_GE(state->data.commands.size(), 2u);
    EXPECT_EQ(state->data.commands[0], "GL=PR-120,0\r");
    EXPECT_EQ(state->data.commands[1], "GL=PR250,0\r");
    ASSERT_EQ(state->data.absoluteMoves.size(), 1u);
    EXPECT_EQ(state->data.absoluteMoves[0], std::make_pair(250, 40));
    // The target was taken in and ejected from y 800.
    ASSERT_EQ(state->data.relativeMoves.size(), 1u);
    EXPECT_EQ(state->data.relativeMoves[0], std::make_pair(0, -800));
    ASSERT_EQ(log.All().size(), 2u);
    EXPECT_EQ(log.All()[0].kind, MIFMessagePositioning);
    EXPECT_EQ(log.All()[1].kind, MIFMessageMeasuring);
}

TEST_F(BarbieriTest, ALostConnectionIsTriedOnceMore)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 2, 1), 0);
    Results(1, 2, 2);
    state->data.sendResults = {0, 0};
    char text[kErrorTextSize];
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 102);
    meter.GetError(text);
    EXPECT_STREQ(text, "Communication error: Could not switch to diffuse backing");
    state->data.sendResults = {0};
    state->data.instrumentAnswer = 0;
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 102);
    meter.GetError(text);
    EXPECT_STREQ(text, "Communication error: The connection to the device was lost");
}

TEST_F(BarbieriTest, EjectionFromLowAndHighPositions)
{
    struct Case {
        int y;
        bool reset;
        int move;
    };
    for (const Case& c : {Case{120, true, -500}, Case{500, true, -500}, Case{800, false, -800}}) {
        TBarbieriSwing meter;
        state->data.commands.clear();
        state->data.relativeMoves.clear();
        state->data.targetIn = true;
        state->data.y = c.y;
        EXPECT_EQ(meter.EjectTarget(), 0);
        EXPECT_EQ(!state->data.commands.empty() && state->data.commands[0] == "RESET\r", c.reset) << c.y;
        ASSERT_EQ(state->data.relativeMoves.size(), 1u);
        EXPECT_EQ(state->data.relativeMoves[0], std::make_pair(0, c.move));
    }
}

TEST_F(BarbieriTest, ResultsOfTheJobBecomeRecords)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 3, 2), 0);
    struct Case {
        int measured;
        std::size_t records;
    };
    // Five of 2 x 3: the sixth pair is skipped; more than 2 x 3 deliver 2 x 3.
    for (const Case& c : {Case{5, 5}, Case{9, 6}}) {
        Results(2, 3, c.measured);
        ASSERT_EQ(meter.MeasureSpectrum(false, false), 0);
        ASSERT_EQ(meter.GetBuffer().size(), c.records);
        EXPECT_DOUBLE_EQ(meter.GetBuffer()[0].values[0], 0.004);
        EXPECT_DOUBLE_EQ(meter.GetBuffer()[2].values[30], 0.02 + 0.007);
        EXPECT_DOUBLE_EQ(meter.GetBuffer()[4].values[10], 0.11 + 0.005);
    }
    int wavelengths = 0;
    meter.GetInfo(nullptr, nullptr, &wavelengths, nullptr);
    EXPECT_EQ(wavelengths, 31);
}

TEST_F(BarbieriTest, FaultyResultsGiveBadReading)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 3, 2), 0);
    Results(2, 3, -1);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 51);
    Results(-2, 3, 5);
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 51);
    Results(2, 3, 5);
    state->data.nullColumns = true;
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 51);
    EXPECT_TRUE(meter.GetBuffer().empty());
}

TEST_F(BarbieriTest, CancelDuringASlowMeasurement)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 3, 2), 0);
    Results(2, 3, 6);
    state->data.measure.held = true;
    AsyncCall measure([&] { return meter.MeasureSpectrum(false, false); });
    ASSERT_TRUE(state->WaitFor([&] { return state->data.measure.inside; }));
    EXPECT_EQ(meter.PageInserted(), 1);
    meter.CancelMeasurement();
    ASSERT_TRUE(measure.Wait());
    // The SDK answered success, the job still ends as cancelled; the target went out.
    EXPECT_EQ(measure.Result(), 44);
    EXPECT_EQ(state->data.measureResult, 1);
    EXPECT_FALSE(state->data.targetIn);
    EXPECT_EQ(meter.TargetLoaded(), 0);
}

TEST_F(BarbieriTest, CancelWhileWaitingForTheTrayAndTheTarget)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 3, 2), 0);
    // A tray that stays occupied: the wait polls through the pause hook until cancelled.
    state->data.keyScript.assign(1000000, 1);
    AsyncCall tray([&] { return meter.MeasureSpectrum(false, false); });
    EXPECT_TRUE(WaitForPauses(3));
    EXPECT_EQ(Pauses().at(0), std::make_pair(100, true));
    meter.CancelMeasurement();
    ASSERT_TRUE(tray.Wait());
    EXPECT_EQ(tray.Result(), 44);
    state->data.keyScript.clear();

    state->data.insert.held = true;
    AsyncCall insert([&] { return meter.MeasureSpectrum(false, false); });
    ASSERT_TRUE(state->WaitFor([&] { return state->data.insert.inside; }));
    meter.CancelMeasurement();
    ASSERT_TRUE(insert.Wait());
    EXPECT_EQ(insert.Result(), 44);
}

TEST_F(BarbieriTest, AnSdkErrorIsShownAndContinuing)
{
    TBarbieriSwing meter;
    ASSERT_EQ(SetSmallTarget(meter, 3, 2), 0);
    Results(2, 3, 6);
    state->data.raiseError = "Paper jam";
    MessageLog log;
    log.Attach(meter);
    log.react = [](TSpectrophotometer& d, const OstrivoTest::Emitted& emitted) {
        if (emitted.kind == MIFMessageError)
            d.Continue();
    };
    meter.MeasureSpectrum(false, false);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Paper jam"});
    EXPECT_EQ(state->data.errorAnswer, 1);
    log.react = [](TSpectrophotometer& d, const OstrivoTest::Emitted& emitted) {
        if (emitted.kind == MIFMessageError)
            d.CancelMeasurement();
    };
    EXPECT_EQ(meter.MeasureSpectrum(false, false), 44);
    EXPECT_EQ(state->data.errorAnswer, -1);
}

TEST_F(BarbieriTest, PresenceFromTheModelName)
{
    struct Case {
        const char* model;
        bool present;
    };
    for (const Case& c : {Case{"Barbieri Swing LFP", true}, Case{"Spectro LFP qb", false}, Case{"SWING", false},
                          Case{"Spectro Swing", true}}) {
        state->data.model = c.model;
        EXPECT_EQ(TBarbieriSwing::IsPresent(), c.present) << c.model;
    }
    state->data.instrumentAnswer = 0;
    std::string model;
    EXPECT_EQ(TBarbieri::GetModelName(&model), 102);
    EXPECT_STREQ(TBarbieriSwing::DetectedName(), "Barbieri Swing");
}

TEST_F(BarbieriTest, InformationOfTheSwing)
{
    TBarbieriSwing meter;
    EXPECT_STREQ(meter.GetName(), "Barbieri Swing");
    EXPECT_EQ(meter.GetClass(), MeterClassXYStripReader);
    EXPECT_EQ(meter.GetCurrGeometry(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(meter.SetMeasurementCondition(TCMS::MeasurementConditionM1), 1);
    EXPECT_EQ(meter.GetMeasurementCondition(), TCMS::MeasurementConditionM0);
    EXPECT_EQ(meter.Calibrate(), 0);
    EXPECT_TRUE(meter.IsCalibrated());
    EXPECT_FALSE(meter.CanReadSinglePatch());
}

TEST_F(BarbieriTest, MissingAndIncompleteSdk)
{
    char text[kErrorTextSize];
    {
        TestSupport::TempDir empty;
        UseSdkFolder(empty.str());
        std::string model;
        EXPECT_EQ(TBarbieri::GetModelName(&model), 98);
        TBarbieriSwing meter;
        EXPECT_EQ(meter.GetError(text), 98);
        EXPECT_STREQ(text, "Cannot load library: Could not load Speclib.dll");
        EXPECT_EQ(meter.SetTarget(2, 1, 8.0, 10.0, 2.0, 4.0, 0, 0, 0, 0, 0, 0, 0, 0), 98);
        meter.GetError(text);
        EXPECT_STREQ(text, "Cannot load library: Could not load SpecLib.dll");
        EXPECT_EQ(meter.MeasureSpectrum(false, false), 98);
    }
    UseSdkFolder(OSTRIVO_TEST_PARTIAL_SDK_DIR);
    TBarbieriSwing meter;
    EXPECT_EQ(meter.GetError(text), 99);
    EXPECT_STREQ(text, "Function not found in the loaded library: s_nXYTableMaxY");
    const std::vector<std::string> lines = DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Problem getting address of variable s_nXYTableMaxY in Speclib.dll"),
              lines.end());
}
