// The input of the block exports' fuzz entries: 256 header bytes and the data block behind them.
// The exports read header.dataLength bytes of data, so the block is that long (input bytes, then
// zeros); blocks above 16 MiB are not tried.
#pragma once

#include <Dottavel/CsbHeader.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ExportBlockFuzz {

inline bool Parse(const uint8_t* input, size_t size, csbheader& header, std::vector<unsigned char>& data)
{
    if (size < CSB_HEADER_SIZE)
        return false;
    csbheader_decode(input, &header);
    if (header.dataLength <= 0 || header.dataLength > (1 << 24))
        return false;
    data.assign(static_cast<size_t>(header.dataLength), 0);
    const size_t available = size - CSB_HEADER_SIZE;
    std::memcpy(data.data(), input + CSB_HEADER_SIZE, available < data.size() ? available : data.size());
    return true;
}

// An export's answer: the size of a new block that matches the rewritten header, or -1 / -2.
inline void CheckAnswer(int rc, const csbheader& header, unsigned char* out)
{
    if (rc >= 0 && (out == nullptr || rc != header.dataLength))
        std::abort();
    if (rc < 0 && (rc < -2 || out != nullptr))
        std::abort();
    std::free(out);
}

} // namespace ExportBlockFuzz
