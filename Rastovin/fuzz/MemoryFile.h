// The fuzz input as the reader's file: callbacks that read the bytes from memory and message
// callbacks that only check what they are given, set into the reader's parameters.
#pragma once

#include <Rastovin/TiffRead.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace MemoryFile {

inline const uint8_t* g_data = nullptr;
inline size_t g_size = 0;
inline size_t g_position = 0;

inline int openFile(const char*, int, int)
{
    g_position = 0;
    return 3;
}

inline int seekFile(int, int offset, int whence)
{
    const int before = static_cast<int>(g_position);
    if (whence == 0) {
        if (offset < 0)
            return -1;
        g_position = static_cast<size_t>(offset);
    }
    return before;
}

inline int readFile(int, void* buffer, int count)
{
    if (count <= 0 || g_position >= g_size)
        return 0;
    const size_t n = std::min(static_cast<size_t>(count), g_size - g_position);
    std::memcpy(buffer, g_data + g_position, n);
    g_position += n;
    return static_cast<int>(n);
}

inline int closeFile(int)
{
    return 0;
}

inline void onMessage(void*, void*, const char* text)
{
    if (!text)
        std::abort();
}

inline void onError(void*, void*, const char* module, int, const char* text)
{
    if (!module || !text)
        std::abort();
}

// Parameters that read "fuzz.tif" from data: the memory callbacks, high values of 255 and a read
// buffer size taken from the input's last but one byte.
inline TIFFRD_InitParams paramsFor(const uint8_t* data, size_t size)
{
    g_data = data;
    g_size = size;
    TIFFRD_InitParams params{};
    std::strcpy(params.fileName, "fuzz.tif");
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.messageCallback = onMessage;
    params.errorCallback = onError;
    params.ctHighValue = params.lpHighValue = 255;
    params.readBufferSize = size > 1 ? 1 + data[size - 2] * 64 : 0;
    return params;
}

} // namespace MemoryFile
