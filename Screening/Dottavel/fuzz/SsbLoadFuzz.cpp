// Fuzz entry point of the SSB text tile reader: the input as an SSB file, its header read, then
// loaded at its own maxlevel and rescaled to another.
#include "TileFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("fuzz.ssb");
    const std::string name = file.write(data, size).string();
    Ssb header;
    const int rc = header.LoadSsbHeader(name.c_str());
    TileFormatFuzz::CheckCode(rc, {0, 108});
    if (rc != 0 || !TileFormatFuzz::SmallBox(header))
        return 0;
    for (int maxlevel : {0, 1000}) {
        Ssb tile;
        const int loaded = tile.LoadSsb(name.c_str(), maxlevel, 1);
        TileFormatFuzz::CheckCode(loaded, {0, 108});
        if (loaded == 0)
            TileFormatFuzz::CheckLoaded(tile);
    }
    return 0;
}
