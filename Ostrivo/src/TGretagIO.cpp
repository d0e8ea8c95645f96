// The i1iO table driver.
#include "TGretagIO.h"

#include <cstdarg>
#include <ctime>
#include <filesystem>
#include <vector>

#include <Cadrillo/Cadrillo.h>
#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>
#include <Rebbelon/Rebbelon.h>

#include "DriverHooks.h"

using namespace Ostrivo;

namespace {

constexpr const char* kIoTableSdkName = "i1IO.dll";
constexpr const char* kLogName = "gretagio.log";
constexpr int kTraceSize = 1024;
constexpr double kMinX = -170.0, kMaxX = 170.0, kMinY = 100.0, kMaxY = 357.0;
constexpr double kMinPatchLength = 8.0;
constexpr double kDualFirmware = 263.0;
constexpr int kScanTooFewPatches = 60;
constexpr int kRetries = 4;

// A number in the default stream format (six significant places), always with a decimal point.
std::string DecimalText(double value)
{
    char text[64];
    NumberText::snprintf(text, sizeof text, "%g", value);
    return text;
}

void OutOfRange() { dbg("Parameter(s) out of range."); }

// The value of a logical name of any length; empty when it has none.
std::string LogicalName(const char* name)
{
    for (std::size_t size = CDL_NAME_MAX; size <= (std::size_t(1) << 20); size *= 4) {
        std::vector<char> buffer(size, '\0');
        if (lognam_n(name, buffer.data(), size))
            return buffer.data();
        if (cdl_error != CDL_E_TOOLONG)
            return std::string();
    }
    return std::string();
}

} // namespace

TGretagIO::TGretagIO() : TGretagEyeOne(false)
{
    SetName(gGretagNameIO);
    m_class = MeterClassTable;
    m_capacity[0] = 310;
    m_capacity[1] = 230;
    m_tableExtent[0] = 334;
    m_tableExtent[1] = 249;
    m_tableScale[0] = m_tableScale[1] = 1.0;
    m_patchMode = 0;
    OpenLog();
    if (LoadSdk() == 0)
        OpenDevice(true, true);
}

TGretagIO::~TGretagIO()
{
    CloseDevice();
    if (m_log) {
        LogTime("End logging at %2d:%2d:%2d on %2d-%2d-%4d\n\n");
        std::fclose(m_log);
        m_log = nullptr;
    }
    TGretagIO::UnloadSdk();
}

// ---- Trace -----------------------------------------------------------------------------------

void TGretagIO::OpenLog()
{
    const std::string folder = LogicalName("XJ_TMP");
    if (folder.empty())
        return;
    const std::string path = (std::filesystem::path(folder) / kLogName).string();
    // The temporary folder is shared with every user: no append through a link out of it.
    m_log = fopen_shared_write_utf8(path.c_str(), "a+");
    if (m_log)
        LogTime("Start logging at %2d:%2d:%2d on %2d-%2d-%4d\n");
}

void TGretagIO::LogTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::fprintf(m_log, format, utc.tm_hour, utc.tm_min, utc.tm_sec, utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
    std::fflush(m_log);
}

void TGretagIO::Trace(const char* format, ...)
{
    char text[kTraceSize];
    va_list args;
    va_start(args, format);
    NumberText::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (m_log) {
        std::fputs(text, m_log);
        std::fflush(m_log);
    }
    dbg("%s", text);
}

// ---- SDK binding -----------------------------------------------------------------------------

