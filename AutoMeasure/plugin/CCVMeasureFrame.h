// The measuring window of the press-measuring plug-in: the window base with the layout choice,
// the instrument connection, the run buttons and the list of measurement files written.
#pragma once

#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include <Ivrolek/MeasureInterface.h>

#include "CCVMeasureBase.h"
#include "PanelShown.h"

class QComboBox;

namespace Measure {

class Controller;

class CCVMeasureFrame : public CCVMeasureBase {
public:
    enum MeasureState {
        NoConnection = 0,
        NoLayout = 1,
        ReadyToMeasure = 2,
        MeasureError = 3,
        Measuring = 4,
        Paused = 5,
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
    // The base's load; then a new measuring controller for the layout, whose simulated table
    // returns the values of the layout file itself. 0, or the base's negative result.
    int loadLayout(const std::string& layoutName, const std::string& desiredName) override;
    // The base's load; on success the loaded file's temporary entry becomes the current layout
    // and the state MeasurementLoaded. A file refused while the window shows a chart (a layout,
    // a run or a loaded file) leaves the window showing that again, then a message box says why.
    int LoadCGATSAsMeasurement(const char* fileName) override;
    // The base's display, remembering the sample shown.
    void setDisplay(int sampleNr) override;
    virtual int layoutWindow();
    virtual std::string GetLayoutNameFullPath(const std::string& entry) const;
    // Loads the last measurement file back as a measurement (its ink-mapped layout) and makes
    // its temporary entry current. Always 0.
    virtual int ReloadMeasurementWithInkMappedLayout();
    virtual void enableControlls(bool enable);
    virtual int loadCGATSLayouts();
    virtual void SetMeasureState(int state, const QString& text);

    // Writes the current measurement into the private temporary folder: 0 or the failed
    // write's event number.
    int OnMeasurementDone();
    // After a finished run the old measurements are cleared first; "Patch Mode" picks the mode.
    void onMeasureStart(bool);
    void onMeasurePause(bool);
    void onMeasureStop(bool);
    void onSignalEnableMeasurementButtons(bool start, bool pause, bool stop);
    void onSignalMeasurementMessage(Message kind, const std::string& text);

    // Makes the entry's desired values, exports them when asked, and activates the layout; a
    // failure is shown in a message box and the previous layout is selected again.
    void onLayoutSelectionChanged(int index);
    // Asks the meter to reconnect without waiting; the answer comes as its notification.
    void onConnect(bool);
    void onSignalConnectionComplete(bool ok, const std::string& text);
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
    std::shared_ptr<Measure::Controller> mController;
    int mLastMessageKind;
    int mMeasureState;
    std::vector<std::string> mMeasurementFiles;
    int mMeasurementCount;
    std::string mTemporaryLayoutEntry;
    bool mConnected;

private:
    void disconnectController();
    // The controller measures for the window: its notifications reach the window's handlers.
    void useController(std::shared_ptr<Controller> controller);
    // The state's controls and message; write: a finished or loaded measurement is written.
    void applyState(int state, const QString& text, bool write);
    // What the window shows (a copy of the chart it holds), and showing it again.
    Panel::Shown shown();
    Panel::ShownParts shownParts();
    void showAgain(const Panel::Shown& before);
    // The loaded file's layout becomes the temporary entry, replacing the one before, and the
    // current entry, without an activation.
    void showTemporaryEntry();

    boost::signals2::scoped_connection mButtonsConnection;
    boost::signals2::scoped_connection mMessageConnection;
    std::vector<std::shared_ptr<ScopedConnection>> mFrameConnections;
    // The subscription to the meter's connection-complete notification while an attempt runs.
    boost::signals2::scoped_connection mConnectionComplete;
    // The sample whose values the feedback panels show, -1 before the first.
    int mDisplayedSample = -1;
};

} // namespace Measure
