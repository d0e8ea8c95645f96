// The measuring controller in a small measuring window (chart view and three buttons) over the
// simulated EyeOne IO table: a user measuring a whole chart, two controllers, a failed
// connection, pages in each state, prompts the controller does not know and row selection.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <Ivrolek/Controller.h>
#include <Ivrolek/MeasureInterface.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/View.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TLabSpace.h>
#include <Ostrivo/Message.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include "Installation.h"
#include "RowEndGate.h"

using Measure::Controller;
using Measure::MeasureInterface;
using Measure::Message;
using Measure::Meter;
using Measure::Model;
using Measure::View;

namespace {

const char kLayout[] = "FOGRA39L table";
constexpr int kPatches = 1617;
constexpr int kBound = 30000; // generous bound of every wait, in milliseconds

bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// A measuring window: the view and the start, pause and stop buttons, enabled as the
// controller says. The log holds "m<value>[:text]" per message and "b<start><pause><stop>/<state>"
// per button change, with "/<marker>" while start and stop wait for the operator.
class Window {
public:
    Window(const std::string& layout, std::shared_ptr<Model> model)
    {
        auto* box = new QVBoxLayout(&widget);
        view = new View(model, &widget);
        start = new QPushButton("Start", &widget);
        pause = new QPushButton("Pause", &widget);
        stop = new QPushButton("Stop", &widget);
        for (QWidget* w : std::initializer_list<QWidget*>{view, start, pause, stop})
            box->addWidget(w);
        controller = std::make_unique<Controller>(layout, view, model);
        QObject::connect(start, &QPushButton::clicked, [this] { controller->start(); });
        QObject::connect(pause, &QPushButton::clicked, [this] { controller->pause(); });
        QObject::connect(stop, &QPushButton::clicked, [this] { controller->stop(); });
        connections.emplace_back(controller->signalEnableMeasurementButtons.connect([this](bool s, bool p, bool t) {
            check();
            start->setEnabled(s);
            pause->setEnabled(p);
            stop->setEnabled(t);
            std::string entry = std::string("b") + (s ? "1" : "0") + (p ? "1" : "0") + (t ? "1" : "0") + "/" +
                                std::to_string(controller->currentState());
            if (s && t && !p)
                entry += "/" + std::to_string(view->positioningMarker());
            log.push_back(entry);
        }));
        connections.emplace_back(controller->signalMeasurementMessage.connect([this](Message m, std::string text) {
            check();
            log.push_back("m" + std::to_string(m) + (text.empty() ? "" : ":" + text));
        }));
        connections.emplace_back(controller->signalProgress.connect([this](int p) {
            check();
            progress.push_back(p);
        }));
        widget.resize(500, 500);
        widget.show();
    }
    ~Window() { controller.reset(); }
    void check() { offThread = offThread || !onGuiThread(); }
    Controller::State state() const { return controller->currentState(); }
    // The user presses start whenever the controller waits for the operator, until the run ends.
    void answerPromptsUntilTheEnd()
    {
        for (;;) {
            ASSERT_TRUE(QTest::qWaitFor(
                [this] {
                    return start->isEnabled() && (state() == Controller::StateWaiting ||
                                                  state() == Controller::StateMeasured ||
                                                  state() == Controller::StateStopped);
                },
                kBound));
            if (state() != Controller::StateWaiting)
                return;
            QTest::mouseClick(start, Qt::LeftButton);
        }
    }

    QWidget widget;
    View* view = nullptr;
    QPushButton* start = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* stop = nullptr;
    std::unique_ptr<Controller> controller;
    std::vector<std::string> log;
    std::vector<int> progress;
    bool offThread = false;
    std::vector<boost::signals2::scoped_connection> connections;
};

// The messages and buttons of one table of the simulated IO with `rows` rows, from the first
// prompt to the end.
std::vector<std::string> tableRun(int rows)
{
    std::vector<std::string> log{"m3", "b101/2/4", "b000/1"};
    const char* const prompts[] = {"m4", "m5", "m6"};
    for (int p = 0; p < 3; ++p)
        log.insert(log.end(), {"m1", "b000/1", prompts[p], "b101/2/" + std::to_string(p + 1), "b000/1"});
    log.insert(log.end(), {"m2", "b011/1"});
    for (int r = 0; r < rows; ++r)
        log.insert(log.end(), {"m16", "m2", "b011/1"});
    log.insert(log.end(), {"b100/5", "m17"});
    return log;
}

class IvrolekController : public ::testing::Test {
protected:
    void SetUp() override { Meter::instance().setDummy(Measure::GretagEyeOneIO); }
    void TearDown() override { MeasureInterface::instance().stop(); }

