// Ssb: reading CSB tile files (header checks, the single-threshold data block, the QOR form).
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/ThresholdScaler.h>

#include "../formats/TileFiles.h"
#include "../utilities/OwnedFile.h"
#include "CsbWalk.h"

#include <Cadrillo/Cadrillo.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

const char* const kInconsistent = "Inconsistant CSB file";

// Whether a header describes a tile square (A >= 0, B >= 1) with dots, within 32 bits.
bool consistentGeometry(const csbheader& h)
{
    if (h.A < 0 || h.B < 1 || (h.M == 0 && h.N == 0))
        return false;
    const int64_t area = int64_t{h.A} * h.A + int64_t{h.B} * h.B;
    const int64_t dots = int64_t{h.M} * h.M + int64_t{h.N} * h.N;
    if (area > INT_MAX || dots > INT_MAX || int64_t{h.A} + h.B > INT_MAX)
        return false;
    int height = 0, width = 0;
    ssb2csb_parameters(h.A, h.B, &height, &width, nullptr, nullptr);
    // The product in 32 bits, as the rectangle is indexed.
    const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(height) * static_cast<uint32_t>(width));
    return product == area;
}

bool consistentData(const csbheader& h)
{
    if (h.maxlevel < 1 || h.maxlevel > Ssb::kMaxMaxlevel || h.thresholdsPerPixel < 1 || h.dataLength < 0)
        return false;
    const int64_t bytes = csbheader_bytes_per_sample(&h);
    const int64_t area = int64_t{h.A} * h.A + int64_t{h.B} * h.B;
    if (h.tileKind == CSB_KIND_MULTI)
        return h.thresholdsPerPixel == 1 && h.dataLength % bytes == 0 && h.dataLength >= bytes * (area + 1);
    // bytes * area * thresholdsPerPixel without forming the product, which may pass 64 bits.
    const int64_t perValue = bytes * area;
    return h.dataLength % perValue == 0 && h.dataLength / perValue == h.thresholdsPerPixel;
}

} // namespace

void Ssb::ReleaseForReload()
{
    DeAllocate(m_A, m_B, arrp);
    arrp = nullptr;
    if (status >= kStatusAllocated)
        status = kStatusReleased;
    Free_DotCenters();
    FreeSequence();
    DeleteStoch();
    peri.clear();
}

int Ssb::LoadCsbHeader(const char* name, csbheader& header, fdbtyp** handle)
{
    const char* where = "Ssb::LoadCsbHeader";
    char text[512];
    OwnedFile file(handle != nullptr ? *handle : nullptr);
    if (handle != nullptr)
        *handle = nullptr;
    auto fail = [&](int code, const char* message) { return AppendError(where, code, message); };

    if (file || name != nullptr) {
        if (!file) {
            ShowInfo(2, "Screen Tile: %s\n", name);
            file.reset(fdbset(0, "s"));
            if (file)
                fopenr(file.get(), name, ".csb", 0);
            if (!file || cdl_error != CDL_OK) {
                std::snprintf(text, sizeof text, "Could not open %s", name);
                fail(128, text);
                return TileFiles::AppendOpenFailure(*this, where, name, ".csb");
            }
        }
        unsigned char bytes[CSB_HEADER_SIZE];
        fputp(file.get(), 0);
        if (fgetm(file.get(), bytes, CSB_HEADER_SIZE) != CSB_HEADER_SIZE)
            return fail(108, kInconsistent);
        csbheader_decode(bytes, &header);
    }
    if (header.version > CSB_VERSION) {
        std::snprintf(text, sizeof text, "Incompatible Screen Tile Version (CSB): Detected:%d, Required:%d",
                      header.version, CSB_VERSION);
        return fail(111, text);
    }
    if (header.tileKind != CSB_KIND_SINGLE && header.tileKind != CSB_KIND_MULTI)
        return fail(111, "This is not a csb file");
    if (!consistentGeometry(header) || !consistentData(header))
        return fail(108, kInconsistent);
    // The rectangle follows from A and B; the stored values are not trusted.
    ssb2csb_parameters(header.A, header.B, &header.height, &header.width, &header.bandShift, &header.closingShift);
    if (file && int64_t{CSB_HEADER_SIZE} + header.dataLength > fgeteof(file.get()))
        return fail(108, kInconsistent);

    ReleaseForReload();
    multithreshold_original = header.tileKind == CSB_KIND_MULTI ? 1 : 0;
    tile_property = (header.flags & 8u) ? 1 : 0;
    setABMN(header.A, header.B, header.M, header.N);
    nlevels = header.thresholdsPerPixel;
    source_format = 0;
    CalcTileGeometryParams();
    maxlevel = 0;
    setMaxlevel(header.maxlevel);
    setRefPoint(header.RefPointV, header.RefPointH);
    setRefPoint_Rev(header.RefPointV_Rev, header.RefPointH_Rev);
    setRefPoint_Rot90(header.RefPointV_Rot90, header.RefPointH_Rot90);
    setRefPoint_Rot90Rev(header.RefPointV_Rot90Rev, header.RefPointH_Rot90Rev);
    setExtraShift(header.ExtraVShift, header.ExtraHShift);
    setExtraShift_Rev(header.ExtraVShift_Rev, header.ExtraHShift_Rev);
    if (handle != nullptr)
        *handle = file.release();
    return 0;
}

