// CSB tiles made straight from a threshold matrix, and copies of a tile with more thresholds
// per pixel.
#include <Dottavel/Ssb.h>

#include "CsbWalk.h"

#include <cstdio>
#include <cstring>

namespace {

int bytesFor(int maxlevel)
{
    return maxlevel < 255 ? 1 : maxlevel < 65535 ? 2 : 4;
}

} // namespace

int Ssb::ThresholdMatrixToCsbHeader(csbheader* header, int step, bool columnWise, unsigned xCount, unsigned yCount,
                                    int maxlevel, int withPeri)
{
    static const char* const kWhere = "Ssb::ThresholdMatrixToCsbHeader";
    if (header == nullptr || xCount == 0 || yCount == 0 || maxlevel <= 0)
        return SetError(kWhere, 101, "Invalid header, counts or maxlevel");
    const int64_t length = static_cast<int64_t>(bytesFor(maxlevel)) * xCount * yCount;
    const int64_t periLength = withPeri ? 20 * static_cast<int64_t>(maxlevel) : 0;
    if (xCount > 0x7FFFFFFFu || yCount > 0x7FFFFFFFu || length + periLength + 256 > 0x7FFFFFFF)
        return SetError(kWhere, 101, "Threshold matrix too large");
    std::memset(header, 0, sizeof *header);
    header->tileKind = CSB_KIND_SINGLE;
    header->version = CSB_VERSION;
    header->A = 0;
    header->M = 0;
    header->N = 1;
    const int along = static_cast<int>(columnWise ? yCount : xCount);
    const int across = static_cast<int>(columnWise ? xCount : yCount);
    header->bandShift = step;
    header->B = along;
    header->height = across;
    header->width = along;
    header->cellFrequency = 10000 / header->B;
    header->closingShift = 0;
    header->maxlevel = maxlevel;
    header->dotsPerTile = maxlevel;
    header->flags = maxlevel >= 65535 ? 7 : maxlevel >= 255 ? 3 : 1;
    header->layout = withPeri ? 3 : 0;
    header->ExtraVShift = across / 2;
    header->ExtraHShift = along / 2;
    header->ExtraVShift_Rev = -header->ExtraVShift;
    header->ExtraHShift_Rev = header->ExtraHShift;
    header->writerCode = 99;
    header->angle = 90;
    header->thresholdsPerPixel = 1;
    header->writerValue = 9999;
    header->dataOffset = 256;
    header->dataLength = static_cast<int32_t>(length);
    header->periLength = static_cast<int32_t>(periLength);
    header->periOffset = withPeri ? header->dataLength + 256 : 0;
    std::strncpy(header->tileName, "csb from thresholdmatrix", sizeof header->tileName - 1);
    return 0;
}

int Ssb::ThresholdMatrixToCsbData(unsigned char* data, bool columnWise, unsigned xCount, unsigned yCount,
                                  const uint16_t* matrix, int maxlevel)
{
    if (data == nullptr || matrix == nullptr)
        return SetError("Ssb::ThresholdMatrixToCsbData", 101, "Invalid data or matrix");
    const int bytes = bytesFor(maxlevel);
    auto value = [&](unsigned x, unsigned y) {
        const double v = matrix[static_cast<size_t>(y) * xCount + x];
        return static_cast<uint32_t>((65535.0 - v) * maxlevel / 65536.0 + 1.0);
    };
    unsigned char* out = data;
    if (!columnWise) {
        for (unsigned y = 0; y < yCount; ++y)
            for (unsigned x = 0; x < xCount; ++x, out += bytes)
                CsbSamples::Put(out, value(x, y), bytes);
    } else {
        for (unsigned x = 0; x < xCount; ++x)
            for (unsigned y = yCount; y-- > 0; out += bytes)
                CsbSamples::Put(out, value(x, y), bytes);
    }
    return 0;
}

int Ssb::ThresholdMatrixToCsb(csbheader* header, unsigned char* data, int xStep, int yStep, unsigned xCount,
                              unsigned yCount, const uint16_t* matrix, int maxlevel, int withPeri)
{
    static const char* const kWhere = "Ssb::ThresholdMatrixToCsb";
    if (GetDebugLevel() > 3)
        std::printf(" ThresholdMatrixToCsb\n");
    if (xCount == 0 || yCount == 0) {
        SetError(kWhere, 101, "xCount or yCount 0");
        return -1;
    }
    if (xStep != 0 && yStep != 0) {
        SetWarning(kWhere, -1, "both xStep and yStep different from zero.  yStep assumed 0");
        if (InError())
            return -1;
        yStep = 0;
    }
    const bool columnWise = yStep != 0;
    if (ThresholdMatrixToCsbHeader(header, columnWise ? yStep : xStep, columnWise, xCount, yCount, maxlevel,
                                   withPeri) != 0) {
        AppendError(kWhere, 101, "Error in ThresholdMatrixToCsbHeader()");
        return -1;
    }
    if (ThresholdMatrixToCsbData(data, columnWise, xCount, yCount, matrix, maxlevel) != 0) {
        AppendError(kWhere, 101, "Error in ThresholdMatrixToCsbData()");
        return -1;
    }
    return columnWise ? 1 : 0;
}

int Ssb::CopySsb(Ssb* target, int bits)
{
    static const char* const kWhere = "Ssb::CopySsb";
    if (bits < 1 || bits > 8)
        return SetError(kWhere, 31101, "Invalid BPS (<1 or >8)");
    if (nlevels != 1)
        return SetError(kWhere, 31102, "zmod != 1");
    if (target == nullptr || arrp == nullptr)
        return SetError(kWhere, -1, "Invalid target or empty tile");
    if (target->Init(m_A, m_B, m_M, m_N, maxlevel, (1 << bits) - 1) != 0) {
        SetError(kWhere, *target, 0);
        return AppendError(kWhere, 0, "Error in newssb->Init()");
    }
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            target->arrp[v][h].thr = arrp[v][h].thr;
    return 0;
}
