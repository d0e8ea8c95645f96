// The meter's jobs run on Boost threads and reach the GUI thread only through queued Qt
// signals; the process-wide job state lives outside the object so a new meter starts clean.
#include "Ivrolek/Meter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <boost/thread/thread.hpp>
#include <QMetaType>

#include <Ostrivo/MeterFunctions.h>

#include "Ivrolek/MeasureInterface.h"

namespace Measure {
namespace {

// What the operator decided while a manual calibration waits.
enum class CalibrationDecision { None, Continue, Cancel };

struct MeterState {
    Meter* instance = nullptr;
    std::mutex connectMutex; // two jobs starting together connect the thread signals once
    bool threadSignalsConnected = false;
    std::mutex calibrationMutex;
    std::condition_variable calibrationWake;
    CalibrationDecision decision = CalibrationDecision::None;
    boost::thread connectionJob;
    boost::thread calibrationJob;
    boost::thread listeningJob;
    // Set by a connection or calibration job just before it reports its result: from then on
    // the job only leaves, so the GUI thread, reacting to the result, may start the next one.
    std::atomic<bool> connectionReported{false};
    std::atomic<bool> calibrationReported{false};
};

MeterState& meterState()
{
    static MeterState s;
    return s;
}

// Running: the handle refers to a thread that does not end within one microsecond.
bool running(boost::thread& job)
{
    return job.joinable() && !job.try_join_for(boost::chrono::microseconds(1));
}

// Running until it reported its result; a job that reported is joined (it is about to leave).
bool running(boost::thread& job, const std::atomic<bool>& reported)
{
    if (reported && job.joinable())
        job.join();
    return running(job);
}

void joinIfRunning(boost::thread& job)
{
    if (job.joinable())
        job.join();
}

std::string meterErrorText()
{
    int number = 0;
    return TCMS_MeterGetError(&number);
}

std::string text(const char* s)
{
    return s ? std::string(s) : std::string();
}

struct NamedType {
    MeterType type;
    const char* name;
};

// The exact names, in the order they are tried.
const NamedType kNames[] = {
    {GretagEyeOne, "Gretag EyeOne"},
    {GretagEyeOneIO, "Gretag EyeOne IO"},
    {BarbieriSwing, "Barbieri Swing"},
    {XRiteEXact, "X-Rite eXact"},
};

} // namespace

Meter::Meter() = default;

Meter::~Meter()
{
    MeterState& s = meterState();
    MeasureInterface& mi = MeasureInterface::instance();
    if (mi.initialized())
        mi.stop();
    m_measureStartConnection.disconnect();
    m_measureStoppedConnection.disconnect();
    setListenForMeasurement(false);
    if (running(s.connectionJob))
        joinIfRunning(s.connectionJob);
    if (running(s.calibrationJob)) {
        // A calibration waiting for the operator would never end on its own.
        cancelCalibration();
        joinIfRunning(s.calibrationJob);
    }
    if (connected())
        TCMS_MeterDelete();
}

Meter& Meter::instance()
{
    MeterState& s = meterState();
    if (!s.instance)
        s.instance = new Meter;
    return *s.instance;
}

void Meter::finalize()
{
    MeterState& s = meterState();
    if (!s.instance)
        return;
    delete s.instance;
    s.instance = nullptr;
    std::lock_guard<std::mutex> lock(s.connectMutex);
    s.threadSignalsConnected = false;
}

MeterType Meter::meterType(const std::string& name)
{
    if (name.empty())
        return NoMeter;
    for (const NamedType& n : kNames)
        if (name == n.name)
            return n.type;
    return NoMeter;
}

std::string Meter::meterName(MeterType type)
{
    for (const NamedType& n : kNames)
        if (type == n.type)
            return n.name;
    return {};
}

MeterType Meter::meterType() const { return meterType(meterName()); }
std::string Meter::meterName() const { return text(TCMS_MeterGetName()); }
MeterClass Meter::meterClass() const { return TCMS_MeterGetClass(); }
std::string Meter::geometryName() const { return TCMS_MeterGetCurrGeometryName(); }
std::string Meter::meterError() const
{
    return meterErrorText();
}
bool Meter::getRequiresDualMeasurement() const { return TCMS_MeterGetRequiresDualMeasurement(); }
bool Meter::getCanReadSinglePatch() const { return TCMS_MeterCanReadSinglePatch(); }

std::vector<double> Meter::waveLengths() const
{
    const double* waves = nullptr;
    const int n = TCMS_MeterGetWavelengths(&waves);
    if (n < 1 || !waves)
        return {};
    return std::vector<double>(waves, waves + n);
}

MeterType Meter::preferredMeter() const { return meterType(text(TCMS_GetPreferredSpectro())); }

void Meter::setPreferredMeter(MeterType type) { TCMS_SetPreferredSpectro(meterName(type).c_str()); }

void Meter::setDummy(MeterType type)
{
    if (connected())
        TCMS_MeterDelete();
    TCMS_MeterSetDummy(meterName(type));
}

MeterType Meter::getDummy() const { return meterType(TCMS_MeterGetDummy()); }

bool Meter::connected() const { return !meterName().empty(); }

void Meter::connect(bool wait)
{
    MeterState& s = meterState();
    if (running(s.calibrationJob, s.calibrationReported))
        return;
    if (!running(s.connectionJob, s.connectionReported)) {
        s.connectionReported = false;
        s.connectionJob = boost::thread([this] { doConnect(); });
    }
    if (wait)
        joinIfRunning(s.connectionJob);
}

bool Meter::connecting() const
{
    MeterState& s = meterState();
    return running(s.connectionJob, s.connectionReported);
}

void Meter::disconnect()
{
    if (connected())
        TCMS_MeterDelete();
}

void Meter::reconnect(bool wait)
{
    disconnect();
    connect(wait);
}

void Meter::calibrate(bool withPaper)
{
    MeterState& s = meterState();
    if (!connected() || running(s.connectionJob, s.connectionReported) ||
        running(s.calibrationJob, s.calibrationReported))
        return;
    {
        // Cleared before the job starts, so a cancel that comes before its wait is kept.
        std::lock_guard<std::mutex> lock(s.calibrationMutex);
        s.decision = CalibrationDecision::None;
    }
    s.calibrationReported = false;
    s.calibrationJob = boost::thread([this, withPaper] { doCalibrate(withPaper); });
}

bool Meter::calibrating() const
{
    MeterState& s = meterState();
    return running(s.calibrationJob, s.calibrationReported);
}

void Meter::continueCalibration()
{
    MeterState& s = meterState();
    {
        std::lock_guard<std::mutex> lock(s.calibrationMutex);
        s.decision = CalibrationDecision::Continue;
    }
    s.calibrationWake.notify_all();
}

void Meter::cancelCalibration()
{
    MeterState& s = meterState();
    {
        std::lock_guard<std::mutex> lock(s.calibrationMutex);
        s.decision = CalibrationDecision::Cancel;
    }
    s.calibrationWake.notify_all();
    TCMS_MeterCancelMeasurement();
}

bool Meter::calibrated(bool withPaper) const
{
    if (!TCMS_MeterIsCalibrated())
        return false;
    return !withPaper || !TCMS_MeterNeedsPaperCalibration() || TCMS_MeterIsPaperCalibrated();
}

void Meter::resetPaperCalibration() { TCMS_MeterResetPaperCalibration(); }

MeasurementCondition Meter::getMeasurementCondition() const
{
    return connected() ? TCMS_MeterGetMeasurementCondition() : TCMS::MeasurementCondition(-1);
}

void Meter::setMeasurementCondition(MeasurementCondition condition)
{
    if (!connected())
        return;
    const MeasurementCondition before = getMeasurementCondition();
    TCMS_MeterSetMeasurementCondition(condition);
    if (getMeasurementCondition() != before)
        signalMeasurementConditionChanged();
}

void Meter::setPreferredMeasurementCondition(MeasurementCondition condition)
{
    const MeasurementCondition before = getMeasurementCondition();
    TCMS_SetPreferredMeasurementCondition(condition);
    if (getMeasurementCondition() != before)
        signalMeasurementConditionChanged();
}

std::set<MeasurementCondition> Meter::getSupportedMeasurementConditions() const
{
    if (!connected())
        return {TCMS::MeasurementCondition(-1)};
    return TCMS_MeterGetSupportedMeasurementConditions();
}

void Meter::setListenForMeasurement(bool listen)
{
    MeterState& s = meterState();
    if (listen == listeningForMeasurement())
        return;
    if (listen) {
        if (!connected() || !TCMS_MeterIsCalibrated())
            return;
        qRegisterMetaType<Measure::Measurement>("Measure::Measurement");
        QObject::connect(this, SIGNAL(threadSignalMeasurement(Measure::Measurement,std::string)), this,
                         SLOT(threadSlotMeasurement(Measure::Measurement,std::string)), Qt::UniqueConnection);
        s.listeningJob = boost::thread([this] { doListenForMeasurement(); });
        return;
    }
    QObject::disconnect(this, SIGNAL(threadSignalMeasurement(Measure::Measurement,std::string)), this,
                        SLOT(threadSlotMeasurement(Measure::Measurement,std::string)));
    s.listeningJob.interrupt();
    // A cancel that comes before the job blocks in its measurement is repeated until it ends.
    do
        TCMS_MeterCancelMeasurement();
    while (!s.listeningJob.try_join_for(boost::chrono::milliseconds(20)));
}

bool Meter::listeningForMeasurement() const { return running(meterState().listeningJob); }

bool Meter::measuring() const { return MeasureInterface::instance().measuring(); }

void Meter::connectSignals()
{
    MeterState& s = meterState();
    std::lock_guard<std::mutex> lock(s.connectMutex);
    if (s.threadSignalsConnected)
        return;
    qRegisterMetaType<std::string>("std::string");
    QObject::connect(this, SIGNAL(threadSignalConnectionComplete(bool,std::string)), this,
                     SLOT(threadSlotConnectionComplete(bool,std::string)));
    QObject::connect(this, SIGNAL(threadSignalCalibrationWaiting(std::string)), this,
                     SLOT(threadSlotCalibrationWaiting(std::string)));
    QObject::connect(this, SIGNAL(threadSignalPaperCalibrationWaiting()), this,
                     SLOT(threadSlotPaperCalibrationWaiting()));
    QObject::connect(this, SIGNAL(threadSignalCalibrationComplete(bool,std::string)), this,
                     SLOT(threadSlotCalibrationComplete(bool,std::string)));
    QObject::connect(this, SIGNAL(threadSignalConnectionStart()), this, SLOT(threadSlotConnectionStart()));
    QObject::connect(this, SIGNAL(threadSignalCalibrationStart()), this, SLOT(threadSlotCalibrationStart()));
    QObject::connect(this, SIGNAL(threadSignalListeningForMeasurement(bool)), this,
                     SLOT(threadSlotListeningForMeasurement(bool)));
    s.threadSignalsConnected = true;
}

void Meter::doConnect()
{
    connectSignals();
    emit threadSignalConnectionStart();
    int result = 0;
    std::string error;
    if (!connected()) {
        result = TCMS_MeterDetect();
        if (result < 0)
            error = meterErrorText();
    }
    meterState().connectionReported = true;
    emit threadSignalConnectionComplete(result >= 0, error);
}

void Meter::doCalibrate(bool withPaper)
{
    MeterState& s = meterState();
    const auto complete = [this, &s](bool success, const std::string& error) {
        s.calibrationReported = true;
        emit threadSignalCalibrationComplete(success, error);
    };
    connectSignals();
    emit threadSignalCalibrationStart();
    int result = -1;
    std::string error;
    if (TCMS_MeterCanDoAutomaticCalibration()) {
        result = TCMS_MeterCalibrate();
        if (result != 0)
            error = meterErrorText();
        complete(result == 0, error);
        return;
    }
    {
        // Only a decision ends the wait: a spurious wake-up neither continues nor cancels.
        std::unique_lock<std::mutex> lock(s.calibrationMutex);
        emit threadSignalCalibrationWaiting(error);
        s.calibrationWake.wait(lock, [&s] { return s.decision != CalibrationDecision::None; });
        if (s.decision == CalibrationDecision::Cancel) {
            lock.unlock();
            complete(false, "Calibration canceled.");
            return;
        }
    }
    result = TCMS_MeterCalibrate();
    if (result != 0) {
        // A failed calibration is reported at once; the paper step needs a calibrated instrument.
        complete(false, meterErrorText());
        return;
    }
    if (TCMS_MeterNeedsPaperCalibration() && withPaper) {
        emit threadSignalPaperCalibrationWaiting();
        result = TCMS_MeterCalibratePaper();
        if (result != 0)
            error = meterErrorText();
    }
    complete(result == 0, error);
}

void Meter::doListenForMeasurement()
{
    boost::this_thread::disable_interruption disabled;
    bool first = true;
    bool stop = false;
    connectSignals();
    emit threadSignalListeningForMeasurement(true);
    while (!stop && !boost::this_thread::interruption_requested()) {
        const std::shared_ptr<TOneMeasurement> m = TCMS_MeterMakeNewMeasurement(first);
        first = false;
        Measurement measurement;
        std::string error;
        if (m)
            measurement.setMeasurement(m, std::string());
        else
            error = meterErrorText();
        emit threadSignalMeasurement(measurement, error);
        boost::this_thread::restore_interruption enabled(disabled);
        try {
            boost::this_thread::interruption_point();
        } catch (const boost::thread_interrupted&) {
            stop = true;
        }
    }
    emit threadSignalListeningForMeasurement(false);
}

void Meter::onMeasureStopped(int message, std::string text)
{
    if (message == MessageError || message == MessageCanceled || message == MessageMeasured)
        signalMeasureStopped();
    (void)text;
}

void Meter::threadSlotConnectionStart() { signalConnectionStart(); }

void Meter::threadSlotConnectionComplete(bool success, std::string error)
{
    if (!m_measureInterfaceHooked) {
        MeasureInterface& mi = MeasureInterface::instance();
        m_measureStartConnection = mi.signalMeasureStart.connect([this] { signalMeasureStart(); });
        m_measureStoppedConnection =
            mi.signalStopped.connect([this](Message message, std::string text) { onMeasureStopped(message, text); });
        m_measureInterfaceHooked = true;
    }
    signalConnectionComplete(success, error);
}

void Meter::threadSlotCalibrationStart() { signalCalibrationStart(); }
void Meter::threadSlotCalibrationWaiting(std::string error) { signalCalibrationWaiting(error); }
void Meter::threadSlotPaperCalibrationWaiting() { signalPaperCalibrationWaiting(); }
void Meter::threadSlotCalibrationComplete(bool success, std::string error) { signalCalibrationComplete(success, error); }
void Meter::threadSlotListeningForMeasurement(bool listening) { signalListeningForMeasurement(listening); }
void Meter::threadSlotMeasurement(Measure::Measurement measurement, std::string error)
{
    signalMeasurement(measurement, error);
}

} // namespace Measure
