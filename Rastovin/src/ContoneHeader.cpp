// The 512-byte contone header of the image and the fields it shares with the line-art header, little-endian integers at fixed offsets.
#include "ReaderState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Reader;

namespace {

// Rounded half away from zero and kept within the 32-bit field.
uint32_t rounded(double value)
{
    if (!std::isfinite(value) || value <= 0.0)
        return 0;
    const double r = std::round(value);
    return r >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

uint32_t orientationFlags(uint32_t orientation)
{
    switch (orientation) {
    case 2: return 0x4000;
    case 3: return 0x2000;
    case 4: return 0x6000;
    case 5: return 0x7000;
    case 6: return 0x3000;
    case 7: return 0x5000;
    case 8: return 0x1000;
    default: return 0;
    }
}

std::string creator(const TIFFRD_Reader& r)
{
    std::string text = TIFFRD_VERSION_TEXT;
    if (r.hasDocumentName)
        text += " - " + r.documentName.substr(0, 64);
    if (r.hasImageDescription)
        text += " : " + r.imageDescription.substr(0, 64);
    if (text.size() > 63)
        text.resize(63);
    return text;
}

}  // namespace

namespace Reader {

void putHeader16(unsigned char* bytes, int offset, uint32_t value)
{
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void putHeader32(unsigned char* bytes, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

void writeSharedHeader(TIFFRD_Reader& r, unsigned char* bytes)
{
    const bool centimetre = r.resolutionUnit == 3;
    const uint32_t flags = (centimetre ? 0x0020u : 0u) | orientationFlags(r.orientation);
    putHeader16(bytes, TIFFRD_CTHDR_OFF_FLAGS, flags);

    putHeader32(bytes, TIFFRD_CTHDR_OFF_RESOLUTION, rounded(r.xResolution * (centimetre ? 2540.0 : 1000.0)));
    // Height in thousandths of a pixel at the x resolution; square pixels when a resolution
    // is missing.
    const bool square = !(r.xResolution > 0.0 && r.yResolution > 0.0);
    uint32_t height = rounded(square ? static_cast<double>(r.imageLength) * 1000.0
                                     : static_cast<double>(r.imageLength) * 1000.0 * r.xResolution / r.yResolution);
    uint32_t width = rounded(static_cast<double>(r.imageWidth) * 1000.0);
    if (flags & 0x1000)
        std::swap(height, width);
    putHeader32(bytes, TIFFRD_CTHDR_OFF_HEIGHT, height);
    putHeader32(bytes, TIFFRD_CTHDR_OFF_WIDTH, width);
    putHeader32(bytes, TIFFRD_CTHDR_OFF_LINES, r.imageLength);
    putHeader32(bytes, TIFFRD_CTHDR_OFF_PIXELS, r.imageWidth);

    const std::string text = creator(r);
    std::memcpy(bytes + TIFFRD_CTHDR_OFF_CREATOR, text.data(), text.size());
}

}  // namespace Reader

extern "C" int TIFFRD_get_cthdr(TIFFRD_Reader* reader, CTFileHeader* header)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    if (r.imageType != TIFFRD_TYPE_CONTONE) {
        reportError(r, __LINE__, "CT asked but no CT format");
        return -1;
    }
    if (!header) {
        reportError(r, __LINE__, "no header given");
        return -1;
    }
    CTFileHeader& h = *header;
    std::memset(h.bytes, 0, sizeof h.bytes);
    putHeader32(h.bytes, TIFFRD_CTHDR_OFF_MAGIC, TIFFRD_CTHDR_MAGIC);

    uint32_t model = 0;
    switch (r.photometric) {
    case 0:
    case 1:
        r.colorOn = false;
        break;
    case 2:
    case 3:
        model = r.colorOn ? 4 : 3;
        break;
    case 5:
        model = cmykCheck(r) ? 4 : 0;
        break;
    default:
        reportError(r, __LINE__, "Wrong Photometric value");
        return -1;
    }
    putHeader16(h.bytes, TIFFRD_CTHDR_OFF_COLOR_MODEL, model);
    writeSharedHeader(r, h.bytes);
    return 0;
}