    void connectTable()
    {
        bool done = false, success = false;
        boost::signals2::scoped_connection c = Meter::instance().signalConnectionComplete.connect(
            [&](bool ok, std::string) { done = true, success = ok; });
        Meter::instance().connect(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kBound));
        ASSERT_TRUE(success);
    }
    std::shared_ptr<Model> tableModel()
    {
        std::shared_ptr<Model> model = Model::newFromLayout(kLayout, "");
        EXPECT_EQ(model->error(), Model::NoError);
        return model;
    }
    // A device message as the instrument library sends it, from a thread of its own.
    static void deviceMessage(Ostrivo::MIFMessage message, bool waiting)
    {
        std::thread device([=] { Ostrivo::Message::signal(message, std::string(), waiting); });
        device.join();
    }

    IvrolekTest::Installation installation;
    std::string m_file = (TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8").string();
};

TEST_F(IvrolekController, AUserMeasuresAWholeChartBySimulation)
{
    const std::shared_ptr<Model> model = tableModel();
    Window w(kLayout, model);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.widget));
    w.controller->setDummyMeasurements(
        std::make_shared<TCgats>(IvrolekTest::spectralChart(installation.library(), m_file)));
    EXPECT_EQ(w.state(), Controller::StateIdle);
    EXPECT_FALSE(Controller::anyControllerActive());

    // The view selects the patch after each one measured (the last of a page has none after it).
    int selectedNext = 0, changes = 0;
    QObject::connect(model.get(), &Model::dataChanged, &w.widget, [&](unsigned int n) {
        ++changes;
        if (w.view->selectedSample() == n + 1)
            ++selectedNext;
    });

    const int rows[] = {21, 21, 16};
    for (unsigned int page = 0; page < 3; ++page) {
        if (page > 0)
            w.controller->setPage(page);
        EXPECT_EQ(w.view->page(), page);
        w.log.clear();
        QTest::mouseClick(w.start, Qt::LeftButton);
        w.answerPromptsUntilTheEnd();
        ASSERT_EQ(w.state(), Controller::StateMeasured) << page << " " << w.log.back();
        std::vector<std::string> expected{"b000/1"};
        if (page == 0)
            expected.insert(expected.end(), {"m8", "b000/1", "m9", "b000/1"});
        const std::vector<std::string> run = tableRun(rows[page]);
        expected.insert(expected.end(), run.begin(), run.end());
        EXPECT_EQ(w.log, expected) << page;
        EXPECT_EQ(w.view->positioningMarker(), View::MarkerHidden);
        EXPECT_EQ(w.view->selectionMode(), View::SelectionOff);
        EXPECT_FALSE(w.view->showSelection());
        // Only the last page gives the instrument back.
        EXPECT_EQ(w.controller->active(), page < 2) << page;
        EXPECT_EQ(Controller::anyControllerActive(), page < 2) << page;
    }
    EXPECT_FALSE(w.offThread);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == kPatches; }, kBound));
    EXPECT_EQ(selectedNext, kPatches - 3);
    EXPECT_TRUE(model->allSamplesMeasured(Measure::Measured));

    const std::shared_ptr<TCgats> saved = model->saveMeasurementsToCgats(-1, Measure::Measured, false, {}, false);
    ASSERT_TRUE(saved);
    const std::string path = installation.writable().str() + "/measured.it8";
    ASSERT_EQ(saved->SaveAs(path.c_str()), 0);
    const TestSupport::LcmsIt8 result(path);
    const TestSupport::LcmsIt8 layout(m_file);
    ASSERT_TRUE(result);
    ASSERT_TRUE(layout);
    for (int s = 0; s < kPatches; ++s) {
        for (const char* ink : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
            ASSERT_NEAR(result.value(s, ink), layout.value(s, ink), 1e-6) << s << " " << ink;
        const double got[3] = {result.value(s, "LAB_L"), result.value(s, "LAB_A"), result.value(s, "LAB_B")};
        const double want[3] = {layout.value(s, "LAB_L"), layout.value(s, "LAB_A"), layout.value(s, "LAB_B")};
        ASSERT_LT(TLabSpace::CalcDeltaE(got, want, kDeltaE76), 0.01) << "patch " << s;
    }
}

