// Arbitrary bytes as a TIFF file through opening, the contone header, the strip data check,
// every line and raw tag access: no crash, no overrun, no unbounded allocation.
#include "MemoryFile.h"

#include <Rastovin/TiffRead.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIFFRD_InitParams params = MemoryFile::paramsFor(data, size);
    params.verbosity = size > 0 ? data[size - 1] % 4 : 0;
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    if (!reader)
        return 0;
    CTFileHeader header;
    TIFFRD_get_cthdr(reader, &header);
    unsigned int offset = 0, length = 0;
    TIFFRD_getXMPPacketTag(reader, &offset, &length);
    TIFFRD_getPhotoShopResourcesTag(reader, &offset, &length);
    TIFFRD_hasEmbeddedCMSProfile(reader);
    for (unsigned short tag : {256, 273, 279, 320, 333, 34675}) {
        unsigned short type = 0;
        unsigned int count = 0;
        void* values = nullptr;
        if (TIFFRD_get_tag_content(reader, tag, &type, &count, &values) == 0)
            std::free(values);
    }
    // Lines of sane widths only: the line buffers follow ImageWidth, which a real file may
    // make large.
    const uint32_t width = header.bytes[36] | (header.bytes[37] << 8) | (header.bytes[38] << 16)
                           | (static_cast<uint32_t>(header.bytes[39]) << 24);
    constexpr int kChannels = 64;
    // Inputs of odd length have their strips checked before the lines (a refusal stops them);
    // even ones reach the lines unchecked.
    if (size % 2)
        TIFFRD_check_ct_data(reader);
    if (width > 0 && width <= 1 << 14) {
        std::vector<unsigned char> line(static_cast<size_t>(width) * kChannels);
        unsigned char* planes[kChannels];
        for (int c = 0; c < kChannels; ++c)
            planes[c] = line.data() + c;
        const uint32_t lines = std::max<uint32_t>(1, std::min<uint32_t>(1u << 12, (1u << 16) / width));
        for (uint32_t y = 0; y < lines; ++y)
            if (TIFFRD_ct_line_or_tile_extra(reader, planes, kChannels, kChannels, y & 1) != 0)
                break;
    }
    TIFFRD_end(reader);
    return 0;
}
