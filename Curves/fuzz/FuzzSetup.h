// Library handles for the curve file fuzz entry points, with the log discarded.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

namespace DgcFuzz {

// A handle whose root is only checked to be a folder: for readers that load no other file.
inline Sarnith::Sarnith_TResourceMgr* Library()
{
    static Sarnith::Sarnith_TResourceMgr* lib = [] {
        SarnithSetLogFunction(nullptr, nullptr);
        return SarnithInitByRootDir("/", 0);
    }();
    return lib;
}

// A curve root of its own under the temporary folder (with its reference folder) for the whole
// run, removed at exit: for readers that load or save further curve files.
class TempRoot {
public:
    TempRoot()
        : m_path(std::filesystem::temp_directory_path() / ("halvorn-curve-fuzz-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path / "refdgc");
        SarnithSetLogFunction(nullptr, nullptr);
        m_lib = SarnithInitByRootDir(m_path.string().c_str(), 0);
        if (!m_lib)
            std::abort();
    }
    ~TempRoot()
    {
        SarnithExit(m_lib);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    Sarnith::Sarnith_TResourceMgr* Lib() const { return m_lib; }
    const std::filesystem::path& Path() const { return m_path; }
    // Removes every file an input left in the root, so that the next one starts alike; the
    // names in keep stay.
    void RemoveFilesExcept(std::initializer_list<const char*> keep) const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ec)) {
            const std::string name = entry.path().filename().string();
            bool kept = name == "refdgc";
            for (const char* k : keep)
                kept = kept || name == k;
            if (!kept)
                std::filesystem::remove_all(entry.path(), ec);
        }
    }

private:
    std::filesystem::path m_path;
    Sarnith::Sarnith_TResourceMgr* m_lib = nullptr;
};

} // namespace DgcFuzz
