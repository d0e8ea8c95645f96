#include "DeviceManager.h"

#include "Archives.h"
#include "Session.h"
#include "StationsLock.h"

#include <Colvarin/Paths.h>
#include <Fylgrin/Fylgrin.h>
#include <Rebbelon/Rebbelon.h>

#include <sys/stat.h>

#include <algorithm>

namespace Kastrel {

namespace {

bool ValidStationMode(int ioMode) { return ioMode == 0 || ioMode == 1; }
const char* StationsExtension(int ioMode) { return ioMode == 1 ? "xml" : "dat"; }
bool Empty(const char* text) { return !text || !*text; }

struct StationReaderCloser {
    void operator()(TReader* reader) const { DeleteReader(reader); }
};

} // namespace

TDeviceManager::TDeviceManager(const TCMSLibraryPtr& library, int sessionKey, int ioMode)
    : m_library(library), m_sessionKey(sessionKey), m_ioMode(ioMode)
{
    if (!ValidStationMode(ioMode) || !library) {
        m_error = 1;
        return;
    }
    if (EnsureTreeFolder(ioMode) != 0) {
        m_error = 1;
        return;
    }
    if (ReadStationsFile(ioMode, m_stations) != 0) m_error = 1;
}

TDeviceManager::~TDeviceManager() = default;

bool TDeviceManager::Error(int value, const char* message)
{
    if (value == 0) return m_error != 0;
    m_error = value;
    if (message) ErrorLine(m_sessionKey, "%s", message);
    return false;
}

bool TDeviceManager::StationsLocked(const TStationsLock& lock, const std::string& path) const
{
    if (lock.Held()) return true;
    if (lock.Refusal().empty())
        ErrorLine(m_sessionKey, "Couldn't lock station information file %s.", path.c_str());
    else
        ErrorLine(m_sessionKey, "Couldn't lock station information file %s: %s.", path.c_str(),
                  lock.Refusal().c_str());
    return false;
}

bool TDeviceManager::StationsPath(int ioMode, const char* ext, std::string& path) const
{
    if (!ValidStationMode(ioMode)) return false;
    char buffer[512];
    if (TCMS_GetPath(m_library, buffer, sizeof buffer, TreeName(ioMode), "stations", ext, "w", false,
                     kIllegalCharacters) != 0)
        return false;
    path = buffer;
    return true;
}

int TDeviceManager::EnsureTreeFolder(int ioMode) const
{
    if (!ValidStationMode(ioMode)) return -1;
    char buffer[512];
    if (TCMS_GetPath(m_library, buffer, sizeof buffer, TreeName(ioMode), "", "", "w", false, kIllegalCharacters) != 0)
        return -1;
    std::string folder = buffer;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    struct stat status {};
    if (stat64i32_utf8(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : -1;
    if (mkdir_utf8(folder.c_str()) == 0) return 0;
    return stat64i32_utf8(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? 0 : -1;
}

int TDeviceManager::ReadStations(TReader& reader, std::vector<Station>& list)
{
    if (!reader.OpenBracket("@ENDMANAGERFIELD")) {
        ErrorLine(m_sessionKey, "Badly formatted station information file.");
        return 1;
    }
    char name[kNameBufferSize];
    while (!reader.CloseBracket()) {
        if (reader.ReadName(name) != 0) {
            ErrorLine(m_sessionKey, "Error reading station information.");
            return 1;
        }
        if (std::string(name) == "station") {
            if (!reader.OpenBracket("@ENDSTATIONFIELD")) {
                ErrorLine(m_sessionKey, "Badly formatted station information file.");
                return 1;
            }
            Station station;
            bool haveId = false;
            while (!reader.CloseBracket()) {
                char field[kNameBufferSize];
                if (reader.ReadName(field) != 0) break;
                const std::string fieldName = field;
                int failed = 0;
                if (fieldName == "name") {
                    failed = reader.ReadString(station.name, false);
                } else if (fieldName == "id") {
                    failed = reader.ReadInt(&station.id);
                    haveId = failed == 0;
                } else {
                    failed = reader.SkipField();
                }
                if (failed || reader.IsBad()) break;
            }
            if (reader.IsBad()) {
                ErrorLine(m_sessionKey, "Error reading station information.");
                return 1;
            }
            if (!haveId || station.id < 0 || station.name.empty()) {
                ErrorLine(m_sessionKey, "Missing station ID or station name.");
                return 1;
            }
            list.push_back(std::move(station));
        }
        if (reader.SkipField() != 0 || reader.IsBad()) {
            ErrorLine(m_sessionKey, "Error reading station information.");
            return 1;
        }
    }
    return 0;
}

int TDeviceManager::WriteStations(TWriter& writer)
{
    writer.OpenBracket("@ENDMANAGERFIELD");
    for (const Station& station : m_stations) {
        writer.BeginGroup("station");
        writer.OpenBracket("@ENDSTATIONFIELD");
        writer.WriteInt("id", station.id);
        writer.WriteString("name", station.name, false);
        writer.CloseBracket();
        writer.EndGroup();
    }
    writer.CloseBracket();
    return 0;
}

int TDeviceManager::ReadStationsFile(int ioMode, std::vector<Station>& list)
{
    std::string path;
    if (!StationsPath(ioMode, StationsExtension(ioMode), path)) return 1;
    std::unique_ptr<TReader, StationReaderCloser> reader(OpenReader(path.c_str(), ioMode));
    if (!reader || reader->IsBad()) return 0; // no stations file yet
    return ReadStations(*reader, list);
}

int TDeviceManager::SmallestFreeStationId() const
{
    for (int id = 0;; ++id)
        if (std::none_of(m_stations.begin(), m_stations.end(), [id](const Station& s) { return s.id == id; }))
            return id;
}

void TDeviceManager::Merge(std::vector<Station>& fromFile)
{
    std::vector<Station> merged;
    for (Station& file : fromFile) {
        auto own = std::find_if(m_stations.begin(), m_stations.end(), [&](const Station& s) {
            return !s.name.empty() && strcmp_ci(s.name.c_str(), file.name.c_str()) == 0;
        });
        if (own != m_stations.end()) {
            // The file's id wins; a factory made for another id does not belong to it.
            if (own->id != file.id) own->factory.reset();
            own->id = file.id;
            merged.push_back(std::move(*own));
            own->name.clear();
        } else {
            merged.push_back(std::move(file));
        }
    }
    for (Station& own : m_stations) {
        if (own.name.empty()) continue;
        const bool clash =
            std::any_of(merged.begin(), merged.end(), [&](const Station& s) { return s.id == own.id; });
        merged.push_back(std::move(own));
        if (clash) {
            merged.back().factory.reset();
            merged.back().id = -1;
        }
    }
    m_stations = std::move(merged);
    for (Station& station : m_stations)
        if (station.id < 0) station.id = SmallestFreeStationId();
}

int TDeviceManager::WriteStationsFile(int ioMode)
{
    std::string path;
    StationsPath(ioMode, StationsExtension(ioMode), path);
    TWriter* writer = OpenWriter(path.c_str(), ioMode);
    if (!writer || writer->IsBad()) {
        AbandonWriter(writer);
        ErrorLine(m_sessionKey, "Couldn't open station information file %s for writing.", path.c_str());
        return 1;
    }
    WriteStations(*writer);
    const bool bad = writer->IsBad();
    if (DeleteWriter(writer) != 0 || bad) {
        ErrorLine(m_sessionKey, "Write error on station information file %s.", path.c_str());
        return 1;
    }
    return 0;
}

const TDeviceManager::Station* TDeviceManager::FindStation(const char* name) const
{
    for (const Station& station : m_stations)
        if (strcmp_ci(station.name.c_str(), name) == 0) return &station;
    return nullptr;
}

TDeviceManager::Station* TDeviceManager::FindStation(int stationId)
{
    for (Station& station : m_stations)
        if (station.id == stationId) return &station;
    return nullptr;
}

int TDeviceManager::StationPresent(const char* name) const
{
    if (Empty(name)) return 1;
    const Station* station = FindStation(name);
    return station && station->id >= 0 ? 1 : 0;
}

int TDeviceManager::GetStationID(const char* name) const
{
    if (Empty(name)) return 0;
    const Station* station = FindStation(name);
    return station ? station->id : -1;
}

int TDeviceManager::AddStation(const char* name)
{
    if (Empty(name)) {
        ErrorLine(m_sessionKey, "Adding station: empty station name.");
        return -1;
    }
    LogLine(m_sessionKey, "Adding station %s.", name);
    std::string path, lockPath;
    if (!StationsPath(m_ioMode, StationsExtension(m_ioMode), path) || !StationsPath(m_ioMode, "lock", lockPath)) {
        ErrorLine(m_sessionKey, "Couldn't open station information file %s for writing.", path.c_str());
        return -1;
    }
    // Under the lock: re-read, merge, add, write, so that stations another process added
    // meanwhile are kept and no id is handed out twice.
    TStationsLock lock(lockPath);
    if (!StationsLocked(lock, path)) return -1;
    std::vector<Station> fromFile;
    if (ReadStationsFile(m_ioMode, fromFile) != 0) return -1;
    Merge(fromFile);
    const Station* present = FindStation(name);
    if (present && present->id >= 0) {
        ErrorLine(m_sessionKey, "Station %s already present.", name);
        return -1;
    }
    Station station;
    station.name = name;
    station.id = SmallestFreeStationId();
    m_stations.push_back(std::move(station));
    if (WriteStationsFile(m_ioMode) != 0) {
        m_stations.pop_back();
        return -1;
    }
    LogLine(m_sessionKey, "Added station %s.", name);
    return 0;
}

int TDeviceManager::LoadDeviceFac(int stationId)
{
    LogLine(m_sessionKey, "Loading device factory for station %03d.", stationId);
    Station* station = FindStation(stationId);
    if (!station) {
        ErrorLine(m_sessionKey, "LoadDeviceFac - couldn't find station.");
        return 1;
    }
    if (station->factory) return 0;
    auto factory = std::make_unique<TDeviceFactory>(m_library, m_sessionKey, stationId, m_ioMode);
    if (factory->Error()) {
        ErrorLine(m_sessionKey, "LoadDeviceFac - error creating device factory.");
        return 1;
    }
    station->factory = std::move(factory);
    return 0;
}

TDeviceFactory* TDeviceManager::Factory(int stationId, const char* unknown, const char* unloadable, bool asError)
{
    Station* station = FindStation(stationId);
    auto line = [&](const char* text) {
        if (!text) return;
        if (asError) ErrorLine(m_sessionKey, "%s", text);
        else LogLine(m_sessionKey, "%s", text);
    };
    if (!station) {
        line(unknown);
        return nullptr;
    }
    if (!station->factory && LoadDeviceFac(stationId) != 0) {
        line(unloadable);
        return nullptr;
    }
    return station->factory.get();
}

int TDeviceManager::GetUniqueDeviceID(int stationId)
{
    if (!FindStation(stationId)) return -1;
    TDeviceFactory* factory = Factory(stationId, nullptr, "GetUniqueDeviceID - could not load device factory.", true);
    return factory ? factory->GetUniqueDeviceID() : -1;
}

namespace {

int Reported(int result, int sessionKey, const char* failed)
{
    if (result != 0) ErrorLine(sessionKey, "%s", failed);
    return result;
}

} // namespace

int TDeviceManager::AddDevice(int stationId, int deviceId)
{
    LogLine(m_sessionKey, "Adding device %03d on station %03d", deviceId, stationId);
    TDeviceFactory* factory = Factory(stationId, "AddDevice - couldn't find station.",
                                      "AddDevice - could not load device factory.", true);
    return factory ? Reported(factory->AddDevice(deviceId), m_sessionKey, "AddDevice failed.") : 1;
}

int TDeviceManager::RemoveDevice(int stationId, int deviceId)
{
    LogLine(m_sessionKey, "Removing device %03d from station %03d", deviceId, stationId);
    TDeviceFactory* factory = Factory(stationId, "RemoveDevice - couldn't find station.",
                                      "RemoveDevice - could not load device factory.", true);
    return factory ? Reported(factory->RemoveDevice(deviceId), m_sessionKey, "RemoveDevice failed.") : 1;
}

int TDeviceManager::CopyDevice(int stationId, int fromId, int toId)
{
    LogLine(m_sessionKey, "Copying device %03d to device %03d on station %03d", fromId, toId, stationId);
    TDeviceFactory* factory = Factory(stationId, "CopyDevice - couldn't find station.",
                                      "CopyDevice - could not load device factory.", true);
    return factory ? Reported(factory->CopyDevice(fromId, toId), m_sessionKey, "CopyDevice failed.") : 1;
}

int TDeviceManager::LockDevice(int stationId, int deviceId)
{
    LogLine(m_sessionKey, "Locking device %03d on station %03d", deviceId, stationId);
    TDeviceFactory* factory = Factory(stationId, "LockDevice - couldn't find station.",
                                      "LockDevice - could not load device factory.", false);
    return factory ? Reported(factory->LockDevice(deviceId), m_sessionKey, "LockDevice failed") : 1;
}

int TDeviceManager::UnlockDevice(int stationId, int deviceId)
{
    LogLine(m_sessionKey, "Unlocking device %03d on station %03d", deviceId, stationId);
    TDeviceFactory* factory = Factory(stationId, "UnlockDevice - couldn't find station.",
                                      "UnlockDevice - could not load device factory.", false);
    return factory ? Reported(factory->UnlockDevice(deviceId), m_sessionKey, "UnlockDevice failed") : 0;
}

int TDeviceManager::DevicePresent(int stationId, int deviceId)
{
    TDeviceFactory* factory = Factory(stationId, nullptr, nullptr, false);
    return factory ? factory->DevicePresent(deviceId) : 0;
}

int TDeviceManager::DeviceIsLocked(int stationId, int deviceId)
{
    TDeviceFactory* factory = Factory(stationId, nullptr, nullptr, false);
    return factory ? factory->DeviceIsLocked(deviceId) : 0;
}

int TDeviceManager::AddHistoryItem(int stationId, int deviceId, const char* actionName, const char* deviceInfo,
                                   const char* profileInfo, const char* refinementInfo,
                                   const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit,
                                   const char* comments)
{
    LogLine(m_sessionKey, "Adding history item for device %03d on station %03d", deviceId, stationId);
    TDeviceFactory* factory = Factory(stationId, "AddHistoryItem - couldn't find station.",
                                      "AddHistoryItem - could not load device factory.", false);
    if (!factory) return 1;
    return Reported(factory->AddHistoryItem(deviceId, actionName, deviceInfo, profileInfo, refinementInfo,
                                            linearization, inkLimit, comments),
                    m_sessionKey, "AddHistoryItem failed");
}

int TDeviceManager::AddHistoryItemRefine(int stationId, int deviceId, const char* actionName, const char* deviceInfo,
                                         const char* profileInfo, const char* refinementInfo,
                                         const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit,
                                         const TRefineStatistics* statistics, const TRefineThresholds* thresholds,
                                         const char* comments)
{
    LogLine(m_sessionKey, "Adding history item with refine statistics for device %03d on station %03d", deviceId,
            stationId);
    TDeviceFactory* factory = Factory(stationId, "AddHistoryItem - couldn't find station.",
                                      "AddHistoryItem - could not load device factory.", false);
    if (!factory) return 1;
    return Reported(factory->AddHistoryItemRefine(deviceId, actionName, deviceInfo, profileInfo, refinementInfo,
                                                  linearization, inkLimit, statistics, thresholds, comments),
                    m_sessionKey, "AddHistoryItem failed");
}

int TDeviceManager::RestoreHistoryItem(int stationId, int sourceId, int index, int destinationId)
{
    LogLine(m_sessionKey, "Restoring history item from device %03d to device %03d on station %03d", sourceId,
            destinationId, stationId);
    TDeviceFactory* factory = Factory(stationId, "RestoreHistoryItem - couldn't find station.",
                                      "RestoreHistoryItem - could not load device factory.", false);
    if (!factory) return 1;
    return Reported(factory->RestoreHistoryItem(sourceId, index, destinationId), m_sessionKey,
                    "AddHistoryItem failed");
}

int TDeviceManager::ClearHistory(int stationId, int deviceId)
{
    LogLine(m_sessionKey, "Clearing history of device %03d on station %03d", deviceId, stationId);
    TDeviceFactory* factory = Factory(stationId, "ClearHistory - couldn't find station.",
                                      "ClearHistory - could not load device factory.", false);
    return factory ? Reported(factory->ClearHistory(deviceId), m_sessionKey, "ClearHistory failed") : 1;
}

int TDeviceManager::GetNrHistoryItems(int stationId, int deviceId)
{
    TDeviceFactory* factory = Factory(stationId, nullptr, nullptr, false);
    return factory ? factory->GetNrHistoryItems(deviceId) : -1;
}

int TDeviceManager::HistoryItemSetComments(int stationId, int deviceId, int index, const char* comments)
{
    TDeviceFactory* factory = Factory(stationId, nullptr, nullptr, false);
    return factory ? factory->HistoryItemSetComments(deviceId, index, comments) : 1;
}

const TDeviceHistory* TDeviceManager::History(int stationId, int deviceId)
{
    TDeviceFactory* factory = Factory(stationId, nullptr, nullptr, false);
    return factory ? factory->History(deviceId) : nullptr;
}

int TDeviceManager::HistoryItemGetActionName(int stationId, int deviceId, int index, const char** name)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetActionName(index, name) : 1;
}

int TDeviceManager::HistoryItemGetLinearizationInfo(int stationId, int deviceId, int index,
                                                    const TLinearizationInfo** info)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetLinearizationInfo(index, info) : 1;
}

int TDeviceManager::HistoryItemGetInkLimitName(int stationId, int deviceId, int index, const TInkLimitInfo** info)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetInkLimitName(index, info) : 1;
}

int TDeviceManager::HistoryItemGetRefineStatistics(int stationId, int deviceId, int index,
                                                   const TRefineStatistics** statistics)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetRefineStatistics(index, statistics) : 1;
}