int Ssb::ReadCsbBlock(const char* where, const char* name, csbheader& header, const unsigned char* data,
                      CsbBlock& block)
{
    fdbtyp* handle = nullptr;
    if (LoadCsbHeader(name, header, name != nullptr ? &handle : nullptr) != 0)
        return AppendError(where, 0, "Error in LoadCsbHeader()");
    OwnedFile file(handle);
    block.length = header.dataLength;
    block.bytesPerSample = csbheader_bytes_per_sample(&header);
    if (!file) {
        if (data == nullptr && block.length > 0)
            return SetError(where, -1, "Invalid csb data pointer");
        block.bytes = data;
        return 0;
    }
    try {
        block.owned.resize(static_cast<size_t>(block.length));
    } catch (const std::bad_alloc&) {
        return SetError(where, 109, "Not enough memory (buf)");
    }
    // The data lie directly behind the header; the header's data offset is not consulted.
    if (fgetm(file.get(), block.owned.data(), static_cast<long>(block.length)) != block.length)
        return SetError(where, 108, "%s", kInconsistent);
    block.bytes = block.owned.data();
    return 0;
}

void Ssb::CsbStartOffset(const csbheader& header, int& offV, int& offH)
{
    // The offset (A - RefPointV, -RefPointH) modulo the square's lattice, which holds (d, 0) and
    // (0, d) for d = A^2 + B^2, as a small vector.
    const ScreenSquare square(header.A, header.B);
    const int64_t d = square.cellArea();
    auto reduce = [d](int64_t x) { return static_cast<int>(((x % d) + d) % d); };
    int v = reduce(int64_t{header.A} - header.RefPointV);
    int h = reduce(-int64_t{header.RefPointH});
    v = static_cast<int>((int64_t{v} + header.A) % d);
    square.Normalise(v, h);
    offV = v - header.A;
    offH = h;
}

int Ssb::PrepareCsbTile(const char* where, const char* format, const csbheader& header, int factor, int& refA,
                        int& refB)
{
    refA = header.A;
    refB = header.B;
    if (factor < 1)
        return SetError(where, 108, "%s tile: invalid factor %d (1 or more)", format, factor);
    if (factor != 1) {
        const int64_t a = int64_t{factor} * header.A;
        const int64_t b = int64_t{factor} * header.B;
        const int64_t m = int64_t{factor} * header.M;
        const int64_t n = int64_t{factor} * header.N;
        if (a + b > INT_MAX || a * a + b * b > INT_MAX || m * m + n * n > INT_MAX)
            return SetError(where, 108, "%s tile: factor %d makes A=%lld, B=%lld too large", format, factor,
                            static_cast<long long>(a), static_cast<long long>(b));
        setABMN(static_cast<int>(a), static_cast<int>(b), static_cast<int>(m), static_cast<int>(n));
    }
    if (Allocate() != 0)
        return AppendError(where, 0, "Error in Allocate()");
    return 0;
}

