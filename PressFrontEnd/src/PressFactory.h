// The working object of one front-end instance: every press of one colour-management database
// in memory, kept in step with the press database file that other processes share, written
// back on request; and the instance's device-manager handle, in which every CMS ID is a device
// of the station "<GENERICDFE>".
#pragma once

#include "Press.h"
#include "PressIO.h"

#include <Kastrel/IOMode.h>
#include <Quentaro/ImportInfo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quentic {

// The log category of the PressFactory sources.
inline constexpr char kFactoryCategory[] = "PressFactory";

class PressFactory {
public:
    using Library = std::shared_ptr<TCMSLibrary>;
    using PressMap = std::map<std::string, std::unique_ptr<Press>>;

    // timing: the clock and wait of the database's change check and lock (tests drive them).
    PressFactory(Library library, int sessionKey, TDM::IOMode ioMode, PressIOTiming timing = PressIOTiming());
    ~PressFactory();
    PressFactory(const PressFactory&) = delete;
    PressFactory& operator=(const PressFactory&) = delete;

    int ErrorState() const { return m_errorState; }
    void* DeviceManager() const { return m_deviceManager; }
    PressIO* Database() const { return m_database.get(); }

    int ReadFromFile();
    int Synchronize();
    int LockForWriting();
    int Save();
    void EmergencyCleanup();
    // After its session was closed: its lines, and those of its database and presses, reach no
    // file (never a later session that reuses the key).
    void DetachSession();

    Press* FindPress(const std::string& pressId) const;
    void ClearPresses() { m_presses.clear(); }
    int ReadPresses(PressIO& database, PressMap& presses) const;
    int WritePress(PressIO& database, const std::string& pressId, const Press& press, const int* cmsId) const;
    // The press group of pressId in database, or none.
    static PressIO::Item FindPressGroup(const PressIO& database, const std::string& pressId);

    // Getters (each synchronises first).
    std::vector<std::string> GetListOfPresses();
    bool GetIsConnected(const std::string& pressId);
    int GetCurrentCMSID(const std::string& pressId);
    std::string GetPressId(const std::string& pressName, const std::string& dfeName);
    int GetPressInfo(const std::string& pressId, QNBPressInfo* info);
    std::vector<int> GetPressListOfCMSIDs(const std::string& pressId);
    int GetPressCMSID(const std::string& pressId, const QNBConfigSpec& spec);
    QNBConfigSpec GetPressConfigSpec(const std::string& pressId, int cmsId);
    std::string GetPressProfile(const std::string& pressId, int cmsId);
    std::string GetPressInkLimit(const std::string& pressId, int cmsId);
    std::string GetPressRefinement(const std::string& pressId, int cmsId);
    bool GetPressHasUnfinishedWork(const std::string& pressId, int cmsId);
    PrintingPreferences GetPressPrintingPreferences(const std::string& pressId, int cmsId);
    QNBPressInfo::InkSet GetPressInkSet(const std::string& pressId, int cmsId);
    std::vector<std::string> GetListOfFullPressNames(bool includeDisconnected);
    std::string GetFullPressName(const std::string& pressId, int cmsId);
    int GetPressIdAndCMSID(const std::string& fullPressName, std::string* pressId, int* cmsId);

    // Setters (each takes the lock first; the change stays in memory until Save).
    int SetPressIsConnected(const std::string& pressId, bool connected);
    int SetCurrentCMSID(const std::string& pressId, int cmsId);
    int SetPressProfile(const std::string& pressId, int cmsId, const std::string& name);
    int SetPressInkLimit(const std::string& pressId, int cmsId, const std::string& name);
    int SetPressRefinement(const std::string& pressId, int cmsId, const std::string& name);
    int SetPressHasUnfinishedWork(const std::string& pressId, int cmsId, bool unfinished);
    int SetPressPrintingPreferences(const std::string& pressId, int cmsId, const PrintingPreferences& preferences);
    int SetPress(const std::string& pressId, QNBPressInfo info);
    int RemovePress(const std::string& pressId);

    // CMS IDs, kept in step with the device manager.
    int GetStationID();
    int AddPressCMSID(const std::string& pressId, const QNBConfigSpec& spec);
    int ChangePressCMSID(const std::string& pressId, int oldCmsId, int newCmsId);
    int RemovePressCMSID(const std::string& pressId, int cmsId);

    // Archives of one press with one CMS ID.
    int Export(const std::string& pressId, int cmsId, const std::string& archivePath);
    int GetImportInfo(const std::string& archivePath, ImportInfo* info);
    int Import(const std::string& archivePath, std::string* pressId, int* cmsId);

private:
    const char* Root() const;
    // The line of a failed database lock: held by another, or its lock file refused.
    void LockFailureLine() const;
    // Synchronises, then the press held under pressId or none; logs message when the sync fails.
    template <typename... Args>
    Press* Synced(const std::string& pressId, const char* message, Args... args);
    // Takes the lock, then the press held under pressId or none (lockFailed set when the lock
    // failed, after message).
    Press* Locked(const std::string& pressId, const char* message, bool& lockFailed);
    int AddHistoryItem(int station, int device, int action, const Press& press, int cmsId);
    // Adds the device of cmsId with its "Created" item and saves the device manager; null, or
    // the format of the failure's line (press ID, CMS ID).
    const char* RegisterDevice(int station, int cmsId, const Press& press);

    std::shared_ptr<PressIO> m_database;
    PressMap m_presses;
    void* m_deviceManager = nullptr;
    Library m_library;
    int m_errorState = 0;
    int m_sessionKey = -1;
    TDM::IOMode m_ioMode;
    // Changes made in memory since the last save or read.
    bool m_unsaved = false;
};

} // namespace Quentic
