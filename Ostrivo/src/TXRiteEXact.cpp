// The eXact driver: SDK binding, connection, filter and spectral-set checks, spot and row
// measurements, calibration and paper calibration.
#include "TXRiteEXact.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <Colvarin/Library.h>
#include <Rebbelon/Rebbelon.h>
#include <Rodaven/Rodaven.h>

#include "DriverHooks.h"
#include "LayoutState.h"

using namespace Ostrivo;

namespace {

constexpr const char* kSdkName = "eXact.dll";

} // namespace

TXRiteEXact::TXRiteEXact()
{
    SetName(gEXactName);
    if (LoadSdk() != 0)
        return;
    if (!m_connect()) {
        const char* text = m_getLastErrorString();
        SetError(129, text ? text : "");
        return;
    }
    bool scanAllowed = true;
    const TCMSLibraryPtr library = LayoutStateLibrary();
    if (library)
        scanAllowed = TCMS_GetConfigItem(library, "measuring", "exactscanmode", 1) != 0;
    m_class = m_scanIsSupported() && scanAllowed ? MeterClassStripReader : MeterClassSpot;
    int count = 0;
    if (ReadWavelengthCount(&count) != 0) {
        m_disconnect();
        return;
    }
    double wavelengths[kSpectrumRecordValues] = {};
    for (int i = 0; i < count; ++i)
        wavelengths[i] = m_getWavelengthValue(i);
    SetWavelengths(wavelengths, count);
    m_ready = true;
}

TXRiteEXact::~TXRiteEXact()
{
    if (m_disconnect)
        m_disconnect();
}

bool TXRiteEXact::IsPresent()
{
    SdkModule sdk;
    if (!sdk.Open(SdkFileName(kSdkName).c_str())) {
        dbg("Problem loading eXact.dll");
        return false;
    }
    XactConnectFn connect = nullptr;
    XactIsConnectedFn isConnected = nullptr;
    XactDisconnectFn disconnect = nullptr;
    const char* missing = !sdk.Resolve(connect, "Connect")           ? "Connect"
                          : !sdk.Resolve(isConnected, "IsConnected") ? "IsConnected"
                          : !sdk.Resolve(disconnect, "Disconnect")   ? "Disconnect"
                                                                     : nullptr;
    if (missing) {
        dbg("Problem getting address of function Xact_%s in eXact.dll", missing);
        return false;
    }
    disconnect();
    connect();
    const bool connected = isConnected() != 0;
    if (connected)
        disconnect();
    return connected;
}

int TXRiteEXact::LoadSdk()
{
    if (!m_module.Open(SdkFileName(kSdkName).c_str()))
        return SetError(98, m_module.FileMissing() ? "Problem loading eXact.dll" : m_module.LoadError().c_str());
    struct Entry {
        const char* name;
        bool found;
    };
    const Entry entries[] = {
        {"Connect", m_module.Resolve(m_connect, "Connect")},
        {"GetSpectralSetCount", m_module.Resolve(m_getSpectralSetCount, "GetSpectralSetCount")},
        {"GetSpectralSetName", m_module.Resolve(m_getSpectralSetName, "GetSpectralSetName")},
        {"Disconnect", m_module.Resolve(m_disconnect, "Disconnect")},
        {"GetWavelengthCount", m_module.Resolve(m_getWavelengthCount, "GetWavelengthCount")},
        {"GetWavelengthValue", m_module.Resolve(m_getWavelengthValue, "GetWavelengthValue")},
        {"Measure", m_module.Resolve(m_measure, "Measure")},
        {"GetSpectralData", m_module.Resolve(m_getSpectralData, "GetSpectralData")},
        {"IsDataReady", m_module.Resolve(m_isDataReady, "IsDataReady")},
        {"GetCalStatus", m_module.Resolve(m_getCalStatus, "GetCalStatus")},
        {"GetCalSteps", m_module.Resolve(m_getCalSteps, "GetCalSteps")},
        {"CalibrateStep", m_module.Resolve(m_calibrateStep, "CalibrateStep")},
        {"GetLastErrorString", m_module.Resolve(m_getLastErrorString, "GetLastErrorString")},
        {"AbortCalibration", m_module.Resolve(m_abortCalibration, "AbortCalibration")},
        {"GetOption", m_module.Resolve(m_getOption, "GetOption")},
        {"ScanIsSupported", m_module.Resolve(m_scanIsSupported, "ScanIsSupported")},
        {"ScanConfig", m_module.Resolve(m_scanConfig, "ScanConfig")},
        {"ScanStart", m_module.Resolve(m_scanStart, "ScanStart")},
        {"ScanAbort", m_module.Resolve(m_scanAbort, "ScanAbort")},
        {"ScanGetStatus", m_module.Resolve(m_scanGetStatus, "ScanGetStatus")},
        {"ScanGetCount", m_module.Resolve(m_scanGetCount, "ScanGetCount")},
        {"ScanGetData", m_module.Resolve(m_scanGetData, "ScanGetData")},
        {"Execute", m_module.Resolve(m_execute, "Execute")},
        {"ClearSamples", m_module.Resolve(m_clearSamples, "ClearSamples")},
    };
    for (const Entry& entry : entries) {
        if (!entry.found) {
            // Nothing may be called through a half-bound SDK.
            m_disconnect = nullptr;
            return SetError(99, (std::string("Xact_") + entry.name).c_str());
        }
    }
    return 0;
}

