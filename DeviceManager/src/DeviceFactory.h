// The devices of one station: one device file per device in the station folder, histories
// loaded on demand, one lock file per device between processes, changed histories written
// back on Save.
#pragma once

#include "DeviceHistory.h"

#include <Colvarin/Types.h>
#include <Tollomir/Tollomir.h>

#include <memory>
#include <string>
#include <vector>

namespace Kastrel {

class TDeviceFactory {
public:
    TDeviceFactory(const TCMSLibraryPtr& library, int sessionKey, int stationId, int ioMode);
    ~TDeviceFactory();
    TDeviceFactory(const TDeviceFactory&) = delete;
    TDeviceFactory& operator=(const TDeviceFactory&) = delete;

    int GetUniqueDeviceID() const;
    int AddDevice(int deviceId);
    // The operations that take a device's lock tell a lock another process holds ("... already
    // locked by other user.") from a lock file that is refused (no regular file of the station
    // folder, or one that cannot be opened: "... - lock file refused: <path and cause>."), and
    // never wait. DeviceIsLocked answers 1 for both, as nobody can change the device, and logs a
    // refusal once.
    int RemoveDevice(int deviceId);
    int CopyDevice(int fromId, int toId);
    int LockDevice(int deviceId);
    int UnlockDevice(int deviceId);
    int ReloadDevice(int deviceId);
    int DevicePresent(int deviceId) const;
    int DeviceIsLocked(int deviceId);

    int AddHistoryItem(int deviceId, const char* actionName, const char* deviceInfo, const char* profileInfo,
                       const char* refinementInfo, const TLinearizationInfo* linearization,
                       const TInkLimitInfo* inkLimit, const char* comments);
    int AddHistoryItemRefine(int deviceId, const char* actionName, const char* deviceInfo, const char* profileInfo,
                             const char* refinementInfo, const TLinearizationInfo* linearization,
                             const TInkLimitInfo* inkLimit, const TRefineStatistics* statistics,
                             const TRefineThresholds* thresholds, const char* comments);
    int HistoryItemSetComments(int deviceId, int index, const char* comments);
    int ClearHistory(int deviceId);
    int RestoreHistoryItem(int sourceId, int index, int destinationId);
    int GetNrHistoryItems(int deviceId);
    // The history of a device, loaded when needed; null for an unknown device or a failed load.
    const TDeviceHistory* History(int deviceId);

    int Save(int ioMode);
    bool Error() const { return m_error != 0; }

private:
    struct Entry {
        int deviceId = 0;
        bool onDisk = false;
        std::unique_ptr<TDeviceHistory> history;
        flock_handle lock = 0;
        // The refusal of the lock file that DeviceIsLocked last logged: logged once, not at
        // every probe of a caller that polls.
        std::string loggedRefusal;
        ~Entry();
    };

    Entry* Find(int deviceId);
    const Entry* Find(int deviceId) const;
    // Removed and not saved yet: its file goes at the next save.
    bool Removed(int deviceId) const;
    int LoadHistory(Entry& entry);
    int Reload(Entry& entry, const char* failurePrefix);
    // The device's lock, or 0: refusal empty when another holder has it, else why the lock file
    // cannot be used (its path and cause), which no holder will ever end.
    flock_handle TakeLock(int deviceId, std::string& refusal);
    // The station folder of ioMode without its trailing separator; false for a bad mode.
    bool StationFolder(int ioMode, std::string& folder) const;
    bool DevicePath(int ioMode, int deviceId, const char* ext, std::string& path) const;
    int EnsureStationFolder(int ioMode) const;
    void Scan();
    // Finds, locks and loads the device of a history change; null with the operation's message logged.
    TDeviceHistory* Changeable(int deviceId, const char* operation);

    TCMSLibraryPtr m_library;
    int m_stationId = 0;
    std::vector<std::unique_ptr<Entry>> m_devices;
    int m_sessionKey = -1;
    int m_ioMode = 0;
    int m_error = 0;
    std::vector<std::unique_ptr<Entry>> m_removed;
};

} // namespace Kastrel
