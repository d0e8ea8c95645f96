// Finished measurements of the automatic measuring frame: numbering after existing files and a
// reset, the result with the frame's own list, a run without listener, the Load button against
// loading an existing file, a failed write, a failed load and the reload with a mapped layout.
#include <filesystem>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <TestSupport/WhenShown.h>

#include "FrameFixture.h"

namespace UbrissetTest {
namespace {

using State = Measure::HVNAutoMeasureFrame::MeasureState;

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
