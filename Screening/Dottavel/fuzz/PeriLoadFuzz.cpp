// Fuzz entry point of the perimeter table reader: the input is a CSB file whose own header gives
// the table's offset and length; the reader either loads maxlevel records or refuses.
#include <Dottavel/CsbHeader.h>
#include <Dottavel/Ssb.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("tile.csb");
    const std::string path = file.write(data, size).string();
    // The header is read from the input's first bytes, zeros where the input is shorter.
    unsigned char bytes[CSB_HEADER_SIZE] = {0};
    if (size)
        std::memcpy(bytes, data, size < CSB_HEADER_SIZE ? size : CSB_HEADER_SIZE);
    csbheader header;
    csbheader_decode(bytes, &header);
    Ssb tile;
    const int rc = tile.LoadPeri(path.c_str(), &header);
    if (rc != 0 && rc != 108 && rc != -1)
        std::abort();
    if (rc == 0 && tile.PeriTable().size() != static_cast<size_t>(header.maxlevel))
        std::abort();
    return 0;
}
