// The press factory: the presses of one database in memory, their synchronisation with the file,
// the lock rule, saving, and every get and set of press data.
#include "PressFactory.h"

#include "Session.h"

#include <Colvarin/Library.h>
#include <Kastrel/Kastrel.h>

namespace Quentic {

PressFactory::PressFactory(Library library, int sessionKey, TDM::IOMode ioMode, PressIOTiming timing)
    : m_database(PressIO::Create(TCMS_GetRoot(library), sessionKey)),
      m_library(std::move(library)),
      m_sessionKey(sessionKey),
      m_ioMode(ioMode)
{
    m_deviceManager = TDM_Init(m_library, m_ioMode);
    if (!m_database || m_database->Status() != 0) {
        m_errorState = 1;
        ErrorLine(m_sessionKey, kFactoryCategory, "Error creating press factory - error creating PressIO object");
        return;
    }
    m_database->SetTiming(std::move(timing));
    if (ReadFromFile() != 0) {
        m_errorState = 1;
        ErrorLine(m_sessionKey, kFactoryCategory, "Error creating press factory - error reading from file");
    }
}

PressFactory::~PressFactory()
{
    ClearPresses();
    if (m_deviceManager)
        TDM_End(m_deviceManager);
}

const char* PressFactory::Root() const { return TCMS_GetRoot(m_library); }

int PressFactory::ReadFromFile()
{
    if (m_database->Read() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error reading press factory from file for CMS database %s", Root());
        return -1;
    }
    m_unsaved = false;
    ClearPresses();
    return ReadPresses(*m_database, m_presses);
}

int PressFactory::ReadPresses(PressIO& database, PressMap& presses) const
{
    for (PressIO::Item item = database.FirstItem(); item; item = database.NextItem(item)) {
        if (database.ItemName(item) != "press")
            continue;
        const PressIO::Item id = database.FindItem("pressId", item);
        if (!id) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error retrieving press ID for CMS database %s", Root());
            return -1;
        }
        const std::string pressId = database.ReadItem(id).value;
        const PressIO::Item version = database.FindItem("version", item);
        if (!version) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error version number for CMS database %s", Root());
            return -1;
        }
        const double number = database.ReadItem(version).doubleValue;
        if (!(number <= 1.0))
            continue; // a later format (or no number): left in the file, not loaded
        auto press = std::make_unique<Press>(m_library, database, item, m_sessionKey);
        if (press->ErrorState() != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error reading press from file for CMS database %s", Root());
            return -1;
        }
        presses[pressId] = std::move(press); // the last group of a press ID wins
    }
    return 0;
}

int PressFactory::Synchronize()
{
    if (m_database->IsLocked() || !m_database->NeedsSync())
        return 0;
    if (ReadFromFile() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error synchronizing for CMS database %s", Root());
        return -1;
    }
    return 0;
}

// A lock another holder has is "already locked"; a lock file that was refused has no holder, and
// its cause stands on the database's line before this one.
void PressFactory::LockFailureLine() const
{
    if (m_database->LockFileRefused())
        ErrorLine(m_sessionKey, kFactoryCategory, "Error creating lock CMS database %s - lock file refused",
                  Root());
    else
        ErrorLine(m_sessionKey, kFactoryCategory, "Error creating lock CMS database %s - already locked",
                  Root());
}

int PressFactory::LockForWriting()
{
    const int locked = m_database->LockForWriting();
    if (locked < 0) {
        LockFailureLine();
        return -1;
    }
    if (locked > 0) {
        // The file changed: the change starts from the file's presses.
        m_unsaved = false;
        ClearPresses();
        if (ReadPresses(*m_database, m_presses) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error creating lock CMS database %s - synchronize error", Root());
            return -1;
        }
    }
    return 0;
}

