// The press record: description, CMS table, full press names and lookups.
#include "Press.h"

#include "Session.h"

#include <Colvarin/InkSets.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Quentic {

namespace {

const char kCategory[] = "Press";

bool Listed(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// An ink set the database can store and read back: at least one ink, every name non-empty.
bool StorableInkSet(const QNBPressInfo::InkSet& inkSet)
{
    if (inkSet.empty())
        return false;
    return std::all_of(inkSet.begin(), inkSet.end(),
                       [](const QNBPressInfo::Ink& ink) { return !ink.first.empty() && !ink.second.empty(); });
}

// 0 or more, and finite: the file carries no NaN or infinity.
bool Measure(double value) { return std::isfinite(value) && value >= 0; }

bool ValidPressInfo(const QNBPressInfo& info)
{
    if (info.pressName.empty() || info.dfeName.empty())
        return false;
    if (!Measure(info.maxWidth) || !Measure(info.maxHeight) || !Measure(info.minWidth) || !Measure(info.minHeight))
        return false;
    if (info.inkSets.empty() || info.resolutions.empty())
        return false;
    for (const auto& resolution : info.resolutions) {
        if (!Measure(resolution.first) || !Measure(resolution.second))
            return false;
    }
    for (const auto& dimension : info.substrateDimensions) {
        if (!std::isfinite(dimension.second.first) || !std::isfinite(dimension.second.second))
            return false;
    }
    return std::all_of(info.inkSets.begin(), info.inkSets.end(), StorableInkSet);
}

} // namespace

Press::Press(Library library, const QNBPressInfo& info, int sessionKey)
    : m_library(std::move(library)), m_sessionKey(sessionKey)
{
    if (SetPressInfo(info) != 0) {
        ErrorLine(m_sessionKey, kCategory, "Error creating press: invalid press info");
        m_errorState = 1;
    }
}

Press::Press(Library library, PressIO& database, PressIO::Item group, int sessionKey)
    : m_library(std::move(library)), m_sessionKey(sessionKey)
{
    if (ReadFromFile(database, group) != 0) {
        ErrorLine(m_sessionKey, kCategory, "Error creating press: error reading from file");
        m_errorState = 1;
    }
}

int Press::SetPressInfo(const QNBPressInfo& info)
{
    if (!ValidPressInfo(info)) {
        ErrorLine(m_sessionKey, kCategory, "Error setting press info - invalid press info");
        return -1;
    }
    m_info = info;
    return 0;
}

int Press::SetConnected(bool connected)
{
    m_connected = connected;
    return 0;
}

int Press::SetCurrentCMSID(int cmsId)
{
    m_currentCMSID = cmsId;
    if (!HasCMSID(cmsId)) {
        m_currentCMSID = -1;
        return -1;
    }
    return 0;
}

CMSInfo Press::Entry(int cmsId) const
{
    const auto found = m_cms.find(cmsId);
    return found == m_cms.end() ? CMSInfo() : found->second;
}

std::vector<int> Press::GetListOfCMSIDs() const
{
    std::vector<int> ids;
    for (const auto& entry : m_cms)
        ids.push_back(entry.first);
    return ids;
}

int Press::InkSetToInkSetNumber(const Library& library, const QNBPressInfo::InkSet& inkSet)
{
    std::vector<const char*> books;
    std::vector<const char*> names;
    for (const auto& ink : inkSet) {
        books.push_back(ink.first.c_str());
        names.push_back(ink.second.c_str());
    }
    return TIDB_GetInkSetNumber(library, static_cast<int>(inkSet.size()), books.data(), names.data(), true);
}

QNBPressInfo::InkSet Press::GetInkSet(int inkSetNumber) const
{
    for (const auto& inkSet : m_info.inkSets) {
        if (InkSetToInkSetNumber(m_library, inkSet) == inkSetNumber)
            return inkSet;
    }
    return {};
}

int Press::GetCMSID(const QNBConfigSpec& spec) const
{
    for (const auto& [id, entry] : m_cms) {
        if (entry.inkSetNumber == spec.inkSetNumber && entry.substrate == spec.substrate &&
            entry.screen == spec.screen && entry.inkType == spec.inkType)
            return id;
    }
    return -1;
}

std::string Press::ComposeFullName(const CMSInfo& entry) const
{
    if (entry.inkSetNumber < 0) {
        ErrorLine(m_sessionKey, kCategory, "Invalid ink set info in GetFullPressName()");
        return std::string();
    }
    std::string abbreviations = TIDB_GetInkAbbreviationsInInkSet(m_library, entry.inkSetNumber);
    if (abbreviations.empty()) {
        ErrorLine(m_sessionKey, kCategory, "Error getting abbreviations for ink set %d", entry.inkSetNumber);
        return std::string();
    }
    for (char& c : abbreviations)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m_info.pressName + " " + abbreviations + " on " + m_info.dfeName + " (" +
           (entry.substrate.empty() ? "default substrate" : entry.substrate) + "," +
           (entry.screen.empty() ? "default screen" : entry.screen) + "," +
           (entry.inkType.empty() ? "default ink type" : entry.inkType) + ")";
}

std::string Press::GetFullPressName(int cmsId) const
{
    std::string name = ComposeFullName(Entry(cmsId));
    if (name.empty())
        ErrorLine(m_sessionKey, kCategory, "Error getting full press name for CMS ID %d", cmsId);
    return name;
}

std::vector<std::string> Press::GetListOfFullPressNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_cms) {
        std::string name = GetFullPressName(entry.first);
        if (name.empty()) {
            ErrorLine(m_sessionKey, kCategory, "Couldn't retrieve full press name CMS ID %d on press %s", entry.first,
                      m_info.pressName.c_str());
            continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

int Press::GetCMSIDFromFullPressName(const std::string& fullName) const
{
    for (const auto& entry : m_cms) {
        if (GetFullPressName(entry.first) == fullName)
            return entry.first;
    }
    return -1;
}

int Press::AddCMSInfo(int cmsId, const QNBConfigSpec& spec)
{
    if (HasCMSID(cmsId)) {
        ErrorLine(m_sessionKey, kCategory, "Adding CMS Info - CMS ID (%d) already present", cmsId);
        return -1;
    }
    if (GetInkSet(spec.inkSetNumber).empty()) {
        ErrorLine(m_sessionKey, kCategory, "Adding CMS Info - ink set number (%d) not allowed for this press",
                  spec.inkSetNumber);
        return -1;
    }
    if (!spec.substrate.empty() && !Listed(m_info.substrates, spec.substrate)) {
        ErrorLine(m_sessionKey, kCategory, "Adding CMS Info - substrate (%s) not allowed for this press",
                  spec.substrate.c_str());
        return -1;
    }
    if (!spec.screen.empty() && !Listed(m_info.screens, spec.screen)) {
        ErrorLine(m_sessionKey, kCategory, "Adding CMS Info - screen (%s) not allowed for this press",
                  spec.screen.c_str());
        return -1;
    }
    if (!spec.inkType.empty() && !Listed(m_info.inkTypes, spec.inkType)) {
        ErrorLine(m_sessionKey, kCategory, "Adding CMS Info - ink type (%s) not allowed for this press",
                  spec.inkType.c_str());
        return -1;
    }
    CMSInfo entry;
    entry.inkSetNumber = spec.inkSetNumber;
    entry.substrate = spec.substrate;
    entry.screen = spec.screen;
    entry.inkType = spec.inkType;
    const std::string name = ComposeFullName(entry);
    if (!name.empty() && Listed(GetListOfFullPressNames(), name)) {
        ErrorLine(m_sessionKey, kCategory, "Adding CMS Info - there is already a CMS ID for the specified settings");
        return 1;
    }
    m_cms.emplace(cmsId, std::move(entry));
    return 0;
}

int Press::ChangeCMSInfo(int oldCmsId, int newCmsId, PressIO& database, PressIO::Item group)
{
    const auto found = m_cms.find(oldCmsId);
    if (found == m_cms.end()) {
        ErrorLine(m_sessionKey, kCategory, "Changing CMS Info - CMS ID not found");
        return 1;
    }
    const CMSInfo moved = found->second;
    const bool wasCurrent = m_currentCMSID == oldCmsId;
    if (RemoveCMSInfo(oldCmsId, database, group) != 0) {
        ErrorLine(m_sessionKey, kCategory, "Changing CMS Info - unable to remove old entry");
        return 1;
    }
    m_cms[newCmsId] = moved;
    if (wasCurrent)
        m_currentCMSID = newCmsId;
    return 0;
}

PressIO::Item Press::FindCMSInfoGroup(const PressIO& database, PressIO::Item group, int cmsId)
{
    for (PressIO::Item info = database.FindItem("CMSInfo", group); info;
         info = database.FindNextItem("CMSInfo", info)) {
        const PressIO::Item id = database.FindItem("CMSID", info);
        if (id && database.ReadItem(id).intValue == cmsId)
            return info;
    }
    return nullptr;
}

int Press::RemoveCMSInfo(int cmsId, PressIO& database, PressIO::Item group)
{
    if (!HasCMSID(cmsId)) {
        ErrorLine(m_sessionKey, kCategory, "Removing CMS Info - CMS ID not found in database");
        return -1;
    }
    if (group) {
        const PressIO::Item info = FindCMSInfoGroup(database, group, cmsId);
        if (!info) {
            ErrorLine(m_sessionKey, kCategory, "Removing CMS Info - entry not found in IO object");
            return -1;
        }
        database.Remove(info);
    }
    m_cms.erase(cmsId);
    if (m_currentCMSID == cmsId)
        m_currentCMSID = -1;
    return 0;
}

namespace {

template <typename Field, typename Value>
int SetField(std::map<int, CMSInfo>& table, int cmsId, Field field, const Value& value)
{
    const auto found = table.find(cmsId);
    if (found == table.end())
        return -1;
    found->second.*field = value;
    return 0;
}

} // namespace

int Press::SetProfile(int cmsId, const std::string& name) { return SetField(m_cms, cmsId, &CMSInfo::profile, name); }

int Press::SetInkLimit(int cmsId, const std::string& name)
{
    return SetField(m_cms, cmsId, &CMSInfo::inkLimit, name);
}

int Press::SetRefinement(int cmsId, const std::string& name)
{
    return SetField(m_cms, cmsId, &CMSInfo::refinement, name);
}

int Press::SetHasUnfinishedWork(int cmsId, bool unfinished)
{
    return SetField(m_cms, cmsId, &CMSInfo::unfinishedWork, unfinished);
}

int Press::SetPrintingPreferences(int cmsId, const PrintingPreferences& preferences)
{
    return SetField(m_cms, cmsId, &CMSInfo::printingPreferences, preferences);
}

} // namespace Quentic
