// The meter, the measure interface and the controller over the test SDK modules, so that the
// real drivers run: manual calibration of an i1Pro (cancel, continue, failure, a start while it
// waits), listening to its button, and the progress of a Barbieri Swing run.
#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <boost/thread/thread.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <Ivrolek/Controller.h>
#include <Ivrolek/MeasureInterface.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Ostrivo/MeterFunctions.h>

#include "DriverHooks.h"
#include "Installation.h"
#include "TestSdkState.h"

using Measure::Controller;
using Measure::MeasureInterface;
using Measure::Message;
using Measure::Meter;
using Measure::Model;
using Measure::View;

namespace {

constexpr int kBound = 30000; // generous bound of every wait, in milliseconds
constexpr int kPressed = 1000;
constexpr int kNotPressed = 1001;

bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// A test SDK module opened by the path the drivers load, and its state.
template <typename State> class Module {
public:
    Module(const char* file, const char* stateFunction)
    {
        const std::string path = std::string(IVROLEK_TEST_SDK_DIR) + "/" + file;
        m_handle = dlopen(path.c_str(), RTLD_NOW);
        EXPECT_NE(m_handle, nullptr) << dlerror();
        if (!m_handle)
            return;
        using Fn = State* (*)();
        state = reinterpret_cast<Fn>(dlsym(m_handle, stateFunction))();
        state->Reset();
    }
    ~Module()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    template <typename F> void change(F f)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        f(state->data);
        state->changed.notify_all();
    }
    template <typename F> auto read(F f)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return f(state->data);
    }
    State* state = nullptr;

private:
    void* m_handle = nullptr;
};

// Everything the meter reports, in order, with a check of the thread.
struct MeterLog {
    std::vector<std::string> events;
    int measurements = 0;
    bool offThread = false;
    std::vector<boost::signals2::scoped_connection> connections;

    MeterLog()
    {
        Meter& m = Meter::instance();
        connections.emplace_back(m.signalConnectionComplete.connect(
            [this](bool ok, std::string e) { note(ok ? "connected" : "not connected:" + e); }));
        connections.emplace_back(m.signalCalibrationStart.connect([this] { note("calibration start"); }));
        connections.emplace_back(m.signalCalibrationWaiting.connect([this](std::string) { note("waiting"); }));
        connections.emplace_back(m.signalPaperCalibrationWaiting.connect([this] { note("paper"); }));
        connections.emplace_back(m.signalCalibrationComplete.connect(
            [this](bool ok, std::string e) { note(ok ? "calibrated" : "not calibrated:" + e); }));
        connections.emplace_back(m.signalListeningForMeasurement.connect(
            [this](bool on) { note(on ? "listening" : "not listening"); }));
        connections.emplace_back(m.signalMeasurement.connect([this](Measure::Measurement measurement, std::string e) {
            ++measurements;
            note(measurement.empty() ? "no measurement:" + e : "measurement");
        }));
    }
    void note(const std::string& event)
    {
        offThread = offThread || !onGuiThread();
        events.push_back(event);
    }
    bool waitFor(const std::string& event) const
    {
        return QTest::qWaitFor([&] { return !events.empty() && events.back() == event; }, kBound);
    }
};

class IvrolekInstrument : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("OSTRIVO_SDK_DIR", IVROLEK_TEST_SDK_DIR, 1);
        // The drivers' polls are kept short; an interruptible pause stays an interruption point.
        Ostrivo::SetPauseHook([](int, bool interruptible) {
            if (interruptible)
                boost::this_thread::sleep(boost::posix_time::milliseconds(1));
        });
        exact.change([](TestSdk::XactData& d) { d.connected = false; });
        table.change([](TestSdk::I1IOData& d) { d.registerResult = 0; });
        Meter::instance().setDummy(Measure::NoMeter);
    }
    void TearDown() override
    {
        MeasureInterface::instance().stop();
        Meter::finalize();
        TCMS_MeterDelete();
        Ostrivo::SetPauseHook({});
        unsetenv("OSTRIVO_SDK_DIR");
    }
    // A plain i1Pro (not on its table) and no Swing.
    void useI1Pro()
    {
        i1.change([](TestSdk::I1Data& d) {
            d.deviceStatus = {1};
            d.buttonDefault = kNotPressed;
            std::array<float, 36> values;
            values.fill(0.5f);
            d.spectra = {values};
        });
        speclib.change([](TestSdk::SpeclibData& d) { d.model = "Spectro LFP qb"; });
    }
    void connect(MeterLog& log)
    {
        Meter::instance().connect(false);
        ASSERT_TRUE(log.waitFor("connected")) << (log.events.empty() ? "" : log.events.back());
    }

    IvrolekTest::Installation installation;
    Module<TestSdk::I1State> i1{"i1Pro.so", "I1Test_State"};
    Module<TestSdk::I1IOState> table{"i1IO.so", "I1IOTest_State"};
    Module<TestSdk::XactState> exact{"eXact.so", "XactTest_State"};
    Module<TestSdk::SpeclibState> speclib{"Speclib.so", "SpeclibTest_State"};
};