int PressFactory::Save()
{
    // The lock comes first, so that no press is written into a document that taking the lock
    // would replace.
    if (!m_database->IsLocked()) {
        const int locked = m_database->LockForWriting();
        if (locked < 0) {
            LockFailureLine();
            return -1;
        }
        if (locked > 0) {
            if (m_unsaved) {
                // The lock was lost with changes unsaved and another process saved meanwhile:
                // writing now would silently drop one side. The changes stay in memory, the
                // lock goes so that other instances are not held up.
                ErrorLine(m_sessionKey, kFactoryCategory,
                          "Save() on CMS database %s failed: the file changed while changes were unsaved", Root());
                m_database->EmergencyCleanup();
                return -1;
            }
            ClearPresses();
            if (ReadPresses(*m_database, m_presses) != 0) {
                ErrorLine(m_sessionKey, kFactoryCategory, "Error creating lock CMS database %s - synchronize error", Root());
                return -1;
            }
        }
    }
    for (const auto& [pressId, press] : m_presses) {
        if (WritePress(*m_database, pressId, *press, nullptr) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error adding press %s to CMS database %s", pressId.c_str(), Root());
            return -1;
        }
    }
    const int saved = m_database->Save();
    if (saved == 0)
        m_unsaved = false;
    return saved;
}

void PressFactory::EmergencyCleanup()
{
    ErrorLine(m_sessionKey, kFactoryCategory, "Emergency cleanup on CMS database %s", Root());
    if (m_database)
        m_database->EmergencyCleanup();
}

void PressFactory::DetachSession()
{
    m_sessionKey = -1;
    if (m_database)
        m_database->SetLogHandle(-1);
    for (auto& entry : m_presses)
        entry.second->SetSessionKey(-1);
}

Press* PressFactory::FindPress(const std::string& pressId) const
{
    const auto found = m_presses.find(pressId);
    return found == m_presses.end() ? nullptr : found->second.get();
}

PressIO::Item PressFactory::FindPressGroup(const PressIO& database, const std::string& pressId)
{
    for (PressIO::Item group = database.FindItem("press", database.Root()); group;
         group = database.FindNextItem("press", group)) {
        const PressIO::Item id = database.FindItem("pressId", group);
        if (id && database.ReadItem(id).value == pressId)
            return group;
    }
    return nullptr;
}

int PressFactory::WritePress(PressIO& database, const std::string& pressId, const Press& press,
                             const int* cmsId) const
{
    PressIO::Item group = FindPressGroup(database, pressId);
    if (!group) {
        group = database.AddContainer("press", database.Root());
        if (!group) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error adding press group to CMS database %s", Root());
            return -1;
        }
        if (database.AddString("pressId", pressId, group, false) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error adding press ID to CMS database %s", Root());
            return -1;
        }
        if (database.AddDouble("version", 1.0, group) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error adding version number to CMS database %s", Root());
            return -1;
        }
    }
    if (press.WriteToFile(database, group, cmsId) != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error adding press to CMS database %s", Root());
        return -1;
    }
    return 0;
}

// ---- Getters ----

template <typename... Args>
Press* PressFactory::Synced(const std::string& pressId, const char* message, Args... args)
{
    if (Synchronize() != 0) {
        // A message without arguments is printed as it is, never read as a format.
        if constexpr (sizeof...(Args) == 0) {
            if (message)
                ErrorLine(m_sessionKey, kFactoryCategory, "%s", message);
        } else if (message) {
            ErrorLine(m_sessionKey, kFactoryCategory, message, args...);
        }
        return nullptr;
    }
    return FindPress(pressId);
}

// The messages carry the press ID first and the CMS root last.
#define QUENTIC_SYNCED(pressId, message) Synced(pressId, message, (pressId).c_str(), Root())

std::vector<std::string> PressFactory::GetListOfPresses()
{
    std::vector<std::string> ids;
    if (Synchronize() != 0)
        return ids;
    for (const auto& entry : m_presses)
        ids.push_back(entry.first);
    return ids;
}

bool PressFactory::GetIsConnected(const std::string& pressId)
{
    const Press* press = Synced(pressId, nullptr);
    return press && press->IsConnected();
}

int PressFactory::GetCurrentCMSID(const std::string& pressId)
{
    const Press* press = Synced(pressId, nullptr);
    return press ? press->CurrentCMSID() : 0;
}

std::string PressFactory::GetPressId(const std::string& pressName, const std::string& dfeName)
{
    if (Synchronize() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "GetPressId(%s) synchronize CMS database %s", pressName.c_str(), Root());
        return std::string();
    }
    for (const auto& [id, press] : m_presses) {
        if (press->PressInfo().pressName == pressName && press->PressInfo().dfeName == dfeName)
            return id;
    }
    return std::string();
}

