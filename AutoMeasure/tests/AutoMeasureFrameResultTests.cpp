// Finished measurements of the automatic measuring frame: numbering after existing files and a
// reset, the result with the frame's own list, a run without listener, the Load button against
// loading an existing file, a failed write, a failed load and the reload with a mapped layout.
#include <filesystem>
#include <set>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/BoxCloser.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/WhenShown.h>

#include "FrameFixture.h"

namespace UbrissetTest {
namespace {

using State = Measure::HVNAutoMeasureFrame::MeasureState;

// The names of every layout the process's layout store holds.
std::set<std::string> storedLayouts()
{
    std::set<std::string> names;
    auto walk = TCMS_LayoutIterator(Ostrivo::LayoutTypeNone, nullptr, 0, TCMS::kInkSetNone,
                                    Ostrivo::AnyResolution, true, true, true, Ostrivo::ReadOnlyAny);
    while (const char* name = walk ? walk->Next() : nullptr)
        names.insert(name);
    return names;
}

class UbrissetFrameResults : public UbrissetFrames {
protected:
    // A measured file of the small chart, as an earlier run wrote it.
    std::string measured(const std::string& name) { return writeChart(name, measuredText(smallChart())); }
};

TEST_F(UbrissetFrameResults, ExistingMeasurementsAndAResetNumberTheNextFile)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    RecordingListener listener;
    frame->setEventsListener(&listener);
    frame->resetMeasurementsList(-1);
    frame->setMeasurementsBaseFileName((folder / "B").string());
    const std::string first = measured("first.it8"), second = measured("second.it8");
    EXPECT_TRUE(frame->LoadExistingMeasurement(first.c_str()));
    EXPECT_TRUE(frame->LoadExistingMeasurement(second.c_str()));
    EXPECT_EQ(frame->GetMeasureState(), State::ExistingMeasurementLoaded);
    EXPECT_EQ(frame->mLastMessageKind, 17);
    EXPECT_EQ(frame->mMeasurementFiles, (std::vector<std::string>{first, second}));
    EXPECT_EQ(frame->mLabelText(), QString("2 Measurements completed."));
    // Neither written nor reported.
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "B.it8"));
    EXPECT_EQ(frame->mTemporaryLayoutEntry, "second.meas");

    // A run on the chart again is numbered 2.
    frame->mLayoutCombo->setCurrentIndex(-1);
    frame->mLayoutCombo->setCurrentIndex(0);
    ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
    measureToTheEnd(*frame);
    EXPECT_TRUE(std::filesystem::exists(folder / "B_2.it8"));
    EXPECT_EQ(frame->mLabelText(), QString("3 Measurements completed."));

    // The result with the frame's own list leaves it; with another list it copies it.
    EXPECT_EQ(frame->getCVMeasureResult(frame->mMeasurementFiles), Measure::CVMeasureFrameResultUndecided);
    EXPECT_EQ(frame->mMeasurementFiles.size(), 3u);
    std::vector<std::string> asked{"stale"};
    EXPECT_EQ(frame->getCVMeasureResult(asked), Measure::CVMeasureFrameResultUndecided);
    EXPECT_EQ(asked, frame->mMeasurementFiles);
    handler.SetEvent("test", -3, CorvaneCalculator::CErrorHandler::eError, "pending");
    EXPECT_EQ(frame->getCVMeasureResult(asked), Measure::CVMeasureFrameResultError);
    handler.ClearEvent();

    frame->resetMeasurementsList(5);
    EXPECT_TRUE(frame->mMeasurementFiles.empty());
    EXPECT_EQ(frame->mLabelText(), QString());
    measureToTheEnd(*frame);
    EXPECT_EQ(frame->mMeasurementFiles, std::vector<std::string>{(folder / "B_5.it8").string()});
    // A negative count keeps the numbering.
    frame->resetMeasurementsList(-1);
    measureToTheEnd(*frame);
    EXPECT_EQ(frame->mMeasurementFiles, std::vector<std::string>{(folder / "B_6.it8").string()});
    EXPECT_EQ(listener.calls.size(), 3u);
}

TEST_F(UbrissetFrameResults, WithoutAListenerTheFileIsStillWritten)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    frame->setMeasurementsBaseFileName((folder / "quiet").string());
    measureToTheEnd(*frame);
    EXPECT_TRUE(std::filesystem::exists(folder / "quiet.it8"));
    EXPECT_EQ(frame->mLabelText(), QString("1 Measurement completed."));
}

