// The measuring panel base: the virtual slot order of both panels, the result code through
// construction, OK and show, binding a model, the layout the panel leaves in the store, and the
// window's title-bar buttons.
#include <cstring>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Ostrivo/LayoutFunctions.h>

#include "PanelFixture.h"
#include "ViewFactory.h"

using Measure::CVMeasureFrameResultType;
using Measure::HVNAutoMeasureBase;
using Measure::HVNAutoMeasureInfoFrame;

namespace UbrissetTest {
namespace {

// Itanium C++ ABI: a pointer to a virtual member function holds 1 + the byte offset of its slot.
template <typename F> std::ptrdiff_t slotOf(F function)
{
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t), "Itanium member function pointer");
    std::ptrdiff_t word = 0;
    std::memcpy(&word, &function, sizeof word);
    EXPECT_EQ(word & 1, 1) << "not virtual";
    return word - 1;
}

// The first slot a QWidget subclass appends.
struct FirstAfterQWidget : QWidget {
    virtual void first() {}
};

// Names the protected operations through a derived class, as access rules ask.
struct Slots : HVNAutoMeasureInfoFrame {
    static std::vector<std::ptrdiff_t> base()
    {
        using B = HVNAutoMeasureBase;
        return {slotOf(&Slots::getCVMeasureResult),
                slotOf(&Slots::createMeasurementConditionFrame),
                slotOf(static_cast<void (B::*)()>(&Slots::show)),
                slotOf(&Slots::init),
                slotOf(&Slots::initAllControlls),
                slotOf(&Slots::initFeedbackControlls),
                slotOf(&Slots::initSignals),
                slotOf(&Slots::setModel),
                slotOf(&Slots::setDisplay),
                slotOf(&Slots::SelectBadSamples),
                slotOf(&Slots::UpdateDeviceCoordinatesPanel),
                slotOf(&Slots::LoadCGATSAsMeasurement),
                slotOf(&Slots::BrowseCGATSFileName),
                slotOf(&Slots::loadLayout),
                slotOf(&Slots::doSaveCgats),
                slotOf(&Slots::CreateInkChannelWidget),
                slotOf(&Slots::SetPaperBackground),
                slotOf(&Slots::clearAllMeasurements)};
    }
    static std::vector<std::ptrdiff_t> appended()
    {
        return {slotOf(static_cast<void (HVNAutoMeasureInfoFrame::*)(const char*)>(&Slots::show)),
                slotOf(&Slots::layoutWindow)};
    }
};

TEST(UbrissetSlots, VirtualOperationsInTheirOrder)
{
    const std::ptrdiff_t first = slotOf(&FirstAfterQWidget::first);
    const std::vector<std::ptrdiff_t> base = Slots::base();
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_EQ(base[i], first + static_cast<std::ptrdiff_t>(8 * i)) << "operation " << i + 1;
    const std::vector<std::ptrdiff_t> appended = Slots::appended();
    EXPECT_EQ(appended[0], base.back() + 8);
    EXPECT_EQ(appended[1], base.back() + 16);
}

TEST_F(UbrissetPanels, ResultThroughConstructionOkAndShow)
{
    {
        HVNAutoMeasureBase fresh(&handler, &curveSet, nullptr);
        EXPECT_EQ(fresh.getCVMeasureResult(), Measure::CVMeasureFrameResultUndecided);
        EXPECT_FALSE(handler.hasEvent());
    }
    std::unique_ptr<Probe> probe = panel();
    EXPECT_TRUE(probe->isVisible());
    click(probe->mOkButton);
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultOK);
    EXPECT_FALSE(probe->isVisible());

    handler.SetEvent("test", -5, CorvaneCalculator::CErrorHandler::eError, "pending");
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultError);
    handler.ClearEvent();

    probe->show();
    EXPECT_TRUE(probe->isVisible());
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultUndecided);
}

