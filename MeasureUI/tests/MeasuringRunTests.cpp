// The meter, the measure interface and the relay over the simulated EyeOne IO table: names and
// answers without an instrument, connection and calibration results on the GUI thread, the
// one-time relay subscription, a whole chart measured by simulation, the waits of the loop and
// the end of a listening meter.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <Ivrolek/MeasureInterface.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TLabSpace.h>
#include <Ostrivo/Message.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>

#include "Installation.h"
#include "RowEndGate.h"

using Measure::MeasureInterface;
using Measure::Message;
using Measure::Meter;
using Measure::Model;

namespace {

const char kLayout[] = "FOGRA39L table";
constexpr int kPatches = 1617;
constexpr int kBound = 30000; // generous bound of every wait, in milliseconds
const char* const kInks[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Everything the measure interface and the meter report, with a check of the thread.
struct Recorder {
    std::vector<int> waiting, messages, stopped, progress;
    std::vector<std::string> stoppedTexts, messageTexts;
    int measureStarts = 0, measureStops = 0;
    bool offThread = false;
    std::vector<boost::signals2::scoped_connection> connections;

    Recorder()
    {
        MeasureInterface& mi = MeasureInterface::instance();
        Meter& meter = Meter::instance();
        connections.emplace_back(mi.signalWaiting.connect([this](Message m) { note(waiting, m); }));
        connections.emplace_back(mi.signalMessage.connect([this](Message m, std::string text) {
            note(messages, m);
            messageTexts.push_back(text);
        }));
        connections.emplace_back(mi.signalProgress.connect([this](int p) { note(progress, p); }));
        connections.emplace_back(mi.signalStopped.connect([this](Message m, std::string text) {
            note(stopped, m);
            stoppedTexts.push_back(text);
        }));
        connections.emplace_back(meter.signalMeasureStart.connect([this] { ++measureStarts; check(); }));
        connections.emplace_back(meter.signalMeasureStopped.connect([this] { ++measureStops; check(); }));
    }
    void check() { offThread = offThread || !onGuiThread(); }
    void note(std::vector<int>& list, int value)
    {
        check();
        list.push_back(value);
    }
    int count(const std::vector<int>& list, int value) const
    {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }
};

class MeasuringRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Meter::instance().setDummy(Measure::GretagEyeOneIO);
    }
    void TearDown() override { MeasureInterface::instance().stop(); }

    // Connects the simulated table and lets the connection result arrive.
    void connectTable()
    {
        bool done = false, success = false;
        boost::signals2::scoped_connection c = Meter::instance().signalConnectionComplete.connect(
            [&](bool ok, std::string) { done = true, success = ok; });
        Meter::instance().connect(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kBound));
        ASSERT_TRUE(success);
    }
    TCgats spectralChart() const { return IvrolekTest::spectralChart(installation.library(), m_file); }
    // Starts a run and waits for the next stop report.
    void runOnce(Recorder& recorder)
    {
        const std::size_t before = recorder.stopped.size();
        MeasureInterface::instance().start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.stopped.size() > before; }, kBound));
    }

    IvrolekTest::Installation installation;
    std::string m_file = (TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8").string();
};

TEST(MeterNames, TypesFromExactNames)
{
    const struct {
        const char* name;
        Measure::MeterType type;
    } cases[] = {{"", Measure::NoMeter},
                 {"Gretag EyeOne", Measure::GretagEyeOne},
                 {"Gretag EyeOne IO", Measure::GretagEyeOneIO},
                 {"gretag eyeone io", Measure::NoMeter},
                 {"X-Rite eXact", Measure::XRiteEXact},
                 {"Barbieri Swing", Measure::BarbieriSwing},
                 {"Barbieri", Measure::NoMeter}};
    for (const auto& c : cases) {
        EXPECT_EQ(Meter::meterType(c.name), c.type) << c.name;
        if (c.type != Measure::NoMeter) {
            EXPECT_EQ(Meter::meterName(c.type), c.name);
        }
    }
    EXPECT_EQ(Meter::meterName(Measure::MeterType(1)), "");
    EXPECT_EQ(Meter::meterName(Measure::MeterType(9)), "");
}

