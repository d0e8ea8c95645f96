// CMS IDs as devices of the station "<GENERICDFE>": adding, changing and removing a CMS ID keeps
// the press's CMS table and the device manager in step. Each operation holds the press database
// lock from before it asks the device manager, starts from the device manager's files as they
// are now, and undoes its earlier steps when a later one fails.
#include "PressFactory.h"

#include "Session.h"

#include <Colvarin/Library.h>
#include <Kastrel/Kastrel.h>

namespace Quentic {

namespace {

const char kStation[] = "<GENERICDFE>";

const char* ActionName(int action)
{
    int count = 0;
    const char* const* names = TDM_GetActionListGUI(&count);
    return names && action >= 0 && action < count ? names[action] : "";
}

} // namespace

int PressFactory::GetStationID()
{
    if (!m_deviceManager) {
        ErrorLine(m_sessionKey, kFactoryCategory, "GetStationID() on CMS database %s failed: no device manager available",
                  Root());
        return -1;
    }
    if (TDM_GetStationID(m_deviceManager, kStation) < 0 && TDM_AddStation(m_deviceManager, kStation) != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "GetStationID() on CMS database %s failed: could add station ID", Root());
        return -1;
    }
    const int station = TDM_GetStationID(m_deviceManager, kStation);
    if (station < 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "GetStationID() on CMS database %s failed: could not obtain station ID",
                  Root());
        return -1;
    }
    return station;
}

int PressFactory::AddHistoryItem(int station, int device, int action, const Press& press, int cmsId)
{
    const std::string fullName = press.GetFullPressName(cmsId);
    const std::string profile = press.GetProfile(cmsId);
    const std::string refinement = press.GetRefinement(cmsId);
    const std::string inkLimit = press.GetInkLimit(cmsId);
    return TDM_AddHistoryItem(m_deviceManager, station, device, ActionName(action), fullName.c_str(),
                              profile.c_str(), refinement.c_str(), nullptr, inkLimit.c_str(), nullptr);
}

const char* PressFactory::RegisterDevice(int station, int cmsId, const Press& press)
{
    if (TDM_AddDevice(m_deviceManager, station, cmsId) != 0)
        return "AddPressCMSID(%s) couldn't add CMS ID %d to device manager";
    if (AddHistoryItem(station, cmsId, TDM_REFINEACTION_CREATE, press, cmsId) != 0)
        return "AddPressCMSID(%s) couldn't log device creation";
    if (TDM_Save(m_deviceManager, m_ioMode) != 0)
        return "AddPressCMSID(%s) couldn't add CMS ID to device manager";
    return nullptr;
}

int PressFactory::AddPressCMSID(const std::string& pressId, const QNBConfigSpec& spec)
{
    const char* id = pressId.c_str();
    if (LockForWriting() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "AddPressCMSID(%s) couldn't take lock on CMS database %s", id, Root());
        return -1;
    }
    // Under the lock no other instance issues a CMS ID; the files show every one issued so far.
    if (m_deviceManager)
        TDM_ReloadFromFile(m_deviceManager);
    const int station = GetStationID();
    if (station < 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "AddPressCMSID(%s) on CMS database %s failed: could not obtain station ID",
                  id, Root());
        return -1;
    }
    const int cmsId = TDM_GetUniqueDeviceID(m_deviceManager, station);
    if (cmsId < 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "AddPressCMSID(%s) on CMS database %s failed: could not obtain CMS ID", id,
                  Root());
        return -1;
    }
    Press* press = FindPress(pressId);
    if (!press) {
        ErrorLine(m_sessionKey, kFactoryCategory, "AddPressCMSID(%s) couldn't find press", id);
        return -1;
    }
    if (press->AddCMSInfo(cmsId, spec) != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "AddPressCMSID(%s) couldn't add CMS ID %d to press", id, cmsId);
        return -1;
    }
    if (const char* failure = RegisterDevice(station, cmsId, *press)) {
        ErrorLine(m_sessionKey, kFactoryCategory, failure, id, cmsId);
        // No CMS ID without its device: the record loses the entry, the device manager goes
        // back to its files (which the failed save did not give the device).
        press->RemoveCMSInfo(cmsId, *m_database, nullptr);
        TDM_ReloadFromFile(m_deviceManager);
        return -1;
    }
    m_unsaved = true;
    return cmsId;
}