int TGretagIO::LoadSdk()
{
    const int result = TGretagEyeOne::LoadSdk();
    if (result != 0)
        return result;
    if (!m_tableModule.Open(SdkFileName(kIoTableSdkName).c_str()))
        return SetError(98, "Problem loading i1iO.dll");
    struct Entry {
        const char* name;
        bool found;
    };
    const Entry entries[] = {
        {"I1_RegisterTableExtensions", m_tableModule.Resolve(m_registerTable, "I1_RegisterTableExtensions")},
        {"I1_GetPosition", m_tableModule.Resolve(m_getPosition, "I1_GetPosition")},
        {"I1_SetPosition", m_tableModule.Resolve(m_setPosition, "I1_SetPosition")},
        {"I1_MoveToHomePosition", m_tableModule.Resolve(m_moveHome, "I1_MoveToHomePosition")},
        {"I1_Scan", m_tableModule.Resolve(m_scan, "I1_Scan")},
    };
    for (const Entry& entry : entries) {
        if (!entry.found) {
            ClearTableEntryPoints();
            ClearEntryPoints(); // nothing is called through a half-bound SDK
            return SetError(99, entry.name);
        }
    }
    const int registered = m_registerTable();
    if (registered != 0) {
        char detail[80];
        std::snprintf(detail, sizeof detail, "i1iO SDK registration failed (result %d", registered);
        ClearTableEntryPoints();
        ClearEntryPoints();
        return SetError(128, detail);
    }
    return 0;
}

void TGretagIO::ClearTableEntryPoints()
{
    m_registerTable = nullptr;
    m_getPosition = nullptr;
    m_setPosition = nullptr;
    m_moveHome = nullptr;
    m_scan = nullptr;
}

void TGretagIO::UnloadSdk()
{
    TGretagEyeOne::UnloadSdk();
    m_tableModule.Close();
    ClearTableEntryPoints();
}

// ---- Abilities and settings ------------------------------------------------------------------

bool TGretagIO::NeedsCalibration() { return true; }
bool TGretagIO::CanDoAutomaticCalibration() { return true; }
bool TGretagIO::IsHandHeld() { return false; }
bool TGretagIO::IsTable() { return true; }

std::set<TCMS::MeasurementCondition> TGretagIO::GetSupportedMeasurementConditions()
{
    std::set<TCMS::MeasurementCondition> conditions = TGretagEyeOne::GetSupportedMeasurementConditions();
    std::string firmware;
    double version = 0.0;
    // Older firmware measures one illumination only.
    if (GetOptionText("I1T_FirmwareVersion", firmware) == 0 && NumberText::parseDouble(firmware, version) &&
        version < kDualFirmware && conditions.size() > 1)
        conditions = {*conditions.begin()};
    return conditions;
}

int TGretagIO::SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double, double d5,
                         double d6, double d7, double d8, double d9, double d10, double d11, double d12)
{
    m_targetCounts[0] = patchesPerStrip;
    m_targetCounts[1] = strips;
    const double target[8] = {d1, d2, d3, m_target[3], d5, d6, d7, d8};
    for (int i = 0; i < 8; ++i)
        m_target[i] = target[i];
    m_rowEnds[0] = d9;
    m_rowEnds[1] = d10;
    m_rowEnds[2] = d11;
    m_rowEnds[3] = d12;
    return 0;
}

int TGretagIO::SetMeasurementMode(MIFMeasurementMode mode)
{
    const bool wasPatchMode = IsPatchMode() != 0;
    const int result = TGretagEyeOne::SetMeasurementMode(mode);
    if (wasPatchMode && IsPatchMode() == 0)
        ReleaseHoldPosition();
    return result;
}

int TGretagIO::SetHomePositionOnErrorPolicy(bool home)
{
    m_homeOnError = home;
    return 0;
}

int TGretagIO::HoldSheet()
{
    Trace("Enabling electrostatic foil -- iI1_SetOption(I1IO_ENABLE_ELECTROSTATIC_FOIL_KEY, I1_YES)\n");
    SetOption("I1T_EnableElectrostaticFoil", "1");
    return 0;
}

int TGretagIO::ReleaseSheet() { return 0; }

int TGretagIO::ReleaseHoldPosition()
{
    Trace("Releasing hold position ------ iI1_SetOption(I1IO_HOLD_POSITION_KEY, I1_NO)\n");
    SetOption("I1T_HoldPosition", "0");
    return 1;
}

