// The CSB header as 256 little-endian bytes, and the C export that reads a header through one
// shared tile.
#include <Dottavel/CsbHeader.h>
#include <Dottavel/Ssb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>((v >> (8 * k)) & 0xFF);
}

uint16_t get16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const unsigned char* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The int fields from offset 8 to 132, in file order.
int32_t csbheader::*const kIntFields[] = {
    &csbheader::A,           &csbheader::B,
    &csbheader::N,           &csbheader::M,
    &csbheader::height,      &csbheader::width,
    &csbheader::maxlevel,    &csbheader::dotsPerTile,
    &csbheader::layout,      &csbheader::cellFrequency,
    &csbheader::RefPointV,   &csbheader::RefPointH,
    &csbheader::RefPointV_Rev, &csbheader::RefPointH_Rev,
    &csbheader::RefPointV_Rot90, &csbheader::RefPointH_Rot90,
    &csbheader::RefPointV_Rot90Rev, &csbheader::RefPointH_Rot90Rev,
    &csbheader::ExtraVShift, &csbheader::ExtraHShift,
    &csbheader::ExtraVShift_Rev, &csbheader::ExtraHShift_Rev,
    &csbheader::bandShift,   &csbheader::closingShift,
    &csbheader::writerCode,  &csbheader::angle,
    &csbheader::thresholdsPerPixel, &csbheader::dataLength,
    &csbheader::dataOffset,  &csbheader::periLength,
    &csbheader::periOffset,  &csbheader::writerValue,
};
constexpr int kFirstInt = 8;
constexpr int kNameOffset = 192;
static_assert(kFirstInt + 4 * sizeof(kIntFields) / sizeof(kIntFields[0]) == 136, "int fields end at the reserved bytes");

} // namespace

extern "C" void csbheader_encode(const csbheader* header, unsigned char bytes[CSB_HEADER_SIZE])
{
    std::memset(bytes, 0, CSB_HEADER_SIZE);
    put16(bytes, header->tileKind);
    put16(bytes + 2, header->version);
    put32(bytes + 4, header->flags);
    int offset = kFirstInt;
    for (auto field : kIntFields) {
        put32(bytes + offset, static_cast<uint32_t>(header->*field));
        offset += 4;
    }
    const size_t length = strnlen(header->tileName, CSB_TILE_NAME_SIZE - 1);
    std::memcpy(bytes + kNameOffset, header->tileName, length);
}

extern "C" void csbheader_decode(const unsigned char bytes[CSB_HEADER_SIZE], csbheader* header)
{
    std::memset(header, 0, sizeof(*header));
    header->tileKind = get16(bytes);
    header->version = get16(bytes + 2);
    header->flags = get32(bytes + 4);
    int offset = kFirstInt;
    for (auto field : kIntFields) {
        header->*field = static_cast<int32_t>(get32(bytes + offset));
        offset += 4;
    }
    std::memcpy(header->tileName, bytes + kNameOffset, CSB_TILE_NAME_SIZE - 1);
    header->tileName[CSB_TILE_NAME_SIZE - 1] = '\0';
}

extern "C" int csbheader_bytes_per_sample(const csbheader* header)
{
    return (header->flags & 4u) ? 4 : ((header->flags & 2u) ? 2 : 1);
}

extern "C" int load_csbheader_from_dottavel(const char* name, csbheader* header, fdbtyp** handle)
{
    if (header == nullptr) {
        std::printf("ERROR in %s: header NULL pointer\n", "load_csbheader_from_dottavel");
        return -1;
    }
    try {
        // One tile for every caller, kept until the library is unloaded; callers on other threads
        // wait for it.
        static std::mutex guard;
        std::lock_guard<std::mutex> lock(guard);
        static Ssb tile(0);
        const char* debug = std::getenv("SCRDEBUG");
        const int level = debug != nullptr ? static_cast<int>(std::strtol(debug, nullptr, 10)) : 0;
        tile.InitErrorHandler("Norvagel_DOTTAVEL", nullptr);
        tile.SetDebugLevel(level, 3, 3, 3);
        tile.ShowInfo(1, "CSB Header Load\n");
        if (tile.LoadCsbHeader(name, *header, handle) != 0) {
            tile.DumpErrorBufferToConsole(true);
            tile.ClearErrors();
            return -2;
        }
        return 0;
    } catch (...) {
        return -2;
    }
}