// A run of a chart whose patches carry names writes those names as SAMPLE_NAME, beside the
// running SAMPLE_ID, whether the chart comes from the caller or from the layout folder.
TEST_F(UbrissetFrameResults, ARunKeepsTheLayoutsPatchNames)
{
    const std::vector<std::string> labels{"Paper",      "Solid",        "Prismel_0_12_1_true", "PrismelC_1_8_1_false",
                                          "Paper Edge", "C50",          "M99.9",               "CM_50",
                                          "K_50",       "SolidQOR_Y50"};
    // The small chart laid out for the table, with a SAMPLE_NAME column after SAMPLE_ID.
    std::string text = withTableLayout(measuredText(smallChart()), 2, 5, 1);
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("NUMBER_OF_FIELDS 8", "NUMBER_OF_FIELDS 9");
    replace("SAMPLE_ID CMYK_C", "SAMPLE_ID SAMPLE_NAME CMYK_C");
    for (std::size_t i = 0; i < labels.size(); ++i)
        replace("\n" + std::to_string(i + 1) + " ", "\n" + std::to_string(i + 1) + " \"" + labels[i] + "\" ");
    std::filesystem::create_directories(folder / "layouts");
    const std::string layout = writeChart("layouts/named.it8", text);
    {
        const TestSupport::LcmsIt8 given(layout);
        ASSERT_TRUE(given);
        const int names = given.findDataFormat("SAMPLE_NAME");
        ASSERT_GE(names, 0);
        for (std::size_t i = 0; i < labels.size(); ++i)
            ASSERT_EQ(std::string(given.dataRowCol(static_cast<int>(i), names)), labels[i]) << i;
    }

    for (const bool fromFolder : {false, true}) {
        SCOPED_TRACE(fromFolder ? "layout folder" : "chart list");
        std::unique_ptr<FrameProbe> frame =
            fromFolder ? folderFrame((folder / "layouts").string()) : chartFrame({layout});
        frame->setMeasurementsBaseFileName((folder / (fromFolder ? "F" : "C")).string());
        ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
        measureToTheEnd(*frame);
        ASSERT_EQ(frame->mMeasurementFiles.size(), 1u);
        const TestSupport::LcmsIt8 result(frame->mMeasurementFiles[0]);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.propertyDbl("NUMBER_OF_SETS"), static_cast<double>(labels.size()));
        const int ids = result.findDataFormat("SAMPLE_ID");
        const int names = result.findDataFormat("SAMPLE_NAME");
        ASSERT_GE(ids, 0);
        ASSERT_GE(names, 0);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(std::string(result.dataRowCol(static_cast<int>(i), names)), labels[i]) << i;
            EXPECT_EQ(std::string(result.dataRowCol(static_cast<int>(i), ids)), std::to_string(i + 1)) << i;
        }
        frame.reset();
        handler.ClearEvent();
    }
}

TEST_F(UbrissetFrameResults, TheLoadButtonWritesACopyAndReportsIt)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    RecordingListener listener;
    frame->setEventsListener(&listener);
    frame->setMeasurementsBaseFileName((folder / "copy").string());
    const std::string file = measured("earlier.it8");
    TestSupport::whenShown([file](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(file));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(frame->mLoadButton, Qt::LeftButton);
    EXPECT_EQ(frame->GetMeasureState(), State::MeasurementLoaded) << handler.GetEventString();
    EXPECT_EQ(frame->mMeasurementFiles, std::vector<std::string>{(folder / "copy.it8").string()});
    EXPECT_TRUE(std::filesystem::exists(folder / "copy.it8"));
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].inks.size(), 4u);
    EXPECT_EQ(frame->mLastMessageKind, 17);
    EXPECT_EQ(frame->mLabelText(), QString("1 Measurement completed."));
}

TEST_F(UbrissetFrameResults, AFailedWriteCallsTheListenerWithoutInks)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    RecordingListener listener;
    frame->setEventsListener(&listener);
    frame->setMeasurementsBaseFileName((folder / "missing-folder" / "B").string());
    measureToTheEnd(*frame);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_TRUE(listener.calls[0].inks.empty());
    EXPECT_TRUE(frame->mMeasurementFiles.empty());
    EXPECT_EQ(frame->mMeasurementCount, 0);
    EXPECT_TRUE(frame->mLabelText().contains("Error in MeasuredData->SaveAs()")) << frame->mLabelText().toStdString();
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
    // The next good write is numbered 0.
    frame->setMeasurementsBaseFileName((folder / "B").string());
    measureToTheEnd(*frame);
    EXPECT_EQ(frame->mMeasurementFiles, std::vector<std::string>{(folder / "B.it8").string()});
}

