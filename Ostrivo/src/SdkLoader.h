// Loads a vendor SDK module by file name and resolves its functions and data by name.
#pragma once

#include <string>

namespace Ostrivo {

class SdkModule {
public:
    SdkModule() = default;
    ~SdkModule() { Close(); }
    SdkModule(const SdkModule&) = delete;
    SdkModule& operator=(const SdkModule&) = delete;

    // Loads fileName from the folder OSTRIVO_SDK_DIR names (exact name, then a case-blind
    // match), else through the system search path. False on failure (see LoadError).
    bool Open(const char* fileName);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    // The address of an export, null when missing.
    void* Symbol(const char* name) const;
    template <typename T> bool Resolve(T& pointer, const char* name) const
    {
        pointer = reinterpret_cast<T>(Symbol(name));
        return pointer != nullptr;
    }
    // Why the last Open failed: "no such file" when none was found, else the loader's text.
    const std::string& LoadError() const { return m_loadError; }
    bool FileMissing() const { return m_fileMissing; }

private:
    void* m_handle = nullptr;
    std::string m_loadError;
    bool m_fileMissing = false;
};

// The ".dll" name of a vendor module as its ".so" file name ("i1Pro.dll" -> "i1Pro.so").
std::string SdkFileName(const char* dllName);

} // namespace Ostrivo