TEST_F(MeasuringRun, WithoutAnInstrumentNothingIsConnectedOrListened)
{
    Meter& meter = Meter::instance();
    meter.setDummy(Measure::NoMeter);
    EXPECT_FALSE(meter.connected());
    EXPECT_EQ(meter.getSupportedMeasurementConditions(), std::set<Measure::MeasurementCondition>{TCMS::MeasurementCondition(-1)});
    EXPECT_EQ(meter.getMeasurementCondition(), -1);
    int listening = 0;
    boost::signals2::scoped_connection c = meter.signalListeningForMeasurement.connect([&](bool) { ++listening; });
    meter.setListenForMeasurement(true);
    meter.setListenForMeasurement(false);
    EXPECT_FALSE(meter.listeningForMeasurement());
    QCoreApplication::processEvents();
    EXPECT_EQ(listening, 0);
    EXPECT_EQ(MeasureInterface::instance().currentSample(), Measure::Sample::invalidNr());
    EXPECT_EQ(MeasureInterface::instance().initialize(kLayout, nullptr, nullptr), -1);
}

TEST_F(MeasuringRun, ConnectionAndAutomaticCalibrationReportOnTheGuiThread)
{
    Meter& meter = Meter::instance();
    std::vector<std::string> seen;
    bool offThread = false;
    auto note = [&](const char* what) {
        seen.push_back(what);
        offThread = offThread || !onGuiThread();
    };
    std::vector<boost::signals2::scoped_connection> c;
    c.emplace_back(meter.signalConnectionStart.connect([&] { note("connection start"); }));
    c.emplace_back(meter.signalConnectionComplete.connect([&](bool ok, std::string) { note(ok ? "connected" : "failed"); }));
    c.emplace_back(meter.signalCalibrationStart.connect([&] { note("calibration start"); }));
    c.emplace_back(meter.signalPaperCalibrationWaiting.connect([&] { note("paper"); }));
    c.emplace_back(meter.signalCalibrationWaiting.connect([&](std::string) { note("waiting"); }));
    c.emplace_back(meter.signalCalibrationComplete.connect([&](bool ok, std::string) { note(ok ? "calibrated" : "not calibrated"); }));
    meter.connect(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && seen.back() == "connected"; }, kBound));
    EXPECT_TRUE(meter.connected());
    EXPECT_EQ(meter.meterType(), Measure::GretagEyeOneIO);
    EXPECT_EQ(meter.meterClass(), 4);
    meter.calibrate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.back() == "calibrated"; }, kBound));
    EXPECT_TRUE(meter.calibrated(true));
    EXPECT_EQ(seen, (std::vector<std::string>{"connection start", "connected", "calibration start", "calibrated"}));
    EXPECT_FALSE(offThread);
}

TEST_F(MeasuringRun, TheFirstConnectionResultSubscribesTheRelayOnceAndItEndsWithTheMeter)
{
    MeasureInterface& mi = MeasureInterface::instance();
    const std::size_t before = mi.signalMeasureStart.num_slots();
    Meter::instance().setDummy(Measure::NoMeter);
    int results = 0;
    std::string error;
    {
        boost::signals2::scoped_connection c = Meter::instance().signalConnectionComplete.connect(
            [&](bool ok, std::string text) {
                ++results;
                error = text;
                EXPECT_FALSE(ok);
            });
        Meter::instance().connect(true);
        Meter::instance().connect(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return results == 2; }, kBound));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mi.signalMeasureStart.num_slots(), before + 1);
    EXPECT_EQ(mi.signalStopped.num_slots(), before + 1);
    Meter::finalize();
    EXPECT_EQ(mi.signalMeasureStart.num_slots(), before);
    EXPECT_EQ(mi.signalStopped.num_slots(), before);
}