TEST_F(IvrolekInstrument, ManualCalibrationWaitsForTheOperator)
{
    useI1Pro();
    MeterLog log;
    connect(log);
    Meter& meter = Meter::instance();
    ASSERT_EQ(meter.meterType(), Measure::GretagEyeOne);
    ASSERT_FALSE(TCMS_MeterCanDoAutomaticCalibration());

    // Cancelled while the instrument waits on its reference.
    meter.calibrate(true);
    ASSERT_TRUE(log.waitFor("waiting"));
    EXPECT_TRUE(meter.calibrating());
    meter.cancelCalibration();
    ASSERT_TRUE(log.waitFor("not calibrated:Calibration canceled."));
    EXPECT_EQ(i1.read([](TestSdk::I1Data& d) { return d.calibrations; }), 0);
    EXPECT_FALSE(meter.calibrated(false));

    // A failed calibration is reported at once with the instrument's text; no paper step follows.
    i1.change([](TestSdk::I1Data& d) { d.calibrateResults = {1}; });
    log.events.clear();
    meter.calibrate(true);
    ASSERT_TRUE(log.waitFor("waiting"));
    meter.continueCalibration();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.events.size() == 3; }, kBound));
    const std::string error = meter.meterError();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(log.events, (std::vector<std::string>{"calibration start", "waiting", "not calibrated:" + error}));
    EXPECT_EQ(i1.read([](TestSdk::I1Data& d) { return d.calibrations; }), 1);

    // Continued: the instrument calibrates.
    log.events.clear();
    meter.calibrate(true);
    ASSERT_TRUE(log.waitFor("waiting"));
    meter.continueCalibration();
    ASSERT_TRUE(log.waitFor("calibrated"));
    EXPECT_EQ(log.events, (std::vector<std::string>{"calibration start", "waiting", "calibrated"}));
    EXPECT_TRUE(meter.calibrated(true));
    EXPECT_FALSE(log.offThread);
}

TEST_F(IvrolekInstrument, ListeningDeliversOneMeasurementPerButtonPress)
{
    useI1Pro();
    MeterLog log;
    connect(log);
    Meter& meter = Meter::instance();
    meter.calibrate(false);
    ASSERT_TRUE(log.waitFor("waiting"));
    meter.continueCalibration();
    ASSERT_TRUE(log.waitFor("calibrated"));

    meter.setListenForMeasurement(true);
    ASSERT_TRUE(log.waitFor("listening"));
    EXPECT_TRUE(meter.listeningForMeasurement());
    for (int press = 1; press <= 2; ++press) {
        i1.change([](TestSdk::I1Data& d) { d.buttonScript.push_back(kPressed); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.measurements == press; }, kBound)) << press;
        EXPECT_EQ(log.events.back(), "measurement");
        // The instrument is polled again, and without a press nothing more arrives.
        const int calls = i1.read([](TestSdk::I1Data& d) { return d.buttonCalls; });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return i1.read([](TestSdk::I1Data& d) { return d.buttonCalls; }) > calls + 5; }, kBound));
        QCoreApplication::processEvents();
        EXPECT_EQ(log.measurements, press);
    }
    meter.setListenForMeasurement(false);
    EXPECT_FALSE(meter.listeningForMeasurement());
    ASSERT_TRUE(log.waitFor("not listening"));
    EXPECT_EQ(log.measurements, 2);
    EXPECT_EQ(i1.read([](TestSdk::I1Data& d) { return d.triggers; }), 2);
    EXPECT_FALSE(log.offThread);
}

