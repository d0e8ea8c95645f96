// The fuzz input as a file, for entry points that fuzz readers of file paths (header only, so that
// fuzz binaries need nothing of the test support library).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

// A folder of its own under the temporary folder for the whole run, removed at exit; each input
// is written to one file name in it.
class FuzzInputFile {
public:
    explicit FuzzInputFile(const std::string& fileName)
        : m_folder(std::filesystem::temp_directory_path() / ("halvorn-fuzz-" + std::to_string(getpid()))),
          m_path(m_folder / fileName)
    {
        std::filesystem::create_directories(m_path.parent_path());
    }
    ~FuzzInputFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // Writes the bytes as the file; a failed write ends the run, as no input could be tested.
    const std::filesystem::path& write(const uint8_t* data, size_t size) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush())
            std::abort();
        return m_path;
    }
    const std::filesystem::path& folder() const { return m_folder; }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

}  // namespace TestSupport
