// What both benchmarks share: the reader's parameters for a file on disk (plain POSIX
// callbacks) and the making of pages by outside tools, each page once.
#pragma once

#include <Rastovin/TiffRead.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace BenchFile {

inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether a program is on the PATH.
inline bool haveTool(const char* name)
{
    return run(std::string("command -v ") + name);
}

// Makes path through make(temporary) unless it is there; false when making fails.
template <class Make>
bool madeOnce(const std::string& path, Make make)
{
    if (std::filesystem::exists(path))
        return true;
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    if (!make(temporary)) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

inline int openFile(const char* name, int, int)
{
    return ::open(name, O_RDONLY);
}

inline int seekFile(int handle, int offset, int whence)
{
    const off_t before = ::lseek(handle, 0, SEEK_CUR);
    if (whence == 0 && ::lseek(handle, offset, SEEK_SET) < 0)
        return -1;
    return static_cast<int>(before);
}

inline int readFile(int handle, void* buffer, int count)
{
    return static_cast<int>(::read(handle, buffer, static_cast<size_t>(count)));
}

inline int closeFile(int handle)
{
    return ::close(handle);
}

// Parameters that read path through the POSIX callbacks, high values of 255.
inline TIFFRD_InitParams paramsFor(const std::string& path)
{
    TIFFRD_InitParams params{};
    std::strncpy(params.fileName, path.c_str(), sizeof params.fileName - 1);
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.ctHighValue = params.lpHighValue = 255;
    return params;
}

} // namespace BenchFile
