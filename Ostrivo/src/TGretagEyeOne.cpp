// The i1Pro driver: SDK binding, device choice, connection check, calibration, the measuring
// core and the button wait.
#include "TGretagEyeOne.h"

#include <cstring>

#include <boost/thread/thread.hpp>

#include <Rebbelon/Rebbelon.h>

#include "DriverHooks.h"

using namespace Ostrivo;

namespace {

constexpr const char* kSdkName = "i1Pro.dll";
constexpr const char* kEyeOneTableSdkName = "i1iO.dll";
constexpr const char* kRowPrompt = "Put the meter on the highlighted row and hold the button to measure.";
constexpr int kPatchCapacity = 33;
// The most samples one measurement may report; larger counts are a faulty answer.
constexpr int kMaxSamples = 1024;

} // namespace

TGretagEyeOne::TGretagEyeOne(bool open)
{
    SetName(gGretagNameI1);
    m_class = MeterClassStripReader;
    double wavelengths[kI1SpectrumValues];
    for (int i = 0; i < kI1SpectrumValues; ++i)
        wavelengths[i] = 380.0 + 10.0 * i;
    SetWavelengths(wavelengths, kI1SpectrumValues);
    m_capacity[0] = kPatchCapacity;
    m_capacity[1] = 1;
    if (open && LoadSdk() == 0)
        OpenDevice(false, true);
}

TGretagEyeOne::~TGretagEyeOne()
{
    if (m_device)
        TGretagEyeOne::CloseDevice();
    TGretagEyeOne::UnloadSdk();
}

// ---- SDK binding -----------------------------------------------------------------------------

int TGretagEyeOne::LoadSdk()
{
    if (!m_module.Open(SdkFileName(kSdkName).c_str()))
        return SetError(98, m_module.FileMissing() ? "Problem loading i1Pro.dll" : m_module.LoadError().c_str());
    struct Entry {
        const char* name;
        bool found;
    };
    const Entry entries[] = {
        {"I1_Calibrate", m_module.Resolve(m_calibrate, "I1_Calibrate")},
        {"I1_SetOption", m_module.Resolve(m_setOption, "I1_SetOption")},
        {"I1_GetOption", m_module.Resolve(m_getOption, "I1_GetOption")},
        {"I1_SetGlobalOption", m_module.Resolve(m_setGlobalOption, "I1_SetGlobalOption")},
        {"I1_GetGlobalOption", m_module.Resolve(m_getGlobalOption, "I1_GetGlobalOption")},
        {"I1_GetConnectionStatus", m_module.Resolve(m_getConnectionStatus, "I1_GetConnectionStatus")},
        {"I1_GetDevices", m_module.Resolve(m_getDevices, "I1_GetDevices")},
        {"I1_OpenDevice", m_module.Resolve(m_openDevice, "I1_OpenDevice")},
        {"I1_CloseDevice", m_module.Resolve(m_closeDevice, "I1_CloseDevice")},
        {"I1_GetButtonStatusD", m_module.Resolve(m_getButtonStatus, "I1_GetButtonStatusD")},
        {"I1_TriggerMeasurement", m_module.Resolve(m_triggerMeasurement, "I1_TriggerMeasurement")},
        {"I1_GetSpectrum", m_module.Resolve(m_getSpectrum, "I1_GetSpectrum")},
        {"I1_GetNumberOfAvailableSamples",
         m_module.Resolve(m_getNumberOfAvailableSamples, "I1_GetNumberOfAvailableSamples")},
    };
    for (const Entry& entry : entries) {
        if (!entry.found) {
            // The module stays loaded, but nothing is called through a half-bound SDK.
            ClearEntryPoints();
            return SetError(99, entry.name);
        }
    }
    return 0;
}

void TGretagEyeOne::CloseDevice()
{
    if (m_device && m_closeDevice)
        m_closeDevice(m_device);
    m_device = nullptr;
}

void TGretagEyeOne::UnloadSdk()
{
    if (!m_module.IsOpen())
        return;
    SetGlobalOption("Reset", "All");
    m_module.Close();
    ClearEntryPoints();
}

void TGretagEyeOne::ClearEntryPoints()
{
    m_getDevices = nullptr;
    m_getConnectionStatus = nullptr;
    m_openDevice = nullptr;
    m_closeDevice = nullptr;
    m_calibrate = nullptr;
    m_setOption = nullptr;
    m_getOption = nullptr;
    m_setGlobalOption = nullptr;
    m_getGlobalOption = nullptr;
    m_getSpectrum = nullptr;
    m_getNumberOfAvailableSamples = nullptr;
    m_getButtonStatus = nullptr;
    m_triggerMeasurement = nullptr;
}