TEST_F(UbrissetPanels, FailedViewAnswersErrorAndRefusesModels)
{
    // A view made over no model is in error from the start.
    Measure::setViewFactory(
        [](QWidget* parent) { return new Measure::View(std::shared_ptr<Measure::Model>(), parent); });
    HVNAutoMeasureBase failed(&handler, &curveSet, nullptr);
    Measure::setViewFactory({});
    EXPECT_EQ(failed.getCVMeasureResult(), Measure::CVMeasureFrameResultError);
    EXPECT_STREQ(handler.GetEventString(), "Error 2 in creating view\n");
    EXPECT_EQ(handler.GetEventNr(), -100);
    handler.ClearEvent();

    // A working panel whose view falls into error keeps its model.
    std::unique_ptr<Probe> probe = panel();
    ASSERT_NO_FATAL_FAILURE(load(*probe, writeChart("small.it8", measuredText(smallChart()))));
    const std::shared_ptr<Measure::Model> kept = probe->mModel;
    EXPECT_EQ(probe->setModel(std::shared_ptr<Measure::Model>()), -100);
    EXPECT_STREQ(handler.GetEventString(), "Error 2 in View->setModel()\n");
    handler.ClearEvent();
    EXPECT_EQ(probe->setModel(kept), -100);
    EXPECT_STREQ(handler.GetEventString(), "Error 2 in View\n");
    EXPECT_EQ(probe->mModel, kept);
    handler.ClearEvent();
}

TEST_F(UbrissetPanels, DestroyingRemovesOnlyTheLayoutItAdded)
{
    const std::string path = writeChart("own chart.it8", measuredText(smallChart()));
    const std::string other = writeChart("other chart.it8", measuredText(smallChart()));
    std::unique_ptr<Probe> keeper = panel();
    ASSERT_NO_FATAL_FAILURE(load(*keeper, other));
    ASSERT_EQ(TCMS_LayoutExists("other chart.meas"), 1);
    QPointer<QLabel> sampleId, deltaE;
    {
        std::unique_ptr<Probe> idle = panel();
        // Not laid out before the first ink-values page, yet deleted with the panel.
        sampleId = idle->mSampleIdLabel;
        ASSERT_EQ(sampleId->parent(), nullptr);
        deltaE = idle->mDeltaELabel;
    }
    EXPECT_TRUE(sampleId.isNull());
    EXPECT_TRUE(deltaE.isNull());
    EXPECT_EQ(TCMS_LayoutExists("other chart.meas"), 1);
    {
        std::unique_ptr<Probe> loading = panel();
        ASSERT_NO_FATAL_FAILURE(load(*loading, path));
        EXPECT_EQ(TCMS_LayoutExists("own chart.meas"), 1);
    }
    EXPECT_EQ(TCMS_LayoutExists("own chart.meas"), 0);
    EXPECT_EQ(TCMS_LayoutExists("other chart.meas"), 1);
    // A layout that someone else stored under the name of the panel's, once that one was taken
    // out, is not the panel's.
    {
        std::unique_ptr<Probe> loading = panel();
        ASSERT_NO_FATAL_FAILURE(load(*loading, path));
        ASSERT_EQ(TCMS_LayoutRemove("own chart.meas"), 0);
        ASSERT_EQ(TCMS_LayoutAddFromCgats("own chart.meas", loading->mCurrentCgatsLayout.get(),
                                          "Gretag EyeOne IO", {}, false),
                  0);
    }
    EXPECT_EQ(TCMS_LayoutExists("own chart.meas"), 1);
    EXPECT_EQ(TCMS_LayoutRemove("own chart.meas"), 0);
}

TEST_F(UbrissetPanels, NoContextHelpButton)
{
    std::unique_ptr<Probe> probe = panel();
    EXPECT_TRUE(probe->isWindow());
    EXPECT_FALSE(probe->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("Measurement View"));
}

} // namespace
} // namespace UbrissetTest