// ---- Motion ----------------------------------------------------------------------------------

void TGretagIO::MoveHome()
{
    Trace("Moving to home position ------ iI1IO_MoveToHomePosition()\n");
    if (m_moveHome)
        m_moveHome(m_device);
}

void TGretagIO::UseVisorCoordinates()
{
    Trace("Switch to  visor coordinates - iI1_SetOption(I1IO_USE_VISOR_COORDINATE_KEY, I1_YES)\n");
    if (SetOption("I1T_IsVisorCoordinate", "1") != 0)
        ReportSdkError(false, false);
}

void TGretagIO::UseMeterCoordinates()
{
    Trace("Switch to  meter coordinates - iI1_SetOption(I1IO_USE_VISOR_COORDINATE_KEY, I1_NO)\n");
    if (SetOption("I1T_IsVisorCoordinate", "0") != 0)
        ReportSdkError(false, false);
}

bool TGretagIO::IsValidPosition(double x, double y)
{
    if (x == 0.0 && y == 0.0)
        return true;
    if (x >= kMinX && x <= kMaxX && y >= kMinY && y <= kMaxY)
        return true;
    MoveHome();
    ReleaseHoldPosition();
    OutOfRange();
    SetError(42, nullptr);
    return false;
}

int TGretagIO::SetPositionTraced(double x, double y)
{
    Trace("Setting current position ----- iI1IO_SetPosition(%3.5f,%3.5f)\n", x, y);
    return m_setPosition ? m_setPosition(m_device, static_cast<float>(x), static_cast<float>(y)) : -1;
}

int TGretagIO::MoveToPosition(double x, double y)
{
    if (x == 0.0 && y == 0.0)
        MoveHome();
    if (!IsValidPosition(x, y)) {
        OutOfRange();
        return 42;
    }
    UseMeterCoordinates();
    if (SetPositionTraced(x, y) != 0) {
        ReleaseHoldPosition();
        ReportSdkError(false, false);
        return SetError(42, nullptr);
    }
    ReleaseHoldPosition();
    return 0;
}

int TGretagIO::MoveVisorToPosition(double x, double y)
{
    if (!IsValidPosition(x, y)) {
        ReleaseHoldPosition();
        OutOfRange();
        return 42;
    }
    UseVisorCoordinates();
    if (SetPositionTraced(x, y) != 0) {
        ReportSdkError(false, false);
        return SetError(42, nullptr);
    }
    ReleaseHoldPosition();
    return 0;
}

int TGretagIO::ReadPosition(double* x, double* y, int pause)
{
    float fx = 0.0f, fy = 0.0f;
    if (!m_getPosition || m_getPosition(m_device, &fx, &fy) != 0) {
        ReportSdkError(false, false);
        return SetError(42, nullptr);
    }
    if (!IsValidPosition(fx, fy)) {
        OutOfRange();
        return 42;
    }
    ReleaseHoldPosition();
    if (pause > 0)
        Pause(pause, false);
    if (x)
        *x = fx;
    if (y)
        *y = fy;
    return 0;
}

int TGretagIO::GetPosition(double* x, double* y)
{
    UseMeterCoordinates();
    return ReadPosition(x, y, 0);
}

int TGretagIO::GetVisorPosition(double* x, double* y)
{
    UseVisorCoordinates();
    return ReadPosition(x, y, 500);
}

void TGretagIO::BeforeTrigger()
{
    // The head goes where the user put the visor; without a position it stays.
    double x = 0.0, y = 0.0;
    if (GetVisorPosition(&x, &y) != 0)
        return;
    Pause(1000, false);
    MoveToPosition(x, y);
    Pause(100, false);
}

void TGretagIO::AfterTrigger()
{
    // The visor comes back over the measured patch; without a position it stays.
    double x = 0.0, y = 0.0;
    if (GetPosition(&x, &y) != 0)
        return;
    MoveVisorToPosition(x, y);
}