bool TGretagEyeOne::IsPresent(bool onTable)
{
    SdkModule sdk;
    SdkModule table;
    if (!sdk.Open(SdkFileName(kSdkName).c_str())) {
        dbg("Problem loading i1Pro.dll");
        return false;
    }
    if (!table.Open(SdkFileName(kEyeOneTableSdkName).c_str())) {
        dbg("Problem loading i1iO.dll");
        return false;
    }
    I1_GetDevicesFn getDevices = nullptr;
    I1_GetConnectionStatusFn getStatus = nullptr;
    I1_SetGlobalOptionFn setGlobal = nullptr;
    I1_RegisterTableExtensionsFn registerTable = nullptr;
    const char* missing = nullptr;
    const char* library = kSdkName;
    if (!sdk.Resolve(getDevices, "I1_GetDevices"))
        missing = "I1_GetDevices";
    else if (!sdk.Resolve(getStatus, "I1_GetConnectionStatus"))
        missing = "I1_GetConnectionStatus";
    else if (!sdk.Resolve(setGlobal, "I1_SetGlobalOption"))
        missing = "I1_SetGlobalOption";
    else if (!table.Resolve(registerTable, "I1_RegisterTableExtensions")) {
        missing = "I1_RegisterTableExtensions";
        library = kEyeOneTableSdkName;
    }
    if (missing) {
        dbg("Problem getting address of function %s in %s", missing, library);
        return false;
    }
    const int registered = registerTable();
    bool present = false;
    if (registered != 0) {
        if (registered == 2006)
            dbg("The iO SDK requires a newer i1 library");
        else
            dbg("iO SDK registration failed (result %d", registered);
    } else {
        I1_DeviceHandle* devices = nullptr;
        int count = 0;
        getDevices(&devices, &count);
        const int wanted = onTable ? kI1StatusOnTable : kI1StatusFree;
        for (int i = 0; devices && i < count && !present; ++i)
            present = getStatus(devices[i]) == wanted;
    }
    setGlobal("Reset", "All");
    return present;
}

int TGretagEyeOne::OpenDevice(bool onTable, bool reportError)
{
    if (m_getDevices && m_getConnectionStatus && m_openDevice) {
        I1_DeviceHandle* devices = nullptr;
        int count = 0;
        m_getDevices(&devices, &count);
        const int wanted = onTable ? kI1StatusOnTable : kI1StatusFree;
        for (int i = 0; devices && i < count; ++i) {
            if (m_getConnectionStatus(devices[i]) != wanted)
                continue;
            if (m_openDevice(devices[i]) == 0)
                m_device = devices[i];
            break;
        }
    }
    const int result = m_device ? 0 : 129;
    if (!m_device && reportError)
        SetError(129, "");
    const std::set<TCMS::MeasurementCondition> supported = GetSupportedMeasurementConditions();
    if (supported.count(m_condition) == 0)
        m_condition = supported.empty() ? TCMS::MeasurementConditionNone : *supported.begin();
    return result;
}

// ---- Options and SDK errors ------------------------------------------------------------------

int TGretagEyeOne::GetOptionText(const char* key, std::string& value, int* size)
{
    value.clear();
    if (!m_getOption)
        return -1;
    char buffer[kI1OptionSize] = {};
    int length = kI1OptionSize;
    const int result = m_getOption(m_device, key, buffer, &length);
    buffer[kI1OptionSize - 1] = '\0';
    value = buffer;
    if (size)
        *size = length;
    return result;
}

int TGretagEyeOne::SetOption(const char* key, const char* value)
{
    return m_setOption ? m_setOption(m_device, key, value) : -1;
}

void TGretagEyeOne::SetGlobalOption(const char* key, const char* value)
{
    if (m_setGlobalOption)
        m_setGlobalOption(key, value);
}

std::string TGretagEyeOne::GetSdkErrorText()
{
    std::string text;
    std::string number;
    if (m_getGlobalOption) {
        char buffer[kI1OptionSize] = {};
        int size = kI1OptionSize;
        m_getGlobalOption("LastErrorText", buffer, &size);
        buffer[kI1OptionSize - 1] = '\0';
        text = buffer;
        std::memset(buffer, 0, sizeof buffer);
        size = kI1OptionSize;
        m_getGlobalOption("LastErrorNumber", buffer, &size);
        buffer[kI1OptionSize - 1] = '\0';
        number = buffer;
    }
    return text + " (" + number + ")";
}

