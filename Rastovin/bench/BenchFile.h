// What both benchmarks share: the reader's parameters for a file on disk (plain POSIX
// callbacks) and libtiff's scanline loop over the same file.
#pragma once

#include <Rastovin/TiffRead.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace BenchFile {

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

// Each iteration reads every one of height scanlines of rowBytes bytes of path through libtiff.
inline void libtiffScanlines(benchmark::State& state, const std::string& path, uint32_t height, size_t rowBytes)
{
    std::vector<unsigned char> row(rowBytes);
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        for (uint32_t y = 0; y < height; ++y)
            if (TIFFReadScanline(tif, row.data(), y, 0) < 0)
                state.SkipWithError("scanline failed");
        benchmark::DoNotOptimize(row.data());
        TIFFClose(tif);
    }
}

} // namespace BenchFile
