// The automatic measuring panel: connects the spectrophotometer through the process-wide meter,
// offers chart layouts in a combo box, drives a run through a measuring controller, shows the
// controller's messages, and writes and reports each finished measurement to its listener.
// Lives on the GUI thread; every failure is recorded in the curve set's error handler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include <QMetaObject>
#include <QString>

#include <Ivrolek/MeasureInterface.h>
#include <Ubrisset/HVNAutoMeasureBase.h>
#include <Ubrisset/HVNAutoMeasureFrameListener.h>

class QComboBox;
class TCgats;

namespace Measure {

class Controller;

namespace Panel {
struct Shown;
struct ShownParts;
} // namespace Panel

class UBRISSET_EXPORT HVNAutoMeasureFrame : public HVNAutoMeasureBase {
public:
    enum MeasureState : int {
        NoConnection = 0,
        NoLayout = 1,
        ReadyToMeasure = 2,
        MeasureError = 3,
        Measuring = 4,
        Paused = 5,
        MeasurementDone = 6,
        MeasurementLoaded = 7,
        ExistingMeasurementLoaded = 8
    };

    // The combo entry whose desired values come from the curve set's active setup.
    static const char* const kLayoutFromSetup;
    static const char* const kProfileFromSetup;

    using Charts = std::vector<std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>>;
    // Turns a copy of the desired values into what a simulated meter reads from the chart.
    using SimulatedPrint = std::function<void(TCgats& values)>;

    // Layouts "From Setup" and the curve set's layout files; feedback panels beside the view.
    HVNAutoMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                        CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                        CorvaneCalculator::CVCALC_CMeasurement* measurement);
    // Every entry of the folder is offered as a layout.
    HVNAutoMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                        CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                        CorvaneCalculator::CVCALC_CMeasurement* measurement, const std::string& layoutFolder,
                        bool feedbackArrangement, bool patchMode);
    // The given charts (shared, never changed) are offered, by the names they carry.
    HVNAutoMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                        CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                        CorvaneCalculator::CVCALC_CMeasurement* measurement, const Charts& charts,
                        bool feedbackArrangement, bool patchMode);
    // Releases the controller, unsubscribes from the meter and disconnects the instrument.
    ~HVNAutoMeasureFrame() override;

    void setEnableLayoutsCombobox(bool on);
    // Takes effect at the next view set-up.
    void setEnableMouseHoverValues(bool on);
    // Stops a running measurement; in any other state (paused included) nothing happens.
    void stopMeasuring();
    // Not owned; null allowed.
    void setEventsListener(HVNAutoMeasureFrameListener* listener);
    // The path without extension of finished measurements; empty: the private temporary folder.
    void setMeasurementsBaseFileName(const std::string& baseFileName);
    // A simulated meter reads the desired values through print (empty: as they are), from the
    // layout active now and from every layout activated later.
    void setSimulatedPrint(SimulatedPrint print);

    // As the base answers.
    CVMeasureFrameResultType getCVMeasureResult() const override;
    // The list becomes the frame's measurement files; then the result above.
    virtual CVMeasureFrameResultType getCVMeasureResult(std::vector<std::string>& files) const;
    // Loads a measurement file registered earlier: counted and listed, not written or reported.
    // Always true.
    virtual bool LoadExistingMeasurement(const char* fileName);
    // Empties the file list; a count of 0 or more numbers the next file.
    virtual void resetMeasurementsList(int count);
    // Takes a file that the listener refuses out of the file list (the count keeps numbering
    // on). Called from the listener for the file just written, the frame shows again what it
    // showed before that run or load once the listener returns.
    void withdrawMeasurement(const std::string& fileName);

