// The automatic measuring frame with its parts open to the tests, a listener that records its
// calls, and the waits of a frame's connection and run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_TCGats.h>
#include <Ubrisset/HVNAutoMeasureFrame.h>

#include "PanelFixture.h"

class QComboBox;

namespace UbrissetTest {

// Every wait for the meter or a run, in milliseconds (generous: a bound, not a timing).
constexpr int kBound = 60000;

class FrameProbe : public Measure::HVNAutoMeasureFrame {
public:
    using HVNAutoMeasureBase::loadLayout;
    using HVNAutoMeasureBase::mColumnFrame;
    using HVNAutoMeasureBase::mCurrentCgatsLayout;
    using HVNAutoMeasureBase::mDeltaECaption;
    using HVNAutoMeasureBase::mDeltaELabel;
    using HVNAutoMeasureBase::mDeltaEPSLabel;
    using HVNAutoMeasureBase::mDensityLabel;
    using HVNAutoMeasureBase::mDeviceCoordinatesFrame;
    using HVNAutoMeasureBase::mDotAreaLabel;
    using HVNAutoMeasureBase::mFileName;
    using HVNAutoMeasureBase::mInkChannelLabels;
    using HVNAutoMeasureBase::mLabLabel;
    using HVNAutoMeasureBase::mLayoutName;
    using HVNAutoMeasureBase::mLoadButton;
    using HVNAutoMeasureBase::mMessageLabel;
    using HVNAutoMeasureBase::mModel;
    using HVNAutoMeasureBase::mSaveButton;
    using HVNAutoMeasureBase::mSctvLabel;
    using HVNAutoMeasureBase::mView;
    using HVNAutoMeasureBase::storedLayoutName;
    using HVNAutoMeasureFrame::activeateLayout;
    using HVNAutoMeasureFrame::enableControlls;
    using HVNAutoMeasureFrame::GetLayoutNameFullPath;
    using HVNAutoMeasureFrame::GetMeasureState;
    using HVNAutoMeasureFrame::HVNAutoMeasureFrame;
    using HVNAutoMeasureFrame::loadCGATS;
    using HVNAutoMeasureFrame::LoadCGATSAsMeasurement;
    using HVNAutoMeasureFrame::mCancelButton;
    using HVNAutoMeasureFrame::mConnectButton;
    using HVNAutoMeasureFrame::mConnected;
    using HVNAutoMeasureFrame::mConnectionLabel;
    using HVNAutoMeasureFrame::mController;
    using HVNAutoMeasureFrame::mFrameOkButton;
    using HVNAutoMeasureFrame::mLastMessageKind;
    using HVNAutoMeasureFrame::mLayoutCombo;
    using HVNAutoMeasureFrame::mLayoutFolder;
    using HVNAutoMeasureFrame::mMeasurementCount;
    using HVNAutoMeasureFrame::mMeasurementFiles;
    using HVNAutoMeasureFrame::mPauseButton;
    using HVNAutoMeasureFrame::mStartButton;
    using HVNAutoMeasureFrame::mStopButton;
    using HVNAutoMeasureFrame::mTemporaryLayoutEntry;
    using HVNAutoMeasureFrame::OnMeasurementDone;
    using HVNAutoMeasureFrame::onSignalEnableMeasurementButtons;
    using HVNAutoMeasureFrame::onSignalMeasurementMessage;
    using HVNAutoMeasureFrame::ReloadMeasurementWithInkMappedLayout;
    using HVNAutoMeasureFrame::SetMeasureState;

    // The virtual-table slots of the twelve operations the frame adds, in declaration order,
    // and of the base's last virtual operation.
    static std::vector<long> addedSlots();
    static long lastBaseSlot();
    QString mLabelText() const;
};

// Records every call of the frame's listener.
class RecordingListener final : public Measure::HVNAutoMeasureFrameListener {
public:
    struct Call {
        std::vector<CorvaneCalculator::CVCALC_CInk> inks;
        std::string targetType, fileDescriptor;
        std::vector<std::string> filesThen;
    };
    void onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks, const std::string& targetType,
                           const std::string& fileDescriptor) override;

    std::vector<Call> calls;
    // When set, the frame's list at the time of the call is kept.
    FrameProbe* frame = nullptr;
};

// The CGATS text with the table layout keywords (8 mm patches, 1 mm gaps) before its fields.
std::string withTableLayout(std::string text, int rows, int columns, int pages);

class UbrissetFrames : public UbrissetPanels {
protected:
    UbrissetFrames();
    ~UbrissetFrames() override;

    // Charts read from files, as the wizard gives them.
    std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> chartOf(const std::string& path);
    // A shown frame over the charts, after its first connection result.
    std::unique_ptr<FrameProbe> chartFrame(const std::vector<std::string>& paths, bool feedback = true,
                                           bool patchMode = false);
    std::unique_ptr<FrameProbe> folderFrame(const std::string& folder);
    // Waits for the frame's pending connection result.
    static void waitConnected(FrameProbe& frame);
    // Presses Start whenever it is enabled until the run has ended in state 6.
    static void measureToTheEnd(FrameProbe& frame);
    // The small chart laid out for the table (2 rows of 5), as a file of the test folder.
    std::string smallLayout(const std::string& name = "L.it8");
    // FOGRA39L.ti3 of icc-profiles-free laid out for the table: its data under the table layout
    // keywords of 21 rows and 28 columns on three pages.
    std::string tableFogra(const std::string& name = "FOGRA39L.it8");
};

} // namespace UbrissetTest
