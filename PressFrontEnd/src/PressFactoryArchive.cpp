// Press archives: one press with one CMS ID written into an archive, an archive described, and
// its press and CMS ID brought into the factory's presses and the device manager.
#include "PressFactory.h"

#include "Session.h"

#include <Colvarin/Library.h>
#include <Kastrel/Kastrel.h>

namespace Quentic {

namespace {


bool SameSpec(const QNBConfigSpec& a, const QNBConfigSpec& b)
{
    return a.inkSetNumber == b.inkSetNumber && a.substrate == b.substrate && a.screen == b.screen &&
           a.inkType == b.inkType;
}

} // namespace

int PressFactory::Export(const std::string& pressId, int cmsId, const std::string& archivePath)
{
    const std::shared_ptr<PressIO> archive = PressIO::CreateForExport(Root(), m_sessionKey);
    if (!archive || archive->Status() != 0)
        return -1;
    const Press* press = FindPress(pressId);
    if (!press) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Press %s not found for export", pressId.c_str());
        return -1;
    }
    // An archive without a CMS ID could never be imported.
    if (!press->HasCMSID(cmsId)) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Press %s has no CMS ID %d for export", pressId.c_str(), cmsId);
        return -1;
    }
    if (WritePress(*archive, pressId, *press, &cmsId) != 0)
        return -1;
    return archive->SaveToArchive(archivePath);
}

int PressFactory::GetImportInfo(const std::string& archivePath, ImportInfo* info)
{
    const std::shared_ptr<PressIO> archive = PressIO::CreateForImport(archivePath, Root(), m_sessionKey);
    if (!archive)
        return -1;
    PressMap presses;
    if (ReadPresses(*archive, presses) != 0)
        return -1;
    if (presses.empty() || presses.begin()->second->GetListOfCMSIDs().empty()) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Archive %s holds no press with a CMS ID", archivePath.c_str());
        return -1;
    }
    const auto& [pressId, press] = *presses.begin();
    ImportInfo read;
    read.pressId = pressId;
    read.pressInfo = press->PressInfo();
    read.cmsId = press->GetListOfCMSIDs().front();
    read.fullPressName = press->GetFullPressName(read.cmsId);
    read.configSpec = press->GetConfigSpec(read.cmsId);
    read.inkLimitName = press->GetInkLimit(read.cmsId);
    read.profileName = press->GetProfile(read.cmsId);
    if (info)
        *info = std::move(read);
    return 0;
}

int PressFactory::Import(const std::string& archivePath, std::string* pressIdOut, int* cmsIdOut)
{
    const char* path = archivePath.c_str();
    ImportInfo info;
    if (GetImportInfo(archivePath, &info) != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error getting import info while importing %s", path);
        return -1;
    }
    if (SetPress(info.pressId, info.pressInfo) != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error adding or updating press info while importing %s", path);
        return -1;
    }
    Press* press = FindPress(info.pressId);
    if (!press) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error finding added press while importing %s", path);
        return -1;
    }
    int used = -1;
    for (const int cmsId : press->GetListOfCMSIDs()) {
        if (SameSpec(press->GetConfigSpec(cmsId), info.configSpec)) {
            used = cmsId;
            break;
        }
    }
    if (used < 0) {
        // A new configuration: registered as a device like any added CMS ID, under the archive's
        // number while that is free, else under a new one.
        if (m_deviceManager)
            TDM_ReloadFromFile(m_deviceManager);
        const int station = GetStationID();
        if (station < 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error finding added press while importing %s", path);
            return -1;
        }
        const auto taken = [&](int cmsId) {
            if (TDM_DevicePresent(m_deviceManager, station, cmsId))
                return true;
            for (const auto& entry : m_presses) {
                if (entry.second->HasCMSID(cmsId))
                    return true;
            }
            return false;
        };
        used = info.cmsId;
        if (used < 0 || taken(used))
            used = TDM_GetUniqueDeviceID(m_deviceManager, station);
        if (used < 0 || taken(used) || press->AddCMSInfo(used, info.configSpec) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error finding added press while importing %s", path);
            return -1;
        }
        press->SetInkLimit(used, info.inkLimitName);
        press->SetProfile(used, info.profileName);
        if (const char* failure = RegisterDevice(station, used, *press)) {
            ErrorLine(m_sessionKey, kFactoryCategory, failure, info.pressId.c_str(), used);
            press->RemoveCMSInfo(used, *m_database, nullptr);
            TDM_ReloadFromFile(m_deviceManager);
            return -1;
        }
    } else {
        press->SetInkLimit(used, info.inkLimitName);
        press->SetProfile(used, info.profileName);
    }
    m_unsaved = true;
    if (pressIdOut)
        *pressIdOut = info.pressId;
    if (cmsIdOut)
        *cmsIdOut = used;
    return 0;
}

} // namespace Quentic
