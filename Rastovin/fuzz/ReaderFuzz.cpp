// Arbitrary bytes as a TIFF file through opening, the contone header, every line and raw tag
// access: no crash, no overrun, no unbounded allocation.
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
    params.verbosity = size > 0 ? data[size - 1] % 4 : 0;
    params.readBufferSize = size > 1 ? 1 + data[size - 2] * 64 : 0;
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