protected:
    int initAllControlls() override;
    int initSignals() override;
    // The base's display, remembering the sample shown.
    void setDisplay(int sampleNr) override;
    // Loads a file (null: the operator chooses) and writes it as a new measurement. Always 0.
    int LoadCGATSAsMeasurement(const char* fileName) override;

    virtual int initMemberVars();
    virtual int layoutWindow();
    virtual int GetLayoutNameFullPath(const std::string& name, std::string& fullPath);
    // 0 when the layout is active, else a negative event number.
    virtual int activeateLayout(const std::string& layoutName,
                                std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> desired,
                                const std::string& desiredName);
    // The base's load of a measured file; a failure is shown in a message box and cleared.
    // Refused while the frame shows a measurement, the frame shows that measurement again.
    virtual int loadCGATS(const char* fileName);
    virtual void ReloadMeasurementWithInkMappedLayout(const char* fileName);
    virtual void enableControlls(bool on);
    virtual int loadCGATSLayouts();
    // Sets the buttons, the combo box and the message label for the state; returns the state.
    virtual MeasureState SetMeasureState(MeasureState state, const QString& text);

    MeasureState GetMeasureState() const { return mMeasureState; }
    // Writes and reports the current measurement: 0 or the failed write's event number.
    int OnMeasurementDone();

    void onConnect();
    void onSignalConnectionComplete(bool ok, const std::string& text);
    void onMeasureStart();
    void onMeasurePause();
    void onMeasureStop();
    void onSignalEnableMeasurementButtons(bool start, bool pause, bool stop);
    void onSignalMeasurementMessage(Message kind, const std::string& text);
    void onExitResults();
    void onExitCancel();
    void onLayoutSelectionChanged(int index);
    bool selectedLayoutChangedFile(int index, const std::string& name);
    bool selectedLayoutChangedCGats(int index, const std::string& name);
    void setupViewPane();

    QComboBox* mLayoutCombo;
    QPushButton* mConnectButton;
    QLabel* mConnectionLabel;
    QPushButton* mStartButton;
    QPushButton* mPauseButton;
    QPushButton* mStopButton;
    QPushButton* mFrameOkButton;
    QPushButton* mCancelButton;
    std::shared_ptr<Measure::Controller> mController;
    int mLastMessageKind;
    MeasureState mMeasureState;
    std::vector<std::string> mMeasurementFiles;
    int mMeasurementCount;
    std::string mTemporaryLayoutEntry;
    bool mConnected;
    std::string mMeasurementsBaseFileName;
    std::string mLayoutFolder;
    HVNAutoMeasureFrameListener* mListener;
    bool mFeedbackArrangement;
    bool mLayoutsComboEnabled;
    bool mMouseHoverValues;
    bool mPatchMode;
    Charts mCharts;
    bool mLayoutsFromFiles;

private:
    // What the frame shows: kept before a file is loaded and before a run starts, and shown
    // again when the listener refuses the measurement written after it, or when the frame
    // refuses the file while it shows a chart.
    Panel::Shown shown(bool withValues);
    Panel::ShownParts shownParts();
    // The states in which the frame shows a measurement: a finished run, a loaded or a stored file.
    static bool showsMeasurement(MeasureState state);
    void showAgain(const Panel::Shown& before);
    // After the state change that wrote a measurement: shows before again when the listener
    // withdrew the file written.
    void showAgainWhenWithdrawn(const Panel::Shown& before);

    void initFrame();
    // The counted message: how many measurement files the frame holds.
    void showCountedMessage();
    void disconnectController();
    void errorBox(const QString& text);
    // The entry index whose text equals text, -1 when none.
    int comboIndexOf(const QString& text) const;
    // The desired values as the simulated print makes them.
    std::shared_ptr<TCgats>
    simulatedValues(const std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>& desired) const;

    boost::signals2::connection mMeterConnection;
    boost::signals2::connection mButtonsConnection;
    boost::signals2::connection mMessageConnection;
    QMetaObject::Connection mComboConnection;
    SimulatedPrint mSimulatedPrint;
    // What the frame showed when the current run started.
    std::unique_ptr<Panel::Shown> mBeforeRun;
    // The file the last write produced, while the listener has it; and whether it withdrew it.
    std::string mWrittenFile;
    bool mWrittenWithdrawn = false;
    // The sample whose values the feedback panels show, -1 before the first.
    int mDisplayedSample = -1;
};

} // namespace Measure
