// Fuzz entry point of the TIL tile reader: the input as a TIL file, header conversion and load,
// with and without the first-dot offset.
#include "TileFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("fuzz.til");
    const std::string name = file.write(data, size).string();
    Ssb header;
    csbheader csb;
    int scrambled = 0;
    const int rc = header.ConvertTilHeaderToCSBHeader(name.c_str(), csb, &scrambled);
    TileFormatFuzz::CheckCode(rc, {0, 1000});
    if (rc != 0 || !TileFormatFuzz::SmallBox(header))
        return 0;
    Ssb tile;
    const int loaded = tile.LoadFile(name.c_str(), size % 2 == 0 ? 0 : 77, 1);
    TileFormatFuzz::CheckCode(loaded, {0, 1000});
    if (loaded == 0)
        TileFormatFuzz::CheckLoaded(tile);
    return 0;
}
