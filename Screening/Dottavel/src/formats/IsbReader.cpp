// Ssb: reading ISB binary tiles (an 80-byte little-endian header and the band layout bytes).
#include <Dottavel/Ssb.h>

#include "TileFiles.h"

#include <climits>
#include <cstring>
#include <new>
#include <vector>

using TileFiles::File;

namespace {

constexpr int kIsbHeaderSize = 80;

// Tiles whose M the format does not store.
void knownTiles(int A, int B, int& M, int& N)
{
    if (A == 192 && B == 192 && N == 8) {
        M = 7;
        N = 4;
        return;
    }
    if (A == 0 && N == 16)
        for (int b : {440, 352, 330, 264, 220, 209, 176})
            if (B == b) {
                M = 4;
                N = 15;
                return;
            }
}

} // namespace

int Ssb::LoadIsbHeader(const char* name, unsigned char* header80, fdbtyp** handle)
{
    const char* where = "Ssb::LoadIsbHeader";
    File file(handle != nullptr ? *handle : nullptr);
    const bool keep = handle != nullptr;
    if (handle != nullptr)
        *handle = nullptr;
    if (!file) {
        if (name == nullptr)
            return SetError(where, 128, "Cannot open nameless ISB file");
        file = TileFiles::OpenRead("stream", name, ".isb");
        if (!file) {
            SetError(where, 128, "Could not open %s", name);
            return TileFiles::AppendOpenFailure(*this, where, name, ".isb");
        }
    }
    unsigned char bytes[kIsbHeaderSize];
    fputp(file.get(), 0);
    if (fgetm(file.get(), bytes, kIsbHeaderSize) != kIsbHeaderSize)
        return SetError(where, 108, "Inconsistant ISB file (header)");
    const int64_t sum = TileFiles::Le32(bytes + 36);
    const int64_t B = TileFiles::Le32(bytes + 40);
    const int64_t A = sum - B;
    const int64_t level = TileFiles::Le32(bytes + 20);
    int M = 0;
    int N = TileFiles::Le32(bytes + 44);
    if (A < 0 || B < 1 || level < 1 || N < 0 || A * A + B * B > INT_MAX || int64_t{N} * N > INT_MAX)
        return SetError(where, 108, "Inconsistant ISB file (A+B=%lld, B=%lld, N=%d, maxlevel %lld)",
                        static_cast<long long>(sum), static_cast<long long>(B), N, static_cast<long long>(level));
    knownTiles(static_cast<int>(A), static_cast<int>(B), M, N);
    if (M == 0 && N == 0)
        return SetError(where, 108, "Inconsistant ISB file (M = N = 0)");
    // The data bytes must be in the file.
    if (kIsbHeaderSize + sum * B > fgeteof(file.get()))
        return SetError(where, 108, "Inconsistant ISB file (%lld data bytes expected)",
                        static_cast<long long>(sum * B));
    ReleaseForReload();
    setABMN(static_cast<int>(A), static_cast<int>(B), M, N);
    calculateShifts();
    setRefPoint(TileFiles::Le32(bytes + 48), TileFiles::Le32(bytes + 52));
    nlevels = 1;
    CalcTileGeometryParams();
    maxlevel = 0;
    setMaxlevel(static_cast<int>(level));
    if (header80 != nullptr)
        std::memcpy(header80, bytes, kIsbHeaderSize);
    source_format = 2;
    if (keep)
        *handle = file.release();
    return 0;
}

int Ssb::LoadIsb(const char* name, int maxlevelIn, int factor)
{
    const char* where = "Ssb::LoadIsb";
    fdbtyp* handle = nullptr;
    if (LoadIsbHeader(name, nullptr, &handle) != 0)
        return AppendError(where, 0, "Error in LoadIsbHeader()");
    File file(handle);
    const int refA = m_A;
    const int refB = m_B;
    const int fileMaxlevel = maxlevel;
    const int target = maxlevelIn > 0 ? maxlevelIn : fileMaxlevel;
    if (PrepareLoadedTile(where, "ISB", refA, refB, m_M, m_N, factor) != 0)
        return GetErrorNr();
    const int64_t count = (int64_t{refA} + refB) * refB;
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        ReleaseForReload();
        return SetError(where, -1, "Not enough memory for reading isb");
    }
    fputp(file.get(), kIsbHeaderSize);
    if (fgetm(file.get(), data.data(), static_cast<long>(count)) != count) {
        ReleaseForReload();
        return SetError(where, 108, "Inconsistant ISB file (data)");
    }
    const ScreenSquare reference(refA, refB);
    for (int64_t k = 0; k < count; ++k) {
        int64_t t = (int64_t{data[static_cast<size_t>(k)]} - 1) * target / fileMaxlevel;
        if (t < -1)
            t = -1; // a free pixel; lower values would pass for the outside marker
        int v = static_cast<int>(k / refB);
        int h = static_cast<int>(k % refB);
        reference.Normalise(v, h);
        PlaceLoaded(refA, refB, factor, v, h, static_cast<int>(t));
    }
    FinishLoadedTile(target);
    return 0;
}