TEST_F(IvrolekInstrument, StartWhileTheCalibrationWaitsContinuesIt)
{
    useI1Pro();
    ASSERT_TRUE(IvrolekTest::addChart("strip chart", IvrolekTest::chartText(12, 3, 4, 1, false, "Gretag EyeOne"),
                                      "Gretag EyeOne"));
    const std::shared_ptr<Model> model = Model::newFromLayout("strip chart", "");
    ASSERT_EQ(model->error(), Model::NoError);
    View view(model);
    Controller controller("strip chart", &view, model);
    std::vector<std::string> log;
    boost::signals2::scoped_connection messages = controller.signalMeasurementMessage.connect(
        [&](Message m, std::string text) { log.push_back(std::to_string(m) + (text.empty() ? "" : ":" + text)); });
    int calibrations = 0;
    boost::signals2::scoped_connection starts =
        Meter::instance().signalCalibrationStart.connect([&] { ++calibrations; });

    controller.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.currentState() == Controller::StateWaiting; }, kBound));
    EXPECT_EQ(log, (std::vector<std::string>{"8", "9", "10"}));
    EXPECT_TRUE(Meter::instance().calibrating());
    controller.start();
    // The strip reader asks for the first row once calibrated.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty() && log.back() == "7"; }, kBound)) << log.back();
    EXPECT_EQ(calibrations, 1);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4), (std::vector<std::string>{"8", "9", "10", "9"}));
    EXPECT_TRUE(Meter::instance().calibrated(true));
    controller.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.currentState() == Controller::StateStopped; }, kBound));
    EXPECT_EQ(log.back().rfind("13", 0), 0u) << log.back();
}

TEST_F(IvrolekInstrument, SwingProgressReachesTheController)
{
    i1.change([](TestSdk::I1Data& d) { d.deviceStatus = {}; });
    ASSERT_TRUE(IvrolekTest::addChart("swing chart", IvrolekTest::chartText(40, 4, 10, 1, false, "Barbieri Swing"),
                                      "Barbieri Swing"));
    // Forty patches measured in one job.
    speclib.change([](TestSdk::SpeclibData& d) {
        d.rows = 4;
        d.columns = 10;
        d.measured = 40;
        d.columnData.assign(10, std::vector<double>(334 + 983 * 4 + 80, 0.5));
    });
    const std::shared_ptr<Model> model = Model::newFromLayout("swing chart", "");
    ASSERT_EQ(model->error(), Model::NoError);
    View view(model);
    Controller controller("swing chart", &view, model);
    std::vector<int> progress, messages;
    bool offThread = false;
    boost::signals2::scoped_connection p = controller.signalProgress.connect([&](int percent) {
        offThread = offThread || !onGuiThread();
        progress.push_back(percent);
    });
    boost::signals2::scoped_connection m = controller.signalMeasurementMessage.connect([&](Message value, std::string) {
        offThread = offThread || !onGuiThread();
        messages.push_back(value);
    });
    controller.start();
    // The operator answers every prompt.
    for (;;) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const Controller::State s = controller.currentState();
                return s == Controller::StateWaiting || s == Controller::StateMeasured || s == Controller::StateStopped;
            },
            kBound));
        if (controller.currentState() != Controller::StateWaiting)
            break;
        controller.start();
    }
    ASSERT_EQ(controller.currentState(), Controller::StateMeasured) << (messages.empty() ? -1 : messages.back());
    EXPECT_EQ(messages.back(), Measure::MessageMeasured);
    std::vector<int> expected;
    for (int step = 1; step <= 40; ++step)
        expected.push_back(step * 100 / 40);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(progress.front(), 2);
    EXPECT_EQ(progress[1], 5);
    EXPECT_EQ(progress[2], 7);
    EXPECT_FALSE(offThread);
}


