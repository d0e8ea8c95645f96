// The automatic measuring frame: its virtual operations, the instrument connection, the state
// table, the message table, a user measuring FOGRA39L by clicks on the simulated table, and the
// end of a frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <Ivrolek/Controller.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Nucleorin/TCgats.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TintValues.h>

#include "FrameFixture.h"

using Measure::Message;

namespace UbrissetTest {
namespace {

using State = Measure::HVNAutoMeasureFrame::MeasureState;

QString text(const QLabel* label) { return label->text(); }

TEST(UbrissetFrameInterface, AddedVirtualSlotsFollowTheBase)
{
    const std::vector<long> added = FrameProbe::addedSlots();
    ASSERT_EQ(added.size(), 12u);
    EXPECT_GT(FrameProbe::lastBaseSlot(), 0);
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(added[i], FrameProbe::lastBaseSlot() + 1 + static_cast<long>(i)) << i;
    EXPECT_STREQ(Measure::HVNAutoMeasureFrame::kLayoutFromSetup, "From Setup");
    EXPECT_STREQ(Measure::HVNAutoMeasureFrame::kProfileFromSetup, "CGATSDummyProfile");
}

TEST_F(UbrissetFrames, TheVariableChoosesTheSimulatedTable)
{
    const struct {
        const char* value;
        bool connected;
        const char* label;
        const char* button;
    } cases[] = {{"1", true, "Gretag EyeOne IO connected.", "Reconnect"},
                 {"0", false, "No spectrophotometer found.", "Connect"},
                 {"x", false, "No spectrophotometer found.", "Connect"}};
    for (const auto& c : cases) {
        Measure::Meter::instance().setDummy(Measure::NoMeter);
        setenv("TREVALLE_AUTOMEAS_DUMMYMETER", c.value, 1);
        // Without layouts the frame only connects.
        std::unique_ptr<FrameProbe> frame = chartFrame({});
        EXPECT_EQ(Measure::Meter::instance().connected(), c.connected) << c.value;
        EXPECT_EQ(frame->mConnected, c.connected) << c.value;
        EXPECT_EQ(text(frame->mConnectionLabel), QString(c.label)) << c.value;
        EXPECT_EQ(frame->mConnectButton->text(), QString(c.button)) << c.value;
        EXPECT_EQ(frame->GetMeasureState(), c.connected ? State::NoLayout : State::NoConnection) << c.value;
        EXPECT_EQ(text(frame->mMessageLabel), c.connected ? QString("No Layout Selected.") : QString("No Measurements."));
        EXPECT_TRUE(frame->mConnectButton->isEnabled());
        EXPECT_FALSE(frame->mStartButton->isEnabled());
        EXPECT_EQ(frame->windowTitle(), QString("Automatic Measurement"));
    }
}

TEST_F(UbrissetFrames, AFirstConnectionWithALayoutIsReadyToMeasure)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    EXPECT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    EXPECT_TRUE(frame->mStartButton->isEnabled());
    EXPECT_EQ(text(frame->mMessageLabel), QString("No Measurements."));
    EXPECT_NE(frame->mController, nullptr);
    EXPECT_FALSE(frame->mFrameOkButton->isVisible());
    EXPECT_FALSE(frame->mCancelButton->isVisible());
    EXPECT_EQ(frame->getCVMeasureResult(), Measure::CVMeasureFrameResultUndecided);
}

// The state table: Connect, combo, Save, Load, Start, Pause, Stop and the message label.
TEST_F(UbrissetFrames, StateTable)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    // A run first, so that states 6 and 7 have measured values to write.
    frame->setMeasurementsBaseFileName((folder / "run").string());
    measureToTheEnd(*frame);
    frame->setMeasurementsBaseFileName((folder / "table").string());
    frame->resetMeasurementsList(0);
    struct Row {
        int state;
        bool connect, combo, save, load, start;
        const char* label; // null: the given text
    };
    for (bool connected : {true, false}) {
        frame->resetMeasurementsList(-1);
        frame->mConnected = connected;
        const Row rows[] = {{0, true, true, false, true, false, "No Measurements."},
                            {1, true, true, false, true, false, nullptr},
                            {2, true, true, false, true, connected, "No Measurements."},
                            {3, connected, true, false, true, connected, nullptr},
                            {6, true, true, true, true, connected, "1 Measurement completed."},
                            {7, true, true, true, true, connected, "2 Measurements completed."},
                            {8, true, true, true, true, connected, "2 Measurements completed."}};
        for (const Row& r : rows) {
            handler.SetEvent("test", -5, CorvaneCalculator::CErrorHandler::eError, "pending");
            if (r.state != 3)
                handler.ClearEvent();
            frame->mPauseButton->setEnabled(true);
            frame->mStopButton->setEnabled(true);
            EXPECT_EQ(frame->SetMeasureState(State(r.state), "given"), State(r.state));
            const std::string at = std::to_string(r.state) + (connected ? " connected" : " not connected");
            EXPECT_EQ(frame->GetMeasureState(), State(r.state)) << at;
            EXPECT_EQ(frame->mConnectButton->isEnabled(), r.connect) << at;
            EXPECT_EQ(frame->mLayoutCombo->isEnabled(), r.combo) << at;
            EXPECT_EQ(frame->mSaveButton->isEnabled(), r.save) << at;
            EXPECT_EQ(frame->mLoadButton->isEnabled(), r.load) << at;
            EXPECT_EQ(frame->mStartButton->isEnabled(), r.start) << at;
            EXPECT_FALSE(frame->mPauseButton->isEnabled()) << at;
            EXPECT_FALSE(frame->mStopButton->isEnabled()) << at;
            EXPECT_EQ(text(frame->mMessageLabel), QString(r.label ? r.label : "given")) << at;
            EXPECT_FALSE(handler.hasEvent()) << at;
            EXPECT_EQ(frame->mView->greyOutMode(), Measure::View::GreyOutUnmeasured) << at;
            EXPECT_EQ(frame->mView->selectionMode(), Measure::View::SelectionHover) << at;
        }
        // 4 and 5 keep the controller's buttons.
        for (const auto& buttons : {std::vector<bool>{true, false, true}, std::vector<bool>{false, true, false}})
            for (int state : {4, 5}) {
                frame->SetMeasureState(State::ReadyToMeasure, "");
                frame->onSignalEnableMeasurementButtons(buttons[0], buttons[1], buttons[2]);
                EXPECT_EQ(frame->SetMeasureState(State(state), "running"), State(state));
                EXPECT_FALSE(frame->mConnectButton->isEnabled());
                EXPECT_FALSE(frame->mLayoutCombo->isEnabled());
                EXPECT_FALSE(frame->mSaveButton->isEnabled());
                EXPECT_FALSE(frame->mLoadButton->isEnabled());
                EXPECT_EQ(frame->mStartButton->isEnabled(), buttons[0]) << state;
                EXPECT_EQ(frame->mPauseButton->isEnabled(), buttons[1]) << state;
                EXPECT_EQ(frame->mStopButton->isEnabled(), buttons[2]) << state;
                EXPECT_EQ(text(frame->mMessageLabel), QString("running"));
            }
    }
    // Any other value changes nothing but is answered.
    frame->SetMeasureState(State::ReadyToMeasure, "");
    EXPECT_EQ(frame->SetMeasureState(State(9), "x"), State(9));
    EXPECT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    // The files written by states 6 and 7, numbered on.
    for (const char* name : {"table.it8", "table_1.it8", "table_2.it8", "table_3.it8"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_EQ(frame->mMeasurementCount, 4);
}

TEST_F(UbrissetFrames, WithoutTheComboFlagTheBoxStaysDisabled)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    frame->setMeasurementsBaseFileName((folder / "flag").string());
    frame->setEnableLayoutsCombobox(false);
    EXPECT_FALSE(frame->mLayoutCombo->isEnabled());
    for (int state = 0; state <= 8; ++state) {
        frame->SetMeasureState(State(state), "");
        EXPECT_FALSE(frame->mLayoutCombo->isEnabled()) << state;
    }
    frame->enableControlls(true);
    EXPECT_FALSE(frame->mLayoutCombo->isEnabled());
    EXPECT_TRUE(frame->mStartButton->isEnabled());
    frame->setEnableLayoutsCombobox(true);
    frame->enableControlls(false);
    EXPECT_FALSE(frame->mLayoutCombo->isEnabled());
    frame->enableControlls(true);
    EXPECT_TRUE(frame->mLayoutCombo->isEnabled());
}

TEST_F(UbrissetFrames, MessageTable)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    ASSERT_EQ(frame->mView->nrPages(), 1u);
    const struct {
        int kind;
        const char* text;
        int state;
    } rows[] = {
        {0, "the run's own error", 3},
        {1, "Positioning...", 4},
        {2, "Measuring...", 4},
        {3, "Place control strip on the table and click 'Start' to continue.", 4},
        {4, "Place the meter on the first reference point and click 'Start' to continue.", 4},
        {5, "Place the meter on the second reference point and click 'Start' to continue.", 4},
        {6, "Place the meter on the third reference point and click 'Start' to continue.", 4},
        {7, "Put the meter on the highlighted row and hold the button to measure.", 4},
        {8, "Connecting...", 4},
        {9, "Calibrating...", 4},
        {10, "Put the meter on the reference and click 'Start' to start calibration.", 4},
        {12, "Canceling measurement...", 4},
        {13, "No Measurements.", 2},
        {14, "Pausing measurement...", 4},
        {15, "Measurement paused.", 5},
    };
    for (const auto& r : rows) {
        frame->SetMeasureState(State::Measuring, "before");
        frame->onSignalMeasurementMessage(Message(r.kind), "the run's own error");
        EXPECT_EQ(text(frame->mMessageLabel), QString(r.text)) << r.kind;
        EXPECT_EQ(frame->GetMeasureState(), State(r.state)) << r.kind;
        EXPECT_EQ(frame->mLastMessageKind, r.kind);
    }
    // 11, 16 and unknown kinds change nothing but the stored kind.
    for (int kind : {11, 16, 18, 40}) {
        frame->SetMeasureState(State::Measuring, "before");
        frame->onSignalMeasurementMessage(Message(kind), "ignored");
        EXPECT_EQ(text(frame->mMessageLabel), QString("before")) << kind;
        EXPECT_EQ(frame->GetMeasureState(), State::Measuring) << kind;
        EXPECT_EQ(frame->mLastMessageKind, kind);
    }
    // A row request right after an error keeps the error above the instruction.
    frame->onSignalMeasurementMessage(Message(0), "Lost the row.");
    frame->onSignalMeasurementMessage(Message(7), "");
    EXPECT_EQ(text(frame->mMessageLabel),
              QString("Lost the row.\nPut the meter on the highlighted row and hold the button to measure."));
    // The end of the only page is the end of the run (nothing measured here: the write fails
    // and its text is shown).
    frame->setMeasurementsBaseFileName((folder / "M").string());
    frame->onSignalMeasurementMessage(Message(17), "");
    EXPECT_EQ(frame->GetMeasureState(), State::MeasurementDone);
    EXPECT_NE(text(frame->mMessageLabel), QString("No Measurements."));
    EXPECT_FALSE(handler.hasEvent());

