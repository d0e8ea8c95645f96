// The measuring window of the press-measuring plug-in: the window base with the layout choice,
// the instrument connection, the run buttons and the list of measurement files written.
#pragma once

#include <string>
#include <vector>

#include "CCVMeasureBase.h"

class QComboBox;

namespace Measure {

class CCVMeasureFrame : public CCVMeasureBase {
public:
    enum MeasureState {
        NoConnection = 0,
        NoLayout = 1,
        ReadyToMeasure = 2,
        Measuring = 3,
        Paused = 4,
        Stopped = 5,
        MeasurementDone = 6,
        MeasurementLoaded = 7
    };

    // None of the three is owned.
    CCVMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler, CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                    CorvaneCalculator::CVCALC_CMeasurement* measurement);
    ~CCVMeasureFrame() override;

    CVMeasureFrameResultType getCVMeasureResult() const override;
    // The window's measurement files replace the list's contents; then the result.
    virtual CVMeasureFrameResultType getCVMeasureResult(std::vector<std::string>& files) const;
    // A count of 0 or more becomes the measurement count; the file list is emptied.
    virtual void resetMeasurementsList(int count);

protected:
    int init() override;
    int initAllControlls() override;
    int initSignals() override;
    // "From Setup": the active setup's own layout; any other name: the base's operation.
    int CreateDesiredCGATSFromLayout(const std::string& layoutFileName, int options,
                                     CorvaneCalculator::CVCALC_TCGats** desired) override;
    // The base's load; on success the loaded file's temporary entry becomes the current layout
    // and the state MeasurementLoaded. A failure is shown in a message box and changes neither.
    int LoadCGATSAsMeasurement(const char* fileName) override;
    virtual int layoutWindow();
    virtual std::string GetLayoutNameFullPath(const std::string& entry) const;
    virtual int ReloadMeasurementWithInkMappedLayout();
    virtual void enableControlls(bool enable);
    virtual int loadCGATSLayouts();
    virtual void SetMeasureState(int state, const QString& text);

    // Makes the entry's desired values, exports them when asked, and activates the layout; a
    // failure is shown in a message box and the previous layout is selected again.
    void onLayoutSelectionChanged(int index);
    void onExitResults(bool);
    void onExitCancel(bool);

    QComboBox* mLayoutComboBox;
    QPushButton* mConnectButton;
    QLabel* mConnectionLabel;
    QPushButton* mStartButton;
    QPushButton* mPauseButton;
    QPushButton* mStopButton;
    QPushButton* mExitOkButton;
    QPushButton* mCancelButton;
    int mLastMessageKind;
    int mMeasureState;
    std::vector<std::string> mMeasurementFiles;
    int mMeasurementCount;
    std::string mTemporaryLayoutEntry;
    bool mConnected;

private:
    std::vector<std::shared_ptr<ScopedConnection>> mFrameConnections;
};

} // namespace Measure