TEST_F(UbrissetFrameResults, AFailedLoadShowsItsBoxAndChangesNoState)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    const std::string missing = (folder / "gone.it8").string();
    QString boxText;
    bool cancelOnly = false;
    TestSupport::whenShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        boxText = box->text();
        cancelOnly = box->buttons().size() == 1 && box->defaultButton() == box->button(QMessageBox::Cancel);
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    EXPECT_TRUE(frame->LoadExistingMeasurement(missing.c_str()));
    EXPECT_EQ(boxText, QString("Error in loading CGATS measurement file."));
    EXPECT_TRUE(cancelOnly);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    EXPECT_TRUE(frame->mMeasurementFiles.empty());
}

// A page makes its new frame before it deletes the old one: both frames load the same stored
// runs, and each lists and shows every one without a box; the frame deleted first takes only
// its own layouts out of the layout store and the other measures on; once both are gone the
// store holds what it held before either came.
TEST_F(UbrissetFrameResults, AFrameMadeBeforeTheOldOneGoesLoadsEveryRun)
{
    const std::set<std::string> before = storedLayouts();
    const std::vector<std::string> runs{measured("run 1.it8"), measured("run 2.it8"), measured("run 3.it8")};
    const std::string chart = smallLayout();
    TestSupport::BoxCloser boxes;
    boxes.arm();
    std::unique_ptr<FrameProbe> older = chartFrame({chart});
    for (const std::string& run : runs)
        older->LoadExistingMeasurement(run.c_str());
    std::unique_ptr<FrameProbe> newer = chartFrame({chart});
    for (const std::string& run : runs)
        newer->LoadExistingMeasurement(run.c_str());
    for (FrameProbe* frame : {older.get(), newer.get()}) {
        SCOPED_TRACE(frame == older.get() ? "the older frame" : "the newer frame");
        EXPECT_EQ(frame->mMeasurementFiles, runs);
        EXPECT_EQ(frame->mLabelText(), QString("3 Measurements completed."));
        EXPECT_EQ(frame->GetMeasureState(), State::ExistingMeasurementLoaded);
        EXPECT_EQ(frame->mLayoutName, "run 3.meas");
        EXPECT_EQ(TCMS_LayoutExists(frame->storedLayoutName("run 3.meas").c_str()), 1);
    }
    EXPECT_FALSE(boxes.seen) << (boxes.text + " " + boxes.informative).toStdString();
    EXPECT_NE(older->storedLayoutName("run 1.meas"), newer->storedLayoutName("run 1.meas"));

    older.reset();
    const std::string chartLayout = newer->mLayoutCombo->itemText(0).toStdString();
    for (const std::string& layout :
         {std::string("run 1.meas"), std::string("run 2.meas"), std::string("run 3.meas"), chartLayout})
        EXPECT_EQ(TCMS_LayoutExists(newer->storedLayoutName(layout).c_str()), 1) << layout;
    newer->setMeasurementsBaseFileName((folder / "B").string());
    newer->mLayoutCombo->setCurrentIndex(-1);
    newer->mLayoutCombo->setCurrentIndex(0);
    ASSERT_EQ(newer->GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
    measureToTheEnd(*newer);
    EXPECT_EQ(newer->mMeasurementFiles.size(), 4u);
    newer.reset();
    EXPECT_EQ(storedLayouts(), before);
    EXPECT_FALSE(boxes.seen) << (boxes.text + " " + boxes.informative).toStdString();
}

TEST_F(UbrissetFrameResults, AReloadShowsTheMappedLayoutAsATemporaryEntry)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    const auto controller = frame->mController;
    const std::string file = measured("mapped.it8");
    frame->ReloadMeasurementWithInkMappedLayout(file.c_str());
    EXPECT_EQ(frame->mTemporaryLayoutEntry, "mapped.meas");
    ASSERT_EQ(frame->mLayoutCombo->count(), 2);
    EXPECT_EQ(frame->mLayoutCombo->currentText(), QString("mapped.meas"));
    EXPECT_EQ(frame->mController, controller);
    EXPECT_EQ(frame->mLayoutName, "mapped.meas");
    EXPECT_FALSE(handler.hasEvent());
    // A second reload replaces the entry.
    frame->ReloadMeasurementWithInkMappedLayout(file.c_str());
    EXPECT_EQ(frame->mLayoutCombo->count(), 2);
    // Selecting the chart again activates it; in chart mode the temporary entry stays offered.
    frame->mLayoutCombo->setCurrentIndex(0);
    EXPECT_EQ(frame->mLayoutCombo->count(), 2);
    EXPECT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    EXPECT_NE(frame->mController, controller);
}

} // namespace
} // namespace UbrissetTest
