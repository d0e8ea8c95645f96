// The driver base over a minimal test driver: errors and texts, geometries, conditions, the
// measurement build and the wait for the user (also across threads).
#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/TSpectrophotometer.h>

#include "DriverFixture.h"

using namespace Ostrivo;
using OstrivoTest::AsyncCall;
using OstrivoTest::DriverTest;
using OstrivoTest::Emitted;
using OstrivoTest::MessageLog;

namespace {

// Measures a scripted number of patches; its button wait is the base's, or answers at once.
class TestDriver : public TSpectrophotometer {
public:
    TestDriver()
    {
        m_geometries[1] = 11;
        m_geometries[2] = -1;
        SetName("Test meter");
    }
    int MeasureSpectrum(bool, bool) override
    {
        ++measureCalls;
        if (measureResult != 0)
            return measureResult;
        for (int i = 0; i < patches; ++i) {
            TSpectrumRecord record;
            for (int j = 0; j < m_wavelengthCount; ++j)
                record.values[j] = 0.1 * (i + 1);
            m_buffer.push_back(record);
        }
        return 0;
    }
    int GetCurrGeometry(int*, int*, int*, int*, int* geometry) override
    {
        if (geometryResult != 0)
            return geometryResult;
        *geometry = geometryCode;
        return 0;
    }
    std::set<TCMS::MeasurementCondition> GetSupportedMeasurementConditions() override
    {
        return {TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM2};
    }
    int WaitForMeasurement() override
    {
        ++workersStarted;
        ++workersAlive;
        struct Leave {
            std::atomic<int>& alive;
            ~Leave() { --alive; }
        } leave{workersAlive};
        if (answerAtOnce)
            return 0;
        return TSpectrophotometer::WaitForMeasurement();
    }
    // A wake-up that carries no decision.
    void Poke()
    {
        boost::lock_guard<boost::mutex> lock(m_waitMutex);
        m_waitCondition.notify_all();
    }

    int patches = 3;
    int measureResult = 0;
    int measureCalls = 0;
    int geometryCode = 0;
    int geometryResult = 0;
    bool answerAtOnce = false;
    std::atomic<int> workersStarted{0};
    std::atomic<int> workersAlive{0};
};

class SpectrophotometerTest : public DriverTest {
protected:
    TestDriver driver;
    MessageLog log;
    void SetUp() override
    {
        DriverTest::SetUp();
        log.Attach(driver);
    }
};

} // namespace

TEST_F(SpectrophotometerTest, ErrorTextsAndTheErrorLine)
{
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(0), "No error");
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(44), "User aborted processing");
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(86),
                 "Cannot set geometry - currently is filter used. This mode will be automatically detected by calibration");
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(98), "Cannot load library");
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(134), "Bad scan for small number of patches");
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(135), "");
    EXPECT_STREQ(TSpectrophotometer::GetErrorText(-1), "");

    char text[kErrorTextSize];
    EXPECT_EQ(driver.SetError(83, nullptr), 83);
    EXPECT_EQ(driver.GetError(text), 83);
    EXPECT_STREQ(text, "Invalid parameter.");
    EXPECT_EQ(driver.SetError(99, "I1_GetSpectrum"), 99);
    EXPECT_EQ(driver.GetError(nullptr), 99);
    driver.GetError(text);
    EXPECT_STREQ(text, "Function not found in the loaded library: I1_GetSpectrum");
    driver.SetError(0, nullptr);
    const std::vector<std::string> lines = ErrorLines();
    ASSERT_EQ(lines.size(), 2u); // error 0 is not logged
    EXPECT_EQ(lines[0], "Ostrivo/Private/Source/tspectrophotometer(1128): Spectrophotometer Error Number 83: "
                        "Invalid parameter.");

    // A long composition is cut to 255 characters.
    const std::string detail(400, 'x');
    driver.SetError(16, detail.c_str());
    driver.GetError(text);
    EXPECT_EQ(std::string(text).size(), 255u);
    EXPECT_EQ(std::string(text), ("Calibration error: " + detail).substr(0, 255));
}

