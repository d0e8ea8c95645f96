// CMultithresholdSsb: the flip data block of CSB files (size and checksum, writer, reader) and
// the LP raster of the flips.
#include <Dottavel/Crc32.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/MultithresholdSsb.h>
#include <Dottavel/ThresholdScaler.h>

#include "../tiles/TileMemory.h"
#include "CsbWalk.h"
#include "LpRaster.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxPixelLevels = 256;
const char* const kNoFlips = "Invalled CSB file data (nflips=0)";

} // namespace

void CMultithresholdSsb::ReleaseForReload()
{
    FreeFlips();
    multithreshold = 0;
    Ssb::ReleaseForReload();
}

int CMultithresholdSsb::EncodeCsbSamples(const char* where, int storedMaxlevel, std::vector<uint32_t>& samples)
{
    samples.clear();
    if (arrf == nullptr || arrp == nullptr)
        return SetError(where, -1, "%s", kNoFlips);
    int height = 0, width = 0;
    ssb2csb_parameters(m_A, m_B, &height, &width, nullptr, nullptr);
    CThresholdScaler scaler(maxlevel, storedMaxlevel, 0);
    // At most every flip, a separator per pixel and the final 0.
    int64_t room = int64_t{height} * width + 1;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            room += arrf[v][h].nflips > 0 ? arrf[v][h].nflips : 0;
    try {
        samples.reserve(static_cast<size_t>(room));
    } catch (const std::bad_alloc&) {
        return SetError(where, -1, "Not enough memory for the csb data");
    }
    uint32_t previous = UINT32_MAX;
    for (int r = 0; r < height; ++r) {
        CsbRowWalk walk(*this, r);
        for (int c = 0; c < width; ++c, walk.Next()) {
            int v = 0, h = 0;
            walk.Position(v, h);
            const flippix& cell = arrf[v][h];
            if (cell.nflips <= 0)
                return SetError(where, -1, "%s", kNoFlips);
            for (int k = 0; k < cell.nflips; ++k) {
                const int level = cell.flips[k];
                if (level < 0 || level > kMaxMaxlevel)
                    return SetError(where, -1, "%s", kNoFlips);
                // A reader ends a pixel at a lower sample, so a list must not descend.
                if (k > 0 && level < cell.flips[k - 1])
                    return SetError(where, -1, "Descending flip list at pixel (%d, %d)", v, h);
                const uint32_t s = scaler.ScaleMultiThreshold2Data(level);
                if (k == 0 && s >= previous)
                    samples.push_back(0);
                samples.push_back(s);
            }
            previous = samples.back();
        }
    }
    samples.push_back(0);
    if (samples.size() > static_cast<size_t>(INT_MAX) / 4)
        return SetError(where, -1, "Tile too large for a csb file (A=%d, B=%d)", m_A, m_B);
    return 0;
}

int CMultithresholdSsb::CalcCsbDataLength(int storedMaxlevel, int* bytesPerSample, int* samples, int* checksum)
{
    const char* where = "CMultithresholdSsb::CalcCsbDataLength";
    int bytes = 1;
    const bool flips = multithreshold != 0 && arrf != nullptr;
    if (Ssb::CalcCsbDataLength(storedMaxlevel, &bytes, flips ? nullptr : samples, flips ? nullptr : checksum) != 0)
        return AppendError(where, 0, "Error in Ssb::CalcCsbDataLength()");
    if (!flips) {
        if (bytesPerSample != nullptr)
            *bytesPerSample = bytes;
        return 0;
    }
    if (GetDebugLevel() > 3)
        std::printf("Calculating CSBDataLength\n");
    std::vector<uint32_t> block;
    if (EncodeCsbSamples(where, storedMaxlevel, block) != 0)
        return GetErrorNr();
    // The width follows the largest sample written, so that no flip is cut into a separator.
    const uint32_t largest = *std::max_element(block.begin(), block.end());
    bytes = std::max(bytes, CsbSamples::WidthFor(largest));
    CCrc32 crc;
    unsigned running = 0xFFFFFFFFu;
    unsigned char chunk[4096];
    size_t used = 0;
    for (uint32_t s : block) {
        CsbSamples::Put(chunk + used, s, bytes);
        used += static_cast<size_t>(bytes);
        if (used + 4 > sizeof chunk) {
            crc.Update(&running, chunk, static_cast<int>(used));
            used = 0;
        }
    }
    crc.Update(&running, chunk, static_cast<int>(used));
    if (bytesPerSample != nullptr)
        *bytesPerSample = bytes;
    if (samples != nullptr)
        *samples = static_cast<int>(block.size());
    if (checksum != nullptr)
        *checksum = static_cast<int>(~running);
    return 0;
}

