// The functions over the current instrument. The instrument is held by a shared pointer under
// a short lock: every function works on its own copy, so deleting the instrument on one thread
// never frees it under another thread's call. Detections are serialised among themselves.
#include <Ostrivo/MeterFunctions.h>

#include <cstring>
#include <mutex>
#include <strings.h>

#include <Colvarin/CacheFiles.h>
#include <Colvarin/Paths.h>
#include <Nucleorin/TMeasGeom.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Rodaven/Rodaven.h>
#include <Ostrivo/Message.h>
#include <Ostrivo/TSpectrophotometer.h>
#include <Rebbelon/Rebbelon.h>

#include "CurrentMeter.h"
#include "FileNameRules.h"
#include "LayoutState.h"

using namespace Ostrivo;

namespace {

constexpr const char* kSource = "Ostrivo/Private/Source/tcms_spectrophotometer";
constexpr int kBufferSize = 256;
using Meter = std::shared_ptr<TSpectrophotometer>;

std::mutex gLock;        // guards the pointer and the preferences, held only to copy them
std::mutex gDetectLock;  // one detection at a time
Meter gCurrent;
std::string gPreferredName;
TCMS::MeasurementCondition gPreferredCondition = TCMS::MeasurementConditionM0;
char gNameBuffer[kBufferSize];

Meter Current()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gCurrent;
}

void SetCurrent(Meter meter)
{
    Meter previous;
    {
        std::lock_guard<std::mutex> lock(gLock);
        previous = std::move(gCurrent);
        gCurrent = std::move(meter);
    }
    // previous is released outside the lock; other holders keep it alive.
}

void Log(int line, const TSpectrophotometer& meter)
{
    char text[Ostrivo::kErrorTextSize];
    meter.GetError(text);
    error_mess_fl(kSource, line, "%s", text);
}

// 0 found (or already current), -1 none.
int Detect()
{
    std::lock_guard<std::mutex> detecting(gDetectLock);
    if (Current())
        return 0;
    gNameBuffer[0] = '\0';
    std::string preferred;
    TCMS::MeasurementCondition condition;
    {
        std::lock_guard<std::mutex> lock(gLock);
        preferred = gPreferredName;
        condition = gPreferredCondition;
    }
    Meter meter(TSpectrophotometer::Create(preferred.c_str(), condition));
    if (!meter)
        return -1;
    char text[Ostrivo::kErrorTextSize];
    const int number = meter->GetError(text);
    if (number != 0) {
        error_mess_fl(kSource, 594, "%s", text);
        if (number == 14 || number == 129)
            return -1;
    }
    const std::string name = meter->GetName();
    if (meter->GetMeasurementCondition() == TCMS::MeasurementConditionNone &&
        (name == "Gretag EyeOne" || name == "Gretag EyeOne IO")) {
        error_mess_fl(kSource, 606, "Detection failed, no measurement condition set.");
        return -1;
    }
    // The connections live as long as the instrument's signals.
    meter->signalMessage.connect([](MIFMessage kind, std::string message, bool waiting) {
        Message::signal(kind, std::move(message), waiting);
    });
    meter->signalProgress.connect([](int percent) { Message::signalProgress(percent); });
    SetCurrent(meter);
    return 0;
}

// The current instrument, detecting one when none is current; null when none is found.
Meter Detected()
{
    Meter meter = Current();
    if (meter || Detect() != 0)
        return meter;
    return Current();
}

} // namespace

namespace Ostrivo {

std::shared_ptr<TSpectrophotometer> CurrentMeter() { return Current(); }
void ReplaceCurrentMeter(std::shared_ptr<TSpectrophotometer> meter) { SetCurrent(std::move(meter)); }

} // namespace Ostrivo

int TCMS_MeterDetect()
{
    if (Current())
        return 1;
    return Detect();
}

void TCMS_MeterDelete() { SetCurrent(nullptr); }

bool TCMS_MeterIsCalibrated()
{
    const Meter meter = Current();
    return meter && meter->IsCalibrated();
}

bool TCMS_MeterIsPaperCalibrated()
{
    const Meter meter = Current();
    return meter && meter->IsPaperCalibrated();
}

int TCMS_MeterCalibrate()
{
    const Meter meter = Detected();
    if (!meter)
        return -1;
    if (meter->Calibrate() != 0) {
        Log(133, *meter);
        return -1;
    }
    return 0;
}

int TCMS_MeterCalibratePaper()
{
    const Meter meter = Detected();
    if (!meter)
        return -1;
    if (meter->CalibratePaper() != 0) {
        Log(153, *meter);
        return -1;
    }
    return 0;
}

void TCMS_MeterResetPaperCalibration()
{
    if (const Meter meter = Current())
        meter->ResetPaperCalibration();
}

std::shared_ptr<TOneMeasurement> TCMS_MeterMakeNewMeasurement(bool rearm)
{
    const Meter meter = Detected();
    if (!meter)
        return nullptr;
    const TOneMeasurement* measurement = meter->MakeNewMeasurement(true, rearm);
    return measurement ? std::shared_ptr<TOneMeasurement>(measurement->Copy()) : nullptr;
}

