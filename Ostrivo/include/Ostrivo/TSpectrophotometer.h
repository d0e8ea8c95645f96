// The abstract instrument driver: error number and text, name, wavelengths, target geometry,
// the buffer of measured spectra and its measurements, and the wait for the user.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <Nucleorin/MeasurementCondition.h>
#include <Ostrivo/Message.h>
#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/Vocabulary.h>

class TOneMeasurement;

namespace Ostrivo {

constexpr int kSpectrumRecordValues = 40;   // values of one spectrum record
constexpr int kSupportedGeometryCount = 20; // entries of the supported-geometry list
constexpr int kErrorTextSize = 256;         // error text with its terminating zero
constexpr int kInstrumentNameSize = 200;    // instrument name with its terminating zero
constexpr int kErrorCount = 135;            // texts of the error table, numbers 0 to 134

// One measured spectrum, one value per wavelength of the instrument's list.
struct TSpectrumRecord {
    double values[kSpectrumRecordValues] = {};
};

} // namespace Ostrivo

class OSTRIVO_EXPORT TSpectrophotometer {
public:
    using MessageSignal = Ostrivo::Message::MessageSignal;
    using ProgressSignal = Ostrivo::Message::ProgressSignal;

    TSpectrophotometer();
    virtual ~TSpectrophotometer();
    TSpectrophotometer(const TSpectrophotometer&) = delete;

    // Makes the instrument to work with: the simulated table when a simulated type is set,
    // else the driver of the instrument the probe finds (the preferred name first after an
    // eXact). Null when nothing is found. The caller owns the result.
    static TSpectrophotometer* Create(const char* preferredName, TCMS::MeasurementCondition condition);
    // The instrument type to simulate ("" for none); only "Gretag EyeOne IO" can be simulated.
    static void SetDummy(std::string name);
    static std::string GetDummy();
    TSpectrophotometer& operator=(const TSpectrophotometer&) = delete;

