// The measuring loop and its hand-shake with the GUI thread. Only the measuring thread drives
// the sequencer while it runs; the GUI thread hands it requests through the shared state.
#include "Ivrolek/MeasureInterface.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include <boost/thread/thread.hpp>
#include <QMetaType>

#include <Colvarin/MeasurementFiles.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/Message.h>
#include <Ostrivo/MeterFunctions.h>

#include "Ivrolek/Measurement.h"
#include "Ivrolek/Meter.h"
#include "Ivrolek/Model.h"
#include "Ivrolek/Sample.h"

#include "ErrorLog.h"

namespace Measure {
namespace {

// What the operator decided while the loop waits.
enum class MeasuringDecision { None, Resume, Cancel };

constexpr int kNoMove = -1;

void silentDisplayCallback(const char*, int) {}

std::string meterErrorAndNumber(int* number)
{
    int n = 0;
    std::string text = TCMS_MeterGetError(&n);
    if (number)
        *number = n;
    return text;
}

bool tableOrXYStrip(int meterClass)
{
    return meterClass == Ostrivo::MeterClassTable || meterClass == Ostrivo::MeterClassXYStripReader;
}

} // namespace

struct MeasureInterface::State {
    bool once = false;
    std::atomic<bool> running{false};
    std::atomic<bool> paused{false};
    unsigned int page = 0;
    std::mutex mutex;
    std::condition_variable wake;
    MeasuringDecision decision = MeasuringDecision::None;
    std::atomic<int> pendingMove{kNoMove};
    boost::thread thread;
    std::shared_ptr<Model> model;
    TMIFPtr sequencer;
};

MeasureInterface::MeasureInterface() = default;
MeasureInterface::~MeasureInterface() = default;

MeasureInterface& MeasureInterface::instance()
{
    static MeasureInterface* mi = new MeasureInterface;
    return *mi;
}

MeasureInterface::State& MeasureInterface::state() const
{
    static State s;
    return s;
}

int MeasureInterface::initialize(const std::string& layout, std::shared_ptr<Model> model, const TCgats* simulated)
{
    State& s = state();
    if (!Meter::instance().connected() || s.sequencer)
        return -1;
    std::shared_ptr<Model> reference;
    {
        // Made from the layout the caller's model was made from: that one reported its faults.
        std::optional<QuietErrors> quiet;
        if (model)
            quiet.emplace();
        reference = Model::newFromLayout(layout, std::string());
    }
    if (model && (model->error() != 0 || !model->compatibleWith(reference)))
        return -1;
    if (!model && (!reference || reference->error() != 0))
        return -1;
    TMIFPtr sequencer = TCMS_MIFNew(layout.c_str(), false, simulated);
    if (!sequencer)
        return -1;
    Meter::instance().setListenForMeasurement(false);
    s.sequencer = std::move(sequencer);
    s.model = model ? std::move(model) : reference;
    s.page = 0;
    s.pendingMove = kNoMove;
    m_messageConnection = Ostrivo::Message::signal.connect(&MeasureInterface::onDeviceMessage);
    m_progressConnection = Ostrivo::Message::signalProgress.connect(&MeasureInterface::onDeviceProgress);
    if (!s.once) {
        qRegisterMetaType<std::string>("std::string");
        QObject::connect(this, SIGNAL(threadSignalMessageCallback(int,std::string,bool)), this,
                         SLOT(threadSlotMessageCallback(int,std::string,bool)));
        QObject::connect(this, SIGNAL(threadSignalProgressCallback(int)), this,
                         SLOT(threadSlotProgressCallback(int)));
        QObject::connect(this, SIGNAL(threadSignalMeasurementStopped(int,std::string)), this,
                         SLOT(threadSlotMeasurementStopped(int,std::string)));
        QObject::connect(this, SIGNAL(threadSignalMeasureStart()), this, SLOT(threadSlotMeasureStart()));
        sfm_set_display_callback(&silentDisplayCallback);
        s.once = true;
    }
    return 0;
}

bool MeasureInterface::initialized() const { return static_cast<bool>(state().sequencer); }

bool MeasureInterface::measuring() const
{
    boost::thread& t = state().thread;
    return t.joinable() && !t.try_join_for(boost::chrono::microseconds(1));
}

void MeasureInterface::start()
{
    State& s = state();
    if (!s.sequencer)
        return;
    if (measuring()) {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.running = true;
            s.paused = false;
            s.decision = MeasuringDecision::Resume;
        }
        s.wake.notify_all();
        TCMS_MIFContinue(s.sequencer);
        return;
    }
    s.thread = boost::thread([this] { run(); });
}

