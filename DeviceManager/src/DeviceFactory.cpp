#include "DeviceFactory.h"

#include "Session.h"

#include <Cadrillo/Cadrillo.h>
#include <Colvarin/Paths.h>
#include <Fylgrin/Fylgrin.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace Kastrel {

namespace {

const char* DeviceExtension(int ioMode) { return ioMode == 1 ? "xml" : "device"; }

bool ValidMode(int ioMode) { return ioMode == 0 || ioMode == 1; }

// The id of a device file's base name: digits only ("007" is 7), within int; else -1.
int IdFromBaseName(const std::string& base)
{
    if (base.empty()) return -1;
    long long value = 0;
    for (char c : base) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return -1;
    }
    return static_cast<int>(value);
}

bool FileExists(const std::string& path)
{
    FILE* file = fopen_regular_utf8(path.c_str());
    if (!file) return false;
    fclose(file);
    return true;
}

} // namespace

TDeviceFactory::Entry::~Entry() { flock_free(lock); }

TDeviceFactory::TDeviceFactory(const TCMSLibraryPtr& library, int sessionKey, int stationId, int ioMode)
    : m_library(library), m_stationId(stationId), m_sessionKey(sessionKey), m_ioMode(ioMode)
{
    if (!ValidMode(ioMode)) {
        ErrorLine(m_sessionKey, "Couldn't retrieve device manager folder.");
        m_error = 1;
        return;
    }
    if (stationId < 0) {
        ErrorLine(m_sessionKey, "Illegal station id %03d.", stationId);
        m_error = 1;
        return;
    }
    Scan();
}

TDeviceFactory::~TDeviceFactory() = default;

bool TDeviceFactory::StationFolder(int ioMode, std::string& folder) const
{
    if (!ValidMode(ioMode)) return false;
    char name[64];
    std::snprintf(name, sizeof name, "%s.%03d", TreeName(ioMode), m_stationId);
    char buffer[512];
    if (TCMS_GetPath(m_library, buffer, sizeof buffer, name, "", "", "w", false, kIllegalCharacters) != 0)
        return false;
    folder = buffer;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return !folder.empty();
}

bool TDeviceFactory::DevicePath(int ioMode, int deviceId, const char* ext, std::string& path) const
{
    if (!ValidMode(ioMode)) return false;
    char folder[64], base[32];
    std::snprintf(folder, sizeof folder, "%s.%03d", TreeName(ioMode), m_stationId);
    std::snprintf(base, sizeof base, "%03d", deviceId);
    char buffer[512];
    if (TCMS_GetPath(m_library, buffer, sizeof buffer, folder, base, ext, "w", false, kIllegalCharacters) != 0)
        return false;
    path = buffer;
    return true;
}

