// Fuzz entry point of the Tirrano PostScript threshold reader: the input as a .psc file (text or
// binary header), header conversion and load.
#include "TileFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("fuzz.psc");
    const std::string name = file.write(data, size).string();
    Ssb header;
    csbheader csb;
    const int rc = header.ConvertPSTirranoHeaderToCSBHeader(name.c_str(), csb);
    TileFormatFuzz::CheckCode(rc, {0, 1000});
    if (rc != 0 || !TileFormatFuzz::SmallBox(header))
        return 0;
    Ssb tile;
    const int loaded = tile.LoadFile(name.c_str(), 0, 1);
    TileFormatFuzz::CheckCode(loaded, {0, 1000});
    if (loaded == 0)
        TileFormatFuzz::CheckLoaded(tile);
    return 0;
}