void MeasureInterface::pause()
{
    State& s = state();
    if (!tableMeter())
        return;
    s.running = false;
    s.paused = true;
}

void MeasureInterface::cancel()
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.running = false;
        s.paused = false;
        s.decision = MeasuringDecision::Cancel;
    }
    s.wake.notify_all();
    TCMS_MIFCancel(s.sequencer);
}

void MeasureInterface::stop()
{
    State& s = state();
    if (s.thread.get_id() == boost::this_thread::get_id()) {
        // The loop notices the cancel and leaves; the next start or stop joins its handle.
        cancel();
    } else if (measuring()) {
        cancel();
        s.thread.join();
    }
    s.sequencer.reset();
    m_messageConnection.disconnect();
    m_progressConnection.disconnect();
}

void MeasureInterface::setPage(unsigned int page)
{
    State& s = state();
    if (s.sequencer && !measuring())
        s.page = page;
}

unsigned int MeasureInterface::currentSample() const
{
    const State& s = state();
    if (!s.sequencer)
        return Sample::invalidNr();
    // Before its first move the sequencer is on no sample (-1).
    const int current = TCMS_MIFGetCurrentSample(s.sequencer);
    return current < 0 ? Sample::invalidNr() : static_cast<unsigned int>(current);
}

void MeasureInterface::moveToSample(unsigned int sample)
{
    State& s = state();
    if (!s.sequencer || sample == Sample::invalidNr())
        return;
    if (measuring()) {
        s.pendingMove = static_cast<int>(sample);
        return;
    }
    if (static_cast<int>(sample) != TCMS_MIFGetCurrentSample(s.sequencer))
        TCMS_MIFMoveToSample(s.sequencer, static_cast<int>(sample), false);
}

bool MeasureInterface::tableMeter() const { return tableOrXYStrip(Meter::instance().meterClass()); }

void MeasureInterface::onDeviceMessage(Ostrivo::MIFMessage message, std::string text, bool waitForOk)
{
    emit instance().threadSignalMessageCallback(message, text, waitForOk);
}

void MeasureInterface::onDeviceProgress(int percentage) { emit instance().threadSignalProgressCallback(percentage); }

void MeasureInterface::threadSlotMessageCallback(int inMessageCode, std::string inMessage, bool inWaitForOk)
{
    if (inWaitForOk)
        signalWaiting(static_cast<Message>(inMessageCode));
    else
        signalMessage(static_cast<Message>(inMessageCode), inMessage);
}

void MeasureInterface::threadSlotProgressCallback(int percentage) { signalProgress(percentage); }

void MeasureInterface::threadSlotMeasurementStopped(int message, std::string text)
{
    signalStopped(static_cast<Message>(message), text);
}

void MeasureInterface::threadSlotMeasureStart() { signalMeasureStart(); }