int TDeviceFactory::EnsureStationFolder(int ioMode) const
{
    std::string folder;
    if (!StationFolder(ioMode, folder)) return -1;
    struct stat status {};
    if (stat64i32_utf8(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : -1;
    if (mkdir_utf8(folder.c_str()) == 0) return 0;
    // Another process may have made it meanwhile.
    return stat64i32_utf8(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? 0 : -1;
}

void TDeviceFactory::Scan()
{
    std::string folder;
    if (!StationFolder(m_ioMode, folder)) return;
    struct stat status {};
    if (stat64i32_utf8(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return;
    LogLine(m_sessionKey, "Parsing device folder %s.", folder.c_str());
    char buffer[512];
    char folderName[64];
    std::snprintf(folderName, sizeof folderName, "%s.%03d", TreeName(m_ioMode), m_stationId);
    if (TCMS_GetPath(m_library, buffer, sizeof buffer, folderName, "*", DeviceExtension(m_ioMode), "w", false,
                     kIllegalCharacters) != 0)
        return;
    cdl_search* search = fsinit(0, buffer, "");
    if (!search) return;
    const std::string suffix = std::string(".") + DeviceExtension(m_ioMode);
    std::string found(CDL_PATH_MAX, '\0');
    while (fsearch(search, &found[0]) > 0) {
        std::string path = found.c_str();
        std::size_t slash = path.find_last_of("/\\");
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        if (base.size() <= suffix.size() || strcasecmp(base.c_str() + base.size() - suffix.size(), suffix.c_str()) != 0)
            continue;
        base.resize(base.size() - suffix.size());
        // Only digit-only names are devices; 7 and 007 name one device.
        const int id = IdFromBaseName(base);
        if (id < 0 || Find(id)) continue;
        auto entry = std::make_unique<Entry>();
        entry->deviceId = id;
        entry->onDisk = true;
        m_devices.push_back(std::move(entry));
    }
    fsfree(search);
}

TDeviceFactory::Entry* TDeviceFactory::Find(int deviceId)
{
    for (auto& entry : m_devices)
        if (entry->deviceId == deviceId) return entry.get();
    return nullptr;
}

const TDeviceFactory::Entry* TDeviceFactory::Find(int deviceId) const
{
    for (auto& entry : m_devices)
        if (entry->deviceId == deviceId) return entry.get();
    return nullptr;
}

bool TDeviceFactory::Removed(int deviceId) const
{
    for (auto& entry : m_removed)
        if (entry->deviceId == deviceId) return true;
    return false;
}

int TDeviceFactory::GetUniqueDeviceID() const
{
    for (int id = 0;; ++id) {
        if (Find(id)) continue;
        const bool removed = Removed(id);
        // A file of an id not listed (written meanwhile by another process) is not handed out;
        // the file of a removed id goes at the next save.
        std::string path;
        if (!removed && DevicePath(m_ioMode, id, DeviceExtension(m_ioMode), path) && FileExists(path)) continue;
        return id;
    }
}

int TDeviceFactory::AddDevice(int deviceId)
{
    if (deviceId < 0 || Find(deviceId)) {
        ErrorLine(m_sessionKey, "AddDevice - device id already in use.");
        return 1;
    }
    auto entry = std::make_unique<Entry>();
    entry->deviceId = deviceId;
    // A removed device's lock passes to the new device of its id: it is the same lock file.
    for (auto& removed : m_removed)
        if (removed->deviceId == deviceId && removed->lock) std::swap(entry->lock, removed->lock);
    m_devices.push_back(std::move(entry));
    return 0;
}

int TDeviceFactory::RemoveDevice(int deviceId)
{
    if (deviceId < 0) return 1;
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        if ((*it)->deviceId != deviceId) continue;
        if (!(*it)->lock) {
            std::string refusal;
            (*it)->lock = TakeLock(deviceId, refusal);
            if (!(*it)->lock) {
                if (refusal.empty())
                    ErrorLine(m_sessionKey, "RemoveDevice - device already locked by other user.");
                else
                    ErrorLine(m_sessionKey, "RemoveDevice - lock file refused: %s.", refusal.c_str());
                return 1;
            }
        }
        m_removed.push_back(std::move(*it));
        m_devices.erase(it);
        return 0;
    }
    ErrorLine(m_sessionKey, "RemoveDevice - device not found.");
    return 1;
}

int TDeviceFactory::LoadHistory(Entry& entry)
{
    LogLine(m_sessionKey, "Loading device history for device %03d on station %03d.", entry.deviceId, m_stationId);
    std::string path;
    if (!DevicePath(m_ioMode, entry.deviceId, DeviceExtension(m_ioMode), path)) {
        ErrorLine(m_sessionKey, "Couldn't retrieve device history file path.");
        return 1;
    }
    // The old file of a removed and re-added id is not the new device's history.
    if (!entry.onDisk && !Removed(entry.deviceId) && FileExists(path)) entry.onDisk = true;
    std::unique_ptr<TDeviceHistory> history =
        entry.onDisk ? std::make_unique<TDeviceHistory>(entry.deviceId, m_sessionKey, path.c_str(), m_ioMode)
                     : std::make_unique<TDeviceHistory>(entry.deviceId, m_sessionKey, m_ioMode);
    if (history->Error(0)) {
        ErrorLine(m_sessionKey, "Couldn't create device history object.");
        return 1;
    }
    entry.history = std::move(history);
    return 0;
}

flock_handle TDeviceFactory::TakeLock(int deviceId, std::string& refusal)
{
    refusal.clear();
    std::string path;
    if (!Find(deviceId) || !DevicePath(m_ioMode, deviceId, "lock", path)) {
        refusal = "no lock file for device " + std::to_string(deviceId);
        return 0;
    }
    if (EnsureStationFolder(m_ioMode) != 0) {
        refusal = "cannot make the station folder of " + path;
        return 0;
    }
    const flock_handle lock = flock_get(path.c_str());
    if (const char* why = lock ? nullptr : flock_refusal()) refusal = why;
    return lock;
}

// Re-reads a loaded history of a device on disk; 0, or 1 with the reload message logged.
int TDeviceFactory::Reload(Entry& entry, const char* failurePrefix)
{
    if (!entry.history) return 0;
    std::string path;
    if (!entry.onDisk && !Removed(entry.deviceId) &&
        DevicePath(m_ioMode, entry.deviceId, DeviceExtension(m_ioMode), path) && FileExists(path))
        entry.onDisk = true;
    if (!entry.onDisk) return 0;
    if (entry.history->Changed()) {
        ErrorLine(m_sessionKey, "ReloadDevice - device already changed or locked.");
        if (failurePrefix) ErrorLine(m_sessionKey, "%s", failurePrefix);
        return 1;
    }
    entry.history.reset();
    if (LoadHistory(entry) != 0) {
        ErrorLine(m_sessionKey, "ReloadDevice - couldn't load device history.");
        if (failurePrefix) ErrorLine(m_sessionKey, "%s", failurePrefix);
        return 1;
    }
    return 0;
}

int TDeviceFactory::LockDevice(int deviceId)
{
    Entry* entry = Find(deviceId);
    if (!entry) {
        ErrorLine(m_sessionKey, "LockDevice - couldn't find device.");
        return 1;
    }
    if (entry->lock) return 0;
    // The lock comes first, then the history is re-read: a save by another process in between
    // is then part of what this process changes.
    std::string refusal;
    flock_handle lock = TakeLock(deviceId, refusal);
    if (!lock) {
        // A lock file that is refused is held by nobody: saying so, with its path and cause,
        // tells the caller that waiting for the other user will not help.
        if (refusal.empty())
            ErrorLine(m_sessionKey, "LockDevice - device already locked by other user.");
        else
            ErrorLine(m_sessionKey, "LockDevice - lock file refused: %s.", refusal.c_str());
        return 1;
    }
    if (Reload(*entry, "LockDevice - couldn't reload device from file.") != 0) {
        flock_free(lock);
        return 1;
    }
    entry->lock = lock;
    return 0;
}

int TDeviceFactory::ReloadDevice(int deviceId)
{
    Entry* entry = Find(deviceId);
    if (!entry) {
        ErrorLine(m_sessionKey, "ReloadDevice - couldn't find device.");
        return 1;
    }
    if (!entry->history) return 0;
    if (entry->lock && entry->onDisk) {
        ErrorLine(m_sessionKey, "ReloadDevice - device already changed or locked.");
        return 1;
    }
    return Reload(*entry, nullptr);
}

int TDeviceFactory::UnlockDevice(int deviceId)
{
    Entry* entry = Find(deviceId);
    if (!entry) {
        ErrorLine(m_sessionKey, "UnlockDevice - couldn't find device.");
        return 0;
    }
    if (!entry->lock) return 0;
    if (entry->history && entry->history->Changed()) {
        ErrorLine(m_sessionKey, "UnlockDevice - device was changed and needs save.");
        return 1;
    }
    flock_free(entry->lock);
    entry->lock = 0;
    return 0;
}

int TDeviceFactory::DevicePresent(int deviceId) const { return Find(deviceId) ? 1 : 0; }

int TDeviceFactory::DeviceIsLocked(int deviceId)
{
    Entry* entry = Find(deviceId);
    if (!entry || entry->lock) return 0;
    std::string refusal;
    flock_handle lock = TakeLock(deviceId, refusal);
    if (!lock) {
        // Nobody can change the device while its lock file is refused, so it counts as locked;
        // the cause is logged once, not at every probe of a caller that polls.
        if (!refusal.empty() && refusal != entry->loggedRefusal)
            ErrorLine(m_sessionKey, "DeviceIsLocked - lock file refused: %s.", refusal.c_str());
        entry->loggedRefusal = refusal;
        return 1;
    }
    entry->loggedRefusal.clear();
    flock_free(lock);
    return 0;
}

TDeviceHistory* TDeviceFactory::Changeable(int deviceId, const char* operation)
{
    Entry* entry = Find(deviceId);
    if (!entry) {
        ErrorLine(m_sessionKey, "%s - couldn't find device.", operation);
        return nullptr;
    }
    if (LockDevice(deviceId) != 0) {
        ErrorLine(m_sessionKey, "%s - couldn't lock device.", operation);
        return nullptr;
    }
    if (!entry->history && LoadHistory(*entry) != 0) {
        ErrorLine(m_sessionKey, "%s - couldn't load device history.", operation);
        return nullptr;
    }
    return entry->history.get();
}

int TDeviceFactory::AddHistoryItem(int deviceId, const char* actionName, const char* deviceInfo,
                                   const char* profileInfo, const char* refinementInfo,
                                   const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit,
                                   const char* comments)
{
    TDeviceHistory* history = Changeable(deviceId, "AddHistoryItem");
    if (!history) return 1;
    return history->AddItem(actionName, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments);
}

int TDeviceFactory::AddHistoryItemRefine(int deviceId, const char* actionName, const char* deviceInfo,
                                         const char* profileInfo, const char* refinementInfo,
                                         const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit,
                                         const TRefineStatistics* statistics, const TRefineThresholds* thresholds,
                                         const char* comments)
{
    TDeviceHistory* history = Changeable(deviceId, "AddHistoryItem");
    if (!history) return 1;
    return history->AddItemRefine(actionName, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit,
                                  statistics, thresholds, comments);
}

int TDeviceFactory::HistoryItemSetComments(int deviceId, int index, const char* comments)
{
    TDeviceHistory* history = Changeable(deviceId, "HistoryItemSetComments");
    if (!history) return 1;
    return history->ItemSetComments(index, comments);
}

int TDeviceFactory::ClearHistory(int deviceId)
{
    if (!Find(deviceId)) {
        ErrorLine(m_sessionKey, "ClearHistory - couldn't find device.");
        return -1;
    }
    TDeviceHistory* history = Changeable(deviceId, "ClearHistory");
    if (!history) return 1;
    const int result = history->Clear();
    if (result == 0) Find(deviceId)->onDisk = false;
    return result;
}

int TDeviceFactory::RestoreHistoryItem(int sourceId, int index, int destinationId)
{
    Entry* destination = Find(destinationId);
    if (!destination) {
        ErrorLine(m_sessionKey, "RestoreHistoryItem - couldn't find destination device.");
        return 1;
    }
    if (LockDevice(destinationId) != 0) {
        ErrorLine(m_sessionKey, "RestoreHistoryItem - couldn't lock destination device.");
        return 1;
    }
    if (!destination->history && LoadHistory(*destination) != 0) {
        ErrorLine(m_sessionKey, "RestoreHistoryItem - couldn't load destination device history.");
        return 1;
    }
    if (sourceId == destinationId) return destination->history->RestoreItem(index);
    Entry* source = Find(sourceId);
    if (!source) {
        ErrorLine(m_sessionKey, "RestoreHistoryItem - couldn't find source device.");
        return 1;
    }
    if (!source->history && LoadHistory(*source) != 0) {
        ErrorLine(m_sessionKey, "RestoreHistoryItem - couldn't load source device history.");
        return 1;
    }
    const THistoryItem* item = source->history->GetItem(index);
    if (!item) {
        ErrorLine(m_sessionKey, "RestoreHistoryItem - couldn't retrieve history item to restore.");
        return 1;
    }
    return destination->history->RestoreItemFrom(item);
}

int TDeviceFactory::CopyDevice(int fromId, int toId)
{
    if (fromId < 0 || toId < 0) {
        ErrorLine(m_sessionKey, "CopyDevice - illegal device id.");
        return 1;
    }
    Entry* source = Find(fromId);
    if (!source) {
        ErrorLine(m_sessionKey, "CopyDevice - couldn't find device.");
        return 1;
    }
    if (Find(toId)) {
        ErrorLine(m_sessionKey, "CopyDevice - device id already in use.");
        return 1;
    }
    if (!source->history && LoadHistory(*source) != 0) {
        ErrorLine(m_sessionKey, "CopyDevice - couldn't load device history.");
        return 1;
    }
    auto copy = std::make_unique<TDeviceHistory>(toId, source->history.get());
    if (copy->Error(0)) {
        ErrorLine(m_sessionKey, "CopyDevice - error copying device history.");
        return 1;
    }
    copy->MarkChanged();
    if (AddDevice(toId) != 0) return 1;
    Find(toId)->history = std::move(copy);
    if (LockDevice(toId) != 0) {
        ErrorLine(m_sessionKey, "CopyDevice - could not lock copied device.");
        return 1;
    }
    return 0;
}

int TDeviceFactory::GetNrHistoryItems(int deviceId)
{
    const TDeviceHistory* history = History(deviceId);
    return history ? history->GetNrItems() : -1;
}

const TDeviceHistory* TDeviceFactory::History(int deviceId)
{
    Entry* entry = Find(deviceId);
    if (!entry) return nullptr;
    if (!entry->history && LoadHistory(*entry) != 0) return nullptr;
    return entry->history.get();
}

int TDeviceFactory::Save(int ioMode)
{
    const bool exporting = ioMode != m_ioMode;
    LogLine(m_sessionKey, "Saving device factory for station %03d.", m_stationId);
    if (!exporting && m_removed.empty()) {
        bool changed = false;
        for (auto& entry : m_devices) changed = changed || (entry->history && entry->history->Changed());
        if (!changed) return 0;
    }
    if (!ValidMode(ioMode)) {
        ErrorLine(m_sessionKey, "Couldn't find device folder.");
        return 1;
    }
    if (EnsureStationFolder(ioMode) != 0) {
        ErrorLine(m_sessionKey, "Couldn't create device folder.");
        return 1;
    }
    int result = 0;
    // Removals come first, so that a removed and re-added id keeps the new device's file. The
    // file goes whether or not its history was loaded: a re-used id never inherits it.
    if (!exporting) {
        for (auto& entry : m_removed) {
            std::string path;
            if (DevicePath(m_ioMode, entry->deviceId, DeviceExtension(m_ioMode), path) && FileExists(path))
                fdelete(path.c_str());
        }
        m_removed.clear();
    }
    int position = 0;
    for (auto& entry : m_devices) {
        ++position;
        if (exporting && !entry->history && LoadHistory(*entry) != 0) {
            ErrorLine(m_sessionKey, "Save failed for device %03d (device ID %03d).", position - 1, entry->deviceId);
            result = 1;
            continue;
        }
        if (!entry->history || (!exporting && !entry->history->Changed())) continue;
        std::string path;
        if (!DevicePath(ioMode, entry->deviceId, DeviceExtension(ioMode), path) ||
            entry->history->WriteToFile(path.c_str(), ioMode) != 0) {
            // The changes are still held, and so is the lock that guards them.
            ErrorLine(m_sessionKey, "Save failed for device %03d (device ID %03d).", position - 1, entry->deviceId);
            result = 1;
            continue;
        }
        if (!exporting) {
            flock_free(entry->lock);
            entry->lock = 0;
            entry->onDisk = true;
        }
    }
    return result;
}

} // namespace Kastrel