TEST_F(MeasuringRun, AWholeChartBySimulationOverThreeTables)
{
    connectTable();
    const TCgats simulated = spectralChart();
    MeasureInterface& mi = MeasureInterface::instance();
    const std::shared_ptr<Model> model = Model::newFromLayout(kLayout, "");
    ASSERT_EQ(model->error(), 0);
    ASSERT_EQ(mi.initialize(kLayout, model, &simulated), 0);
    EXPECT_EQ(mi.initialize(kLayout, model, &simulated), -1);
    EXPECT_TRUE(mi.initialized());
    // The model's one line on the table layout's missing grid; the reference model the binding
    // compares it with says nothing more.
    EXPECT_EQ(installation.log().errors(),
              std::vector<std::string>{
                  "Error creating Measure::Layout: could not retrieve data from layout FOGRA39L table"});
    EXPECT_TRUE(mi.tableMeter());

    Recorder recorder;
    // The user answers every prompt of the table by pressing start.
    boost::signals2::scoped_connection user = mi.signalWaiting.connect([&](Message) { mi.start(); });
    const int rows[] = {21, 21, 16};
    for (unsigned int page = 0; page < 3; ++page) {
        recorder.waiting.clear();
        recorder.messages.clear();
        mi.setPage(page);
        runOnce(recorder);
        ASSERT_EQ(recorder.stopped.back(), Measure::MessageMeasured) << recorder.stoppedTexts.back();
        EXPECT_EQ(recorder.waiting, (std::vector<int>{3, 4, 5, 6})) << page;
        // Positioning before each reference point, measuring, then a row end and measuring per row.
        std::vector<int> expected{1, 1, 1, 2};
        for (int r = 0; r < rows[page]; ++r)
            expected.insert(expected.end(), {Measure::MessageRowFinished, Measure::MessageMeasuring});
        EXPECT_EQ(recorder.messages, expected) << page;
    }
    EXPECT_EQ(recorder.stopped, (std::vector<int>{17, 17, 17}));
    EXPECT_EQ(recorder.measureStarts, 3);
    EXPECT_EQ(recorder.measureStops, 3);
    EXPECT_FALSE(recorder.offThread);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->allSamplesMeasured(Measure::Measured); }, kBound));

    const std::shared_ptr<TCgats> saved = model->saveMeasurementsToCgats(-1, Measure::Measured, false, {}, false);
    ASSERT_TRUE(saved);
    const std::string path = installation.writable().str() + "/measured.it8";
    ASSERT_EQ(saved->SaveAs(path.c_str()), 0);
    const TestSupport::LcmsIt8 result(path);
    const TestSupport::LcmsIt8 layout(m_file);
    ASSERT_TRUE(result);
    ASSERT_TRUE(layout);
    for (int s = 0; s < kPatches; ++s) {
        for (const char* ink : kInks)
            ASSERT_NEAR(result.value(s, ink), layout.value(s, ink), 1e-6) << s << " " << ink;
        const double got[3] = {result.value(s, "LAB_L"), result.value(s, "LAB_A"), result.value(s, "LAB_B")};
        const double want[3] = {layout.value(s, "LAB_L"), layout.value(s, "LAB_A"), layout.value(s, "LAB_B")};
        ASSERT_LT(TLabSpace::CalcDeltaE(got, want, kDeltaE76), 0.01) << "patch " << s;
    }

    // A page whose first patch is measured waits before measuring; a cancel there ends with 13.
    mi.setPage(0);
    recorder.stopped.clear();
    runOnce(recorder);
    EXPECT_EQ(recorder.stopped.front(), Measure::MessagePaused);
    EXPECT_TRUE(mi.measuring());
    mi.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.stopped.size() == 2; }, kBound));
    EXPECT_EQ(recorder.stopped.back(), Measure::MessageCanceled);
    EXPECT_EQ(recorder.stoppedTexts.back(), "");

    mi.stop();
    EXPECT_FALSE(mi.initialized());
    EXPECT_EQ(mi.initialize(kLayout, model, &simulated), 0);
}