TEST_F(SpectrophotometerTest, GeometriesConditionsAndInformation)
{
    EXPECT_EQ(driver.FindSupportedGeometry(0), 0);
    EXPECT_EQ(driver.FindSupportedGeometry(11), 1);
    EXPECT_EQ(driver.FindSupportedGeometry(7), -1);
    int geometry = -5;
    EXPECT_EQ(driver.GetDefaultGeometry(&geometry), 0);
    EXPECT_EQ(geometry, 0);

    EXPECT_EQ(driver.SetMeasurementCondition(TCMS::MeasurementConditionM2), 0);
    EXPECT_EQ(driver.SetMeasurementCondition(TCMS::MeasurementConditionM1), 1);
    EXPECT_EQ(driver.GetMeasurementCondition(), TCMS::MeasurementConditionM2);

    char name[kInstrumentNameSize];
    int count = 0;
    const double* wavelengths = nullptr;
    driver.GetInfo(name, nullptr, &count, &wavelengths);
    EXPECT_STREQ(name, "Test meter");
    ASSERT_EQ(count, 31);
    EXPECT_EQ(wavelengths[0], 400.0);
    EXPECT_EQ(wavelengths[30], 700.0);
    driver.GetInfo(nullptr, nullptr, nullptr, nullptr);

    EXPECT_EQ(driver.SetTarget(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(driver.SetTarget(2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 83);
    int strips = 0;
    EXPECT_EQ(driver.GetTarget(nullptr, &strips, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr),
              0);
    EXPECT_EQ(strips, 1);
    EXPECT_EQ(driver.SetMeasurementMode(MIFMeasurementModePatch), 0);
    EXPECT_EQ(driver.IsPatchMode(), 1);
    EXPECT_EQ(driver.SetMeasurementMode(MIFMeasurementModeScan), 0);
    EXPECT_EQ(driver.IsPatchMode(), 0);
}

TEST_F(SpectrophotometerTest, ThreePatchesOfOneMeasurementComeOutOneByOne)
{
    const TOneMeasurement* first = driver.MakeNewMeasurement(false, false);
    const TOneMeasurement* second = driver.MakeNewMeasurement(false, false);
    const TOneMeasurement* third = driver.MakeNewMeasurement(false, false);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(driver.measureCalls, 1);
    EXPECT_NEAR(first->GetSpectrum()->GetValues()[0], 0.1, 1e-12);
    EXPECT_NEAR(third->GetSpectrum()->GetValues()[30], 0.3, 1e-12);
    EXPECT_TRUE(driver.GetBuffer().empty()); // taken over by the build
    ASSERT_NE(driver.MakeNewMeasurement(false, false), nullptr);
    EXPECT_EQ(driver.measureCalls, 2);
}

TEST_F(SpectrophotometerTest, TheGeometryDecidesTheKindOfMeasurement)
{
    struct Case {
        int code;
        int queryResult;
        bool emission;
    };
    // A failing query (a UV-cut i1Pro) builds reflection measurements of geometry 0.
    for (const Case& c : {Case{11, 0, true}, Case{0, 0, false}, Case{11, 65, false}}) {
        TestDriver meter;
        meter.patches = 1;
        meter.geometryCode = c.code;
        meter.geometryResult = c.queryResult;
        const TOneMeasurement* measurement = meter.MakeNewMeasurement(true, false);
        ASSERT_NE(measurement, nullptr) << c.code;
        EXPECT_EQ(dynamic_cast<const TEmissionSpectrum*>(measurement) != nullptr, c.emission) << c.code;
        EXPECT_EQ(dynamic_cast<const TReflectionSpectrum*>(measurement) != nullptr, !c.emission) << c.code;
        EXPECT_EQ(measurement->GetGeometry().GetCode(), c.queryResult == 0 ? c.code : 0);
    }
}

TEST_F(SpectrophotometerTest, FailedAndEmptyMeasurements)
{
    driver.measureResult = 51;
    EXPECT_EQ(driver.MakeNewMeasurement(true, false), nullptr);
    EXPECT_EQ(driver.GetErrorNumber(), 51);

    TestDriver empty;
    empty.patches = 0;
    EXPECT_EQ(empty.MakeNewMeasurement(true, false), nullptr);
    EXPECT_EQ(empty.GetErrorNumber(), 0);
}

TEST_F(SpectrophotometerTest, TheWaitEndsByContinueOrCancelFromInsideTheSignal)
{
    struct Case {
        int mode;
        bool proceed;
        int result;
        bool waiting;
    };
    for (const Case& c : {Case{1, true, 0, true}, Case{1, false, -1, true}, Case{3, true, 0, true},
                          Case{2, false, -1, false}}) {
        TestDriver meter;
        MessageLog messages;
        messages.Attach(meter);
        // Deciding inside the signal neither deadlocks nor gets lost.
        messages.react = [&c](TSpectrophotometer& d, const Emitted&) {
            if (c.proceed)
                d.Continue();
            else
                d.CancelMeasurement();
        };
        EXPECT_EQ(meter.WaitForUser(MIFMessagePlacePage, "ignored", c.mode), c.result) << c.mode;
        ASSERT_EQ(messages.All().size(), 1u);
        EXPECT_EQ(messages.All()[0].waiting, c.waiting);
        EXPECT_EQ(messages.All()[0].text, "");
        EXPECT_EQ(meter.workersAlive, 0);
    }
}

TEST_F(SpectrophotometerTest, ModeZeroOnlyTellsAndKeepsTheTextOfErrors)
{
    driver.WaitForUser(MIFMessageError, "Lamp weak", 0);
    driver.WaitForUser(MIFMessagePlacePage, "Place it", 0);
    const std::vector<Emitted> all = log.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "Lamp weak");
    EXPECT_FALSE(all[0].waiting);
    EXPECT_EQ(all[1].text, "");
    EXPECT_EQ(driver.workersStarted, 0);
}

TEST_F(SpectrophotometerTest, TheInstrumentEndsTheWaitThroughTheWorker)
{
    driver.answerAtOnce = true;
    EXPECT_EQ(driver.WaitForUser(MIFMessageMeasureRow, "", 2), 0);
    EXPECT_EQ(driver.workersStarted, 1);
    EXPECT_EQ(driver.workersAlive, 0);
}

TEST_F(SpectrophotometerTest, ADecisionFromBeforeTheWaitDoesNotCount)
{
    driver.Continue();
    log.react = [](TSpectrophotometer& d, const Emitted&) { d.CancelMeasurement(); };
    EXPECT_EQ(driver.WaitForUser(MIFMessagePlacePage, "", 1), -1);
}

TEST_F(SpectrophotometerTest, TheBaseWorkerWaitsUntilContinueFromAnotherThread)
{
    AsyncCall wait([this] { return driver.WaitForUser(MIFMessageMeasureRow, "", 2); });
    // The base worker polls through the pause hook until it is interrupted.
    EXPECT_TRUE(WaitForPauses(3));
    EXPECT_EQ(Pauses()[0], std::make_pair(100, true));
    driver.Continue();
    ASSERT_TRUE(wait.Wait());
    EXPECT_EQ(wait.Result(), 0);
    EXPECT_EQ(driver.workersAlive, 0);
}

TEST_F(SpectrophotometerTest, ASpuriousWakeUpDoesNotEndTheWait)
{
    std::atomic<bool> returned{false};
    std::atomic<bool> emitted{false};
    log.react = [&emitted](TSpectrophotometer&, const Emitted&) { emitted = true; };
    AsyncCall wait([&] {
        const int result = driver.WaitForUser(MIFMessagePlacePage, "", 1);
        returned = true;
        return result;
    });
    while (!emitted)
        std::this_thread::yield();
    for (int i = 0; i < 2000 && !returned; ++i) {
        driver.Poke();
        std::this_thread::yield();
    }
    EXPECT_FALSE(returned);
    driver.Continue();
    ASSERT_TRUE(wait.Wait());
    EXPECT_EQ(wait.Result(), 0);
}