// ---- Calibration and measuring ---------------------------------------------------------------

int TGretagIO::WaitForUser(MIFMessage kind, std::string text, int mode)
{
    if (mode == 2 || mode == 3)
        SetRearm(true);
    return TSpectrophotometer::WaitForUser(kind, std::move(text), mode);
}

int TGretagIO::SetScanMode()
{
    if (GetRequiresDualMeasurement())
        Trace("Set to reflectance mode ------ iI1_SetOption(I1_MEASUREMENT_MODE, I1_DUAL_REFLECTANCE_SCAN)\n");
    else
        Trace("Set to reflectance mode ------ iI1_SetOption(I1_MEASUREMENT_MODE, I1_REFLECTANCE_SCAN)\n");
    return TGretagEyeOne::SetScanMode();
}

int TGretagIO::Calibrate()
{
    if (!m_calibrate)
        return SetError(129, nullptr);
    HoldSheet();
    MoveHome();
    SetScanMode();
    Trace("Calibrating ------------------ iI1_Calibrate()\n");
    const int result = m_calibrate(m_device);
    ReleaseHoldPosition();
    if (result != 0)
        return SetError(16, GetSdkErrorText().c_str());
    if (GetRequiresDualMeasurement())
        m_calibratedDual = true;
    else
        m_calibrated = true;
    return 0;
}

int TGretagIO::MeasureSpectrum(bool spot, bool rearm)
{
    if (spot && IsPatchMode() == 0)
        return MeasureCore(false, true, rearm);
    return TableMeasure();
}

int TGretagIO::SetScanSpeed(int speedMode)
{
    const double length = m_target[0] > kMinPatchLength ? m_target[0] : kMinPatchLength;
    if (SetOption("I1T_PatchLength", DecimalText(length).c_str()) != 0) {
        ReportSdkError(false, false);
        return 0;
    }
    std::string text;
    double minimum = 0.0, maximum = 0.0;
    if (GetOptionText("I1T_SuggestedMinScanSpeed", text) != 0 || !NumberText::parseDouble(text, minimum)) {
        ReportSdkError(false, false);
        return 0;
    }
    if (GetOptionText("I1T_SuggestedMaxScanSpeed", text) != 0 || !NumberText::parseDouble(text, maximum)) {
        ReportSdkError(false, false);
        return 0;
    }
    double speed = minimum;
    switch (speedMode) {
    case 0: speed = 0.7 * minimum; break;
    case 2: speed = 0.5 * maximum + 0.5 * minimum; break;
    case 3: speed = maximum; break;
    default: break; // 1 and any other mode: the minimum
    }
    const std::string speedText = DecimalText(speed);
    Trace("Setting scan speed ----------- iI1_SetOption(I1IO_SCAN_SPEED_KEY, %s)\n", speedText.c_str());
    SetOption("I1T_ScanSpeed", speedText.c_str());
    return 0;
}