int CMultithresholdSsb::MakeCsbData(unsigned char* buffer, csbheader* header, int size)
{
    const char* where = "CMultithresholdSsb::MakeCsbData";
    if (header == nullptr || header->tileKind != CSB_KIND_MULTI || arrf == nullptr) {
        if (Ssb::MakeCsbData(buffer, header, size) != 0)
            return AppendError(where, 0, "Error in Ssb::MakeCsbData()");
        return 0;
    }
    if (GetDebugLevel() > 3)
        std::printf("Making MultiThreshold csb data\n");
    if (buffer == nullptr)
        return SetError(where, -1, "Invalid csb data pointer");
    if (header->A != m_A || header->B != m_B || header->maxlevel < 1)
        return SetError(where, -1, "Invalid csb header");
    std::vector<uint32_t> block;
    if (EncodeCsbSamples(where, header->maxlevel, block) != 0)
        return GetErrorNr();
    const int bytes = csbheader_bytes_per_sample(header);
    const uint32_t widest = bytes == 1 ? 0xFFu : (bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    const int64_t required = int64_t{bytes} * static_cast<int64_t>(block.size());
    int64_t written = 0;
    for (uint32_t s : block) {
        if (written + bytes > size)
            return SetError(where, -1, "CSB Data Buffer size mismatch: Not enough allocated bytes %d", size);
        if (s > widest)
            return SetError(where, -1, "CSB sample %u does not fit %d bytes", s, bytes);
        CsbSamples::Put(buffer + written, s, bytes);
        written += bytes;
    }
    if (written != size)
        return SetError(where, -1, "CSB Data Buffer size mismatch: Allocated:%d, required:%d", size,
                        static_cast<int>(required));
    return 0;
}

int CMultithresholdSsb::LoadCsb(const char* name, csbheader& header, int maxlevelIn, int factor, unsigned char* data)
{
    if (std::getenv("KOVATERM_FILLWITHQOR") != nullptr)
        return LoadCsbQOR(name, header, maxlevelIn, 1, data);
    const char* where = "CMultithresholdSsb::LoadCsb";
    CsbBlock block;
    if (ReadCsbBlock(where, name, header, data, block) != 0)
        return GetErrorNr();
    if (header.tileKind != CSB_KIND_MULTI)
        return LoadCsbSingle(where, name, header, maxlevelIn, factor, block);
    return LoadCsbFlips(where, name, header, maxlevelIn, factor, block);
}

int CMultithresholdSsb::LoadCsbFlips(const char* where, const char* name, const csbheader& header, int maxlevelIn,
                                     int factor, const CsbBlock& block)
{
    int refA = 0, refB = 0;
    if (PrepareCsbTile(where, "CSB", header, factor, refA, refB) != 0)
        return GetErrorNr();
    if (AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    const int target = maxlevelIn > 0 ? maxlevelIn : header.maxlevel;
    CThresholdScaler scaler(header.maxlevel, target, 0);
    int offV = 0, offH = 0;
    CsbStartOffset(header, offV, offH);
    const int bytes = block.bytesPerSample;
    const int64_t total = block.length / bytes;
    int64_t next = 0;
    bool carried = false;
    uint32_t carry = 0;
    int levels[kMaxPixelLevels];
    for (int r = 0; r < header.height; ++r)
        for (int c = 0; c < header.width; ++c) {
            int count = 0;
            uint32_t previous = 0;
            while (true) {
                uint32_t s = 0;
                if (carried) {
                    s = carry;
                    carried = false;
                } else {
                    if (next >= total)
                        return SetError(where, -1, "CSB data block ends before pixel (%d, %d)", r, c);
                    s = CsbSamples::Get(block.bytes + next * bytes, bytes);
                    ++next;
                }
                if (s == 0) {
                    if (count == 0)
                        continue; // the separator before this pixel
                    break;
                }
                if (count > 0 && s < previous) {
                    carried = true;
                    carry = s;
                    break;
                }
                if (count == kMaxPixelLevels)
                    return SetError(where, -1, "CSB pixel (%d, %d) holds more than %d levels", r, c,
                                    kMaxPixelLevels);
                if (s > static_cast<uint32_t>(INT_MAX))
                    return SetError(where, -1, "Invalid CSB sample %u", s);
                levels[count++] = scaler.ScaleData2MultiThreshold(s);
                previous = s;
            }
            const int v0 = r + offV;
            const int h0 = c + offH;
            for (int i = 0; i < factor; ++i)
                for (int j = 0; j < factor; ++j) {
                    int v = v0 + i * refB + (factor - 1 - j) * refA;
                    int h = h0 + i * refA + j * refB;
                    Normalise_fast(v, h);
                    flippix& cell = arrf[v][h];
                    int* list = tile_new<int>(static_cast<size_t>((count + 3) / 4 * 4));
                    if (list == nullptr)
                        return SetError(where, -1, "Error in Allocate flips()");
                    std::copy(levels, levels + count, list);
                    delete[] cell.flips;
                    cell.flips = list;
                    cell.nflips = count;
                }
        }
    if (carried)
        return SetError(where, -1, "CSB data block holds samples after the last pixel");
    CalcTileGeometryParams();
    setMaxlevel(target);
    status = kStatusFilled;
    ShowInfo(2, "CSB %s loaded (A=%d, B=%d, M=%d, N=%d, Maxlevel=%d)\n", name != nullptr ? name : "(memory)", m_A,
             m_B, m_M, m_N, maxlevel);
    return 0;
}

int CMultithresholdSsb::OutLp(const char* name, int steps)
{
    if (arrf == nullptr) {
        if (Ssb::OutLp(name, steps) != 0)
            return AppendError("CMultithresholdSsb::OutLp", 0, "Error in Ssb::OutLp()");
        return 0;
    }
    // A pixel prints at a level when an odd number of its flips are at most the level.
    return WriteLpRaster("CMultithresholdSsb::OutLp", name, steps, [this](int v, int h, int64_t level) {
        const flippix& cell = arrf[v][h];
        int reached = 0;
        for (int k = 0; k < cell.nflips; ++k)
            reached += cell.flips[k] <= level ? 1 : 0;
        return (reached & 1) != 0;
    });
}