int PressFactory::GetPressInfo(const std::string& pressId, QNBPressInfo* info)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressInfo(%s) couldn't synchronize CMS database %s");
    if (!press)
        return -1;
    if (info)
        *info = press->PressInfo();
    return 0;
}

std::vector<int> PressFactory::GetPressListOfCMSIDs(const std::string& pressId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressListOfCMSIDs(%s) couldn't synchronize CMS database %s");
    return press ? press->GetListOfCMSIDs() : std::vector<int>();
}

int PressFactory::GetPressCMSID(const std::string& pressId, const QNBConfigSpec& spec)
{
    const Press* press = Synced(pressId, "GetPressCMSID(%s,%d,%s,%s) couldn't synchronize CMS database %s",
                                pressId.c_str(), spec.inkSetNumber, spec.substrate.c_str(), spec.screen.c_str(), Root());
    return press ? press->GetCMSID(spec) : -1;
}

QNBConfigSpec PressFactory::GetPressConfigSpec(const std::string& pressId, int cmsId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressConfigSpec(%s) couldn't synchronize CMS database %s");
    return press ? press->GetConfigSpec(cmsId) : QNBConfigSpec();
}

std::string PressFactory::GetPressProfile(const std::string& pressId, int cmsId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressProfile(%s) couldn't synchronize CMS database %s");
    return press ? press->GetProfile(cmsId) : std::string();
}

std::string PressFactory::GetPressInkLimit(const std::string& pressId, int cmsId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressInkLimit(%s) couldn't synchronize CMS database %s");
    return press ? press->GetInkLimit(cmsId) : std::string();
}

std::string PressFactory::GetPressRefinement(const std::string& pressId, int cmsId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressRefinement(%s) couldn't synchronize CMS database %s");
    return press ? press->GetRefinement(cmsId) : std::string();
}

bool PressFactory::GetPressHasUnfinishedWork(const std::string& pressId, int cmsId)
{
    const Press* press =
        QUENTIC_SYNCED(pressId, "GetPressHasUnfinishedWork(%s) couldn't synchronize CMS database %s");
    return press ? press->GetHasUnfinishedWork(cmsId) : true;
}

PrintingPreferences PressFactory::GetPressPrintingPreferences(const std::string& pressId, int cmsId)
{
    const Press* press =
        QUENTIC_SYNCED(pressId, "GetPressPrintingPreferences(%s) couldn't synchronize CMS database %s");
    return press ? press->GetPrintingPreferences(cmsId) : PrintingPreferences();
}

QNBPressInfo::InkSet PressFactory::GetPressInkSet(const std::string& pressId, int cmsId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetPressInkSet(%s) couldn't synchronize CMS database %s");
    return press ? press->GetInkSet(press->GetConfigSpec(cmsId).inkSetNumber) : QNBPressInfo::InkSet();
}

std::vector<std::string> PressFactory::GetListOfFullPressNames(bool includeDisconnected)
{
    std::vector<std::string> names;
    if (Synchronize() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "GetListOfFullPressNames() couldn't synchronize CMS database %s", Root());
        return names;
    }
    for (const auto& entry : m_presses) {
        if (!includeDisconnected && !entry.second->IsConnected())
            continue;
        for (std::string& name : entry.second->GetListOfFullPressNames())
            names.push_back(std::move(name));
    }
    return names;
}

std::string PressFactory::GetFullPressName(const std::string& pressId, int cmsId)
{
    const Press* press = QUENTIC_SYNCED(pressId, "GetFullPressName(%s) couldn't synchronize CMS database %s");
    return press ? press->GetFullPressName(cmsId) : std::string();
}

int PressFactory::GetPressIdAndCMSID(const std::string& fullPressName, std::string* pressId, int* cmsId)
{
    if (Synchronize() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "GetPressIdAndCMSID(%s) couldn't synchronize CMS database %s",
                  fullPressName.c_str(), Root());
        return -1;
    }
    for (const auto& [id, press] : m_presses) {
        const int found = press->GetCMSIDFromFullPressName(fullPressName);
        if (found < 0)
            continue;
        if (pressId)
            *pressId = id;
        if (cmsId)
            *cmsId = found;
        return 0;
    }
    return -1;
}