TEST_F(IvrolekController, OneControllerAtATime)
{
    connectTable();
    Window first(kLayout, tableModel());
    Window second(kLayout, tableModel());
    EXPECT_EQ(first.controller->activate(), 0);
    EXPECT_TRUE(Controller::anyControllerActive());
    // The view is prepared for measuring.
    EXPECT_EQ(first.view->greyOutMode(), View::GreyOutUnmeasured);
    EXPECT_EQ(first.view->selectionUnit(), View::SelectRow);
    EXPECT_TRUE(first.view->selectOnDataChanged());
    EXPECT_EQ(second.controller->activate(), -1);
    EXPECT_EQ(second.log, std::vector<std::string>{
                              "m0:Another part of the application is already using the spectrophotometer."});
    first.controller->deactivate();
    EXPECT_FALSE(Controller::anyControllerActive());
    EXPECT_EQ(second.controller->activate(), 0);
    EXPECT_TRUE(second.controller->active());

    // Without a view nothing can be measured.
    std::vector<std::string> messages;
    Controller blind(kLayout, nullptr, tableModel());
    boost::signals2::scoped_connection c = blind.signalMeasurementMessage.connect(
        [&](Message m, std::string text) { messages.push_back(std::to_string(m) + ":" + text); });
    blind.start();
    EXPECT_EQ(blind.currentState(), Controller::StateStopped);
    EXPECT_EQ(messages, std::vector<std::string>{"0:No View connected."});
}

TEST_F(IvrolekController, AFailedConnectionStopsWithTheMetersError)
{
    Meter::instance().setDummy(Measure::NoMeter);
    TestSupport::TempDir noSdk;
    setenv("OSTRIVO_SDK_DIR", noSdk.str().c_str(), 1);
    Window w(kLayout, tableModel());
    QTest::mouseClick(w.start, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.state() == Controller::StateStopped; }, kBound));
    unsetenv("OSTRIVO_SDK_DIR");
    const std::string error = Meter::instance().meterError();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(w.log, (std::vector<std::string>{"b000/1", "m8", "b100/4", "m0:" + error}));
    EXPECT_TRUE(w.start->isEnabled());
    EXPECT_FALSE(w.controller->active());
}

TEST_F(IvrolekController, PagesInEachState)
{
    connectTable();
    const std::shared_ptr<Model> model = tableModel();
    Window w(kLayout, model);
    w.controller->setDummyMeasurements(
        std::make_shared<TCgats>(IvrolekTest::spectralChart(installation.library(), m_file)));
    MeasureInterface& mi = MeasureInterface::instance();
    // The pause falls at the end of the first row, however fast the simulated table measures.
    IvrolekTest::RowEndGate rowEnd{std::chrono::milliseconds(kBound)};

    // Waiting for the first prompt: the page stays.
    QTest::mouseClick(w.start, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.state() == Controller::StateWaiting; }, kBound));
    w.controller->setPage(1);
    EXPECT_EQ(w.view->page(), 0u);

    // Running: the page stays; a pause at the first row end lets the view move, but the
    // measure interface keeps its page because its thread still runs.
    while (!w.pause->isEnabled()) {
        QTest::mouseClick(w.start, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w.pause->isEnabled() || (w.start->isEnabled() && w.state() == Controller::StateWaiting); },
            kBound));
    }
    EXPECT_EQ(w.state(), Controller::StateRunning);
    w.controller->setPage(1);
    EXPECT_EQ(w.view->page(), 0u);
    QTest::mouseClick(w.pause, Qt::LeftButton);
    rowEnd.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.state() == Controller::StatePaused; }, kBound));
    EXPECT_TRUE(mi.measuring());
    // A paused run offers the row selection, starting at the next patch.
    EXPECT_EQ(w.view->selectionMode(), View::SelectionClick);
    EXPECT_TRUE(w.view->showSelection());
    EXPECT_EQ(w.log.back(), "m15");
    w.controller->setPage(1);
    EXPECT_EQ(w.view->page(), 1u);
    w.controller->setPage(0);

    // Stop ends the paused run as cancelled.
    QTest::mouseClick(w.stop, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.state() == Controller::StateStopped; }, kBound));
    EXPECT_EQ(w.log.back(), "m13:Measurement canceled.");
    EXPECT_TRUE(w.controller->active());

    // Stopped and measured: view and measure interface move to the page.
    w.controller->setPage(2);
    EXPECT_EQ(w.view->page(), 2u);
    EXPECT_EQ(w.view->selectedRow(), 0u);
    w.controller->enterMeasuredState();
    EXPECT_EQ(w.log.back(), "m17");
    // The page is the last one: the instrument is free again.
    EXPECT_FALSE(w.controller->active());
}

