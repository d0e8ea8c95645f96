// C exports of the library handle and the log.
#include <Sarnith/Sarnith.h>

#include <memory>
#include <mutex>
#include <string>

#include <Sarnith/ResourceMgr.h>

#include "ExportGuard.h"
#include "Log.h"
#include "XmlInit.h"

using Sarnith::Guarded;
using Sarnith::LogError;
using Sarnith::Sarnith_TResourceMgr;

namespace {

// Process-wide, set by SarnithInitByRootDir with its remember flag; under its lock, as handles
// may be made on several threads.
std::mutex g_rememberedRootLock;
std::string g_rememberedRoot;

void RememberRoot(const std::string& root)
{
    const std::lock_guard<std::mutex> lock(g_rememberedRootLock);
    g_rememberedRoot = root;
}

std::string RememberedRoot()
{
    const std::lock_guard<std::mutex> lock(g_rememberedRootLock);
    return g_rememberedRoot;
}

void LogNoHandle(const char* what)
{
    LogError(what);
    LogError("Curve library was not properly initialized");
}

// The handle made by make(), or null after the failure lines; a failed handle is deleted. The XML
// library is started first (the process's one start); the handle goes on whatever that gives.
template <class Make> Sarnith_TResourceMgr* OpenHandle(Make&& make)
{
    Sarnith::InitializeXML();
    std::unique_ptr<Sarnith_TResourceMgr> lib(make());
    if (!lib) {
        LogError("Initialization of sarnith library failed");
        return nullptr;
    }
    int error = lib->GetLastError();
    if (error < 0 && error != -12) {
        LogError("Error while initializing sarnith library");
        return nullptr;
    }
    return lib.release();
}

} // namespace

extern "C" {

Sarnith_TResourceMgr* SarnithInit(void)
{
    return Guarded("SarnithInit", nullptr, static_cast<Sarnith_TResourceMgr*>(nullptr),
                   [] { return OpenHandle([] { return new (std::nothrow) Sarnith_TResourceMgr(); }); });
}

Sarnith_TResourceMgr* SarnithInitByRootDir(const char* rootDir, char remember)
{
    return Guarded("SarnithInitByRootDir", nullptr, static_cast<Sarnith_TResourceMgr*>(nullptr), [&] {
        std::string root = rootDir ? rootDir : "";
        Sarnith_TResourceMgr* lib =
            OpenHandle([&] { return new (std::nothrow) Sarnith_TResourceMgr(root.c_str()); });
        if (lib && remember)
            RememberRoot(root);
        return lib;
    });
}

Sarnith_TResourceMgr* SarnithGetTmp(void)
{
    return Guarded("SarnithGetTmp", nullptr, static_cast<Sarnith_TResourceMgr*>(nullptr), [] {
        const std::string root = RememberedRoot();
        if (root.empty())
            return SarnithInit();
        return SarnithInitByRootDir(root.c_str(), 0);
    });
}

void SarnithExit(Sarnith_TResourceMgr* lib)
{
    // The XML library stays started: it is the process's, and another handle, thread or library
    // may be parsing.
    Guarded("SarnithExit", nullptr, 0, [&] {
        delete lib;
        return 0;
    });
}

unsigned int SarnithGetRootDir(Sarnith_TResourceMgr* lib, char* buffer, unsigned int size)
{
    return Guarded("SarnithGetRootDir", lib, 0u, [&]() -> unsigned int {
        if (!lib) {
            LogNoHandle("Could not retrieve the dgc root dir");
            return 0;
        }
        lib->ClearLastError();
        return lib->GetRootDir(buffer, size);
    });
}

int SarnithSetLogLevel(Sarnith_TResourceMgr* lib, int level)
{
    if (lib)
        lib->ClearLastError();
    return Sarnith::SetLogLevel(level);
}

void SarnithSetLogFunction(Sarnith_TResourceMgr* lib, SarnithLogFunction function)
{
    if (lib)
        lib->ClearLastError();
    Sarnith::SetLogFunction(function);
}

int SarnithGetLastError(Sarnith_TResourceMgr* lib)
{
    return Guarded("SarnithGetLastError", nullptr, -1, [&] {
        if (!lib) {
            LogNoHandle("Could not get last error");
            return -1;
        }
        return lib->GetLastError();
    });
}

char** SarnithListResources(Sarnith_TResourceMgr* lib, int type)
{
    return Guarded("SarnithListResources", lib, static_cast<char**>(nullptr), [&]() -> char** {
        if (!lib) {
            LogNoHandle("Could not retrieve list of sarnith resources");
            return nullptr;
        }
        lib->ClearLastError();
        return lib->ListResources(type);
    });
}

} // extern "C"