    // Shows a prompt and waits: modes 1 and 3 let the user end the wait, 2 and 3 the
    // instrument, 0 waits for nothing. 0 when continued or measured, -1 when cancelled.
    virtual int WaitForUser(Ostrivo::MIFMessage kind, std::string text, int mode);
    virtual void CancelMeasurement();
    virtual int MeasureSpectrum(bool spot, bool rearm);
    virtual int Calibrate();
    virtual bool IsCalibrated();
    virtual int CalibratePaper();
    virtual bool IsPaperCalibrated();
    virtual void ResetPaperCalibration();
    virtual int SetGeometry(int, int, int, int, int geometry);
    virtual int GetCurrGeometry(int*, int*, int*, int*, int* geometry);
    virtual int SetMirrored(bool mirrored);
    virtual int SetHeadAndUVFilter();
    virtual int GetHeadAndUVFilter();
    // counts, then 12 lengths (only the first 8 are kept by the base).
    virtual int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5,
                          double d6, double d7, double d8, double d9, double d10, double d11, double d12);
    virtual int GetTarget(int* patchesPerStrip, int* strips, double* d1, double* d2, double* d3, double* d4,
                          double* d5, double* d6, double* d7, double* d8);
    virtual bool NeedsCalibration();
    virtual bool NeedsPaperCalibration();
    virtual bool IsScanModeRecommended();
    virtual int MeasureSpectrumEx(int, int, int, int);
    virtual int MoveToPosition(double x, double y);
    virtual int GetPosition(double* x, double* y);
    virtual int MoveVisorToPosition(double x, double y);
    virtual int GetVisorPosition(double* x, double* y);
    virtual int HoldSheet();
    virtual int ReleaseSheet();
    virtual int IsPatchMode();
    virtual int SetMeasurementMode(Ostrivo::MIFMeasurementMode mode);
    virtual int SetHomePositionOnErrorPolicy(bool);
    virtual int ReleaseHoldPosition();
    virtual TCMS::MeasurementCondition GetMeasurementCondition();
    virtual int SetMeasurementCondition(TCMS::MeasurementCondition condition);
    virtual std::set<TCMS::MeasurementCondition> GetSupportedMeasurementConditions();
    virtual bool CanDoAutomaticCalibration();
    virtual bool CanSelectGeometry();
    virtual bool IsHandHeld();
    // 0 connected, 1 reconnected (calibration lost), -1 lost.
    virtual int CheckConnection(bool withDetail);
    virtual bool GetRequiresDualMeasurement();
    virtual bool CanReadSinglePatch();
    virtual Ostrivo::MeterClass GetClass();
    virtual int MeasureStarted();
    virtual int TargetLoaded();
    virtual int PageInserted();
    virtual int GetTargetStripCount();
    virtual bool IsSimulated();
    virtual void SetSimulatedMeasurements(std::vector<Ostrivo::TSpectrumRecord>& records);
    virtual void SelectSimulatedMeasurement(int index);
    // Runs on the worker thread of a wait; 0 when a measurement is ready. The base only sleeps
    // until it is interrupted.
    virtual int WaitForMeasurement();

    // Records code and text ("<table text>." or "<table text>: <detail>", at most 255
    // characters) and logs a non-zero code; returns code.
    int SetError(int code, const char* detail);
    // Copies the error text (at least kErrorTextSize bytes) when text is not null.
    int GetError(char* text) const;
    // The table text of an error number; "" outside 0 to 134.
    static const char* GetErrorText(int code);
    // Every output is optional; name takes at least kInstrumentNameSize bytes.
    void GetInfo(char* name, const int** geometries, int* wavelengthCount, const double** wavelengths) const;
    int GetDefaultGeometry(int* geometry) const;
    // Index of code in the supported list, -1 when it is not there.
    int FindSupportedGeometry(int code) const;
    // Ends a running wait as if a measurement had arrived.
    void Continue();
    // The next buffered measurement, measuring when none is left; the instrument keeps owning
    // it. Null on failure (recorded) or when nothing was measured.
    TOneMeasurement* MakeNewMeasurement(bool spot, bool rearm);
    void ClearBufferedMeasurements();

    const char* GetName() const { return m_name; }
    int GetErrorNumber() const { return m_errorNumber; }
    const std::vector<Ostrivo::TSpectrumRecord>& GetBuffer() const { return m_buffer; }

    MessageSignal signalMessage;
    ProgressSignal signalProgress;

protected:
    void Reset();
    void SetName(const char* name);
    void SetWavelengths(const double* wavelengths, int count);
    // Builds the measurements of the buffer (which is emptied); false on failure.
    bool BuildMeasurements();

    std::vector<Ostrivo::TSpectrumRecord> m_buffer;
    double m_wavelengths[Ostrivo::kSpectrumRecordValues] = {};
    double m_target[8] = {};
    double m_tableScale[2] = {};
    double m_rowEnds[4] = {};
    int m_errorNumber = 0;
    int m_wavelengthCount = 0;
    int m_capacity[2] = {1, 1};
    int m_targetCounts[2] = {1, 1};
    int m_geometries[Ostrivo::kSupportedGeometryCount] = {};
    int m_geometryIndex = 0;
    int m_tableExtent[2] = {};
    int m_patchMode = 0;
    int m_measurementCount = 0;
    int m_readIndex = 0;
    bool m_mirrored = false;
    char m_errorText[Ostrivo::kErrorTextSize] = {};
    char m_name[Ostrivo::kInstrumentNameSize] = {};
    Ostrivo::MeterClass m_class = Ostrivo::MeterClassNone;
    TCMS::MeasurementCondition m_condition = TCMS::MeasurementConditionM0;
    std::vector<std::unique_ptr<TOneMeasurement>> m_measurements;

    // The wait: guarded by m_waitMutex, woken with notify_all.
    bool m_measurementArrived = false;
    bool m_waitOpen = false; // a wait takes decisions (from before its emission to its end)
    bool m_decided = false;  // continue, cancel or a measurement ended the open wait (first wins)
    boost::mutex m_waitMutex;
    boost::condition_variable m_waitCondition;

private:
    void RunWaitWorker();
    // Finds the connected instrument type: sets the name and error 0, or error 14.
    void Probe(int preferred);
    static bool IsTypePresent(int type);
};
