// Chart layouts of the automatic measuring frame: folder listings, "From Setup", temporary
// entries, the failure box and the way back, and an activation without an instrument.
#include <filesystem>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <Ivrolek/Meter.h>
#include <TestSupport/Files.h>
#include <TestSupport/WhenShown.h>

#include "FrameFixture.h"

namespace UbrissetTest {
namespace {

using State = Measure::HVNAutoMeasureFrame::MeasureState;

QStringList entries(const FrameProbe& frame)
{
    QStringList list;
    for (int i = 0; i < frame.mLayoutCombo->count(); ++i)
        list << frame.mLayoutCombo->itemText(i);
    return list;
}

// Answers the next message box with Cancel, keeping its texts.
struct BoxSeen {
    QString text, informative, pending;
    bool cancelOnly = false;
};
void answerBox(BoxSeen* seen, CorvaneCalculator::CErrorHandler* handler)
{
    TestSupport::whenShown([seen, handler](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen->text = box->text();
        seen->informative = box->informativeText();
        seen->pending = QString::fromUtf8(handler->GetEventString());
        seen->cancelOnly = box->buttons().size() == 1 && box->defaultButton() == box->button(QMessageBox::Cancel);
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
}

TEST_F(UbrissetFrames, AFolderListsEveryEntrySortedByName)
{
    const std::filesystem::path layouts = folder / "layouts";
    std::filesystem::create_directories(layouts / "sub");
    TestSupport::writeFile(layouts / "a.it8", withTableLayout(measuredText(smallChart()), 2, 5, 1));
    TestSupport::writeFile(layouts / "B.txt", "not a chart\n");
    std::unique_ptr<FrameProbe> frame = folderFrame(layouts.string());
    EXPECT_EQ(entries(*frame), (QStringList{"a.it8", "B.txt", "sub"}));
    EXPECT_EQ(frame->mLayoutFolder, layouts.string() + "/");
    EXPECT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    EXPECT_EQ(frame->mLayoutName, (layouts / "a.it8").string());
    std::string full;
    EXPECT_EQ(frame->GetLayoutNameFullPath("x.meas", full), 0);
    EXPECT_EQ(full, (layouts / "x.meas").string());
    // A folder that ends with the separator keeps it; a missing one lists nothing.
    frame.reset();
    std::unique_ptr<FrameProbe> same = folderFrame(layouts.string() + "/");
    EXPECT_EQ(same->mLayoutFolder, layouts.string() + "/");
    same.reset();
    std::unique_ptr<FrameProbe> none = folderFrame((folder / "nothing").string());
    EXPECT_EQ(none->mLayoutCombo->count(), 0);
    EXPECT_EQ(none->GetMeasureState(), State::NoLayout);
    EXPECT_EQ(none->mLabelText(), QString("No Layout Selected."));
}

TEST_F(UbrissetFrames, FromSetupOnlyWithoutFolderAndCharts)
{
    FrameProbe frame(&handler, &curveSet, nullptr);
    frame.show();
    waitConnected(frame);
    ASSERT_GE(frame.mLayoutCombo->count(), 1);
    EXPECT_EQ(frame.mLayoutCombo->itemText(0), QString("From Setup"));
    std::string full;
    frame.GetLayoutNameFullPath("From Setup", full);
    EXPECT_EQ(full, "From Setup");
    frame.GetLayoutNameFullPath("t.meas", full);
    EXPECT_EQ(full, "t.meas");
    EXPECT_EQ(frame.GetMeasureState(), State::ReadyToMeasure) << handler.GetEventString();
    EXPECT_EQ(frame.mLayoutName, "From Setup");

    // A failing entry with "From Setup" active goes back to entry 0.
    frame.mLayoutCombo->addItem("missing.it8");
    BoxSeen seen;
    answerBox(&seen, &handler);
    frame.mLayoutCombo->setCurrentIndex(frame.mLayoutCombo->count() - 1);
    EXPECT_EQ(seen.text, QString("Error Loading Layout missing.it8"));
    EXPECT_EQ(seen.informative, seen.pending);
    EXPECT_TRUE(seen.informative.contains("missing.it8")) << seen.informative.toStdString();
    EXPECT_TRUE(seen.cancelOnly);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_EQ(frame.mLayoutCombo->currentIndex(), 0);
    EXPECT_EQ(frame.mLayoutName, "From Setup");
    EXPECT_EQ(frame.GetMeasureState(), State::ReadyToMeasure);

    std::unique_ptr<FrameProbe> charts = chartFrame({smallLayout()});
    EXPECT_EQ(entries(*charts), QStringList{QString::fromStdString((folder / "L.it8").string())});
}

TEST_F(UbrissetFrames, ATemporaryEntryActivatesNothing)
{
    const std::filesystem::path layouts = folder / "layouts";
    std::filesystem::create_directories(layouts);
    TestSupport::writeFile(layouts / "a.it8", withTableLayout(measuredText(smallChart()), 2, 5, 1));
    std::unique_ptr<FrameProbe> folderMode = folderFrame(layouts.string());
    std::unique_ptr<FrameProbe> chartMode = chartFrame({smallLayout()});
    for (FrameProbe* frame : {folderMode.get(), chartMode.get()}) {
        const auto controller = frame->mController;
        const std::string layout = frame->mLayoutName;
        frame->mLayoutCombo->addItem("loaded.meas");
        frame->mLayoutCombo->setCurrentIndex(frame->mLayoutCombo->count() - 1);
        EXPECT_EQ(frame->mController, controller);
        EXPECT_EQ(frame->mLayoutName, layout);
        EXPECT_EQ(frame->mLabelText(), QString("No Measurements."));
        EXPECT_FALSE(handler.hasEvent());
    }
}

TEST_F(UbrissetFrames, AFailureWithNothingActiveEndsWithoutLayout)
{
    const std::filesystem::path layouts = folder / "layouts";
    std::filesystem::create_directories(layouts);
    TestSupport::writeFile(layouts / "B.txt", "not a chart\n");
    BoxSeen seen;
    answerBox(&seen, &handler);
    std::unique_ptr<FrameProbe> frame = folderFrame(layouts.string());
    EXPECT_EQ(seen.text, QString("Error Loading Layout B.txt"));
    EXPECT_EQ(frame->GetMeasureState(), State::NoLayout);
    EXPECT_EQ(frame->mLabelText(), QString("Error Loading Layout B.txt"));
    EXPECT_EQ(frame->mController, nullptr);
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(UbrissetFrames, ASecondFailureWhileGoingBackEndsWithoutLayout)
{
    const std::filesystem::path layouts = folder / "layouts";
    std::filesystem::create_directories(layouts);
    TestSupport::writeFile(layouts / "a.it8", withTableLayout(measuredText(smallChart()), 2, 5, 1));
    TestSupport::writeFile(layouts / "b.txt", "not a chart\n");
    std::unique_ptr<FrameProbe> frame = folderFrame(layouts.string());
    ASSERT_EQ(frame->GetMeasureState(), State::ReadyToMeasure);
    // The active layout's file goes away: going back to it fails as well.
    std::filesystem::remove(layouts / "a.it8");
    QStringList boxes;
    TestSupport::whenShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        boxes << box->text();
        TestSupport::whenShown([&](QWidget* second) {
            auto* again = qobject_cast<QMessageBox*>(second);
            ASSERT_NE(again, nullptr);
            boxes << again->text();
            QTest::mouseClick(again->button(QMessageBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    frame->mLayoutCombo->setCurrentIndex(1);
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes, (QStringList{"Error Loading Layout b.txt", "Error Loading Layout a.it8"}));
    EXPECT_EQ(frame->GetMeasureState(), State::NoLayout);
    EXPECT_EQ(frame->mLabelText(), QString("Error Loading Layout a.it8"));
    EXPECT_TRUE(frame->mLayoutName.empty());
}

TEST_F(UbrissetFrames, AnEmptyEntryIsAnInvalidLayoutName)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    const auto controller = frame->mController;
    frame->mLayoutCombo->addItem(QString());
    BoxSeen seen;
    answerBox(&seen, &handler);
    frame->mLayoutCombo->setCurrentIndex(1);
    EXPECT_EQ(seen.text, QString("Error Loading Layout "));
    EXPECT_EQ(seen.informative.trimmed(), QString("Invalid Layout Name"));
    EXPECT_FALSE(handler.hasEvent());
    // In chart mode the way back looks for "<base name>.it8", which the chart entry is not.
    EXPECT_EQ(frame->mLayoutCombo->currentIndex(), -1);
    EXPECT_TRUE(frame->mLayoutName.empty());
    EXPECT_EQ(frame->mController, controller);
}

TEST_F(UbrissetFrames, TheHiddenExitButtonsAnswerForAHost)
{
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    frame->mFrameOkButton->click();
    EXPECT_EQ(frame->getCVMeasureResult(), Measure::CVMeasureFrameResultNoResults);
    EXPECT_FALSE(frame->isVisible());
    frame->show();
    frame->setMeasurementsBaseFileName((folder / "ok").string());
    measureToTheEnd(*frame);
    frame->mFrameOkButton->click();
    EXPECT_EQ(frame->getCVMeasureResult(), Measure::CVMeasureFrameResultOK);
    frame->show();
    frame->mCancelButton->click();
    EXPECT_EQ(frame->getCVMeasureResult(), Measure::CVMeasureFrameResultNoResults);
}

TEST_F(UbrissetFrames, WithoutAConnectionTheActivationWarnsAndProceeds)
{
    setenv("TREVALLE_AUTOMEAS_DUMMYMETER", "0", 1);
    Measure::Meter::instance().setDummy(Measure::NoMeter);
    std::unique_ptr<FrameProbe> frame = chartFrame({smallLayout()});
    EXPECT_FALSE(frame->mConnected);
    EXPECT_EQ(frame->mLabelText(), QString("No Measurements."));
    EXPECT_EQ(frame->mConnectionLabel->text(), QString("No connection with spectrophotometer."));
    EXPECT_NE(frame->mController, nullptr);
    EXPECT_EQ(frame->GetMeasureState(), State::NoConnection);
    EXPECT_FALSE(frame->mStartButton->isEnabled());
    EXPECT_EQ(frame->mConnectButton->text(), QString("Connect"));
}

} // namespace
} // namespace UbrissetTest