TEST_F(MeasuringRun, CancelDuringAPromptEndsTheRunCanceled)
{
    connectTable();
    MeasureInterface& mi = MeasureInterface::instance();
    ASSERT_EQ(mi.initialize(kLayout, nullptr, nullptr), 0);
    Recorder recorder;
    boost::signals2::scoped_connection user = mi.signalWaiting.connect([&](Message m) {
        if (m == Measure::MessageSecondReferencePoint)
            mi.cancel();
        else
            mi.start();
    });
    runOnce(recorder);
    EXPECT_EQ(recorder.stopped, std::vector<int>{Measure::MessageCanceled});
    EXPECT_EQ(recorder.waiting, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(recorder.measureStops, 1);
    EXPECT_FALSE(mi.measuring());
    EXPECT_TRUE(mi.initialized());
}

TEST_F(MeasuringRun, StopOnTheMeasuringThreadEndsTheRunWithoutJoiningItself)
{
    connectTable();
    MeasureInterface& mi = MeasureInterface::instance();
    ASSERT_EQ(mi.initialize(kLayout, nullptr, nullptr), 0);
    Recorder recorder;
    boost::signals2::scoped_connection user = mi.signalWaiting.connect([&](Message) { mi.start(); });
    // A device-layer subscriber runs on the measuring thread while the table prompts.
    boost::signals2::scoped_connection onThread =
        Ostrivo::Message::signal.connect([&](Ostrivo::MIFMessage kind, std::string, bool waiting) {
            if (waiting && kind == Ostrivo::MIFMessageFirstReferencePoint)
                mi.stop();
        });
    runOnce(recorder);
    EXPECT_EQ(recorder.stopped, std::vector<int>{Measure::MessageCanceled});
    EXPECT_FALSE(mi.initialized());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mi.measuring(); }, kBound));
}

TEST_F(MeasuringRun, APauseWaitsAtARowEndAndStartResumes)
{
    connectTable();
    const TCgats simulated = spectralChart();
    MeasureInterface& mi = MeasureInterface::instance();
    const std::shared_ptr<Model> model = Model::newFromLayout(kLayout, "");
    ASSERT_EQ(mi.initialize(kLayout, model, &simulated), 0);
    Recorder recorder;
    boost::signals2::scoped_connection user = mi.signalWaiting.connect([&](Message) { mi.start(); });
    // The measuring thread waits at its first row end until the pause is pressed: the simulated
    // table may otherwise finish the page before the row's message reaches this thread.
    IvrolekTest::RowEndGate rowEnd{std::chrono::milliseconds(kBound)};
    bool paused = false;
    boost::signals2::scoped_connection pauser = mi.signalMessage.connect([&](Message m, std::string) {
        if (m == Measure::MessageRowFinished && !paused) {
            paused = true;
            mi.pause();
            rowEnd.release();
        }
    });
    runOnce(recorder);
    ASSERT_EQ(recorder.stopped.back(), Measure::MessagePaused);
    EXPECT_TRUE(mi.measuring());
    EXPECT_EQ(recorder.measureStops, 0);
    // moveToSample while the thread runs is left to the loop: the sequencer stays where it is.
    const unsigned int at = mi.currentSample();
    mi.moveToSample(Measure::Sample::invalidNr());
    EXPECT_EQ(mi.currentSample(), at);
    runOnce(recorder);
    EXPECT_EQ(recorder.stopped.back(), Measure::MessageMeasured);
    EXPECT_EQ(recorder.measureStops, 1);
    EXPECT_EQ(recorder.measureStarts, 1);
}

TEST_F(MeasuringRun, EndingTheLibraryWhileListeningReturns)
{
    connectTable();
    Meter& meter = Meter::instance();
    meter.calibrate(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !meter.calibrating(); }, kBound));
    ASSERT_TRUE(meter.calibrated(false));
    bool listening = false;
    boost::signals2::scoped_connection c =
        meter.signalListeningForMeasurement.connect([&](bool on) { listening = on; });
    meter.setListenForMeasurement(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listening; }, kBound));
    EXPECT_TRUE(meter.listeningForMeasurement());
    c.disconnect();
    Meter::finalize();
    EXPECT_FALSE(Meter::instance().listeningForMeasurement());
}


TEST_F(MeasuringRun, DeletingTheMeterStopsARunThatWaits)
{
    connectTable();
    MeasureInterface& mi = MeasureInterface::instance();
    ASSERT_EQ(mi.initialize(kLayout, nullptr, nullptr), 0);
    std::vector<int> waiting;
    boost::signals2::scoped_connection c = mi.signalWaiting.connect([&](Message m) { waiting.push_back(m); });
    mi.start();
    // Nobody answers the table's first prompt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !waiting.empty(); }, kBound));
    ASSERT_TRUE(mi.measuring());
    Meter::finalize();
    EXPECT_FALSE(mi.initialized());
    EXPECT_FALSE(mi.measuring());
}

} // namespace
