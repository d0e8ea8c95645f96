// Arbitrary bytes as a TIFF file through line art: the line-art header, every line (with the
// palette mode switched on or not), the colour tables and ink set, and the final-page walk.
// Lines are written into an array of exactly the entries the header asks for, so an overrun
// shows.
#include <Rastovin/TiffRead.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;
size_t g_position = 0;

int openFile(const char*, int, int)
{
    g_position = 0;
    return 3;
}

int seekFile(int, int offset, int whence)
{
    const int before = static_cast<int>(g_position);
    if (whence == 0) {
        if (offset < 0)
            return -1;
        g_position = static_cast<size_t>(offset);
    }
    return before;
}

int readFile(int, void* buffer, int count)
{
    if (count <= 0 || g_position >= g_size)
        return 0;
    const size_t n = std::min(static_cast<size_t>(count), g_size - g_position);
    std::memcpy(buffer, g_data + g_position, n);
    g_position += n;
    return static_cast<int>(n);
}

int closeFile(int)
{
    return 0;
}

void onMessage(void*, void*, const char* text)
{
    if (!text)
        std::abort();
}

void onError(void*, void*, const char* module, int, const char* text)
{
    if (!module || !text)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_data = data;
    g_size = size;
    TIFFRD_InitParams params{};
    std::strcpy(params.fileName, "fuzz.tif");
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.messageCallback = onMessage;
    params.errorCallback = onError;
    params.ctHighValue = params.lpHighValue = 255;
    params.invert = size > 2 ? data[size - 3] & 1 : 0;
    params.readBufferSize = size > 1 ? 1 + data[size - 2] * 64 : 0;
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
                sum += colours[i];
        }
    }
    TIFFRD_end(reader);
    return 0;
}