int Ssb::LoadCsbSingle(const char* where, const char* name, const csbheader& header, int maxlevelIn, int factor,
                       const CsbBlock& block)
{
    int refA = 0, refB = 0;
    if (PrepareCsbTile(where, "CSB", header, factor, refA, refB) != 0)
        return GetErrorNr();
    const int target = maxlevelIn > 0 ? maxlevelIn : header.maxlevel;
    CThresholdScaler scaler(header.maxlevel, target, 0);
    const uint32_t top = static_cast<uint32_t>(header.maxlevel) + 1;
    int offV = 0, offH = 0;
    CsbStartOffset(header, offV, offH);
    const int bytes = block.bytesPerSample;
    const int perPixel = header.thresholdsPerPixel;
    const unsigned char* in = block.bytes;
    for (int r = 0; r < header.height; ++r) {
        for (int c = 0; c < header.width; ++c) {
            int v0 = r + offV;
            int h0 = c + offH;
            for (int t = 0; t < perPixel; ++t) {
                uint32_t sample = CsbSamples::Get(in, bytes);
                in += bytes;
                if (sample > top)
                    sample = top;
                const int value = sample == 0 ? -1 : scaler.ScaleData2Threshold(sample);
                for (int i = 0; i < factor; ++i)
                    for (int k = 0; k < factor; ++k) {
                        int v = v0 + k * refA + i * refB;
                        int h = h0 + (factor - 1 - k) * refB + i * refA;
                        Normalise_fast(v, h);
                        pixel& p = arrp[v][h];
                        if (t == 0)
                            p.thr = value;
                        if (p.vals != nullptr)
                            p.vals[t] = value;
                    }
            }
        }
    }
    CalcTileGeometryParams();
    setMaxlevel(target);
    status = kStatusFilled;
    ShowInfo(2, "CSB %s loaded (A=%d, B=%d, M=%d, N=%d, Maxlevel=%d)\n", name != nullptr ? name : "(memory)", m_A,
             m_B, m_M, m_N, maxlevel);
    return 0;
}

int Ssb::LoadCsb(const char* name, csbheader& header, int maxlevelIn, int factor, unsigned char* data)
{
    if (std::getenv("KOVATERM_FILLWITHQOR") != nullptr)
        return LoadCsbQOR(name, header, maxlevelIn, 1, data);
    const char* where = "Ssb::LoadCsb";
    CsbBlock block;
    if (ReadCsbBlock(where, name, header, data, block) != 0)
        return GetErrorNr();
    if (header.tileKind == CSB_KIND_MULTI)
        return SetError(where, -1, "MultiThreshold CSB not supported (wrong base class)");
    return LoadCsbSingle(where, name, header, maxlevelIn, factor, block);
}

int Ssb::LoadCsbQOR(const char* name, csbheader& header, int maxlevelIn, int /*factor*/, unsigned char* data)
{
    const char* where = "Ssb::LoadCsbQOR";
    CsbBlock block;
    if (ReadCsbBlock(where, name, header, data, block) != 0)
        return GetErrorNr();
    if (header.tileKind == CSB_KIND_MULTI)
        return SetError(where, -1, "MultiThreshold CSB not supported (wrong base class)");
    const int refA = header.A;
    const int refB = header.B;
    const int64_t side = int64_t{8} * calcTileRepeatLength(refA, refB);
    // The axis-parallel tile must stay within the 32-bit pixel count that headers allow.
    if (side < 1 || side * side > INT_MAX)
        return SetError(where, 108, "%s", kInconsistent);
    setABMN(0, static_cast<int>(side), header.M, header.N);
    if (Allocate() != 0)
        return AppendError(where, 0, "Error in Allocate()");
    const int target = maxlevelIn > 0 ? maxlevelIn : header.maxlevel;
    const int boxSide = m_A + m_B;
    for (int v = 0; v < boxSide; ++v)
        for (int h = 0; h < boxSide; ++h)
            if (arrp[v][h].thr >= -1)
                arrp[v][h].thr = target;
    CThresholdScaler scaler(header.maxlevel, target, 0);
    const uint32_t top = static_cast<uint32_t>(header.maxlevel) + 1;
    const ScreenSquare reference(refA, refB);
    int offV = 0, offH = 0;
    CsbStartOffset(header, offV, offH);
    const int bytes = block.bytesPerSample;
    const int64_t stride = int64_t{bytes} * header.thresholdsPerPixel;
    const unsigned char* in = block.bytes;
    for (int r = 0; r < header.height; ++r)
        for (int c = 0; c < header.width; ++c, in += stride) {
            uint32_t sample = CsbSamples::Get(in, bytes);
            if (sample > top)
                sample = top;
            int v = r + offV;
            int h = c + offH;
            reference.Normalise(v, h);
            int qv = 2 * (v - h);
            int qh = 2 * (v + h);
            Normalise_fast(qv, qh);
            arrp[qv][qh].thr = sample == 0 ? -1 : scaler.ScaleData2Threshold(sample);
        }
    CalcTileGeometryParams();
    setMaxlevel(target);
    status = kStatusFilled;
    tile_property = 1;
    return 0;
}
