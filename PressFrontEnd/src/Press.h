// One digital press of the press database: its description, its connected flag and current CMS
// ID, and its colour-management configurations (one CMSInfo per CMS ID). Validates what it is
// given, composes the full press name of each CMS ID, and moves itself into and out of its
// group of the press database.
#pragma once

#include "PressIO.h"

#include <Quentaro/PrintingPreferences.h>
#include <Quentaro/QNBConfigSpec.h>
#include <Quentaro/QNBPressInfo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct TCMSLibrary;

namespace Quentic {

struct CMSInfo {
    int inkSetNumber = -1;
    std::string substrate;
    std::string screen;
    std::string inkType;
    std::string profile = "None";
    std::string inkLimit = "None";
    std::string refinement = "None";
    bool unfinishedWork = false;
    PrintingPreferences printingPreferences;

    QNBConfigSpec ConfigSpec() const { return {inkSetNumber, substrate, screen, inkType}; }
    void Reset() { *this = CMSInfo(); }
};

class Press {
public:
    using Library = std::shared_ptr<TCMSLibrary>;

    // From a caller's description; ErrorState() 1 when the description is invalid.
    Press(Library library, const QNBPressInfo& info, int sessionKey);
    // From the press's group of the database; ErrorState() 1 when the group is rejected.
    Press(Library library, PressIO& database, PressIO::Item group, int sessionKey);
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;

    int ErrorState() const { return m_errorState; }
    // The session its lines go to from now on (-1: none).
    void SetSessionKey(int sessionKey) { m_sessionKey = sessionKey; }

    // 0, or -1 (invalid; the stored description stays).
    int SetPressInfo(const QNBPressInfo& info);
    const QNBPressInfo& PressInfo() const { return m_info; }
    bool IsConnected() const { return m_connected; }
    int SetConnected(bool connected);
    int CurrentCMSID() const { return m_currentCMSID; }
    // 0, or -1 when the table lacks the CMS ID (the current CMS ID then becomes -1).
    int SetCurrentCMSID(int cmsId);

    std::vector<int> GetListOfCMSIDs() const;
    bool HasCMSID(int cmsId) const { return m_cms.count(cmsId) != 0; }
    QNBConfigSpec GetConfigSpec(int cmsId) const { return Entry(cmsId).ConfigSpec(); }
    std::string GetProfile(int cmsId) const { return Entry(cmsId).profile; }
    std::string GetInkLimit(int cmsId) const { return Entry(cmsId).inkLimit; }
    std::string GetRefinement(int cmsId) const { return Entry(cmsId).refinement; }
    bool GetHasUnfinishedWork(int cmsId) const { return Entry(cmsId).unfinishedWork; }
    PrintingPreferences GetPrintingPreferences(int cmsId) const { return Entry(cmsId).printingPreferences; }
    QNBPressInfo::InkSet GetInkSet(int inkSetNumber) const;
    int GetCMSID(const QNBConfigSpec& spec) const;
    std::string GetFullPressName(int cmsId) const;
    std::vector<std::string> GetListOfFullPressNames() const;
    int GetCMSIDFromFullPressName(const std::string& fullName) const;

    // 0 added; -1 CMS ID present or configuration not allowed; 1 another entry has its full name.
    int AddCMSInfo(int cmsId, const QNBConfigSpec& spec);
    // Moves the entry with all its fields (and the current CMS ID when it was the old one);
    // removes the old entry's group from the database when group is given. 0, or 1.
    int ChangeCMSInfo(int oldCmsId, int newCmsId, PressIO& database, PressIO::Item group);
    // Removes the entry (the current CMS ID becomes -1 when it was this one), and its group from
    // the database when group is given. 0, or -1 (unknown CMS ID, or no group for it).
    int RemoveCMSInfo(int cmsId, PressIO& database, PressIO::Item group);
    int SetProfile(int cmsId, const std::string& name);
    int SetInkLimit(int cmsId, const std::string& name);
    int SetRefinement(int cmsId, const std::string& name);
    int SetHasUnfinishedWork(int cmsId, bool unfinished);
    int SetPrintingPreferences(int cmsId, const PrintingPreferences& preferences);

    // Brings group in line with the record; with cmsId only that CMS ID's "CMSInfo" group is
    // written. The database must be locked by the caller. 0, or -1.
    int WriteToFile(PressIO& database, PressIO::Item group, const int* cmsId) const;
    // Fills a freshly built record from group. 0, or -1 (rejected).
    int ReadFromFile(PressIO& database, PressIO::Item group);

    // The ink-database number of an ink set (passed through unchanged).
    static int InkSetToInkSetNumber(const Library& library, const QNBPressInfo::InkSet& inkSet);
    // The "CMSInfo" group of cmsId directly inside group (the first in file order), or none.
    static PressIO::Item FindCMSInfoGroup(const PressIO& database, PressIO::Item group, int cmsId);

private:
    CMSInfo Entry(int cmsId) const;
    std::string ComposeFullName(const CMSInfo& entry) const;
    int ReadCMSInfo(PressIO& database, PressIO::Item group);
    int WriteCMSInfo(PressIO& database, PressIO::Item group, int cmsId, const CMSInfo& entry) const;
    int WriteLists(PressIO& database, PressIO::Item group) const;
    std::string EncodedProfile(const std::string& profile) const;

    int m_errorState = 0;
    Library m_library;
    QNBPressInfo m_info;
    bool m_connected = false;
    int m_currentCMSID = -1;
    std::map<int, CMSInfo> m_cms;
    int m_sessionKey = -1;
};

} // namespace Quentic