int PressFactory::ChangePressCMSID(const std::string& pressId, int oldCmsId, int newCmsId)
{
    const char* id = pressId.c_str();
    if (LockForWriting() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "ChangePressCMSID(%s) couldn't take lock on CMS database %s", id, Root());
        return -1;
    }
    if (m_deviceManager)
        TDM_ReloadFromFile(m_deviceManager);
    const int station = GetStationID();
    if (station < 0 || !TDM_DevicePresent(m_deviceManager, station, oldCmsId) ||
        TDM_DevicePresent(m_deviceManager, station, newCmsId)) {
        ErrorLine(m_sessionKey, kFactoryCategory, "ChangePressCMSID(%s) on CMS database %s failed: could not obtain station ID",
                  id, Root());
        return -1;
    }
    Press* press = FindPress(pressId);
    if (!press) {
        ErrorLine(m_sessionKey, kFactoryCategory, "ChangePressCMSID(%s) couldn'tfind press", id);
        return -1;
    }
    const PressIO::Item group = FindPressGroup(*m_database, pressId);
    if (!group) {
        ErrorLine(m_sessionKey, kFactoryCategory, "ChangePressCMSID(%s) couldn't find press in IO object", id);
        return -1;
    }
    // A CMS ID that was never saved has no group; moving it would change the record only.
    if (press->HasCMSID(newCmsId) || !press->HasCMSID(oldCmsId) || !Press::FindCMSInfoGroup(*m_database, group, oldCmsId)) {
        ErrorLine(m_sessionKey, kFactoryCategory, "ChangePressCMSID(%s) couldn't change CMS ID", id);
        return -1;
    }
    // The device manager first: until its save nothing of the press has changed, and a failure
    // is undone by going back to the device manager's files.
    const char* failure = nullptr;
    if (TDM_CopyDevice(m_deviceManager, station, oldCmsId, newCmsId) != 0)
        failure = "ChangePressCMSID(%s) couldn't duplicate device %d";
    else if (AddHistoryItem(station, oldCmsId, TDM_REFINEACTION_DUPLICATE, *press, oldCmsId) != 0 ||
             AddHistoryItem(station, newCmsId, TDM_REFINEACTION_DUPLICATE, *press, oldCmsId) != 0)
        failure = "ChangePressCMSID(%s) couldn't log device duplication";
    else if (TDM_Save(m_deviceManager, m_ioMode) != 0)
        failure = "ChangePressCMSID(%s) couldn't save device manager";
    if (failure) {
        ErrorLine(m_sessionKey, kFactoryCategory, failure, id, oldCmsId);
        TDM_ReloadFromFile(m_deviceManager);
        return -1;
    }
    if (press->ChangeCMSInfo(oldCmsId, newCmsId, *m_database, group) != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "ChangePressCMSID(%s) couldn't change CMS ID", id);
        return -1;
    }
    m_unsaved = true;
    return 0;
}

int PressFactory::RemovePressCMSID(const std::string& pressId, int cmsId)
{
    const char* id = pressId.c_str();
    if (LockForWriting() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "RemovePressCMSID(%s) couldn't take lock on CMS database %s", id, Root());
        return -1;
    }
    Press* press = FindPress(pressId);
    if (!press) {
        ErrorLine(m_sessionKey, kFactoryCategory, "RemovePressCMSID(%s) couldn'tfind press", id);
        return -1;
    }
    PressIO::Item group = FindPressGroup(*m_database, pressId);
    if (!group)
        LogLine(m_sessionKey, 1, kFactoryCategory, "RemovePressCMSID(%s) couldn't find press in IO object - not saved yet", id);
    // A CMS ID added since the last save has no group yet: only the record holds it.
    if (group && press->HasCMSID(cmsId) && !Press::FindCMSInfoGroup(*m_database, group, cmsId))
        group = nullptr;
    const int result = press->RemoveCMSInfo(cmsId, *m_database, group);
    if (result != 0)
        return result; // a CMS ID this press lacks may be another press's device
    m_unsaved = true;
    if (m_deviceManager)
        TDM_ReloadFromFile(m_deviceManager);
    const int station = GetStationID();
    if (station < 0) {
        ErrorLine(m_sessionKey, kFactoryCategory,
                  "RemovePressCMSID(%s) failed to log removal of device %d from %s: could not obtain station ID", id,
                  cmsId, Root());
        return result;
    }
    if (TDM_DevicePresent(m_deviceManager, station, cmsId)) {
        if (TDM_RemoveDevice(m_deviceManager, station, cmsId) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "RemovePressCMSID(%s) failed to log removal of device %d from %s", id,
                      cmsId, Root());
            return result;
        }
        if (TDM_Save(m_deviceManager, m_ioMode) != 0)
            ErrorLine(m_sessionKey, kFactoryCategory,
                      "RemovePressCMSID(%s) failed to log removal of device %d from %s: save failed", id, cmsId,
                      Root());
    }
    return result;
}

} // namespace Quentic