void MeasureInterface::run()
{
    State& s = state();
    const TMIFPtr mif = s.sequencer;
    const std::shared_ptr<Model> model = s.model;
    const unsigned int page = s.page;
    Meter& meter = Meter::instance();
    const int meterClass = meter.meterClass();
    const bool table = meterClass == Ostrivo::MeterClassTable;
    const bool swing = meter.meterType() == BarbieriSwing;
    s.pendingMove = kNoMove;

    auto end = [this](int value, const std::string& text) { emit threadSignalMeasurementStopped(value, text); };
    auto notice = [this](int value, const std::string& text) { emit threadSignalMessageCallback(value, text, false); };
    bool patchSwitch = false;
    auto endPatchSwitch = [&] {
        if (!patchSwitch)
            return;
        patchSwitch = false;
        notice(MessageInformation, std::string());
        TCMS_MIFMeterSetMeasurementMode(mif, Ostrivo::MIFMeasurementModeScan);
    };
    // Reports the pause and waits for a decision; a cancel that came first skips the wait.
    auto waitForOperator = [&](const std::string& text) {
        std::unique_lock<std::mutex> lock(s.mutex);
        endPatchSwitch();
        if (!s.running && !s.paused)
            return;
        s.decision = MeasuringDecision::None;
        end(MessagePaused, text);
        s.wake.wait(lock, [&s] { return s.decision != MeasuringDecision::None; });
    };

    emit threadSignalMeasureStart();
    bool firstPass = true;
    bool patchRun = false;
    s.running = true;
    if (swing)
        notice(MessagePlacePage, std::string());
    TCMS_MIFMeterSetMeasurementMode(mif, Ostrivo::MIFMeasurementModeScan);
    if (model) {
        TCMS_MIFMeterSetMeasurementMode(mif, model->measureMode());
        patchRun = model->measureMode() == Ostrivo::MIFMeasurementModePatch;
    }
    if (table && TCMS_MIFMoveToTableStart(mif, static_cast<int>(page), true) != 0)
        return end(MessageError, "Positioning error.");
    TCMS_MIFMeterSetHomePositionOnErrorPolicy(mif, false);

    for (;;) {
        const int move = s.pendingMove.exchange(kNoMove);
        if (move != kNoMove && move != TCMS_MIFGetCurrentSample(mif))
            TCMS_MIFMoveToSample(mif, move, false);
        const int r = TCMS_MIFMoveToNextSample(mif);
        if (r == TMeasureInterFace::kMoveCancelled)
            return end(MessageCanceled, std::string());
        if (r == TMeasureInterFace::kMoveCalibrationFailed || r == TMeasureInterFace::kMoveFailed) {
            // An instrument without an error of its own still has a text ("No error").
            int number = 0;
            const std::string text = meterErrorAndNumber(&number);
            return end(MessageError, number == 0 || text.empty() ? std::string("Positioning error.") : text);
        }
        if (r < 0)
            break;

        if (firstPass && tableOrXYStrip(meterClass) && model &&
            model->pageHasMeasurements(static_cast<int>(page), Measured, false)) {
            TCMS_MIFStop(mif);
            s.running = false;
            s.paused = true;
            waitForOperator(std::string());
            if (!s.running) {
                TCMS_MIFStop(mif);
                return end(MessageCanceled, std::string());
            }
        }
        firstPass = false;

        if (TCMS_MIFGetCurrentCoord(mif).empty())
            return end(MessageError, "Error getting current coordinates.");
        const std::shared_ptr<TOneMeasurement> m = TCMS_MIFMeasCurrentNew(mif, false);
        const int current = TCMS_MIFGetCurrentSample(mif);

        if (!m) {
            if (!s.running && !s.paused) {
                TCMS_MIFStop(mif);
                return end(MessageCanceled, std::string());
            }
            int number = 0;
            const std::string instrumentText = meterErrorAndNumber(&number);
            if (!s.paused && !patchSwitch && table && number == 134) {
                TCMS_MIFMeterSetMeasurementMode(mif, Ostrivo::MIFMeasurementModePatch);
                notice(MessageInformation, "Error measuring row, switching to patch mode");
                patchSwitch = true;
            } else {
                const std::string text = s.paused ? std::string() : instrumentText;
                TCMS_MIFStop(mif);
                if (tableOrXYStrip(meterClass)) {
                    s.running = false;
                    s.paused = true;
                }
                waitForOperator(text);
            }
            if (!s.running) {
                TCMS_MIFStop(mif);
                return end(MessageCanceled, std::string());
            }
            TCMS_MIFMoveToSample(mif, TCMS_MIFGetCurrentSample(mif), false);
            continue;
        }

        Measurement measurement;
        measurement.setMeasurement(m, std::string());
        if (!model || model->addMeasurement(static_cast<unsigned int>(current), Measured, measurement, true,
                                            std::string()) != 0) {
            if (swing)
                break;
            return end(MessageError, "Error processing measurement.");
        }
        const bool rowEnd = TCMS_MIFIsLastPatchOfRow(mif) != 0;
        if (rowEnd || patchSwitch) {
            if (rowEnd)
                notice(MessageRowFinished, std::string());
            if (!s.running) {
                TCMS_MIFStop(mif);
                if (s.paused)
                    waitForOperator(std::string());
                if (!s.running)
                    return end(MessageCanceled, "Measurement canceled.");
                TCMS_MIFMoveToSample(mif, TCMS_MIFGetCurrentSample(mif), false);
                if (!s.running)
                    return end(MessageCanceled, "Measurement canceled.");
            }
            notice(MessageMeasuring, std::string());
            if (rowEnd)
                endPatchSwitch();
        }
        if (TCMS_MIFIsLastPatchOfTable(mif) != 0)
            break;
    }

    if (patchRun) {
        notice(MessageInformation, std::string());
        TCMS_MIFMeterSetMeasurementMode(mif, Ostrivo::MIFMeasurementModeScan);
    }
    TCMS_MIFMeterSetHomePositionOnErrorPolicy(mif, true);
    end(MessageMeasured, std::string());
}

} // namespace Measure