// What the measure interface reports of a run on the i1iO table over the test SDK.
struct RunLog {
    std::vector<std::string> events; // "w<value>", "m<value>[:text]", "s<value>[:text]"
    int stops = 0;
    std::vector<boost::signals2::scoped_connection> connections;
    std::function<void(Message)> onWaiting;
    std::function<void(Message, const std::string&)> onStopped;

    RunLog()
    {
        MeasureInterface& mi = MeasureInterface::instance();
        connections.emplace_back(mi.signalWaiting.connect([this](Message m) {
            events.push_back("w" + std::to_string(m));
            if (onWaiting)
                onWaiting(m);
        }));
        connections.emplace_back(mi.signalMessage.connect([this](Message m, std::string text) {
            events.push_back("m" + std::to_string(m) + (text.empty() ? "" : ":" + text));
        }));
        connections.emplace_back(mi.signalStopped.connect([this](Message m, std::string text) {
            events.push_back("s" + std::to_string(m) + (text.empty() ? "" : ":" + text));
            ++stops;
            if (onStopped)
                onStopped(m, text);
        }));
    }
    bool waitForStops(int n) const
    {
        return QTest::qWaitFor([&] { return stops >= n; }, kBound);
    }
    std::vector<std::string> only(char kind) const
    {
        std::vector<std::string> list;
        for (const std::string& e : events)
            if (e[0] == kind)
                list.push_back(e);
        return list;
    }
};

class IvrolekTable : public IvrolekInstrument {
protected:
    void SetUp() override
    {
        IvrolekInstrument::SetUp();
        // An i1Pro on its table whose button nobody presses: only the operator ends a prompt.
        i1.change([](TestSdk::I1Data& d) {
            d.deviceStatus = {5};
            d.buttonDefault = kNotPressed;
            d.options["I1T_SuggestedMinScanSpeed"] = "20";
            d.options["I1T_SuggestedMaxScanSpeed"] = "60";
            d.options["I1T_FirmwareVersion"] = "300";
            std::array<float, 36> values;
            values.fill(0.5f);
            d.spectra = {values, values};
        });
        speclib.change([](TestSdk::SpeclibData& d) { d.model = "Spectro LFP qb"; });
        ASSERT_TRUE(IvrolekTest::addChart("io chart", IvrolekTest::chartText(6, 2, 3, 1)));
        MeterLog log;
        connect(log);
        ASSERT_EQ(Meter::instance().meterType(), Measure::GretagEyeOneIO);
        model = Model::newFromLayout("io chart", "");
        ASSERT_EQ(model->error(), Model::NoError);
        ASSERT_EQ(MeasureInterface::instance().initialize("io chart", model, nullptr), 0);
    }
public:
    // The head's position the table reports next.
    void headAtPoint(float x, float y)
    {
        table.change([x, y](TestSdk::I1IOData& d) {
            d.x = x;
            d.y = y;
        });
    }
protected:
    std::shared_ptr<Model> model;
};

TEST_F(IvrolekTable, ReferencePointsWithoutDirectionEndTheRunWithAPositioningError)
{
    MeasureInterface& mi = MeasureInterface::instance();
    RunLog run;
    // The operator confirms every prompt without moving the visor.
    run.onWaiting = [&mi](Message) { mi.start(); };
    mi.start();
    ASSERT_TRUE(run.waitForStops(1));
    EXPECT_EQ(run.only('s'), std::vector<std::string>{"s0:Positioning error."});
    EXPECT_EQ(run.only('w'), (std::vector<std::string>{"w3", "w4", "w5", "w6"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mi.measuring(); }, kBound));
}


// The operator puts the visor on each reference point where the chart has it: the chart's
// origin (150, 125) on the table, its two columns running to smaller x, its three rows of
// 8-unit patches to larger y.
void confirmReferencePoints(IvrolekTable& test, RunLog& run)
{
    MeasureInterface& mi = MeasureInterface::instance();
    run.onWaiting = [&test, &mi](Message m) {
        if (m == Measure::MessageFirstReferencePoint)
            test.headAtPoint(150, 125);
        else if (m == Measure::MessageSecondReferencePoint)
            test.headAtPoint(142, 125);
        else if (m == Measure::MessageThirdReferencePoint)
            test.headAtPoint(142, 141);
        mi.start();
    };
}

