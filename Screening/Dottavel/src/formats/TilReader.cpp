// Ssb: reading TIL tiles (a 224-byte big-endian header, rows of 32-bit big-endian samples,
// optionally scrambled). The format is read only.
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include "../utilities/Rounding.h"
#include "TileFiles.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

using TileFiles::File;

namespace {

constexpr int kTilHeaderSize = 224;
constexpr const char* kTilLayout = "744214848484847474";

// The scramble table of TIL data.
constexpr unsigned char kScramble[32] = {0x5a, 0x13, 0xc7, 0x8e, 0x21, 0xf4, 0x6b, 0x90, 0x3d, 0xa2, 0x57,
                                         0x0c, 0xe9, 0x74, 0xb1, 0x48, 0x2f, 0xd6, 0x83, 0x1e, 0x65, 0xca,
                                         0x39, 0xf0, 0x9b, 0x04, 0x7d, 0xe2, 0x46, 0xbf, 0x18, 0xa5};

// Whether the environment asks for samples without the first-dot offset.
bool dotCentred()
{
    const char* value = std::getenv("KLD_TILFILES_DOTCENTERED");
    return value != nullptr && std::atoi(value) != 0;
}

} // namespace

uint16_t Ssb::loc_wtow(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t Ssb::loc_ltol(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint64_t Ssb::loc_lltoll(uint64_t value)
{
    return (uint64_t{loc_ltol(static_cast<uint32_t>(value))} << 32) | loc_ltol(static_cast<uint32_t>(value >> 32));
}

void Ssb::loc_fxtox64(unsigned char* buffer, const char* layout)
{
    if (buffer == nullptr || layout == nullptr)
        return;
    unsigned char* p = buffer;
    for (const char* pair = layout; pair[0] != '\0' && pair[1] != '\0'; pair += 2) {
        const int count = pair[0] - '0';
        const int size = pair[1] - '0';
        if (count < 0 || count > 9 || size < 0 || size > 9)
            return;
        for (int k = 0; k < count; ++k, p += size)
            if (size == 2 || size == 4 || size == 8)
                for (int i = 0; i < size / 2; ++i) {
                    const unsigned char t = p[i];
                    p[i] = p[size - 1 - i];
                    p[size - 1 - i] = t;
                }
    }
}

int Ssb::Decrypt(unsigned char* buffer, int length, int start)
{
    int position = (start >= 0 && start < 32) ? start : 0;
    for (int k = 0; k < length; ++k) {
        buffer[k] ^= kScramble[position];
        position = (position + 1) % 32;
    }
    return 32 - position;
}

int Ssb::OutTil(const char*, const char*, int)
{
    return SetError("Ssb::OutTil", -1, "Export to .TIL file format currently not supported yet");
}

int Ssb::ConvertTilHeaderToCSBHeader(const char* name, csbheader& header, int* scrambled)
{
    const char* where = "Ssb::ConvertTilHeaderToCSBHeader";
    std::memset(&header, 0, sizeof header);
    if (scrambled != nullptr)
        *scrambled = 0;
    source_format = 4;
    char text[512];
    auto fail = [&](const char* format) {
        std::snprintf(text, sizeof text, format, name != nullptr ? name : "");
        return AppendError(where, 0, text);
    };
    File file = TileFiles::OpenRead("stream", name, ".til");
    if (!file) {
        fail("Could not open %s");
        return TileFiles::AppendOpenFailure(*this, where, name, ".til");
    }
    unsigned char bytes[kTilHeaderSize];
    if (fgetm(file.get(), bytes, kTilHeaderSize) != kTilHeaderSize)
        return fail("Inconsistant header size for %s");
    const int64_t fileSize = fgeteof(file.get());
    file.reset();
    loc_fxtox64(bytes, kTilLayout);
    const int kind = bytes[28] | (bytes[29] << 8);
    const int level = TileFiles::Le32(bytes + 36);
    const int K = TileFiles::Le32(bytes + 168);
    const int L = TileFiles::Le32(bytes + 172);
    const int brick = TileFiles::Le32(bytes + 176);
    const int chain = TileFiles::Le32(bytes + 180);
    const int chains = TileFiles::Le32(bytes + 184);
    const int area = TileFiles::Le32(bytes + 188);
    int shift = TileFiles::Le32(bytes + 192);
    if (shift < 0) {
        shift = 0;
        if (scrambled != nullptr)
            *scrambled = 1;
    }
    if (chain < 1 || chains < 1 || int64_t{chain} * chains != area)
        return fail("Inconsistant area parameter for %s");
    if (level < 1)
        return fail("Invalid maxlevel in %s");
    if (kTilHeaderSize + int64_t{4} * area > fileSize || int64_t{4} * area > INT_MAX)
        return fail("Inconsistant data size for %s");
    // Brick parameters beyond a 32-bit dot count cannot describe a tile.
    if (K < -46340 || K > 46340 || L < -46340 || L > 46340)
        return fail("Inconsistant chain parameters for %s");
    int A = 0, B = 0, M = 0, N = 0;
    if (kind == 2) {
        if (KLM_to_ABMN(1, 0, chain, &A, &B, &M, &N) != 0)
            return fail("Width of bricks is 0");
    } else if (KLM_to_ABMN(K, L, brick, &A, &B, &M, &N) != 0) {
        if (shift == 0) {
            if (KLM_to_ABMN(1, 0, chain, &A, &B, &M, &N) != 0)
                return fail("Width of bricks is 0");
        } else if (int64_t{chains} * shift > area) {
            return fail("Inconsistant chain parameters for %s");
        } else {
            A = roundAwayToInt(std::sqrt(static_cast<double>((int64_t{area} + int64_t{chains} * shift) / 2)));
            B = roundAwayToInt(std::sqrt(static_cast<double>((int64_t{area} - int64_t{chains} * shift) / 2)));
            M = 1;
            N = 0;
        }
    }
    if (M < 0 || N < 0 || (M == 0 && N == 0) || A < 0 || B < 1 || int64_t{M} * M + int64_t{N} * N > INT_MAX)
        return fail("Inconsistant chain parameters for %s");
    int height = 0, width = 0, band = 0, closing = 0;
    ssb2csb_parameters(A, B, &height, &width, &band, &closing);
    if (height != chains || width != chain || band != shift || int64_t{A} * A + int64_t{B} * B != area)
        return fail("Inconsistant chain parameters for %s");

    ReleaseForReload();
    setABMN(A, B, M, N);
    calculateShifts();
    multithreshold_original = 0;
    nlevels = 1;
    CalcTileGeometryParams();
    maxlevel = 0;
    setMaxlevel(level);
    setRefPoint(A, 0);

    const int64_t dots = int64_t{M} * M + int64_t{N} * N;
    header.tileKind = CSB_KIND_SINGLE;
    header.version = CSB_VERSION;
    header.flags = 5;
    header.A = A;
    header.B = B;
    header.N = N;
    header.M = M;
    header.height = height;
    header.width = width;
    header.bandShift = band;
    header.closingShift = closing;
    header.dotsPerTile = static_cast<int32_t>(area / dots);
    header.layout = 0;
    header.maxlevel = level;
    header.cellFrequency = roundAwayToInt(Calculate_Ruling(A, B, M, N, 10000.0));
    header.angle = roundAwayToInt(Calculate_ScreenAngle360(1));
    header.RefPointV = getRefPointV();
    header.RefPointH = getRefPointH();
    header.RefPointV_Rev = getRefPointV_Rev();
    header.RefPointH_Rev = getRefPointH_Rev();
    header.RefPointV_Rot90 = getRefPointV_Rot90();
    header.RefPointH_Rot90 = getRefPointH_Rot90();
    header.RefPointV_Rot90Rev = getRefPointV_Rot90Rev();
    header.RefPointH_Rot90Rev = getRefPointH_Rot90Rev();
    header.ExtraVShift = static_cast<int32_t>((int64_t{N - M} * B - int64_t{M + N} * A) / (2 * dots));
    header.ExtraHShift = static_cast<int32_t>((int64_t{N - M} * A + int64_t{M + N} * B) / (2 * dots));
    header.ExtraVShift_Rev = -header.ExtraVShift;
    header.ExtraHShift_Rev = header.ExtraHShift;
    header.writerCode = 214;
    header.thresholdsPerPixel = 1;
    header.writerValue = 1951;
    std::strncpy(header.tileName, "From KLD TIL", CSB_TILE_NAME_SIZE - 1);
    header.dataLength = 4 * area;
    header.dataOffset = kTilHeaderSize;
    return 0;
}

int Ssb::LoadTil(const char* name, csbheader& header, int maxlevelIn, int factor)
{
    const char* where = "Ssb::LoadTil";
    int scrambled = 0;
    if (ConvertTilHeaderToCSBHeader(name, header, &scrambled) != 0)
        return AppendError(where, 0, "Error in ConvertTilHeaderToCSBHeader()");
    if (IsMultiThresholdOriginal())
        return SetError(where, -1, "MultiThreshold not supported by this class");
    const int refA = m_A;
    const int refB = m_B;
    int offV = refA - getRefPointV();
    int offH = -getRefPointH();
    if (!dotCentred()) {
        offV += roundAwayToInt(halfdia_v);
        offH += roundAwayToInt(halfdia_h);
    }
    const int fileMaxlevel = maxlevel;
    const int target = maxlevelIn > 0 ? maxlevelIn : fileMaxlevel;
    offV *= factor;
    offH *= factor;
    if (PrepareLoadedTile(where, "TIL", refA, refB, m_M, m_N, factor) != 0)
        return GetErrorNr();
    const int width = header.width;
    std::vector<unsigned char> row;
    try {
        row.resize(static_cast<size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        ReleaseForReload();
        return AppendError(where, 0, "Not enough memory (rowbuf)");
    }
    File file = TileFiles::OpenRead("stream", name, ".til");
    if (!file) {
        char text[512];
        std::snprintf(text, sizeof text, "Error %d, Could not open %s", cdl_error, name);
        ReleaseForReload();
        AppendError(where, 0, text);
        return TileFiles::AppendOpenFailure(*this, where, name, ".til");
    }
    fputp(file.get(), header.dataOffset);
    const ScreenSquare reference(refA, refB);
    int left = 32; // table bytes left before the next wrap: the next row starts at 32 - left
    for (int r = 0; r < header.height; ++r) {
        if (fgetm(file.get(), row.data(), static_cast<long>(row.size())) != static_cast<long>(row.size())) {
            ReleaseForReload();
            return AppendError(where, 0, "Inconsistant data size");
        }
        // The table position runs on from row to row.
        if (scrambled != 0)
            left = Decrypt(row.data(), static_cast<int>(row.size()), (32 - left) % 32);
        for (int c = 0; c < width; ++c) {
            int64_t sample = TileFiles::Be32(row.data() + 4 * c);
            if (sample < 0)
                sample = 0;
            if (sample > fileMaxlevel)
                sample = fileMaxlevel;
            const int64_t inverted = fileMaxlevel - sample;
            int v = r + offV;
            int h = c + offH;
            reference.Normalise(v, h);
            PlaceLoaded(refA, refB, factor, v, h, static_cast<int>(inverted * target / fileMaxlevel));
        }
    }
    FinishLoadedTile(target);
    return 0;
}
