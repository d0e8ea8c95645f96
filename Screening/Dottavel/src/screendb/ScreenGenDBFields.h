// The catalogue sources' little-endian field access, the C library's text of a time and the
// catalogue's major version, which its files and list files both carry.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

constexpr int kCatalogueMajorVersion = 5;

inline void putU64(unsigned char* p, uint64_t v)
{
    for (int k = 0; k < 8; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

inline uint64_t getU64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | p[k];
    return v;
}

inline int32_t getI32(const unsigned char* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

// 24 characters and a newline, or "(invalid time)" and a newline.
inline std::string timeText(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    char buffer[64] = {0};
    if (ctime_r(&t, buffer) == nullptr)
        return "(invalid time)\n";
    return buffer;
}