#undef QUENTIC_SYNCED

// ---- Setters ----

Press* PressFactory::Locked(const std::string& pressId, const char* message, bool& lockFailed)
{
    lockFailed = LockForWriting() != 0;
    if (lockFailed) {
        if (message)
            ErrorLine(m_sessionKey, kFactoryCategory, message, pressId.c_str(), Root());
        return nullptr;
    }
    return FindPress(pressId);
}

namespace {

// The result of a record change made under the lock; the factory notes a change on success.
template <typename Change>
int Apply(Press* press, bool& unsaved, Change change)
{
    if (!press)
        return -1;
    const int result = change(*press);
    if (result == 0)
        unsaved = true;
    return result;
}

} // namespace

int PressFactory::SetPressIsConnected(const std::string& pressId, bool connected)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetPressIsConnected(%s) couldn't take lock on CMS database %s", failed);
    return Apply(press, m_unsaved, [&](Press& p) { return p.SetConnected(connected); });
}

int PressFactory::SetCurrentCMSID(const std::string& pressId, int cmsId)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetCurrentCMSID(%s) couldn't take lock on CMS database %s", failed);
    if (!press)
        return -1;
    m_unsaved = true; // a refused CMS ID still resets the current one to -1
    return press->SetCurrentCMSID(cmsId);
}

int PressFactory::SetPressProfile(const std::string& pressId, int cmsId, const std::string& name)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetPressProfile(%s) couldn't take lock on CMS database %s", failed);
    return Apply(press, m_unsaved, [&](Press& p) { return p.SetProfile(cmsId, name); });
}

int PressFactory::SetPressInkLimit(const std::string& pressId, int cmsId, const std::string& name)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetPressInkLimit(%s) couldn't take lock on CMS database %s", failed);
    return Apply(press, m_unsaved, [&](Press& p) { return p.SetInkLimit(cmsId, name); });
}

int PressFactory::SetPressRefinement(const std::string& pressId, int cmsId, const std::string& name)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetPressRefinement(%s) couldn't take lock on CMS database %s", failed);
    return Apply(press, m_unsaved, [&](Press& p) { return p.SetRefinement(cmsId, name); });
}

int PressFactory::SetPressHasUnfinishedWork(const std::string& pressId, int cmsId, bool unfinished)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetPressHasUnfinishedWork(%s) couldn't take lock on CMS database %s", failed);
    return Apply(press, m_unsaved, [&](Press& p) { return p.SetHasUnfinishedWork(cmsId, unfinished); });
}

int PressFactory::SetPressPrintingPreferences(const std::string& pressId, int cmsId,
                                              const PrintingPreferences& preferences)
{
    bool failed = false;
    Press* press = Locked(pressId, "SetPressPrintingPreferences(%s) couldn't take lock on CMS database %s", failed);
    return Apply(press, m_unsaved, [&](Press& p) { return p.SetPrintingPreferences(cmsId, preferences); });
}

int PressFactory::SetPress(const std::string& pressId, QNBPressInfo info)
{
    if (LockForWriting() != 0)
        return -1;
    if (Press* press = FindPress(pressId)) {
        if (press->SetPressInfo(info) != 0) {
            ErrorLine(m_sessionKey, kFactoryCategory, "Error setting press for press %s info in CMS database %s",
                      pressId.c_str(), Root());
            return -1;
        }
        m_unsaved = true;
        return 0;
    }
    auto press = std::make_unique<Press>(m_library, info, m_sessionKey);
    if (press->ErrorState() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "Error setting press %s in CMS database %s - synchronize error",
                  pressId.c_str(), Root());
        return -1;
    }
    m_presses[pressId] = std::move(press);
    m_unsaved = true;
    return 0;
}

int PressFactory::RemovePress(const std::string& pressId)
{
    if (LockForWriting() != 0) {
        ErrorLine(m_sessionKey, kFactoryCategory, "RemovePress(%s) couldn't take lock on CMS database %s", pressId.c_str(),
                  Root());
        return -1;
    }
    if (m_presses.erase(pressId) == 0)
        return 0;
    m_unsaved = true;
    if (const PressIO::Item group = FindPressGroup(*m_database, pressId))
        m_database->Remove(group);
    return 0;
}

} // namespace Quentic
