// The abstract instrument driver: errors, information, the wait for the user and the
// measurements built from the buffer of spectra.
#include <Ostrivo/TSpectrophotometer.h>

#include <cstdio>
#include <cstring>

#include <boost/thread/thread.hpp>

#include <Nucleorin/TMeasGeom.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>
#include <Rebbelon/Rebbelon.h>

#include "DriverHooks.h"
#include "ErrorTexts.h"

using namespace Ostrivo;

namespace {

// The error line names the driver base's source as the process log has always shown it.
constexpr const char* kErrorSource = "Ostrivo/Private/Source/tspectrophotometer";
constexpr int kErrorLine = 1128;

} // namespace

TSpectrophotometer::TSpectrophotometer() { Reset(); }

TSpectrophotometer::~TSpectrophotometer() = default;

void TSpectrophotometer::Reset()
{
    m_errorNumber = 0;
    m_errorText[0] = '\0';
    m_name[0] = '\0';
    m_buffer.clear();
    m_capacity[0] = m_capacity[1] = 1;
    m_targetCounts[0] = m_targetCounts[1] = 1;
    std::memset(m_target, 0, sizeof m_target);
    m_tableScale[0] = m_tableScale[1] = 0.0;
    m_tableExtent[0] = m_tableExtent[1] = 0;
    m_class = MeterClassNone;
    m_measurementArrived = false;
    m_patchMode = 0;
    m_mirrored = false;
    m_condition = TCMS::MeasurementConditionM0;
    m_wavelengthCount = 31;
    for (int i = 0; i < kSpectrumRecordValues; ++i)
        m_wavelengths[i] = i < 31 ? 400.0 + 10.0 * i : 0.0;
    for (int& geometry : m_geometries)
        geometry = -1;
    m_geometries[0] = 0;
    m_geometryIndex = 0;
}

void TSpectrophotometer::SetName(const char* name) { str_copy_bounded(m_name, name ? name : "", sizeof m_name); }

void TSpectrophotometer::SetWavelengths(const double* wavelengths, int count)
{
    m_wavelengthCount = count < 0 ? 0 : (count > kSpectrumRecordValues ? kSpectrumRecordValues : count);
    for (int i = 0; i < kSpectrumRecordValues; ++i)
        m_wavelengths[i] = i < m_wavelengthCount ? wavelengths[i] : 0.0;
}

// ---- Errors and information ------------------------------------------------------------------

int TSpectrophotometer::SetError(int code, const char* detail)
{
    m_errorNumber = code;
    const char* text = GetErrorText(code);
    if (detail)
        std::snprintf(m_errorText, sizeof m_errorText, "%s: %s", text, detail);
    else
        std::snprintf(m_errorText, sizeof m_errorText, "%s.", text);
    if (code != 0)
        error_mess_fl(kErrorSource, kErrorLine, "Spectrophotometer Error Number %d: %s", code, m_errorText);
    return code;
}

int TSpectrophotometer::GetError(char* text) const
{
    if (text)
        std::memcpy(text, m_errorText, sizeof m_errorText);
    return m_errorNumber;
}

const char* TSpectrophotometer::GetErrorText(int code)
{
    return code >= 0 && code < kErrorCount ? kErrorTexts[code] : "";
}

void TSpectrophotometer::GetInfo(char* name, const int** geometries, int* wavelengthCount,
                                 const double** wavelengths) const
{
    if (name)
        std::memcpy(name, m_name, sizeof m_name);
    if (geometries)
        *geometries = m_geometries;
    if (wavelengthCount)
        *wavelengthCount = m_wavelengthCount;
    if (wavelengths)
        *wavelengths = m_wavelengths;
}

int TSpectrophotometer::GetDefaultGeometry(int* geometry) const
{
    if (geometry)
        *geometry = m_geometries[0];
    return 0;
}

int TSpectrophotometer::FindSupportedGeometry(int code) const
{
    for (int i = 0; i < kSupportedGeometryCount && m_geometries[i] != -1; ++i)
        if (m_geometries[i] == code)
            return i;
    return -1;
}

// ---- The wait for the user -------------------------------------------------------------------

