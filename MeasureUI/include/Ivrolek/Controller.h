// The measuring controller of one chart: turns the operator's start, pause and stop into the next
// step (connect, calibrate, bind the measure interface, measure, resume, cancel), follows the
// meter and the measure interface, and keeps the chart view's selection, grey-out, markers and
// page in step. Runs entirely on the GUI thread.
#pragma once

#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/MeasureInterface.h>

class TCgats;

namespace Measure {

class Model;
class View;

class IVROLEK_EXPORT Controller {
public:
    enum State : int {
        StateIdle = 0,
        StateRunning = 1,
        StateWaiting = 2,
        StatePaused = 3,
        StateStopped = 4,
        StateMeasured = 5
    };

    // start enabled, pause enabled, stop enabled
    boost::signals2::signal<void(bool, bool, bool)> signalEnableMeasurementButtons;
    boost::signals2::signal<void(Message, std::string)> signalMeasurementMessage;
    boost::signals2::signal<void(int)> signalProgress;

    Controller(std::string layout, View* view, std::shared_ptr<Model> model);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Some controller holds the measure interface.
    static bool anyControllerActive();
    bool active() const { return m_active; }
    // 0 when this controller now holds the measure interface, -1 (reported) otherwise.
    int activate();
    void deactivate();

    void start();
    void pause();
    void stop();

    // A null view or one in error changes nothing; the old view's settings carry over.
    void setView(View* view);
    // Ignored while running or waiting; the measure interface keeps its page while its run waits.
    void setPage(unsigned int page);
    // Handed to the measure interface on the next activation (simulated measurements).
    void setDummyMeasurements(std::shared_ptr<TCgats> measurements);
    void enterMeasuredState();
    State currentState() const { return m_state; }

private:
    void buttons(bool start, bool pause, bool stop);
    void message(Message value, const std::string& text);
    void markerOff();
    void setEnableRowSelection(bool on);
    void finishPage();
    void subscribeView();

    void onSignalConnectionComplete(bool success, std::string error);
    void onSignalCalibrationWaiting(std::string text);
    void onSignalPaperCalibrationWaiting();
    void onSignalCalibrationComplete(bool success, std::string error);
    void onSignalWaiting(Message message);
    void onSignalMessage(Message message, std::string text);
    void onSignalProgress(int percent);
    void onSignalStopped(Message message, std::string text);
    void onSignalViewSelectionChanged(unsigned int sample);

    bool m_active = false;
    std::string m_layout;
    View* m_view = nullptr;
    std::shared_ptr<Model> m_model;
    std::shared_ptr<TCgats> m_dummyMeasurements;
    State m_state = StateIdle;

    boost::signals2::scoped_connection m_connectionComplete;
    boost::signals2::scoped_connection m_calibrationWaiting;
    boost::signals2::scoped_connection m_paperCalibrationWaiting;
    boost::signals2::scoped_connection m_calibrationComplete;
    boost::signals2::scoped_connection m_waiting;
    boost::signals2::scoped_connection m_message;
    boost::signals2::scoped_connection m_progress;
    boost::signals2::scoped_connection m_stopped;
    boost::signals2::scoped_connection m_viewSelection;
};

} // namespace Measure