TEST_F(IvrolekController, UnknownPromptsAndRowSelection)
{
    connectTable();
    Window w(kLayout, tableModel());
    ASSERT_EQ(w.controller->activate(), 0);
    w.log.clear();

    // A prompt other than placing the page or a reference point is a communication error; the
    // buttons stay as they were.
    deviceMessage(Ostrivo::MIFMessageMeasureRow, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.log.empty(); }, kBound));
    EXPECT_EQ(w.log, std::vector<std::string>{"m0:Measure interface Communication error."});
    EXPECT_EQ(w.state(), Controller::StateWaiting);

    // Measuring a row by hand with nothing selected: the sequencer is on no sample yet, so the
    // first one is selected.
    w.view->resetSelection();
    ASSERT_EQ(MeasureInterface::instance().currentSample(), Measure::Sample::invalidNr());
    w.log.clear();
    deviceMessage(Ostrivo::MIFMessageMeasureRow, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.log.size() == 2; }, kBound));
    EXPECT_EQ(w.log, (std::vector<std::string>{"b100/2", "m7"}));
    EXPECT_EQ(w.view->selectedSample(), 0u);
    EXPECT_EQ(w.view->selectionMode(), View::SelectionClick);
    EXPECT_TRUE(w.view->showSelection());

    // A click on a patch of the fourth row moves the sequencer there.
    w.view->setAllowedSelection(View::AllowAlways);
    QGraphicsItem* patch = nullptr;
    for (QGraphicsItem* item : w.view->scene()->items())
        if (item->toolTip().size() > 0 && item->sceneBoundingRect().contains(QPointF(28 + 5 * 14 + 7, 28 + 3 * 14 + 7)))
            patch = item;
    ASSERT_NE(patch, nullptr);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {},
                      w.view->mapFromScene(patch->sceneBoundingRect().center()));
    EXPECT_EQ(w.view->selectedRow(), 3u);
    EXPECT_EQ(MeasureInterface::instance().currentSample() + 1, w.view->selectedSample());
}


TEST_F(IvrolekController, AnotherViewTakesOverTheSettingsAndTheSelection)
{
    connectTable();
    const std::shared_ptr<Model> model = tableModel();
    View other(model);
    Window w(kLayout, model);
    ASSERT_EQ(w.controller->activate(), 0);
    w.view->setPage(1);
    w.view->setSelectionMode(View::SelectionClick);
    w.view->selectSample(700, false, false);
    w.view->showPositioningMarker(View::MarkerTopRight);
    w.view->setSelectOnDataChanged(false);
    ASSERT_NE(w.view->selectedSample(), Measure::Sample::invalidNr());

    w.controller->setView(nullptr);
    w.controller->setView(&other);
    EXPECT_EQ(other.page(), 1u);
    EXPECT_EQ(other.selectionMode(), View::SelectionClick);
    EXPECT_EQ(other.selectedSample(), w.view->selectedSample());
    EXPECT_EQ(other.greyOutMode(), View::GreyOutUnmeasured);
    EXPECT_EQ(other.selectionUnit(), View::SelectRow);
    EXPECT_EQ(other.positioningMarker(), View::MarkerTopRight);
    EXPECT_FALSE(other.selectOnDataChanged());

    // Only the new view's selection moves the sequencer.
    MeasureInterface& mi = MeasureInterface::instance();
    const unsigned int at = mi.currentSample();
    w.view->signalSelectionChanged(900);
    EXPECT_EQ(mi.currentSample(), at);
    other.signalSelectionChanged(650);
    EXPECT_EQ(mi.currentSample() + 1, 650u);
}

} // namespace
