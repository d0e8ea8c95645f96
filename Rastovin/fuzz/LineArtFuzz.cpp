// Arbitrary bytes as a TIFF file through line art: the line-art header, every line (with the
// palette mode switched on or not), the colour tables and ink set, and the final-page walk.
// Lines are written into an array of exactly the entries the header asks for, so an overrun
// shows.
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
    params.invert = size > 2 ? data[size - 3] & 1 : 0;
    // Colour conversion by the built-in rule, so no colour data is needed.
    if (size > 0 && (data[size - 1] & 1))
        std::strcpy(params.profileName, "R2C");
    TIFFRD_Reader* reader = TIFFRD_init(&params);
    if (!reader)
        return 0;
    if (params.imageType == TIFFRD_TYPE_FINALPAGE) {
        char name[TIFFRD_FP_NAME_SIZE];
        int type = 0, orientation = 0;
        double width = 0, height = 0, x = 0, y = 0;
        for (int i = 0; i < 64; ++i)
            if (TIFFRD_get_next_fp_item(reader, name, &type, &width, &height, &x, &y, &orientation) != 1)
                break;
        TIFFRD_end(reader);
        return 0;
    }
    int type = 0;
    if (size > 0 && (data[size - 1] & 2))
        TIFFRD_palette_to_lp(reader, &type);
    int inks = 0, isCmyk = 0;
    char** names = nullptr;
    if (TIFFRD_get_ink_set(reader, &inks, &names, &isCmyk) == 0 && names)
        for (int i = 0; i < inks; ++i)
            if (names[i] && std::strlen(names[i]) > 1000)
                std::abort();
    int count = 0;
    unsigned char *colours = nullptr, *transparency = nullptr;
    TIFFRD_get_color_table(reader, &count, &colours, &transparency);
    LPFileHeader header;
    if (TIFFRD_get_lphdr(reader, &header) == 0) {
        const uint32_t entries = header.bytes[44] | (header.bytes[45] << 8) | (header.bytes[46] << 16)
                                 | (static_cast<uint32_t>(header.bytes[47]) << 24);
        const uint32_t width = header.bytes[36] | (header.bytes[37] << 8) | (header.bytes[38] << 16)
                               | (static_cast<uint32_t>(header.bytes[39]) << 24);
        if (entries > 0 && entries <= (1u << 16) && width > 0) {
            std::vector<int> line(entries);
            const uint32_t lines = std::max<uint32_t>(1, std::min<uint32_t>(1u << 12, (1u << 18) / entries));
            for (uint32_t y = 0; y < lines; ++y)
                if (TIFFRD_lw_line(reader, line.data()) < 0)
                    break;
        }
        TIFFRD_get_color_table(reader, &count, &colours, &transparency);
        if (count > 0 && colours && count < (1 << 17)) {
            volatile unsigned sum = 0;
            const size_t bytes = static_cast<size_t>(count) * (transparency ? static_cast<size_t>(std::max(inks, 1)) : 4);
            for (size_t i = 0; i < bytes; ++i)
                sum += colours[i]; // every byte of the table is read (the sanitizers check each)
            (void)sum;
        }
    }
    TIFFRD_end(reader);
    return 0;
}
