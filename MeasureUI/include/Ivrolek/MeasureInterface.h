// The process-wide bridge between the user-interface side and one patch sequencer: binds a
// layout and a model, runs the measuring loop on a thread of its own and turns device messages,
// progress and run ends into in-process signals on the GUI thread. The meter and the measuring
// controller are its callers.
#pragma once

#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <QObject>

#include <Ivrolek/Ivrolek_export.h>
#include <Ostrivo/Vocabulary.h>

class TCgats;

namespace Measure {

class Model;

// Continues the device layer's message numbers.
enum Message : int {
    MessageError = 0,
    MessagePositioning = 1,
    MessageMeasuring = 2,
    MessagePlacePage = 3,
    MessageFirstReferencePoint = 4,
    MessageSecondReferencePoint = 5,
    MessageThirdReferencePoint = 6,
    MessageMeasureRow = 7,
    MessageConnecting = 8,
    MessageCalibrating = 9,
    MessageCalibrationWaiting = 10,
    MessagePaperCalibrationWaiting = 11,
    MessageCanceling = 12,
    MessageCanceled = 13,
    MessagePausing = 14,
    MessagePaused = 15,
    MessageRowFinished = 16,
    MessageMeasured = 17,
    MessageInformation = 18
};

class IVROLEK_EXPORT MeasureInterface : public QObject {
    Q_OBJECT

public:
    // The device waits for the operator.
    boost::signals2::signal<void(Message)> signalWaiting;
    boost::signals2::signal<void(Message, std::string)> signalMessage;
    boost::signals2::signal<void(int)> signalProgress;
    // The run stopped, paused or ended.
    boost::signals2::signal<void(Message, std::string)> signalStopped;
    boost::signals2::signal<void()> signalMeasureStart;

    // Built on the first call (from the GUI thread); never deleted.
    static MeasureInterface& instance();

    // Binds a layout and a model (null: one made from the layout); simulated may be null.
    // 0, or -1 when not connected, already bound, the model is unusable or no sequencer is made.
    int initialize(const std::string& layout, std::shared_ptr<Model> model, const TCgats* simulated);
    bool initialized() const;
    bool measuring() const;
    // Starts a run, or resumes one that waits.
    void start();
    // Only tables and XY strip readers pause; the loop pauses at its next row end.
    void pause();
    void cancel();
    // Ends a run, joins the measuring thread and releases the sequencer. Called on the
    // measuring thread it does not join (the thread leaves on its own).
    void stop();
    // Ignored while the measuring thread runs or nothing is bound.
    void setPage(unsigned int page);
    unsigned int currentSample() const;
    // While the measuring thread runs the loop moves there at its next decision point.
    void moveToSample(unsigned int sample);
    bool tableMeter() const;

    // The device-layer subscribers: they only emit the thread signals.
    static void onDeviceMessage(Ostrivo::MIFMessage message, std::string text, bool waitForOk);
    static void onDeviceProgress(int percentage);

signals:
    void threadSignalMessageCallback(int inMessageCode, std::string inMessage, bool inWaitForOk);
    void threadSignalProgressCallback(int percentage);
    void threadSignalMeasurementStopped(int message, std::string text);
    void threadSignalMeasureStart();

private slots:
    void threadSlotMessageCallback(int inMessageCode, std::string inMessage, bool inWaitForOk);
    void threadSlotProgressCallback(int percentage);
    void threadSlotMeasurementStopped(int message, std::string text);
    void threadSlotMeasureStart();

private:
    MeasureInterface();
    ~MeasureInterface() override;
    struct State;
    State& state() const;
    void run();

    boost::signals2::scoped_connection m_messageConnection;
    boost::signals2::scoped_connection m_progressConnection;
};

} // namespace Measure
