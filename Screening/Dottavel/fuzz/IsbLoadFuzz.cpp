// Fuzz entry point of the ISB tile reader: the input as an ISB file, header and whole tile.
#include "TileFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("fuzz.isb");
    const std::string name = file.write(data, size).string();
    Ssb header;
    unsigned char record[80];
    const int rc = header.LoadIsbHeader(name.c_str(), record);
    TileFormatFuzz::CheckCode(rc, {0, 108});
    if (rc != 0 || !TileFormatFuzz::SmallBox(header))
        return 0;
    Ssb tile;
    const int loaded = tile.LoadFile(name.c_str(), 0, 1);
    TileFormatFuzz::CheckCode(loaded, {0, -1, 108});
    if (loaded == 0)
        TileFormatFuzz::CheckLoaded(tile);
    return 0;
}