void TCMS_MeterCancelMeasurement()
{
    if (const Meter meter = Current())
        meter->CancelMeasurement();
}

int TCMS_MeterGetDefaultSettings(int* geometry)
{
    const Meter meter = Detected();
    if (!meter)
        return -1;
    meter->GetDefaultGeometry(geometry);
    return 0;
}

const char* TCMS_MeterGetName()
{
    const Meter meter = Current();
    if (!meter) {
        gNameBuffer[0] = '\0';
        return gNameBuffer;
    }
    str_copy_bounded(gNameBuffer, meter->GetName(), sizeof gNameBuffer);
    if (gNameBuffer[0] == '\0') {
        std::lock_guard<std::mutex> lock(gLock);
        if (gCurrent == meter)
            gCurrent.reset();
    }
    return gNameBuffer;
}

#define OSTRIVO_DETECTED_CALL(fallback, call)                                                                          \
    const Meter meter = Detected();                                                                                    \
    return meter ? meter->call : fallback

MeterClass TCMS_MeterGetClass() { OSTRIVO_DETECTED_CALL(MeterClassNone, GetClass()); }
bool TCMS_MeterCanDoAutomaticCalibration() { OSTRIVO_DETECTED_CALL(false, CanDoAutomaticCalibration()); }
bool TCMS_MeterCanSelectGeometry() { OSTRIVO_DETECTED_CALL(false, CanSelectGeometry()); }
bool TCMS_MeterNeedsCalibration() { OSTRIVO_DETECTED_CALL(false, NeedsCalibration()); }
bool TCMS_MeterNeedsPaperCalibration() { OSTRIVO_DETECTED_CALL(false, NeedsPaperCalibration()); }
bool TCMS_MeterIsScanModeRecommended() { OSTRIVO_DETECTED_CALL(false, IsScanModeRecommended()); }
int TCMS_MeterSetHeadAndUVFilter() { OSTRIVO_DETECTED_CALL(-1, SetHeadAndUVFilter()); }
int TCMS_MeterGetHeadAndUVFilter() { OSTRIVO_DETECTED_CALL(-1, GetHeadAndUVFilter()); }
TCMS::MeasurementCondition TCMS_MeterGetMeasurementCondition()
{
    OSTRIVO_DETECTED_CALL(TCMS::MeasurementConditionNone, GetMeasurementCondition());
}
int TCMS_MeterSetMeasurementCondition(TCMS::MeasurementCondition condition)
{
    OSTRIVO_DETECTED_CALL(-1, SetMeasurementCondition(condition));
}
std::set<TCMS::MeasurementCondition> TCMS_MeterGetSupportedMeasurementConditions()
{
    OSTRIVO_DETECTED_CALL(std::set<TCMS::MeasurementCondition>(), GetSupportedMeasurementConditions());
}

#undef OSTRIVO_DETECTED_CALL

bool TCMS_MeterCanReadSinglePatch()
{
    const Meter meter = Current();
    return meter ? meter->CanReadSinglePatch() : true;
}

bool TCMS_MeterGetRequiresDualMeasurement()
{
    const Meter meter = Current();
    return meter && meter->GetRequiresDualMeasurement();
}

int TCMS_MeterGetCurrGeometry(int* geometry)
{
    const Meter meter = Detected();
    if (!meter)
        return -1;
    if (meter->GetCurrGeometry(nullptr, nullptr, nullptr, nullptr, geometry) != 0) {
        Log(648, *meter);
        return -1;
    }
    return 0;
}

std::string TCMS_MeterGetCurrGeometryName()
{
    const Meter meter = Detected();
    if (!meter)
        return std::string();
    int geometry = 0;
    if (meter->GetCurrGeometry(nullptr, nullptr, nullptr, nullptr, &geometry) != 0) {
        Log(757, *meter);
        return std::string();
    }
    return TMeasGeom(geometry).GetName();
}

int TCMS_MeterSetGeometry(int geometry)
{
    const Meter meter = Detected();
    if (!meter)
        return -1;
    int a = 0, b = 0, c = 0, d = 0, current = 0;
    if (meter->GetCurrGeometry(&a, &b, &c, &d, &current) != 0) {
        Log(673, *meter);
        return -1;
    }
    if (current == geometry)
        return 0;
    if (meter->SetGeometry(a, b, c, d, geometry) != 0) {
        Log(683, *meter);
        return -1;
    }
    return 0;
}

const int* TCMS_MeterGetSupportedGeometries()
{
    const Meter meter = Detected();
    if (!meter)
        return nullptr;
    const int* geometries = nullptr;
    meter->GetInfo(nullptr, &geometries, nullptr, nullptr);
    return geometries;
}

int TCMS_MeterGetWavelengths(const double** wavelengths)
{
    const Meter meter = Detected();
    if (!meter)
        return -1;
    int count = 0;
    meter->GetInfo(nullptr, nullptr, &count, wavelengths);
    return count;
}

void TCMS_MeterSetDummy(std::string name) { TSpectrophotometer::SetDummy(std::move(name)); }
std::string TCMS_MeterGetDummy() { return TSpectrophotometer::GetDummy(); }