int TSpectrophotometer::WaitForUser(MIFMessage kind, std::string text, int mode)
{
    if (kind != MIFMessageError)
        text.clear();
    const bool userEnds = mode == 1 || mode == 3;
    const bool instrumentEnds = mode == 2 || mode == 3;
    const bool waits = userEnds || instrumentEnds;
    if (waits) {
        // The wait opens before the emission: a subscriber may decide at once.
        boost::lock_guard<boost::mutex> lock(m_waitMutex);
        m_measurementArrived = false;
        m_decided = false;
        m_waitOpen = true;
    }
    // Emitted without the wait mutex, so subscribers may call Continue or CancelMeasurement.
    signalMessage(kind, text, userEnds);
    if (!waits) {
        boost::lock_guard<boost::mutex> lock(m_waitMutex);
        return m_measurementArrived ? 0 : -1;
    }

    boost::thread worker;
    if (instrumentEnds)
        worker = boost::thread([this] { RunWaitWorker(); });
    bool arrived;
    {
        boost::unique_lock<boost::mutex> lock(m_waitMutex);
        // A wake-up without a decision does not end the wait.
        m_waitCondition.wait(lock, [this] { return m_decided; });
        m_waitOpen = false;
        arrived = m_measurementArrived;
    }
    if (worker.joinable()) {
        worker.interrupt();
        worker.join();
    }
    return arrived ? 0 : -1;
}

void TSpectrophotometer::RunWaitWorker()
{
    int result = 1;
    try {
        result = WaitForMeasurement();
    } catch (const boost::thread_interrupted&) {
        return;
    } catch (...) {
        return;
    }
    if (result != 0)
        return;
    {
        boost::lock_guard<boost::mutex> lock(m_waitMutex);
        if (m_waitOpen && !m_decided) { // the first decision holds
            m_measurementArrived = true;
            m_decided = true;
        }
    }
    m_waitCondition.notify_all();
}

void TSpectrophotometer::Continue()
{
    {
        boost::lock_guard<boost::mutex> lock(m_waitMutex);
        if (m_waitOpen && !m_decided) { // the first decision holds
            m_measurementArrived = true;
            m_decided = true;
        }
    }
    m_waitCondition.notify_all();
}

void TSpectrophotometer::CancelMeasurement()
{
    {
        boost::lock_guard<boost::mutex> lock(m_waitMutex);
        if (m_waitOpen && !m_decided) { // the first decision holds
            m_measurementArrived = false;
            m_decided = true;
        }
    }
    m_waitCondition.notify_all();
}

int TSpectrophotometer::WaitForMeasurement()
{
    while (!Pause(100, true)) {
    }
    return 1;
}

// ---- Measurements ----------------------------------------------------------------------------

TOneMeasurement* TSpectrophotometer::MakeNewMeasurement(bool spot, bool rearm)
{
    if (m_measurementCount != 0 && m_readIndex < m_measurementCount)
        return m_measurements[static_cast<std::size_t>(m_readIndex++)].get();
    m_readIndex = m_measurementCount;
    const int result = MeasureSpectrum(spot, rearm);
    if (result != 0) {
        SetError(result, nullptr);
        return nullptr;
    }
    m_readIndex = 0;
    if (!BuildMeasurements() || m_measurementCount == 0)
        return nullptr;
    return m_measurements[static_cast<std::size_t>(m_readIndex++)].get();
}

bool TSpectrophotometer::BuildMeasurements()
{
    int geometryCode = 0;
    int code = 0;
    // A failing geometry query (a UV-cut i1Pro) leaves the default geometry 0.
    if (GetCurrGeometry(nullptr, nullptr, nullptr, nullptr, &code) == 0)
        geometryCode = code;
    const TMeasGeom geometry(geometryCode);
    const bool emission = geometryCode == 6 || geometryCode == 10 || geometryCode == 11 || geometryCode == 12;

    m_measurements.clear();
    m_measurementCount = 0;
    m_readIndex = 0;
    std::vector<TSpectrumRecord> records;
    records.swap(m_buffer);
    try {
        std::vector<std::unique_ptr<TOneMeasurement>> built;
        built.reserve(records.size());
        for (const TSpectrumRecord& record : records) {
            const TSpectrum spectrum(m_wavelengths, m_wavelengthCount, record.values);
            if (emission)
                built.emplace_back(new TEmissionSpectrum(spectrum, &geometry));
            else
                built.emplace_back(new TReflectionSpectrum(spectrum, &geometry));
        }
        m_measurements = std::move(built);
    } catch (const std::bad_alloc&) {
        SetError(1, nullptr);
        return false;
    }
    m_measurementCount = static_cast<int>(m_measurements.size());
    return true;
}

void TSpectrophotometer::ClearBufferedMeasurements()
{
    m_measurements.clear();
    m_measurementCount = 0;
    m_readIndex = 0;
}

// ---- Base behaviour of the virtual operations ------------------------------------------------