int TXRiteEXact::ReadWavelengthCount(int* count)
{
    const int n = m_getWavelengthCount();
    if (n < 1 || n > kSpectrumRecordValues) {
        char detail[64];
        std::snprintf(detail, sizeof detail, "%d wavelengths", n);
        return SetError(8, detail);
    }
    *count = n;
    return 0;
}

const char* TXRiteEXact::Run(const char* command)
{
    const char* answer = m_execute(command);
    return answer ? answer : "";
}

bool TXRiteEXact::FilterIsM1() { return std::strcmp(Run("Meas Get FilterPosition"), "1") == 0; }

int TXRiteEXact::CheckFilter()
{
    if (FilterIsM1() != (m_exactCondition == TCMS::MeasurementConditionM1))
        return SetError(17, nullptr);
    return 0;
}

int TXRiteEXact::SelectSpectralSet(int* set)
{
    static const char* const kNames[] = {"M0", "M1", "M2", "M3"};
    if (m_exactCondition < TCMS::MeasurementConditionM0 || m_exactCondition > TCMS::MeasurementConditionM3)
        return SetError(131, nullptr);
    const int count = m_getSpectralSetCount();
    for (int i = 0; i < count; ++i) {
        const char* name = m_getSpectralSetName(i);
        if (name && std::strcmp(name, kNames[m_exactCondition]) == 0) {
            *set = i;
            return 0;
        }
    }
    if (FilterIsM1() != (m_exactCondition == TCMS::MeasurementConditionM1))
        return SetError(17, nullptr);
    return SetError(132, nullptr);
}

// ---- Measuring -------------------------------------------------------------------------------

int TXRiteEXact::MeasureSpectrum(bool spot, bool rearm)
{
    dbg("MeasureSpectrum eXact ");
    if (!m_ready)
        return SetError(129, nullptr);
    if (!spot && m_class == MeterClassSpot)
        return SetError(99, "Only single patch mode allowed");
    m_clearSamples();
    Run("Menu Go SpotOpen");
    if (rearm)
        m_rearm = true;
    if (!spot)
        return MeasureScan();
    m_buffer.clear();
    if (WaitForUser(MIFMessageMeasureRow, "", 2) != 0)
        return 0;
    int set = 0;
    int count = 0;
    if (const int error = SelectSpectralSet(&set))
        return error;
    if (const int error = ReadWavelengthCount(&count))
        return error;
    TSpectrumRecord record;
    for (int j = 0; j < count; ++j)
        record.values[j] = m_getSpectralData(set, j) / 100.0;
    m_wavelengthCount = count;
    m_buffer.push_back(record);
    return 0;
}

int TXRiteEXact::MeasureScan()
{
    m_buffer.clear();
    const int patches = m_targetCounts[0];
    for (;;) {
        const float pitch = static_cast<float>(m_target[0] + m_target[2]);
        if (!m_scanConfig(patches, pitch))
            return 52;
        if (!m_scanStart())
            return 52;
        if (WaitForUser(MIFMessageMeasureRow, "", 2) != 0) {
            m_scanAbort();
            return 0;
        }
        const int n = m_scanGetCount();
        if (n != patches) {
            WaitForUser(MIFMessageError, GetErrorText(51), 0);
            continue;
        }
        if (n < 0)
            return 51;
        int set = 0;
        int count = 0;
        if (const int error = SelectSpectralSet(&set))
            return error;
        if (const int error = ReadWavelengthCount(&count))
            return error;
        m_wavelengthCount = count;
        std::vector<TSpectrumRecord> records(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const char* text = m_scanGetData(i, set);
            double values[kSpectrumRecordValues] = {};
            // A missing patch or one short of numbers is a bad reading.
            if (!text || str_double_from_itemstr(text, values, count) < count)
                return 51;
            for (int j = 0; j < count; ++j)
                records[static_cast<std::size_t>(i)].values[j] = values[j] / 100.0;
        }
        m_clearSamples();
        m_buffer = std::move(records);
        return 0;
    }
}

