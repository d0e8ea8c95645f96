// Shared parts of the fuzz entry points of the tile format readers: the input as a file, the
// check that a load ends with a code of its reader, and what a loaded tile must allow.
#pragma once

#include <Dottavel/CsbHeader.h>
#include <Dottavel/Ssb.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace TileFormatFuzz {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void CheckCode(int rc, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (rc == c)
            return;
    std::abort();
}

// Headers that promise more than a fuzz run should allocate are only header checks: the box of
// (A + B)^2 pixel records is what a load allocates.
inline bool SmallBox(const Ssb& tile)
{
    const int64_t side = int64_t{tile.getA()} + tile.getB();
    return side * side <= (int64_t{1} << 20);
}

// A loaded tile is filled and writes its CSB data block again.
inline void CheckLoaded(Ssb& tile)
{
    Check(tile.getStatus() == Ssb::kStatusFilled);
    csbheader out;
    int bytes = 0, samples = 0;
    if (tile.MakeCsbHeader(&out, &bytes, &samples, "fuzz", 0, -1, 0, 0) != 0)
        return;
    std::vector<unsigned char> data(static_cast<size_t>(bytes) * static_cast<size_t>(samples));
    Check(tile.MakeCsbData(data.data(), &out, static_cast<int>(data.size())) == 0);
}

} // namespace TileFormatFuzz