int TSpectrophotometer::MeasureSpectrum(bool, bool) { return SetError(11, nullptr); }
int TSpectrophotometer::Calibrate() { return SetError(6, nullptr); }
bool TSpectrophotometer::IsCalibrated() { return false; }
int TSpectrophotometer::CalibratePaper() { return SetError(6, nullptr); }
bool TSpectrophotometer::IsPaperCalibrated() { return false; }
void TSpectrophotometer::ResetPaperCalibration() {}
int TSpectrophotometer::SetGeometry(int, int, int, int, int) { return SetError(11, nullptr); }
int TSpectrophotometer::GetCurrGeometry(int*, int*, int*, int*, int*) { return SetError(11, nullptr); }

int TSpectrophotometer::SetMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    return 0;
}

int TSpectrophotometer::SetHeadAndUVFilter() { return SetError(106, nullptr); }
int TSpectrophotometer::GetHeadAndUVFilter() { return SetError(106, nullptr); }

int TSpectrophotometer::SetTarget(int patchesPerStrip, int strips, double, double, double, double, double, double,
                                  double, double, double, double, double, double)
{
    return patchesPerStrip == 1 && strips == 1 ? 0 : SetError(83, nullptr);
}

int TSpectrophotometer::GetTarget(int* patchesPerStrip, int* strips, double* d1, double* d2, double* d3, double* d4,
                                  double* d5, double* d6, double* d7, double* d8)
{
    if (patchesPerStrip)
        *patchesPerStrip = m_targetCounts[0];
    if (strips)
        *strips = m_targetCounts[1];
    double* outputs[8] = {d1, d2, d3, d4, d5, d6, d7, d8};
    for (int i = 0; i < 8; ++i)
        if (outputs[i])
            *outputs[i] = m_target[i];
    return 0;
}

bool TSpectrophotometer::NeedsCalibration() { return true; }
bool TSpectrophotometer::NeedsPaperCalibration() { return false; }
bool TSpectrophotometer::IsScanModeRecommended() { return true; }
int TSpectrophotometer::MeasureSpectrumEx(int, int, int, int) { return MeasureSpectrum(true, true); }
int TSpectrophotometer::MoveToPosition(double, double) { return 0; }
int TSpectrophotometer::GetPosition(double*, double*) { return 0; }
int TSpectrophotometer::MoveVisorToPosition(double, double) { return 0; }
int TSpectrophotometer::GetVisorPosition(double*, double*) { return 0; }
int TSpectrophotometer::HoldSheet() { return 0; }
int TSpectrophotometer::ReleaseSheet() { return 0; }
int TSpectrophotometer::IsPatchMode() { return m_patchMode; }

int TSpectrophotometer::SetMeasurementMode(MIFMeasurementMode mode)
{
    m_patchMode = mode == MIFMeasurementModePatch ? 1 : 0;
    return 0;
}

int TSpectrophotometer::SetHomePositionOnErrorPolicy(bool) { return 0; }
int TSpectrophotometer::ReleaseHoldPosition() { return 1; }
TCMS::MeasurementCondition TSpectrophotometer::GetMeasurementCondition() { return m_condition; }

int TSpectrophotometer::SetMeasurementCondition(TCMS::MeasurementCondition condition)
{
    if (GetSupportedMeasurementConditions().count(condition) == 0)
        return 1;
    m_condition = condition;
    return 0;
}

std::set<TCMS::MeasurementCondition> TSpectrophotometer::GetSupportedMeasurementConditions() { return {}; }
bool TSpectrophotometer::CanDoAutomaticCalibration() { return false; }
bool TSpectrophotometer::CanSelectGeometry() { return false; }
bool TSpectrophotometer::IsHandHeld() { return false; }
int TSpectrophotometer::CheckConnection(bool) { return 0; }
bool TSpectrophotometer::GetRequiresDualMeasurement() { return false; }
bool TSpectrophotometer::CanReadSinglePatch() { return true; }
MeterClass TSpectrophotometer::GetClass() { return m_class; }
int TSpectrophotometer::MeasureStarted() { return -1; }
int TSpectrophotometer::TargetLoaded() { return 0; }
int TSpectrophotometer::PageInserted() { return 0; }
int TSpectrophotometer::GetTargetStripCount() { return -1; }
bool TSpectrophotometer::IsSimulated() { return false; }
void TSpectrophotometer::SetSimulatedMeasurements(std::vector<TSpectrumRecord>&) {}
void TSpectrophotometer::SelectSimulatedMeasurement(int) {}