int TXRiteEXact::WaitForMeasurement()
{
    if (m_rearm) {
        m_rearm = false;
        // A sample still pending from the previous patch is dropped first.
        if (m_isDataReady()) {
            m_clearSamples();
            Pause(300, false);
        }
    }
    for (;;) {
        if (m_isDataReady())
            return 0;
        const int status = m_scanGetStatus();
        if (status == -1 || status == 3)
            return 0;
        if (status == 5) {
            m_paperCalibrated = true;
            return 0;
        }
        if (Pause(100, true))
            return 1;
    }
}

// ---- Calibration -----------------------------------------------------------------------------

int TXRiteEXact::Calibrate()
{
    if (!m_ready)
        return SetError(129, nullptr);
    if (const int error = CheckFilter())
        return error;
    if (!m_calibrateStep("Auto")) {
        m_abortCalibration();
        return SetError(6, "Please put the eXact in the upright position and try again.");
    }
    if (m_getCalStatus() > 0) {
        const char* text = m_getLastErrorString();
        return SetError(99, text ? text : "");
    }
    return 0;
}

bool TXRiteEXact::IsCalibrated()
{
    if (!m_ready || FilterIsM1() != (m_exactCondition == TCMS::MeasurementConditionM1))
        return false;
    return m_getCalStatus() == 0;
}

int TXRiteEXact::CalibratePaper()
{
    m_paperCalibrated = false;
    if (!m_ready)
        return SetError(129, nullptr);
    const std::string filter = Run("Meas Get FilterPosition");
    if (const int error = CheckFilter())
        return error;
    const std::string command = "Tasklistpaper set " + filter;
    for (;;) {
        Run(command.c_str());
        Run("menu go tasklistpaper");
        if (WaitForUser(MIFMessageMeasureRow, "", 2) != 0)
            break;
        m_scanGetStatus();
        m_clearSamples();
        Pause(300, false);
        Run("menu go home");
        if (m_paperCalibrated)
            break;
        WaitForUser(MIFMessageError, GetErrorText(16), 0);
    }
    return m_paperCalibrated ? 0 : 16;
}

bool TXRiteEXact::IsPaperCalibrated() { return m_paperCalibrated; }
void TXRiteEXact::ResetPaperCalibration() { m_paperCalibrated = false; }
bool TXRiteEXact::NeedsPaperCalibration() { return m_exactCondition != TCMS::MeasurementConditionM1; }

bool TXRiteEXact::IsScanModeRecommended()
{
    const char* area = m_ready ? m_getOption("Measurement_Area") : nullptr;
    if (!area)
        return true;
    for (const char* small : {"4mm", "6mm", "4.0mm", "6.0mm"})
        if (std::strcmp(area, small) == 0)
            return false;
    return true;
}

int TXRiteEXact::GetCurrGeometry(int*, int*, int*, int*, int* geometry)
{
    if (geometry)
        *geometry = 0;
    return 0;
}

int TXRiteEXact::SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double, double, double,
                           double, double, double, double, double, double)
{
    m_targetCounts[0] = patchesPerStrip;
    m_targetCounts[1] = strips;
    m_target[0] = d1;
    m_target[1] = d2;
    m_target[2] = d3;
    return 0;
}

bool TXRiteEXact::CanDoAutomaticCalibration() { return false; }
bool TXRiteEXact::IsHandHeld() { return true; }

TCMS::MeasurementCondition TXRiteEXact::GetMeasurementCondition()
{
    return static_cast<TCMS::MeasurementCondition>(m_exactCondition);
}

int TXRiteEXact::SetMeasurementCondition(TCMS::MeasurementCondition condition)
{
    m_exactCondition = condition;
    return 0;
}

std::set<TCMS::MeasurementCondition> TXRiteEXact::GetSupportedMeasurementConditions()
{
    return {TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM1, TCMS::MeasurementConditionM2,
            TCMS::MeasurementConditionM3};
}
