// The measuring controller. Every step re-enters start from the handler of the previous step's
// result: connect, activate, calibrate, measure.
#include "Ivrolek/Controller.h"

#include <utility>

#include "Ivrolek/Meter.h"
#include "Ivrolek/Model.h"
#include "Ivrolek/Sample.h"
#include "Ivrolek/View.h"

namespace Measure {

Controller::Controller(std::string layout, View* view, std::shared_ptr<Model> model)
    : m_layout(std::move(layout)), m_view(view), m_model(std::move(model))
{
}

Controller::~Controller()
{
    deactivate();
    m_connectionComplete.disconnect();
    m_calibrationWaiting.disconnect();
    m_paperCalibrationWaiting.disconnect();
    m_calibrationComplete.disconnect();
    // A view subscription made by setView while inactive ends here too.
    m_viewSelection.disconnect();
    m_dummyMeasurements.reset();
    m_model.reset();
}

bool Controller::anyControllerActive() { return MeasureInterface::instance().initialized(); }

int Controller::activate()
{
    if (!m_view || m_view->error() != View::NoError) {
        message(MessageError, "No View connected.");
        return -1;
    }
    if (m_active)
        return 0;
    if (anyControllerActive()) {
        message(MessageError, "Another part of the application is already using the spectrophotometer.");
        return -1;
    }
    MeasureInterface& mi = MeasureInterface::instance();
    if (mi.initialize(m_layout, m_model, m_dummyMeasurements.get()) != 0) {
        message(MessageError, "An error occurred while initializing the measure interface.");
        return -1;
    }
    m_waiting = mi.signalWaiting.connect([this](Message m) { onSignalWaiting(m); });
    m_message = mi.signalMessage.connect([this](Message m, std::string text) { onSignalMessage(m, text); });
    m_progress = mi.signalProgress.connect([this](int percent) { onSignalProgress(percent); });
    m_stopped = mi.signalStopped.connect([this](Message m, std::string text) { onSignalStopped(m, text); });
    m_view->setSelectOnDataChanged(true);
    m_view->setGreyOutMode(View::GreyOutUnmeasured);
    m_view->setSelectionUnit(View::SelectRow);
    m_view->selectRow(0);
    mi.setPage(m_view->page());
    subscribeView();
    m_active = true;
    return 0;
}

void Controller::deactivate()
{
    if (!m_active)
        return;
    m_viewSelection.disconnect();
    m_waiting.disconnect();
    m_message.disconnect();
    m_progress.disconnect();
    m_stopped.disconnect();
    Meter& meter = Meter::instance();
    MeasureInterface& mi = MeasureInterface::instance();
    if (meter.calibrating())
        meter.cancelCalibration();
    else
        mi.cancel();
    if (mi.initialized())
        mi.stop();
    m_active = false;
}

void Controller::start()
{
    if (m_view) {
        m_view->setSelectionMode(View::SelectionOff);
        m_view->setShowSelection(false);
    }
    m_state = StateRunning;
    Meter& meter = Meter::instance();
    if (!meter.connected()) {
        buttons(false, false, false);
        m_connectionComplete = meter.signalConnectionComplete.connect(
            [this](bool success, std::string error) { onSignalConnectionComplete(success, error); });
        message(MessageConnecting, "");
        meter.connect(false);
        return;
    }
    if (!m_active && activate() != 0) {
        m_state = StateStopped;
        return;
    }
    buttons(false, false, false);
    if (!meter.calibrated(true)) {
        message(MessageCalibrating, "");
        if (meter.calibrating()) {
            meter.continueCalibration();
        } else {
            m_calibrationWaiting =
                meter.signalCalibrationWaiting.connect([this](std::string text) { onSignalCalibrationWaiting(text); });
            m_paperCalibrationWaiting =
                meter.signalPaperCalibrationWaiting.connect([this] { onSignalPaperCalibrationWaiting(); });
            m_calibrationComplete = meter.signalCalibrationComplete.connect(
                [this](bool success, std::string error) { onSignalCalibrationComplete(success, error); });
            meter.calibrate(true);
        }
        return;
    }
    MeasureInterface::instance().start();
}

void Controller::pause()
{
    if (!m_active && activate() != 0)
        return;
    buttons(false, false, false);
    message(MessagePausing, "");
    MeasureInterface::instance().pause();
}

void Controller::stop()
{
    if (!m_active && activate() != 0)
        return;
    buttons(false, false, false);
    message(MessageCanceling, "");
    Meter& meter = Meter::instance();
    if (meter.calibrating())
        meter.cancelCalibration();
    else
        MeasureInterface::instance().cancel();
}

void Controller::setView(View* view)
{
    if (!view || view->error() != View::NoError)
        return;
    if (m_view) {
        m_viewSelection.disconnect();
        View& old = *m_view;
        view->setPage(old.page());
        view->setSelectionMode(old.selectionMode());
        view->setShowSelection(old.showSelection());
        view->selectSample(old.selectedSample(), false, true);
        view->setGreyOutMode(old.greyOutMode());
        view->setSelectionUnit(old.selectionUnit());
        view->showPositioningMarker(old.positioningMarker());
        view->setSelectOnDataChanged(old.selectOnDataChanged());
    }
    m_view = view;
    subscribeView();
}

void Controller::setPage(unsigned int page)
{
    if (m_state == StateRunning || m_state == StateWaiting)
        return;
    if (m_view) {
        m_view->setPage(page);
        m_view->selectRow(0);
    }
    // Ignored by the measure interface while its thread runs (a paused run keeps its page).
    MeasureInterface::instance().setPage(page);
}

void Controller::setDummyMeasurements(std::shared_ptr<TCgats> measurements)
{
    m_dummyMeasurements = std::move(measurements);
}

void Controller::enterMeasuredState()
{
    if (m_state != StateStopped && m_state != StateMeasured)
        stop();
    markerOff();
    finishPage();
}

void Controller::buttons(bool start, bool pause, bool stop) { signalEnableMeasurementButtons(start, pause, stop); }

void Controller::message(Message value, const std::string& text) { signalMeasurementMessage(value, text); }

void Controller::markerOff()
{
    if (m_view)
        m_view->showPositioningMarker(View::MarkerHidden);
}

void Controller::finishPage()
{
    m_state = StateMeasured;
    if (m_view && m_view->page() + 1 >= m_view->nrPages())
        deactivate();
    buttons(true, false, false);
    if (m_view) {
        m_view->setSelectionMode(View::SelectionOff);
        m_view->setShowSelection(false);
    }
    message(MessageMeasured, "");
}

void Controller::subscribeView()
{
    m_viewSelection =
        m_view->signalSelectionChanged.connect([this](unsigned int sample) { onSignalViewSelectionChanged(sample); });
}

void Controller::setEnableRowSelection(bool on)
{
    if (!m_view)
        return;
    if (!on) {
        m_view->setSelectionMode(View::SelectionOff);
        m_view->setShowSelection(false);
        return;
    }
    m_view->setSelectionMode(View::SelectionClick);
    unsigned int sample = m_view->selectedSample();
    if (sample == Sample::invalidNr()) {
        sample = MeasureInterface::instance().currentSample();
        if (sample == Sample::invalidNr())
            sample = 0;
    }
    m_view->selectSample(sample, false, true);
    // The sequencer follows the selection.
    m_view->signalSelectionChanged(sample);
    m_view->setShowSelection(true);
}

void Controller::onSignalConnectionComplete(bool success, std::string error)
{
    m_connectionComplete.disconnect();
    if (success) {
        start();
        return;
    }
    m_state = StateStopped;
    buttons(true, false, false);
    message(MessageError, error);
}

void Controller::onSignalCalibrationWaiting(std::string text)
{
    m_state = StateWaiting;
    message(MessageCalibrationWaiting, text);
    buttons(true, false, true);
}

void Controller::onSignalPaperCalibrationWaiting()
{
    m_state = StateWaiting;
    message(MessagePaperCalibrationWaiting, "");
    buttons(false, false, true);
}

void Controller::onSignalCalibrationComplete(bool success, std::string error)
{
    m_calibrationWaiting.disconnect();
    m_paperCalibrationWaiting.disconnect();
    m_calibrationComplete.disconnect();
    if (success) {
        start();
        return;
    }
    m_state = StateStopped;
    buttons(true, false, false);
    message(MessageError, error);
}

void Controller::onSignalWaiting(Message value)
{
    if (!m_active && activate() != 0)
        return;
    m_state = StateWaiting;
    View::MarkerPosition marker;
    switch (value) {
    case MessagePlacePage: marker = View::MarkerAll; break;
    case MessageFirstReferencePoint: marker = View::MarkerTopLeft; break;
    case MessageSecondReferencePoint: marker = View::MarkerTopRight; break;
    case MessageThirdReferencePoint: marker = View::MarkerBottomRight; break;
    default: message(MessageError, "Measure interface Communication error."); return;
    }
    message(value, "");
    if (m_view)
        m_view->showPositioningMarker(marker);
    buttons(true, false, true);
}

void Controller::onSignalMessage(Message value, std::string text)
{
    switch (value) {
    case MessagePositioning:
        message(value, "");
        buttons(false, false, false);
        markerOff();
        break;
    case MessageMeasuring:
        message(value, "");
        buttons(false, MeasureInterface::instance().tableMeter(), true);
        markerOff();
        break;
    case MessageMeasureRow:
        buttons(true, false, false);
        message(value, "");
        setEnableRowSelection(true);
        break;
    case MessageRowFinished: message(value, ""); break;
    default: message(value, text); break;
    }
}

void Controller::onSignalProgress(int percent) { signalProgress(percent); }

void Controller::onSignalStopped(Message value, std::string text)
{
    markerOff();
    switch (value) {
    case MessageError:
    case MessageCanceled:
        m_state = StateStopped;
        setEnableRowSelection(true);
        buttons(true, false, false);
        message(value, text);
        break;
    case MessagePaused:
        m_state = StatePaused;
        setEnableRowSelection(true);
        buttons(true, false, true);
        message(value, text);
        break;
    case MessageMeasured: finishPage(); break;
    default: break;
    }
}

void Controller::onSignalViewSelectionChanged(unsigned int sample)
{
    // Only the controller that holds the measure interface moves its sequencer.
    if (m_active)
        MeasureInterface::instance().moveToSample(sample);
}

} // namespace Measure
