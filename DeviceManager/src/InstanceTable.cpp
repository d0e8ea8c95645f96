#include "InstanceTable.h"

#include "Session.h"

#include <Cadrillo/Cadrillo.h>
#include <Colvarin/Library.h>
#include <Colvarin/Paths.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace Kastrel {

namespace {

struct Instance {
    std::unique_ptr<TDeviceManager> manager;
    int referenceCount = 0;
    int sessionKey = -1;
};

std::map<int, Instance>& Instances()
{
    static std::map<int, Instance> table;
    return table;
}

std::string& ComputerNameText()
{
    static std::string name;
    return name;
}

void ReadComputerName()
{
    char buffer[CDL_NAME_MAX] = {};
    std::string name = lognam("COMPUTERNAME", buffer) ? buffer : "";
    if (name.empty()) {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) name = host;
    }
    ComputerNameText() = name;
}

int KeyOf(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }
void* HandleOf(int key) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(key)); }

Instance* Find(void* handle)
{
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(handle);
    if (value <= 0 || value > INT32_MAX) return nullptr;
    auto it = Instances().find(static_cast<int>(value));
    return it == Instances().end() ? nullptr : &it->second;
}

std::string RootOf(const TCMSLibraryPtr& library)
{
    const char* root = library ? TCMS_GetRoot(library) : nullptr;
    return root ? root : "";
}

std::string WritableRootOf(const TCMSLibraryPtr& library)
{
    const char* root = library ? TCMS_GetWritableRoot(library) : nullptr;
    return root ? root : "";
}

void ReportInvalidHandle()
{
    std::printf("TDeviceManager - ERROR - Invalid handle\n");
    std::fflush(stdout);
}

} // namespace

const std::string& ComputerName() { return ComputerNameText(); }

void* OpenInstance(const TCMSLibraryPtr& library, int ioMode)
{
    if (Instances().empty()) {
        InitializeXmlLibrary();
        ReadComputerName();
    }
    const std::string root = RootOf(library);
    // The device-manager files lie in the writable area: two libraries share an instance only
    // when both their roots are the same.
    const std::string identity = root + '\n' + WritableRootOf(library);
    for (auto& [key, instance] : Instances()) {
        const TCMSLibraryPtr& other = instance.manager->Library();
        if (instance.manager->IOMode() == ioMode && identity == RootOf(other) + '\n' + WritableRootOf(other)) {
            ++instance.referenceCount;
            LogLine(instance.sessionKey, "TDM_Init(%s) returned %d", root.c_str(), key);
            return HandleOf(key);
        }
    }
    int key = 0;
    while (key < 1 || Instances().count(key)) key = std::rand();
    // The session log lies in the tree folder, which a new database does not have yet.
    char folder[512];
    if (library)
        TCMS_GetPath(library, folder, sizeof folder, TreeName(ioMode), "", "", "w", true, kIllegalCharacters);
    const int session = OpenSession(library, ioMode);
    LogLine(session, "TDM_Init(%s) -> libHandle %d", root.c_str(), key);
    auto manager = std::make_unique<TDeviceManager>(library, session, ioMode);
    if (manager->Error(0)) {
        ErrorLine(session, "TDM_Init()- Device Manager creation failed.");
        // The session of a failed instance would otherwise stay open for the life of the process.
        CloseSession(session);
        return nullptr;
    }
    Instance& instance = Instances()[key];
    instance.manager = std::move(manager);
    instance.referenceCount = 1;
    instance.sessionKey = session;
    return HandleOf(key);
}

void CloseInstance(void* handle)
{
    Instance* instance = Find(handle);
    if (!instance || --instance->referenceCount > 0) return;
    LogLine(instance->sessionKey, "TDM_End(%d)", KeyOf(handle));
    CloseSession(instance->sessionKey);
    Instances().erase(KeyOf(handle));
}

TDeviceManager* CheckHandle(void* handle)
{
    Instance* instance = Find(handle);
    if (!instance) {
        ReportInvalidHandle();
        return nullptr;
    }
    return instance->manager->Error(0) ? nullptr : instance->manager.get();
}

void ReloadInstance(void* handle)
{
    Instance* instance = Find(handle);
    if (!instance) {
        ReportInvalidHandle();
        return;
    }
    TDeviceManager& current = *instance->manager;
    auto fresh = std::make_unique<TDeviceManager>(current.Library(), current.SessionKey(), current.IOMode());
    if (fresh->Error(0)) {
        ErrorLine(instance->sessionKey, "TDM_Init()- Device Manager creation failed.");
        return;
    }
    instance->manager = std::move(fresh);
}

} // namespace Kastrel
