// The root object of one device-manager instance: the stations of one colour-management
// database, each with its device factory made on first use, in one of the two storage trees.
// The stations file changes only under its lock file, re-read and merged first, so that
// processes sharing the database never drop each other's stations.
#pragma once

#include "DeviceFactory.h"
#include "StationsLock.h"

#include <Colvarin/Types.h>

#include <memory>
#include <string>
#include <vector>

namespace Kastrel {

class TDeviceManager {
public:
    TDeviceManager(const TCMSLibraryPtr& library, int sessionKey, int ioMode);
    virtual ~TDeviceManager();
    TDeviceManager(const TDeviceManager&) = delete;
    TDeviceManager& operator=(const TDeviceManager&) = delete;

    struct Station {
        std::string name;
        int id = -1;
        std::unique_ptr<TDeviceFactory> factory;
    };

    virtual int WriteStations(TWriter& writer);
    // Appends the stations of the archive to list; 0, or 1 with its message logged.
    virtual int ReadStations(TReader& reader, std::vector<Station>& list);

    int StationPresent(const char* name) const;
    int GetStationID(const char* name) const;
    int AddStation(const char* name);

    int GetUniqueDeviceID(int stationId);
    int AddDevice(int stationId, int deviceId);
    int RemoveDevice(int stationId, int deviceId);
    int CopyDevice(int stationId, int fromId, int toId);
    int LockDevice(int stationId, int deviceId);
    int UnlockDevice(int stationId, int deviceId);
    int DevicePresent(int stationId, int deviceId);
    int DeviceIsLocked(int stationId, int deviceId);

    int AddHistoryItem(int stationId, int deviceId, const char* actionName, const char* deviceInfo,
                       const char* profileInfo, const char* refinementInfo, const TLinearizationInfo* linearization,
                       const TInkLimitInfo* inkLimit, const char* comments);
    int AddHistoryItemRefine(int stationId, int deviceId, const char* actionName, const char* deviceInfo,
                             const char* profileInfo, const char* refinementInfo,
                             const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit,
                             const TRefineStatistics* statistics, const TRefineThresholds* thresholds,
                             const char* comments);
    int RestoreHistoryItem(int stationId, int sourceId, int index, int destinationId);
    int ClearHistory(int stationId, int deviceId);
    int GetNrHistoryItems(int stationId, int deviceId);
    int HistoryItemSetComments(int stationId, int deviceId, int index, const char* comments);
    int HistoryItemGetActionName(int stationId, int deviceId, int index, const char** name);
    int HistoryItemGetLinearizationInfo(int stationId, int deviceId, int index, const TLinearizationInfo** info);
    int HistoryItemGetInkLimitName(int stationId, int deviceId, int index, const TInkLimitInfo** info);
    int HistoryItemGetRefineStatistics(int stationId, int deviceId, int index, const TRefineStatistics** statistics);
    int HistoryItemGetRefineThresholds(int stationId, int deviceId, int index, const TRefineThresholds** thresholds);
    int HistoryItemGetDeviceInfo(int stationId, int deviceId, int index, const char** deviceInfo,
                                 const char** profileInfo, const char** refinementInfo);
    int HistoryItemGetRestoreDate(int stationId, int deviceId, int index, int* minute, int* hour, int* day,
                                  int* weekday, int* month, int* year);
    int HistoryItemGetDate(int stationId, int deviceId, int index, int* minute, int* hour, int* day, int* weekday,
                           int* month, int* year);
    int HistoryItemGetComments(int stationId, int deviceId, int index, const char** comments);

    int Save(int ioMode);
    int LoadDeviceFac(int stationId);
    int EnsureTreeFolder(int ioMode) const;
    // With 0: whether the error flag is set. Otherwise sets it, writing message as an error line.
    bool Error(int value, const char* message = nullptr);

    const TCMSLibraryPtr& Library() const { return m_library; }
    int SessionKey() const { return m_sessionKey; }
    int IOMode() const { return m_ioMode; }

private:
    Station* FindStation(int stationId);
    const Station* FindStation(const char* name) const;
    bool StationsPath(int ioMode, const char* ext, std::string& path) const;
    // Whether lock holds the stations file at path; false with the failure logged.
    bool StationsLocked(const TStationsLock& lock, const std::string& path) const;
    // Reads the stations file of ioMode into list: 0 (also when there is none yet), or 1.
    int ReadStationsFile(int ioMode, std::vector<Station>& list);
    // Merges the stations of the file into the list: the file's ids win; a station of this
    // instance only that collides with a file id gets a free id.
    void Merge(std::vector<Station>& fromFile);
    int WriteStationsFile(int ioMode);
    int SmallestFreeStationId() const;
    // Finds the station and loads its factory; null with the line of the operation written.
    TDeviceFactory* Factory(int stationId, const char* unknown, const char* unloadable, bool asError);
    const TDeviceHistory* History(int stationId, int deviceId);

    std::vector<Station> m_stations;
    TCMSLibraryPtr m_library;
    int m_sessionKey = -1;
    int m_ioMode = 0;
    int m_error = 0;
};

} // namespace Kastrel