int TGretagIO::TableMeasure()
{
    if (!m_scan || !m_getNumberOfAvailableSamples || !m_getSpectrum)
        return SetError(129, nullptr);
    Trace("Enabling hold position ------- iI1_SetOption( I1IO_HOLD_POSITION_KEY, I1_YES)\n");
    SetOption("I1T_HoldPosition", "1");
    const int count = m_targetCounts[0];
    const double sx = m_rowEnds[0], sy = m_rowEnds[1], ex = m_rowEnds[2], ey = m_rowEnds[3];

    if (count < 2) {
        m_scanForward = true;
        if (!IsValidPosition(sx, sy)) {
            OutOfRange();
            return 42;
        }
        UseMeterCoordinates();
        if (SetPositionTraced(sx, sy) != 0) {
            ReleaseHoldPosition();
            ReportSdkError(false, false);
            return SetError(42, nullptr);
        }
        return MeasureCore(true, true, false);
    }

    int speedMode = 3;
    int tries = 0;
    SetScanMode();
    Trace("Setting CIELab color space --- iI1_SetOption(COLOR_SPACE_KEY, COLOR_SPACE_CIELab)\n");
    SetOption("ColorSpaceDescription.Type", "CIELab");
    Trace("Setting D50 illuminant ------- iI1_SetOption(ILLUMINATION_KEY, ILLUMINATION_D50)\n");
    SetOption("Colorimetric.Illumination", "D50");
    Trace("Setting 2 degree observer ---- iI1_SetOption(OBSERVER_KEY, OBSERVER_TWO_DEGREE)\n");
    SetOption("Colorimetric.Observer", "TwoDegree");
    Trace("Setting move speed ----------- iI1_SetOption(I1IO_MOVE_SPEED_KEY, \"600\")\n");
    SetOption("I1T_MoveSpeed", "600");
    UseMeterCoordinates();
    Trace("Enable recognition ----------- iI1_SetOption(I1_PATCH_RECOGNITION_KEY, I1_PATCH_RECOGNITION_BASIC)\n");
    SetOption("RecognitionKey", "RecognitionBasic");

    const bool dual = GetRequiresDualMeasurement();
    int samples = 0;
    for (;;) {
        if (dual) {
            SetOption("RecognitionKey", "RecognitionPosition");
            SetOption("PatchesPerLine", std::to_string(count).c_str());
        } else {
            SetOption("RecognitionKey", "RecognitionBasic");
        }
        SetScanSpeed(speedMode);
        const double x1 = m_scanForward ? sx : ex, y1 = m_scanForward ? sy : ey;
        const double x2 = m_scanForward ? ex : sx, y2 = m_scanForward ? ey : sy;
        Trace("Scanning --------------------- iI1IO_Scan(%3.5f,%3.5f,%3.5f,%3.5f)\n", x1, y1, x2, y2);
        const int result = m_scan(m_device, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                  static_cast<float>(y2));
        if (result != 0) {
            Trace("Scanning failed with internal error code %d.\n", result);
            if (result == kScanTooFewPatches || (dual && count < 6))
                return SetError(134, nullptr);
            MoveHome();
            ReleaseHoldPosition();
            ReportSdkError(false, false);
            return SetError(42, nullptr);
        }
        samples = m_getNumberOfAvailableSamples(m_device);
        dbg("numberOfSamples = %d", samples);
        if (samples < 2 * count / 3) {
            Trace("Scanning failed: not enough patches detected (expected %d, measured %d).\n", count, samples);
            MoveHome();
            ReleaseHoldPosition();
            return SetError(51, nullptr);
        }
        if (samples != count && tries != kRetries) {
            --speedMode;
            m_scanForward = !m_scanForward;
            ++tries;
            continue;
        }
        if (!dual)
            m_scanForward = !m_scanForward;
        break;
    }
    if (samples != count) {
        if (m_homeOnError) {
            MoveHome();
            ReleaseHoldPosition();
        }
        Trace("Wrong number of enough patches detected (expected %d, measured %d) - switching to patch mode.\n",
              count, samples);
        return SetError(134, nullptr);
    }
    std::vector<TSpectrumRecord> records(static_cast<std::size_t>(samples));
    if (SelectResultIndex() != 0)
        return -1;
    const bool inOrder = m_mirrored != (sx > ex);
    for (int i = 0; i < samples; ++i) {
        float values[kI1SpectrumValues] = {};
        if (m_getSpectrum(m_device, values, i) != 0) {
            m_buffer.clear();
            return SetError(51, nullptr);
        }
        TSpectrumRecord& record = records[static_cast<std::size_t>(inOrder ? i : samples - 1 - i)];
        for (int j = 0; j < kI1SpectrumValues; ++j)
            record.values[j] = values[j];
    }
    m_buffer = std::move(records);
    return 0;
}