    // The table layout of the demo store shows three pages.
    ASSERT_EQ(frame->loadLayout("FOGRA39L table", ""), 0) << handler.GetEventString();
    ASSERT_EQ(frame->mView->nrPages(), 3u);
    frame->SetMeasureState(State::Measuring, "");
    frame->onSignalMeasurementMessage(Message(3), "");
    EXPECT_EQ(text(frame->mMessageLabel), QString("Place page 1 on the table and click 'Start' to continue."));
    frame->onSignalMeasurementMessage(Message(17), "");
    EXPECT_EQ(frame->mView->page(), 1u);
    EXPECT_EQ(frame->GetMeasureState(), State::Paused);
    EXPECT_EQ(text(frame->mMessageLabel), QString("Finished measuring page 1. Click 'Start' to continue."));
    frame->onSignalMeasurementMessage(Message(3), "");
    EXPECT_EQ(text(frame->mMessageLabel), QString("Place page 2 on the table and click 'Start' to continue."));
    EXPECT_TRUE(frame->mMeasurementFiles.empty());
}

// The simulated table prints FOGRA39L exactly (as spectra) while the desired values are its
// colours alone: a cyan 50 % patch shows one density and one dot area in both columns, by the
// tristimulus rule (the X density; the dot area linear in X - 0.55 Z), computed here from the
// file's XYZ, and the condition frame names that rule.
TEST_F(UbrissetFrames, OneColourShowsOneDensityInBothColumns)
{
    // The demo's setup: every channel's target, paper and solid from the print profile.
    CorvaneCalculator::CVCALC_CSetup* setup = curveSet.GetNewSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->SetTargetProfileName("FOGRA39L coated"), 0) << handler.GetEventString();
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        CorvaneCalculator::CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
        if (!channel->IsTargetCurveTypeAvailable(2, nullptr, setup))
            continue; // the channel of the other inks keeps its default target
        ASSERT_GE(channel->SetTargetCurve(2, "FOGRA39L coated", setup), 0) << id << handler.GetEventString();
        channel->SetPaperAndSolidValues(-1.0, -1.0);
        ASSERT_TRUE(channel->HasValidPaperAndSolid()) << id;
    }
    handler.ClearEvent();
    const std::string chart = tableFogra();
    ASSERT_FALSE(chart.empty());
    std::unique_ptr<FrameProbe> frame = chartFrame({chart});
    frame->setMeasurementsBaseFileName((folder / "P").string());
    ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
    measureToTheEnd(*frame);
    const TestSupport::LcmsIt8 fogra(kFogra);
    ASSERT_TRUE(fogra);
    auto row = [&](double c) {
        for (int s = 0; s < 1617; ++s)
            if (fogra.value(s, "CMYK_C") == c && fogra.value(s, "CMYK_M") == 0 &&
                fogra.value(s, "CMYK_Y") == 0 && fogra.value(s, "CMYK_K") == 0)
                return s;
        return -1;
    };
    const int paper = row(0), half = row(50), solid = row(100);
    ASSERT_GE(paper, 0);
    ASSERT_GE(half, 0);
    ASSERT_GE(solid, 0);
    clickSample(*frame->mView, *frame->mModel, static_cast<unsigned int>(half));
    const QString density[2] = {text(frame->mDensityLabel[0]), text(frame->mDensityLabel[1])};
    const QString dotArea[2] = {text(frame->mDotAreaLabel[0]), text(frame->mDotAreaLabel[1])};
    EXPECT_EQ(density[1], density[0]);
    EXPECT_EQ(dotArea[1], dotArea[0]);
    // The file's own values: the X density relative to paper, and the cyan tone of X - 0.55 Z.
    const double x = std::log10(fogra.value(paper, "XYZ_X") / fogra.value(half, "XYZ_X"));
    auto q = [&](int s) { return fogra.value(s, "XYZ_X") - 0.55 * fogra.value(s, "XYZ_Z"); };
    const double tone = (q(half) - q(paper)) / (q(solid) - q(paper));
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(density[c].endsWith(QStringLiteral(" (X)"))) << density[c].toStdString();
        EXPECT_NEAR(density[c].left(density[c].size() - 4).toDouble(), x, 0.002) << density[c].toStdString();
        EXPECT_NEAR(dotArea[c].trimmed().chopped(1).toDouble(), 100.0 * tone, 0.15)
            << dotArea[c].toStdString();
    }
    bool named = false;
    for (const QLabel* label : frame->findChildren<QLabel*>())
        named = named || label->text().startsWith(QStringLiteral("XYZ (tristimulus)"));
    EXPECT_TRUE(named);
}

