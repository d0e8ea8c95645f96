// The process-wide meter: connects, calibrates and listens to the current instrument on jobs
// of its own. Jobs emit the Qt thread signals; the queued slots re-emit them on the GUI thread
// as in-process signals.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <QObject>

#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/Measurement.h>
#include <Nucleorin/MeasurementCondition.h>
#include <Ostrivo/Vocabulary.h>

namespace Measure {

enum MeterType : int {
    NoMeter = 0,
    GretagEyeOne = 2,
    GretagEyeOneIO = 3,
    XRiteEXact = 4,
    BarbieriSwing = 5
};

// The instrument library's classes: 0 none, 1 spot, 2 strip, 3 XY strip, 4 table.
using MeterClass = Ostrivo::MeterClass;
// The kernel's measurement conditions; -1 when no instrument is connected.
using MeasurementCondition = TCMS::MeasurementCondition;

class IVROLEK_EXPORT Meter : public QObject {
    Q_OBJECT

public:
    boost::signals2::signal<void()> signalConnectionStart;
    boost::signals2::signal<void(bool, std::string)> signalConnectionComplete;
    // Emitted on the thread that changed the condition.
    boost::signals2::signal<void()> signalMeasurementConditionChanged;
    boost::signals2::signal<void()> signalCalibrationStart;
    boost::signals2::signal<void(std::string)> signalCalibrationWaiting;
    boost::signals2::signal<void()> signalPaperCalibrationWaiting;
    boost::signals2::signal<void(bool, std::string)> signalCalibrationComplete;
    boost::signals2::signal<void(bool)> signalListeningForMeasurement;
    boost::signals2::signal<void(Measurement, std::string)> signalMeasurement;
    // A measuring run of the measure interface started or ended (error, cancel, end).
    boost::signals2::signal<void()> signalMeasureStart;
    boost::signals2::signal<void()> signalMeasureStopped;

    // The meter, built on the first call, which must come from the GUI thread.
    static Meter& instance();
    // Deletes the meter; the next instance() builds a new one.
    static void finalize();

    static MeterType meterType(const std::string& name);
    static std::string meterName(MeterType type);
    MeterType meterType() const;
    std::string meterName() const;
    MeterClass meterClass() const;
    std::string geometryName() const;
    std::string meterError() const;
    bool getRequiresDualMeasurement() const;
    bool getCanReadSinglePatch() const;
    std::vector<double> waveLengths() const;
    MeterType preferredMeter() const;
    void setPreferredMeter(MeterType type);
    // Switches the simulated instrument (NoMeter: off); a connected instrument is deleted first.
    void setDummy(MeterType type);
    MeterType getDummy() const;

    bool connected() const;
    // Ignored while calibrating; wait joins the connection job.
    void connect(bool wait);
    bool connecting() const;
    void disconnect();
    void reconnect(bool wait);

    // Ignored unless connected and neither connecting nor calibrating.
    void calibrate(bool withPaper);
    bool calibrating() const;
    // Answers a calibration that waits for the operator.
    void continueCalibration();
    void cancelCalibration();
    bool calibrated(bool withPaper) const;
    void resetPaperCalibration();

    MeasurementCondition getMeasurementCondition() const;
    void setMeasurementCondition(MeasurementCondition condition);
    void setPreferredMeasurementCondition(MeasurementCondition condition);
    std::set<MeasurementCondition> getSupportedMeasurementConditions() const;

    // Listening needs a connected, calibrated instrument; off joins the listening job.
    void setListenForMeasurement(bool listen);
    bool listeningForMeasurement() const;

    // The measuring thread of the measure interface runs.
    bool measuring() const;

signals:
    void threadSignalConnectionStart();
    void threadSignalConnectionComplete(bool success, std::string error);
    void threadSignalCalibrationStart();
    void threadSignalCalibrationWaiting(std::string error);
    void threadSignalPaperCalibrationWaiting();
    void threadSignalCalibrationComplete(bool success, std::string error);
    void threadSignalListeningForMeasurement(bool listening);
    void threadSignalMeasurement(Measure::Measurement measurement, std::string error);

private slots:
    void threadSlotConnectionStart();
    void threadSlotConnectionComplete(bool success, std::string error);
    void threadSlotCalibrationStart();
    void threadSlotCalibrationWaiting(std::string error);
    void threadSlotPaperCalibrationWaiting();
    void threadSlotCalibrationComplete(bool success, std::string error);
    void threadSlotListeningForMeasurement(bool listening);
    void threadSlotMeasurement(Measure::Measurement measurement, std::string error);

private:
    Meter();
    ~Meter() override;

    void connectSignals();
    void doConnect();
    void doCalibrate(bool withPaper);
    void doListenForMeasurement();
    void onMeasureStopped(int message, std::string text);

    bool m_measureInterfaceHooked = false;
    // The relay's subscriptions to the measure interface end with the meter.
    boost::signals2::scoped_connection m_measureStartConnection;
    boost::signals2::scoped_connection m_measureStoppedConnection;
};

} // namespace Measure