TEST_F(IvrolekTable, ARowThatFailsIsMeasuredPatchByPatch)
{
    // Row 2 of 3 scans too few patches; its two patches are measured one by one.
    table.change([](TestSdk::I1IOData& d) { d.scanResults = {0, 60, 0}; });
    i1.change([](TestSdk::I1Data& d) { d.sampleCounts = {2, 1, 1, 2}; });
    MeasureInterface& mi = MeasureInterface::instance();
    RunLog run;
    confirmReferencePoints(*this, run);
    mi.start();
    ASSERT_TRUE(run.waitForStops(1));
    ASSERT_EQ(run.only('s'), std::vector<std::string>{"s17"}) << run.events.back();
    std::vector<std::string> notices;
    for (const std::string& e : run.only('m'))
        if (e.rfind("m18", 0) == 0 || e == "m16")
            notices.push_back(e);
    EXPECT_EQ(notices, (std::vector<std::string>{"m16", "m18:Error measuring row, switching to patch mode", "m16",
                                                 "m18", "m16"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->allSamplesMeasured(Measure::Measured); }, kBound));
}

TEST_F(IvrolekTable, ASecondFailureInPatchModePausesWithTheInstrumentsText)
{
    table.change([](TestSdk::I1IOData& d) { d.scanResults = {0, 60}; });
    // The first single patch of the failed row cannot be triggered.
    i1.change([](TestSdk::I1Data& d) {
        d.sampleCounts = {2};
        d.triggerResults = {1};
    });
    MeasureInterface& mi = MeasureInterface::instance();
    RunLog run;
    confirmReferencePoints(*this, run);
    std::string instrumentText;
    run.onStopped = [&](Message m, const std::string&) {
        if (m == Measure::MessagePaused) {
            instrumentText = Meter::instance().meterError();
            mi.cancel();
        }
    };
    mi.start();
    ASSERT_TRUE(run.waitForStops(2)) << run.events.back();
    const std::vector<std::string> stops = run.only('s');
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FALSE(instrumentText.empty());
    EXPECT_EQ(stops[0], "s15:" + instrumentText);
    EXPECT_EQ(stops[1], "s13");
    // The switch to patch mode ends with its empty notice before the pause.
    std::vector<std::string> notices;
    for (const std::string& e : run.only('m'))
        if (e.rfind("m18", 0) == 0)
            notices.push_back(e);
    EXPECT_EQ(notices, (std::vector<std::string>{"m18:Error measuring row, switching to patch mode", "m18"}));
}


TEST_F(IvrolekTable, AFailedCalibrationBeforeTheSecondTableEndsTheRunWithTheInstrumentsText)
{
    MeasureInterface& mi = MeasureInterface::instance();
    mi.stop();
    // Two tables of two rows of three patches; the instrument calibrates before the second.
    ASSERT_TRUE(IvrolekTest::addChart("io two tables", IvrolekTest::chartText(12, 2, 3, 2)));
    const std::shared_ptr<Model> two = Model::newFromLayout("io two tables", "");
    ASSERT_EQ(two->error(), Model::NoError);
    ASSERT_EQ(mi.initialize("io two tables", two, nullptr), 0);
    i1.change([](TestSdk::I1Data& d) {
        d.sampleCounts = {3, 3};
        d.spectra.resize(3, d.spectra.front());
        d.calibrateResults = {1};
    });
    RunLog run;
    confirmReferencePoints(*this, run);
    mi.start();
    ASSERT_TRUE(run.waitForStops(1));
    ASSERT_EQ(run.only('s'), std::vector<std::string>{"s17"});
    // A run measures one table; the next one starts on the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mi.measuring(); }, kBound));
    mi.setPage(1);
    mi.start();
    ASSERT_TRUE(run.waitForStops(2));
    int number = 0;
    const std::string text = TCMS_MeterGetError(&number);
    EXPECT_NE(number, 0);
    EXPECT_EQ(run.only('s'), (std::vector<std::string>{"s17", "s0:" + text}));
    EXPECT_EQ(run.only('w'), (std::vector<std::string>{"w3", "w4", "w5", "w6"}));
    EXPECT_EQ(i1.read([](TestSdk::I1Data& d) { return d.calibrations; }), 1);
}

} // namespace