int TGretagEyeOne::ReportSdkError(bool withDetail, bool setError)
{
    const std::string text = GetSdkErrorText();
    if (!withDetail)
        dbg("%s", text.c_str());
    if (setError)
        return SetError(16, withDetail ? text.c_str() : nullptr);
    return -1;
}

void TGretagEyeOne::TellBadReading() { WaitForUser(MIFMessageError, GetErrorText(51), 0); }

// ---- Connection, conditions, geometry, target ------------------------------------------------

int TGretagEyeOne::CheckConnection(bool withDetail)
{
    if (!m_getOption)
        return -1;
    if (!m_device) {
        // No device since an earlier loss: one more attempt to find it.
        OpenDevice(IsTable(), false);
        if (!m_device)
            return -1;
        m_errorNumber = 0;
        m_calibrated = false;
        m_calibratedDual = false;
        return 1;
    }
    std::string serial;
    const int result = GetOptionText("SerialNumber", serial);
    if (result != 9 && result != 12)
        return 0;
    ReportSdkError(withDetail, true);
    // The device is gone: its handle is dropped without closing.
    m_device = nullptr;
    OpenDevice(IsTable(), false);
    if (!m_device)
        return -1;
    m_errorNumber = 0;
    m_calibrated = false;
    m_calibratedDual = false;
    return 1;
}

bool TGretagEyeOne::GetRequiresDualMeasurement()
{
    if (m_condition != TCMS::MeasurementConditionM1 && m_condition != TCMS::MeasurementConditionM2)
        return false;
    std::string modes;
    return GetOptionText("AvailableMeasurementModes", modes) == 0 &&
           modes.find("DualReflectanceSpot") != std::string::npos;
}

std::set<TCMS::MeasurementCondition> TGretagEyeOne::GetSupportedMeasurementConditions()
{
    std::set<TCMS::MeasurementCondition> conditions;
    std::string value;
    int size = 0;
    if (GetOptionText("AvailableIlluminationsKey", value, &size) != 0 || size < 2)
        return conditions;
    // Items of three characters: "M", the numeral, ",".
    for (std::size_t position = 1; position < value.size() && position < static_cast<std::size_t>(size);
         position += 3) {
        const char numeral = value[position];
        if (numeral >= '0' && numeral <= '3')
            conditions.insert(static_cast<TCMS::MeasurementCondition>(numeral - '0'));
    }
    return conditions;
}

int TGretagEyeOne::SetGeometry(int, int, int, int, int) { return 0; }

int TGretagEyeOne::GetCurrGeometry(int*, int*, int*, int*, int* geometry)
{
    std::string filter;
    GetOptionText("HasUVcutFilter", filter);
    const int code = filter == "1" ? 9 : 0;
    const int index = FindSupportedGeometry(code);
    if (index < 0)
        return SetError(65, nullptr);
    m_geometryIndex = index;
    if (geometry)
        *geometry = code;
    return 0;
}

int TGretagEyeOne::SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double, double,
                             double, double, double, double, double, double, double)
{
    if (!(patchesPerStrip <= kPatchCapacity && d1 < 100.0 && d3 < 100.0))
        return SetError(83, nullptr);
    m_targetCounts[0] = patchesPerStrip;
    m_targetCounts[1] = strips;
    m_target[0] = d1;
    m_target[1] = d2;
    m_target[2] = d3;
    return 0;
}

bool TGretagEyeOne::IsHandHeld() { return true; }
bool TGretagEyeOne::IsCalibrated() { return GetRequiresDualMeasurement() ? m_calibratedDual : m_calibrated; }
void TGretagEyeOne::BeforeTrigger() {}
void TGretagEyeOne::AfterTrigger() {}
bool TGretagEyeOne::IsTable() { return false; }

// ---- Calibration and measuring ---------------------------------------------------------------

int TGretagEyeOne::SetScanMode()
{
    return SetOption("MeasurementMode", GetRequiresDualMeasurement() ? "DualReflectanceScan" : "ReflectanceScan");
}

int TGretagEyeOne::Calibrate()
{
    if (CheckConnection(false) < 0)
        return SetError(129, nullptr);
    const bool dual = GetRequiresDualMeasurement();
    SetOption("MeasurementMode", dual ? "DualReflectanceSpot" : "ReflectanceSpot");
    if (m_calibrate(m_device) != 0)
        return ReportSdkError(false, true);
    SetScanMode();
    if (m_calibrate(m_device) != 0)
        return ReportSdkError(false, true);
    if (dual)
        m_calibratedDual = true;
    else
        m_calibrated = true;
    return 0;
}

