#include "InstanceTable.h"

#include "Session.h"

#include <Colvarin/Library.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace Quentic {

namespace {

struct Instance {
    std::string root;
    TDM::IOMode ioMode;
    std::unique_ptr<PressFactory> factory;
    int referenceCount = 1;
    int sessionKey = -1;
};

// Made when the library loads. Its constructor makes the session log first, so that it is still
// there when its destructor runs.
class Table {
public:
    Table() { CloseSession(-1); }
    ~Table()
    {
        EmergencyCleanupAll();
        // The factories are left undestroyed: the device manager that ending them would call may
        // already be gone at process end, and nothing of theirs is to be saved. They stay held
        // for the rest of the process (reachable, so the leak check at exit does not report them).
        static auto* const unended = new std::vector<std::unique_ptr<PressFactory>>();
        for (auto& entry : instances)
            unended->push_back(std::move(entry.second.factory));
        instances.clear();
    }
    std::map<int, Instance> instances;
    std::function<void(const char*)> forwardHook;
};

Table g_table;

Instance* Find(void* handle)
{
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(handle);
    if (value <= 0 || value > INT32_MAX)
        return nullptr;
    const auto found = g_table.instances.find(static_cast<int>(value));
    return found == g_table.instances.end() ? nullptr : &found->second;
}

void* HandleOf(int key) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(key)); }

} // namespace

int HandleNumber(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

void* OpenInstance(const PressFactory::Library& library, TDM::IOMode ioMode)
{
    if (!library)
        return nullptr;
    const char* rootText = TCMS_GetRoot(library);
    const std::string root = rootText ? rootText : "";
    for (auto& [key, instance] : g_table.instances) {
        if (instance.root == root && instance.ioMode == ioMode) {
            LogLine(instance.sessionKey, 1, "API", "QNB_Init(%s) returned %d", root.c_str(), key);
            ++instance.referenceCount;
            return HandleOf(key);
        }
    }
    int key = 0;
    while (key < 1 || g_table.instances.count(key))
        key = std::rand();
    const int session = OpenSession(root);
    LogLine(session, 1, "API", "QNB_Init(%s) -> libHandle %d", root.c_str(), key);
    try {
        auto factory = std::make_unique<PressFactory>(library, session, ioMode);
        if (factory->ErrorState() != 0) {
            ErrorLine(session, "API", "QNB_Init(%s)", root.c_str());
            factory.reset();
            CloseSession(session);
            return nullptr;
        }
        Instance& instance = g_table.instances[key];
        instance.root = root;
        instance.ioMode = ioMode;
        instance.factory = std::move(factory);
        instance.sessionKey = session;
        return HandleOf(key);
    } catch (...) {
        ErrorLine(session, "API", "Exception in QNB_Init()");
        // The session of an instance that never came to be would otherwise stay open.
        CloseSession(session);
        g_table.instances.erase(key);
        return nullptr;
    }
}

void CloseInstance(void* handle)
{
    Instance* instance = Find(handle);
    if (instance == nullptr || --instance->referenceCount > 0)
        return;
    LogLine(instance->sessionKey, 1, "API", "QNB_End(%d)", HandleNumber(handle));
    CloseSession(instance->sessionKey);
    g_table.instances.erase(HandleNumber(handle));
}

PressFactory* CheckHandle(void* handle)
{
    Instance* instance = Find(handle);
    if (instance == nullptr) {
        // Through the library's log channel (no session: no file; its console echo gives the
        // line "QNB - ERROR - Invalid handle").
        ErrorLine(-1, "API", "Invalid handle");
        return nullptr;
    }
    return instance->factory && instance->factory->ErrorState() == 0 ? instance->factory.get() : nullptr;
}

int SessionKeyOf(void* handle)
{
    const Instance* instance = Find(handle);
    return instance ? instance->sessionKey : -1;
}

void EmergencyCleanupAll()
{
    for (auto& [key, instance] : g_table.instances) {
        ErrorLine(instance.sessionKey, "API", "Emergency cleanup");
        if (instance.factory)
            instance.factory->EmergencyCleanup();
        CloseSession(instance.sessionKey);
        // Later lines of the instance reach no file, never a session that reuses the key.
        instance.sessionKey = -1;
        if (instance.factory)
            instance.factory->DetachSession();
    }
}

std::size_t InstanceCount() { return g_table.instances.size(); }

void SetForwardHook(std::function<void(const char*)> hook) { g_table.forwardHook = std::move(hook); }

void CallForwardHook(const char* exportName)
{
    if (g_table.forwardHook)
        g_table.forwardHook(exportName);
}

} // namespace Quentic
