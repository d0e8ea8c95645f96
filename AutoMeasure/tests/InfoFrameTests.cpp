// The stored-measurement panel: showing without and with a file, the message box of a failed
// load, the file given to the constructor, and saving before anything was loaded.
#include <filesystem>

#include <QFileDialog>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/WhenShown.h>

#include "PanelFixture.h"

namespace UbrissetTest {
namespace {

using UbrissetInfoFrame = UbrissetPanels;

int patchCount(const Probe& probe)
{
    const QGraphicsScene* scene = probe.mView->scene();
    return scene ? scene->items().size() : 0;
}

TEST_F(UbrissetInfoFrame, WithoutAFileTheChartIsEmpty)
{
    std::unique_ptr<Probe> probe = panel();
    EXPECT_TRUE(probe->isVisible());
    EXPECT_EQ(probe->mModel, nullptr);
    EXPECT_EQ(patchCount(*probe), 0);
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultUndecided);

    bool opened = false;
    TestSupport::whenShown([&opened](QWidget* w) {
        opened = qobject_cast<QFileDialog*>(w) != nullptr;
        QMetaObject::invokeMethod(w, "reject");
    });
    click(probe->mLoadButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(probe->mModel, nullptr);
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(UbrissetInfoFrame, ShowingAFileLoadsIt)
{
    const std::string path = writeChart("shown.it8", measuredText(smallChart()));
    Probe probe(&handler, &curveSet, nullptr, nullptr);
    EXPECT_FALSE(probe.isVisible());
    probe.show(path.c_str());
    EXPECT_TRUE(probe.isVisible());
    ASSERT_NE(probe.mModel, nullptr);
    EXPECT_EQ(probe.mModel->nrSamples(), 10u);
    EXPECT_GT(patchCount(probe), 10);
    EXPECT_EQ(probe.windowTitle(), QString::fromStdString(path));
    EXPECT_EQ(TCMS_LayoutExists("shown.meas"), 1);
}

TEST_F(UbrissetInfoFrame, AnUnreadableFileShowsTheBoxThenTitlesTheWindow)
{
    std::unique_ptr<Probe> probe = panel();
    const std::string missing = (folder / "unreadable.it8").string();
    QString text, informative, pending;
    bool modal = false, cancelDefault = false;
    int buttons = 0;
    TestSupport::whenShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        informative = box->informativeText();
        pending = QString::fromUtf8(handler.GetEventString());
        modal = box->isModal();
        buttons = box->buttons().size();
        cancelDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
        EXPECT_EQ(box->parentWidget(), nullptr);
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(probe->LoadCGATSAsMeasurement(missing.c_str()), 0);
    EXPECT_EQ(text, "Error in loading CGATS measurement file.");
    EXPECT_FALSE(pending.isEmpty());
    EXPECT_EQ(informative, pending);
    EXPECT_TRUE(informative.contains(QStringLiteral("cannot open"))) << informative.toStdString();
    EXPECT_TRUE(modal);
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(cancelDefault);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultUndecided);
    EXPECT_EQ(probe->windowTitle(), QString::fromStdString(missing));
}

TEST_F(UbrissetInfoFrame, TheConstructorsFileHasNoEffect)
{
    const std::string path = writeChart("given.it8", measuredText(smallChart()));
    Probe probe(&handler, &curveSet, nullptr, path.c_str());
    EXPECT_EQ(probe.mModel, nullptr);
    EXPECT_TRUE(probe.mFileName.empty());
    EXPECT_EQ(TCMS_LayoutExists("given.meas"), 0);
    EXPECT_EQ(probe.windowTitle(), "Measurement View");
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(UbrissetInfoFrame, SavingBeforeAnyLoadRecordsNoLayout)
{
    std::unique_ptr<Probe> probe = panel();
    EXPECT_TRUE(probe->mSaveButton->isEnabled());
    const std::string out = (folder / "early.it8").string();
    TestSupport::whenShown([&out](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(out));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    click(probe->mSaveButton);
    EXPECT_STREQ(handler.GetEventString(), "No Layout\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultError);
    handler.ClearEvent();
}

} // namespace
} // namespace UbrissetTest