int TDeviceManager::HistoryItemGetRefineThresholds(int stationId, int deviceId, int index,
                                                   const TRefineThresholds** thresholds)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetRefineThresholds(index, thresholds) : 1;
}

int TDeviceManager::HistoryItemGetDeviceInfo(int stationId, int deviceId, int index, const char** deviceInfo,
                                             const char** profileInfo, const char** refinementInfo)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetDeviceInfo(index, deviceInfo, profileInfo, refinementInfo) : 1;
}

int TDeviceManager::HistoryItemGetRestoreDate(int stationId, int deviceId, int index, int* minute, int* hour,
                                              int* day, int* weekday, int* month, int* year)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetRestoreDate(index, minute, hour, day, weekday, month, year) : 1;
}

int TDeviceManager::HistoryItemGetDate(int stationId, int deviceId, int index, int* minute, int* hour, int* day,
                                       int* weekday, int* month, int* year)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetDate(index, minute, hour, day, weekday, month, year) : 1;
}

int TDeviceManager::HistoryItemGetComments(int stationId, int deviceId, int index, const char** comments)
{
    const TDeviceHistory* history = History(stationId, deviceId);
    return history ? history->ItemGetComments(index, comments) : 1;
}

int TDeviceManager::Save(int ioMode)
{
    LogLine(m_sessionKey, "Saving device manager...");
    const bool exporting = ioMode != m_ioMode;
    if (!ValidStationMode(ioMode)) {
        ErrorLine(m_sessionKey, "Couldn't save device manager: error retrieving folder name.");
        return -1;
    }
    if (EnsureTreeFolder(ioMode) != 0) {
        ErrorLine(m_sessionKey, "Couldn't save device manager: could not create folder.");
        return -1;
    }
    bool factoryFailed = false;
    for (Station& station : m_stations) {
        if (exporting && !station.factory) LoadDeviceFac(station.id);
        if (!station.factory) continue;
        if (station.factory->Save(ioMode) != 0) {
            ErrorLine(m_sessionKey, "Couldn't save device factory for station %s.", station.name.c_str());
            if (!exporting) return 1;
            factoryFailed = true;
        }
    }
    std::string path, lockPath;
    if (!StationsPath(ioMode, StationsExtension(ioMode), path) || !StationsPath(ioMode, "lock", lockPath)) {
        ErrorLine(m_sessionKey, "Couldn't open station information file %s for writing.", path.c_str());
        return 1;
    }
    TStationsLock lock(lockPath);
    if (!StationsLocked(lock, path)) return 1;
    if (!exporting) {
        // Stations another process added since this instance last read the file are kept.
        std::vector<Station> fromFile;
        if (ReadStationsFile(ioMode, fromFile) != 0) return 1;
        Merge(fromFile);
    }
    if (WriteStationsFile(ioMode) != 0) return 1;
    if (factoryFailed) return 1;
    LogLine(m_sessionKey, "Device manager save success.");
    return 0;
}

} // namespace Kastrel
