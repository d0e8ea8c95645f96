// Vendor SDK modules: file lookup in OSTRIVO_SDK_DIR (exact, then case-blind) and dlopen.
#include "SdkLoader.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

#include <Rebbelon/Rebbelon.h>

namespace Ostrivo {
namespace {

// The folder of the SDK modules, empty when none is named.
std::string SdkFolder()
{
    const char* value = std::getenv("OSTRIVO_SDK_DIR");
    return value ? std::string(value) : std::string();
}

// The path of fileName inside folder: the exact name first, then a case-blind match.
std::filesystem::path FindInFolder(const std::filesystem::path& folder, const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path exact = folder / fileName;
    if (std::filesystem::is_regular_file(exact, error))
        return exact;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (strcmp_ci(name.c_str(), fileName.c_str()) == 0 && it->is_regular_file(error))
            return it->path();
    }
    return {};
}

} // namespace

std::string SdkFileName(const char* dllName)
{
    std::string name = dllName ? dllName : "";
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && strcmp_ci(name.c_str() + dot, ".dll") == 0)
        name.replace(dot, std::string::npos, ".so");
    return name;
}

bool SdkModule::Open(const char* fileName)
{
    Close();
    m_loadError.clear();
    m_fileMissing = false;
    const std::string name = fileName ? fileName : "";
    const std::string folder = SdkFolder();
    std::string target = name;
    if (!folder.empty()) {
        const std::filesystem::path found = FindInFolder(folder, name);
        if (found.empty()) {
            m_fileMissing = true;
            m_loadError = "no such file";
            return false;
        }
        target = found.string();
    }
    dlerror();
    m_handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* text = dlerror();
        m_loadError = text ? text : "cannot load " + target;
        // Through the search path a module that is not there is told apart by the loader's text.
        m_fileMissing = folder.empty() && m_loadError.find("No such file") != std::string::npos;
        return false;
    }
    return true;
}

void SdkModule::Close()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

void* SdkModule::Symbol(const char* name) const
{
    return m_handle && name ? dlsym(m_handle, name) : nullptr;
}

} // namespace Ostrivo