int TGretagEyeOne::SelectResultIndex()
{
    static const char* const kIndex[] = {"M0", "M1", "M2"};
    if (m_condition < TCMS::MeasurementConditionM0 || m_condition > TCMS::MeasurementConditionM2) {
        WaitForUser(MIFMessageError, GetErrorText(131), 0);
        return -1;
    }
    if (SetOption("ResultIndexKey", kIndex[m_condition]) != 0) {
        TellBadReading();
        return -1;
    }
    return 0;
}

int TGretagEyeOne::MeasureSpectrum(bool spot, bool rearm) { return MeasureCore(false, spot, rearm); }

int TGretagEyeOne::MeasureCore(bool noWait, bool spot, bool rearm)
{
    dbg("MeasureSpectrum I1 ");
    if (CheckConnection(false) < 0)
        return SetError(129, nullptr);
    const bool dual = GetRequiresDualMeasurement();
    const int rowPatches = m_targetCounts[0];
    int samples = 0;
    bool firstPass = true;
    for (;;) {
        if (spot) {
            SetOption("MeasurementMode", GetRequiresDualMeasurement() ? "DualReflectanceSpot" : "ReflectanceSpot");
        } else {
            SetOption("MeasurementMode", GetRequiresDualMeasurement() ? "DualReflectanceScan" : "ReflectanceScan");
            if (dual) {
                const std::string count = std::to_string(rowPatches);
                SetOption("RecognitionKey", "RecognitionPosition");
                SetOption("PatchesPerLine", count.c_str());
                SetOption("ScanDirectionKey", "1");
                SetOption("IndicatorLedKey", "IndicatorLedWait4RightScan");
                SetGlobalOption("OnMeasurementSuccessNoLedIndication", "1");
            } else {
                SetOption("RecognitionKey", "RecognitionBasic");
            }
        }
        if (!noWait) {
            if (rearm && firstPass)
                m_rearm = true;
            if (WaitForUser(MIFMessageMeasureRow, kRowPrompt, 2) != 0) {
                m_buffer.clear();
                return 0;
            }
            if (spot)
                Beep(1000, 100);
            BeforeTrigger();
        }
        firstPass = false;
        bool measured = m_triggerMeasurement(m_device) == 0;
        if (!noWait)
            AfterTrigger();
        if (!measured) {
            ReportSdkError(false, false);
            TellBadReading();
        } else if (!spot && dual && !noWait) {
            SetOption("ScanDirectionKey", "2");
            SetOption("IndicatorLedKey", "IndicatorLedWait4LeftScan");
            if (WaitForUser(MIFMessageMeasureRow, kRowPrompt, 2) != 0) {
                m_buffer.clear();
                return 0;
            }
            measured = m_triggerMeasurement(m_device) == 0;
            if (!measured) {
                ReportSdkError(false, false);
                TellBadReading();
            }
        }
        if (measured) {
            samples = m_getNumberOfAvailableSamples(m_device);
            // A count the SDK cannot have measured is a faulty answer, not a retry.
            if (samples < 0 || samples > kMaxSamples) {
                m_buffer.clear();
                return 51;
            }
            if (!spot && samples != rowPatches) {
                TellBadReading();
                measured = false;
            }
        }
        if (measured)
            break;
        if (noWait) {
            // A failed single attempt reads no spectra.
            m_buffer.clear();
            return 51;
        }
    }
    if (SelectResultIndex() != 0)
        return -1;
    std::vector<TSpectrumRecord> records(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        float values[kI1SpectrumValues] = {};
        if (m_getSpectrum(m_device, values, i) != 0) {
            m_buffer.clear();
            return 51;
        }
        TSpectrumRecord& record = records[static_cast<std::size_t>(m_mirrored ? samples - 1 - i : i)];
        for (int j = 0; j < kI1SpectrumValues; ++j)
            record.values[j] = values[j];
    }
    m_buffer = std::move(records);
    return 0;
}

int TGretagEyeOne::WaitForMeasurement()
{
    if (m_rearm) {
        m_rearm = false;
        // The button still down from the previous patch: give the user time to let go.
        if (m_getButtonStatus(m_device) != kI1ButtonNotPressed)
            Pause(300, false);
    }
    bool interrupted = false;
    for (;;) {
        const int status = m_getButtonStatus(m_device);
        interrupted = interrupted || boost::this_thread::interruption_requested();
        if (status == kI1ButtonNotPressed) {
            if (interrupted)
                return 1;
            if (Pause(100, true))
                interrupted = true;
            continue;
        }
        if (status == kI1ButtonPressed)
            return interrupted ? 1 : 0;
        return 1;
    }
}