TEST_F(UbrissetFrames, StopMeasuringOnlyStopsARunningMeasurement)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    frame->SetMeasureState(State::Paused, "held");
    frame->stopMeasuring();
    EXPECT_EQ(frame->GetMeasureState(), State::Paused);
    EXPECT_EQ(text(frame->mMessageLabel), QString("held"));
    frame->mController.reset();
    frame->SetMeasureState(State::Measuring, "");
    frame->stopMeasuring(); // without a controller nothing happens
    EXPECT_EQ(frame->GetMeasureState(), State::Measuring);
}

// A user measures FOGRA39L by clicks: Start whenever it is enabled, through the chart's pages.
TEST_F(UbrissetFrames, AUserMeasuresFogra39ByClicks)
{
    const std::string chart = tableFogra();
    ASSERT_FALSE(chart.empty());
    std::unique_ptr<FrameProbe> frame = chartFrame({chart, smallLayout()});
    RecordingListener listener;
    listener.frame = frame.get();
    frame->setEventsListener(&listener);
    frame->setMeasurementsBaseFileName((folder / "B").string());
    ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    measureToTheEnd(*frame);
    EXPECT_EQ(text(frame->mMessageLabel), QString("1 Measurement completed."));
    const std::string written = (folder / "B.it8").string();
    ASSERT_EQ(frame->mMeasurementFiles, std::vector<std::string>{written});
    ASSERT_EQ(listener.calls.size(), 1u);
    const RecordingListener::Call& call = listener.calls[0];
    EXPECT_EQ(call.filesThen, std::vector<std::string>{written});
    ASSERT_EQ(call.inks.size(), 4u);
    using CorvaneCalculator::CVCALC_CInk;
    EXPECT_EQ(call.inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                                   CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()}));

    // LittleCMS reads the file: the desired chart's device values and Lab for every patch.
    const TestSupport::LcmsIt8 result(written);
    const TestSupport::LcmsIt8 fogra(kFogra);
    const std::string desiredText = frame->mCurrentCgatsLayout->WriteToBuffer();
    const TestSupport::LcmsIt8 desired(desiredText.data(), desiredText.size());
    ASSERT_TRUE(result);
    ASSERT_TRUE(fogra);
    ASSERT_TRUE(desired);
    EXPECT_EQ(std::string(result.property("TARGET_TYPE") ? result.property("TARGET_TYPE") : ""), call.targetType);
    EXPECT_EQ(std::string(result.property("FILE_DESCRIPTOR") ? result.property("FILE_DESCRIPTOR") : ""),
              call.fileDescriptor);
    EXPECT_EQ(result.propertyDbl("NUMBER_OF_SETS"), 1617.0);
    // The simulated table answers each patch with a spectrum matched to the desired chart's
    // colour; the file's Lab is the CIE Lab of its XYZ under D50 (computed here), and the paper
    // is the chart's.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    for (int s = 0; s < 1617; ++s) {
        for (const char* field : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}) {
            ASSERT_NEAR(result.value(s, field), fogra.value(s, field), 1e-6) << s << field;
            ASSERT_NEAR(result.value(s, field), desired.value(s, field), 1e-6) << s << field;
        }
        const double fx = f(result.value(s, "XYZ_X") / 96.422), fy = f(result.value(s, "XYZ_Y") / 100.0),
                     fz = f(result.value(s, "XYZ_Z") / 82.521);
        ASSERT_NEAR(result.value(s, "LAB_L"), 116.0 * fy - 16.0, 0.01) << s;
        ASSERT_NEAR(result.value(s, "LAB_A"), 500.0 * (fx - fy), 0.01) << s;
        ASSERT_NEAR(result.value(s, "LAB_B"), 200.0 * (fy - fz), 0.01) << s;
    }
    for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
        EXPECT_NEAR(result.value(0, field), fogra.value(0, field), 0.05) << field;
    // Every patch reads back as the desired chart's colour (CIE 1976 colour difference).
    double worst = 0.0;
    int worstPatch = -1;
    for (int s = 0; s < 1617; ++s) {
        double sum = 0.0;
        for (const char* field : {"LAB_L", "LAB_A", "LAB_B"}) {
            const double d = result.value(s, field) - desired.value(s, field);
            sum += d * d;
        }
        if (std::sqrt(sum) > worst) {
            worst = std::sqrt(sum);
            worstPatch = s;
        }
    }
    EXPECT_LT(worst, 0.005) << "patch " << worstPatch;

    // Two further runs on the small chart are numbered on.
    frame->mLayoutCombo->setCurrentIndex(1);
    ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
    measureToTheEnd(*frame);
    measureToTheEnd(*frame);
    EXPECT_EQ(frame->mMeasurementFiles,
              (std::vector<std::string>{written, (folder / "B_1.it8").string(), (folder / "B_2.it8").string()}));
    EXPECT_EQ(text(frame->mMessageLabel), QString("3 Measurements completed."));
    EXPECT_EQ(listener.calls.size(), 3u);

    // Without a base name the file goes to the process's private temporary folder.
    frame->setMeasurementsBaseFileName("");
    frame->resetMeasurementsList(0);
    measureToTheEnd(*frame);
    ASSERT_EQ(frame->mMeasurementFiles.size(), 1u);
    const std::filesystem::path privateFile = frame->mMeasurementFiles[0];
    EXPECT_EQ(privateFile.filename(), "L__AutoMeas_0.it8");
    EXPECT_TRUE(std::filesystem::exists(privateFile));
    const std::filesystem::path privateFolder = privateFile.parent_path();
    EXPECT_EQ(privateFolder.parent_path(), std::filesystem::path(QDir::tempPath().toStdString()));
    EXPECT_EQ(privateFolder.filename().string().rfind("ubrisset-", 0), 0u);
    // Handed on through the environment to the plug-in's windows in this process.
    EXPECT_EQ(qgetenv("HALVORN_MEASURE_PRIVATE_TMPDIR").toStdString(),
              std::to_string(QCoreApplication::applicationPid()) + ":" + privateFolder.string());
    EXPECT_EQ(std::filesystem::status(privateFolder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    std::filesystem::remove(privateFile);
}

// The simulated print turns the desired values into what the simulated table reads: the layout
// active when it is set and every layout activated later; the desired values stay.
TEST_F(UbrissetFrames, TheSimulatedTableReadsTheSimulatedPrint)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout(), smallLayout("M.it8")});
    // Sample s prints as L* 90 - 5 s, a* 2 s - 10, b* 5 (a grey wedge no layout value is near).
    const auto printed = [](int s) { return std::vector<double>{90.0 - 5.0 * s, 2.0 * s - 10.0, 5.0}; };
    int prints = 0;
    frame->setSimulatedPrint([&](TCgats& values) {
        ++prints;
        TCgats::Rows lab;
        for (int s = 0; s < values.GetNrSamples(0); ++s)
            lab.push_back(printed(s));
        values.AddLab(0, lab);
    });
    EXPECT_EQ(prints, 1);
    for (int layout = 0; layout < 2; ++layout) {
        SCOPED_TRACE(layout);
        if (layout == 1) {
            frame->mLayoutCombo->setCurrentIndex(1);
            EXPECT_EQ(prints, 2);
        }
        ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
        const std::string base = (folder / ("P" + std::to_string(layout))).string();
        frame->setMeasurementsBaseFileName(base);
        frame->resetMeasurementsList(0);
        measureToTheEnd(*frame);
        const TestSupport::LcmsIt8 result(base + ".it8");
        const std::string desiredText = frame->mCurrentCgatsLayout->WriteToBuffer();
        const TestSupport::LcmsIt8 desired(desiredText.data(), desiredText.size());
        ASSERT_TRUE(result);
        ASSERT_TRUE(desired);
        const int samples = static_cast<int>(result.propertyDbl("NUMBER_OF_SETS"));
        ASSERT_EQ(samples, 10);
        for (int s = 0; s < samples; ++s) {
            EXPECT_NEAR(result.value(s, "LAB_L"), printed(s)[0], 0.01) << s;
            EXPECT_NEAR(result.value(s, "LAB_A"), printed(s)[1], 0.01) << s;
            EXPECT_NEAR(result.value(s, "LAB_B"), printed(s)[2], 0.01) << s;
            EXPECT_GT(std::fabs(desired.value(s, "LAB_L") - printed(s)[0]) +
                          std::fabs(desired.value(s, "LAB_A") - printed(s)[1]),
                      1.0)
                << "the desired values took the print at " << s;
        }
    }
}