std::string TCMS_MeterGetError(int* number)
{
    const Meter meter = Current();
    if (!meter)
        return "The spectrophotometer was not detected yet";
    char text[Ostrivo::kErrorTextSize];
    const int code = meter->GetError(text);
    if (number)
        *number = code;
    return text;
}

void TCMS_SetPreferredSpectro(const char* name)
{
    std::lock_guard<std::mutex> lock(gLock);
    gPreferredName = name ? name : "";
}

const char* TCMS_GetPreferredSpectro()
{
    // The text stays valid until the preference changes.
    std::lock_guard<std::mutex> lock(gLock);
    return gPreferredName.empty() ? nullptr : gPreferredName.c_str();
}

void TCMS_SetPreferredMeasurementCondition(TCMS::MeasurementCondition condition)
{
    {
        std::lock_guard<std::mutex> lock(gLock);
        gPreferredCondition = condition;
    }
    if (const Meter meter = Current())
        meter->SetMeasurementCondition(condition);
}

std::vector<std::string> TCMS_GetListOfMeters()
{
    std::vector<std::string> names;
    char path[200];
    if (TCMS_SearchFile(LayoutStateLibrary(), path, sizeof path, "cmn", "spectros", "res", false,
                        Ostrivo::kFileNameForbidden) != 0)
        return names;
    TCacheFile* file = TCMS_CacheFileNew(path, 0);
    if (!file)
        return names;
    while (const char* topic = TCMS_CacheFileTopicScan(file))
        names.emplace_back(topic);
    TCMS_CacheFileKill(file);
    return names;
}

namespace {

// The settings topic of the current instrument: its name; a nameless instrument is deleted and
// the empty name used. Null when no instrument can be detected.
Meter SettingsTopic(std::string& topic)
{
    Meter meter = Detected();
    if (!meter)
        return nullptr;
    topic = meter->GetName();
    if (topic.empty()) {
        std::lock_guard<std::mutex> lock(gLock);
        if (gCurrent == meter)
            gCurrent.reset();
    }
    return meter;
}

// The settings file's path; false when the library gives none.
bool SettingsPath(char (&path)[500], bool create)
{
    return TCMS_GetPath(LayoutStateLibrary(), path, sizeof path, "cmn", "spectrophotometer", "res", "w",
                        create, Ostrivo::kFileNameForbidden) == 0;
}

bool IsDefault(const char* which) { return which && strcasecmp(which, "default") == 0; }

} // namespace

int TCMS_MeterGetCustomSettings(int* geometry)
{
    std::string topic;
    const Meter meter = SettingsTopic(topic);
    if (!meter)
        return -1;
    char path[500];
    rdb_db* db = SettingsPath(path, false) ? rdb_open() : nullptr;
    int value = 0;
    const bool found = db && rdb_push_rfile(db, path) && rdb_search_int(db, topic.c_str(), "geometry", &value);
    rdb_close(db);
    if (!found) {
        meter->GetDefaultGeometry(geometry);
        return 0;
    }
    if (geometry)
        *geometry = value;
    return 0;
}

int TCMS_MeterGetSettings(int* geometry, char* which)
{
    std::string topic;
    const Meter meter = SettingsTopic(topic);
    if (!meter)
        return -1;
    char path[500];
    rdb_db* db = SettingsPath(path, false) ? rdb_open() : nullptr;
    if (!db || !rdb_push_rfile(db, path)) {
        rdb_close(db);
        meter->GetDefaultGeometry(geometry);
        return 0;
    }
    char last[51] = "";
    rdb_search_string(db, topic.c_str(), "last used", last, sizeof last);
    if (which)
        str_copy_bounded(which, last, sizeof last);
    int value = 0;
    const bool custom = !IsDefault(last) && rdb_search_int(db, topic.c_str(), "geometry", &value);
    rdb_close(db);
    if (!custom)
        meter->GetDefaultGeometry(geometry);
    else if (geometry)
        *geometry = value;
    return 0;
}

int TCMS_MeterSaveSettings(int geometry, const char* which)
{
    std::string topic;
    const Meter meter = SettingsTopic(topic);
    if (!meter)
        return -1;
    char path[500];
    rdb_db* db = SettingsPath(path, true) ? rdb_open() : nullptr;
    if (!db)
        return -1;
    if (!rdb_push_rfile(db, path) && rdb_create_rfile(db, path) < 0) {
        rdb_close(db);
        return -1;
    }
    if (!rdb_search_topic(db, topic.c_str())) {
        rdb_add_topic(db, 1, topic.c_str(), nullptr);
        rdb_add_item(db, topic.c_str(), "geometry", "", nullptr);
        rdb_add_item(db, topic.c_str(), "last used", "Default", nullptr);
    }
    if (!IsDefault(which))
        rdb_modify_int(db, topic.c_str(), "geometry", geometry);
    rdb_modify(db, topic.c_str(), "last used", which ? which : "");
    const bool written = rdb_flush(db) != 0;
    rdb_close(db);
    return written ? 0 : -1;
}
