// Library handles for the curve file fuzz entry points, with the log discarded, and their time
// limit per input.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Ends the run as a finding (libFuzzer keeps the input) when the input took longer than
// HALVORN_FUZZ_INPUT_LIMIT_MS milliseconds, which scripts/fuzz.sh sets: libFuzzer's own -timeout
// counts whole seconds. Without the variable (the seed replays of the test suite) there is no
// limit. One lives for each input of a curve file fuzzer.
class InputTimeLimit {
public:
    InputTimeLimit() : m_start(std::chrono::steady_clock::now()) {}
    ~InputTimeLimit()
    {
        static const long long limit = [] {
            const char* text = std::getenv("HALVORN_FUZZ_INPUT_LIMIT_MS");
            return text != nullptr ? std::atoll(text) : 0LL;
        }();
        if (limit <= 0)
            return;
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
                .count();
        if (took > limit) {
            std::fprintf(stderr, "==%d== ERROR: slow input: %lld ms, over the limit of %lld ms per input\n",
                         static_cast<int>(getpid()), static_cast<long long>(took), limit);
            std::abort();
        }
    }
    InputTimeLimit(const InputTimeLimit&) = delete;
    InputTimeLimit& operator=(const InputTimeLimit&) = delete;

private:
    std::chrono::steady_clock::time_point m_start;
};

} // namespace DgcFuzz