TEST_F(UbrissetFrames, DestroyingTheFrameDisconnectsTheInstrument)
{
    {
        std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
        EXPECT_TRUE(Measure::Meter::instance().connected());
    }
    EXPECT_FALSE(Measure::Meter::instance().connected());
    EXPECT_EQ(Measure::Meter::instance().signalConnectionComplete.num_slots(), 0u);
    std::unique_ptr<FrameProbe> next = chartFrame({smallLayout("L2.it8")});
    EXPECT_TRUE(Measure::Meter::instance().connected());
    EXPECT_EQ(next->GetMeasureState(), State::ReadyToMeasure);
    EXPECT_EQ(text(next->mConnectionLabel), QString("Gretag EyeOne IO connected."));
}

} // namespace
} // namespace UbrissetTest

namespace UbrissetTest {
namespace {

// What the feedback panels of a picture's frame show of the small chart, beside the picture's
// pixels (which a wrong line of text can pass): its desired values are Lab without spectra, so
// the density line names the tristimulus rule, relative to paper as the wrapper is set; its
// four inks head the ink values; no patch is shown, so every value field is empty.
void expectSmallChartFeedback(FrameProbe& frame)
{
    const std::string chartText = frame.mCurrentCgatsLayout ? frame.mCurrentCgatsLayout->WriteToBuffer() : std::string();
    ASSERT_NE(chartText.find("LAB_L"), std::string::npos);
    ASSERT_EQ(chartText.find("SPECTRAL_"), std::string::npos) << "the desired chart carries spectra";
    auto* rule = frame.findChild<QLabel*>("densityRule");
    ASSERT_NE(rule, nullptr) << "no density line";
    EXPECT_EQ(rule->text().toStdString(), "XYZ (tristimulus) - Paper relative");
    std::vector<QString> inkRows;
    for (QLabel* label : frame.mDeviceCoordinatesFrame->findChildren<QLabel*>())
        if (label->text().endsWith(':') && label->text() != "Sample: ")
            inkRows.push_back(label->text());
    EXPECT_EQ(inkRows, (std::vector<QString>{"Cyan:", "Magenta:", "Yellow:", "Black:"}));
    ASSERT_EQ(frame.mInkChannelLabels.size(), 4u);
    for (QLabel* tint : frame.mInkChannelLabels)
        EXPECT_EQ(tint->text(), QString());
    for (int c = 0; c < 2; ++c) {
        for (QLabel* value : {frame.mLabLabel[c][0], frame.mLabLabel[c][1], frame.mLabLabel[c][2], frame.mDensityLabel[c],
                              frame.mDotAreaLabel[c], frame.mDeltaEPSLabel[c], frame.mSctvLabel[c]})
            EXPECT_EQ(value->text(), QString()) << "column " << c;
    }
    EXPECT_EQ(frame.mDeltaELabel->text(), QString());
    EXPECT_EQ(frame.mDeltaECaption->text(), QString::fromUtf8("\u0394E (--)"));
}

// The values the feedback panels show of the small chart's 50 % cyan and 50 % black under the
// pointer, against the tristimulus rule's computed here from the Lab of the chart's paper, solid
// and tint: the desired column's from the desired chart, the measured column's from the file the
// run wrote, read by LittleCMS.
void expectShownTintValues(FrameProbe& frame)
{
    ASSERT_EQ(frame.mMeasurementFiles.size(), 1u);
    const TestSupport::LcmsIt8 written(frame.mMeasurementFiles[0]);
    ASSERT_TRUE(written);
    ASSERT_NE(frame.mCurrentCgatsLayout, nullptr);
    const auto desired = [&](int n) {
        CorvaneCalculator::CVCALC_CColorSample sample;
        frame.mCurrentCgatsLayout->getSample(n, sample);
        return TestSupport::LabColour{sample.getLab().L, sample.getLab().a, sample.getLab().b};
    };
    const auto measured = [&](int n) {
        EXPECT_EQ(written.value(n, "SAMPLE_ID"), n + 1.0);
        return TestSupport::LabColour{written.value(n, "LAB_L"), written.value(n, "LAB_A"),
                                      written.value(n, "LAB_B")};
    };
    struct Tint {
        unsigned int sample, solid;
        bool cyan;
    };
    for (const Tint& tint : {Tint{5, 1, true}, Tint{8, 4, false}}) {
        ASSERT_NO_FATAL_FAILURE(UbrissetPanels::pointAtSample(*frame.mView, *frame.mModel, tint.sample));
        for (int c = 0; c < 2; ++c) {
            const auto lab = [&](unsigned int n) { return c == 0 ? desired(int(n)) : measured(int(n)); };
            const TestSupport::TintValues expected =
                TestSupport::tristimulusTintValues(lab(0), lab(tint.solid), lab(tint.sample), tint.cyan);
            const TestSupport::ShownTintTexts shown{
                frame.mDensityLabel[c]->text().toStdString(), frame.mDotAreaLabel[c]->text().toStdString(),
                frame.mDeltaEPSLabel[c]->text().toStdString(), frame.mSctvLabel[c]->text().toStdString()};
            EXPECT_EQ(TestSupport::tintValuesDiffer(expected, shown), "")
                << "sample " << tint.sample << (c == 0 ? ", desired" : ", measured");
        }
    }
}

// The frame in states 0, 2 and 6, with the feedback panels beside the chart and without; with
// the panels, the values of a patch under the pointer afterwards.
TEST_F(UbrissetFrames, ReferencePictures)
{
    for (bool feedback : {true, false}) {
        // The chart is known by a plain name, so the combo box shows the same text in any folder.
        const auto file = chartOf(smallLayout());
        const auto named = std::make_shared<CorvaneCalculator::CVCALC_TCGats>(file.get(), "L.it8", &handler);
        auto frame = std::make_unique<FrameProbe>(&handler, &curveSet, nullptr,
                                                  Measure::HVNAutoMeasureFrame::Charts{named}, feedback, false);
        frame->resize(1100, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        waitConnected(*frame);
        frame->setMeasurementsBaseFileName((folder / (feedback ? "pictureF" : "picture")).string());
        const std::string suffix = feedback ? "-feedback" : "";
        ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
        QCoreApplication::processEvents();
        TestSupport::expectMatchesReference(frame->grab().toImage(), "frame-ready" + suffix);
        if (feedback)
            expectSmallChartFeedback(*frame);
        measureToTheEnd(*frame);
        QCoreApplication::processEvents();
        TestSupport::expectMatchesReference(frame->grab().toImage(), "frame-done" + suffix);
        if (feedback)
            expectSmallChartFeedback(*frame);
        frame->SetMeasureState(State::NoConnection, "");
        QCoreApplication::processEvents();
        TestSupport::expectMatchesReference(frame->grab().toImage(), "frame-no-connection" + suffix);
        if (feedback) {
            expectSmallChartFeedback(*frame);
            ASSERT_NO_FATAL_FAILURE(expectShownTintValues(*frame));
        }
    }
}

} // namespace
} // namespace UbrissetTest
