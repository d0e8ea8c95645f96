// Ssb: writing CSB tile files (header, single-threshold data block, file, the complete writer).
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/ThresholdScaler.h>

#include "../utilities/OwnedFile.h"
#include "../utilities/Rounding.h"
#include "CsbWalk.h"

#include <Cadrillo/Cadrillo.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

int Ssb::GetCsbParameters(int* width, int* height, int* bandShift, int* closingShift) const
{
    ssb2csb_parameters(m_A, m_B, height, width, bandShift, closingShift);
    return 0;
}

int Ssb::MakeCsbHeader(csbheader* header, int* bytesPerSample, int* samples, const char* tileName, int withPeri,
                       int maxlevelIn, int writerCode, int writerValue)
{
    const char* where = "Ssb::MakeCsbHeader";
    if (header == nullptr)
        return SetError(where, -1, "Header NULL");
    const int64_t dots = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    if (dots == 0)
        return SetError(where, -1, "Invalid tile parameters (M = N = 0)");
    const int64_t area = cellArea();
    if (!isValidSquare() && !(m_A == 0 && m_B == 0))
        return SetError(where, -1, "Invalid tile parameters (A=%d, B=%d)", m_A, m_B);
    if (area > INT_MAX || dots > INT_MAX)
        return SetError(where, -1, "Tile too large for a csb file (A=%d, B=%d)", m_A, m_B);
    std::memset(header, 0, sizeof(*header));
    header->tileKind = multithreshold > 0 ? CSB_KIND_MULTI : CSB_KIND_SINGLE;
    header->version = CSB_VERSION;
    header->A = m_A;
    header->B = m_B;
    header->N = m_N;
    header->M = m_M;
    ssb2csb_parameters(m_A, m_B, &header->height, &header->width, &header->bandShift, &header->closingShift);
    header->maxlevel = maxlevelIn > 0 ? maxlevelIn : maxlevel;
    header->dotsPerTile = static_cast<int32_t>(area / dots);
    header->layout = withPeri != 0 ? 3 : ((writerCode == 1 || writerCode == 4) ? 1 : 0);
    header->flags = tile_property != 0 ? 9u : 1u;
    const double side = std::sqrt(static_cast<double>(area) / static_cast<double>(dots));
    header->cellFrequency = side > 0 ? static_cast<int32_t>(10000.0 / side + 0.5) : 0;

    // The reference points and extra shifts from A, B, M, N, whatever the tile holds.
    header->RefPointV = m_A;
    header->RefPointH = 0;
    header->RefPointV_Rev = m_B;
    header->RefPointH_Rev = 0;
    header->RefPointV_Rot90 = 0;
    header->RefPointH_Rot90 = m_B;
    header->RefPointV_Rot90Rev = m_A + m_B;
    header->RefPointH_Rot90Rev = m_B;
    const int64_t twice = 2 * dots;
    header->ExtraVShift = static_cast<int32_t>((int64_t{m_N - m_M} * m_B - int64_t{m_M + m_N} * m_A) / twice);
    header->ExtraHShift = static_cast<int32_t>((int64_t{m_N - m_M} * m_A + int64_t{m_M + m_N} * m_B) / twice);
    header->ExtraVShift_Rev = -header->ExtraVShift;
    header->ExtraHShift_Rev = header->ExtraHShift;

    int bytes = 1;
    int count = 0;
    if (CalcCsbDataLength(header->maxlevel, &bytes, &count, nullptr) != 0)
        return AppendError(where, 0, "Error in CalcCsbDataLength()");
    if (bytes == 2)
        header->flags += 2;
    else if (bytes == 4)
        header->flags += 4;
    const int64_t length = int64_t{bytes} * count;
    const int64_t periLength = withPeri != 0 ? int64_t{20} * header->maxlevel : 0;
    if (length + periLength + CSB_HEADER_SIZE > INT_MAX)
        return SetError(where, -1, "Tile too large for a csb file (A=%d, B=%d)", m_A, m_B);
    if (bytesPerSample != nullptr)
        *bytesPerSample = bytes;
    if (samples != nullptr)
        *samples = count;

    header->dataOffset = CSB_HEADER_SIZE;
    header->dataLength = static_cast<int32_t>(length);
    if (withPeri != 0) {
        header->periLength = static_cast<int32_t>(periLength);
        header->periOffset = static_cast<int32_t>(CSB_HEADER_SIZE + length);
    }
    header->writerCode = writerCode;
    header->angle = (m_A == 0 && m_B == 0)
                        ? 0
                        : static_cast<int32_t>(std::atan2(static_cast<double>(m_A), static_cast<double>(m_B)) * 180.0 /
                                                   kPi +
                                               0.5);
    header->thresholdsPerPixel = header->tileKind == CSB_KIND_MULTI ? 1 : nlevels;
    header->writerValue = writerValue;
    if (tileName != nullptr)
        std::strncpy(header->tileName, tileName, CSB_TILE_NAME_SIZE - 1);
    return 0;
}

int Ssb::MakeCsbData(unsigned char* buffer, csbheader* header, int size)
{
    const char* where = "Ssb::MakeCsbData";
    if (header == nullptr)
        return SetError(where, -1, "Invalid csb header");
    if (buffer == nullptr)
        return SetError(where, -1, "Invalid csb data pointer");
    if (header->tileKind == CSB_KIND_MULTI)
        return SetError(where, -1, "MultiThreshold not supported (wrong base class)");
    int height = 0, width = 0;
    ssb2csb_parameters(m_A, m_B, &height, &width, nullptr, nullptr);
    const int perPixel = header->thresholdsPerPixel > 1 ? header->thresholdsPerPixel : 1;
    if (arrp == nullptr || header->A != m_A || header->B != m_B || header->height != height ||
        header->width != width || header->maxlevel < 1 || (perPixel > 1 && perPixel != nlevels))
        return SetError(where, -1, "Invalid csb header");
    const int bytes = csbheader_bytes_per_sample(header);
    const int64_t required = int64_t{height} * width * bytes * perPixel;
    if (required != size)
        return SetError(where, -1, "CSB Data Buffer size mismatch: Allocated:%d, required:%d", size,
                        required > INT_MAX ? INT_MAX : static_cast<int>(required));
    if (GetDebugLevel() > 3)
        std::printf("Making single threshold csb data\n");

    CThresholdScaler scaler(maxlevel, header->maxlevel, 0);
    const uint32_t top = static_cast<uint32_t>(header->maxlevel) + 1;
    const uint32_t widest = bytes == 1 ? 0xFFu : (bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    if (top > widest)
        return SetError(where, -1, "Invalid csb header");
    // A free pixel is stored as 0; a threshold at or above maxlevel (never printed) as maxlevel + 1.
    auto sample = [&](int t) -> uint32_t {
        if (t < 0)
            return 0;
        if (t >= maxlevel)
            return top;
        return scaler.ScaleThreshold2Data(t);
    };
    unsigned char* out = buffer;
    for (int r = 0; r < height; ++r) {
        CsbRowWalk walk(*this, r);
        for (int c = 0; c < width; ++c, walk.Next()) {
            int v = 0, h = 0;
            walk.Position(v, h);
            const pixel& p = arrp[v][h];
            for (int k = 0; k < perPixel; ++k) {
                CsbSamples::Put(out, sample(p.vals != nullptr ? p.vals[k] : p.thr), bytes);
                out += bytes;
            }
        }
    }
    return 0;
}

int Ssb::WriteCsb(const char* name, const char* /*description*/, int withPeri, const unsigned char* data,
                  csbheader* header)
{
    const char* where = "Ssb::WriteCsb";
    if (header == nullptr || (data == nullptr && header->dataLength > 0) || header->dataLength < 0)
        return SetError(where, -1, "Invalid csb header");
    if (GetDebugLevel() > 2)
        std::printf("writing csb to file %s\n", name != nullptr ? name : "");
    OwnedFile file(fdbset(0, "s"));
    if (!file)
        return SetError(where, 13010, "cannot write clusters (fopenw)");
    fopenw(file.get(), name, "csb_:.csb", 0);
    if (cdl_error != CDL_OK)
        return SetError(where, 13010, "cannot write clusters (fopenw)");
    header->dataOffset = CSB_HEADER_SIZE;
    fputp(file.get(), CSB_HEADER_SIZE);
    if (cdl_error != CDL_OK || fputm(file.get(), data, header->dataLength) != header->dataLength)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write to csb file");
    header->periOffset = header->periLength = 0;
    if (withPeri != 0 && !peri.empty()) {
        const long start = fgetp(file.get());
        for (const csbperi& record : peri)
            for (int32_t value : {record.pixPerDot, record.periV, record.periH, record.inAngles, record.outAngles})
                if (fputl(file.get(), value) != 0)
                    return SetError(where, cdl_error, "Cannot write to csb file");
        header->periOffset = static_cast<int32_t>(start);
        header->periLength = static_cast<int32_t>(fgetp(file.get()) - start);
    }
    unsigned char bytes[CSB_HEADER_SIZE];
    csbheader_encode(header, bytes);
    fputp(file.get(), 0);
    if (cdl_error != CDL_OK || fputm(file.get(), bytes, CSB_HEADER_SIZE) != CSB_HEADER_SIZE)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write to csb file");
    if (fclosx(file.get()) != 0)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write to csb file");
    return 0;
}

int Ssb::OutCsb(const char* name, const char* description, int maxlevelIn, int periMode)
{
    const char* where = "Ssb::OutCsb";
    const int level = maxlevelIn == -1 ? maxlevel : maxlevelIn;
    const std::string tileName = std::string("dottavel outcsb ") + (description != nullptr ? description : "");
    csbheader header;
    int bytes = 0;
    int samples = 0;
    if (MakeCsbHeader(&header, &bytes, &samples, tileName.c_str(), periMode, level, 0, 9999) != 0)
        return AppendError(where, 0, "Error in MakeCsbHeader()");
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(bytes) * static_cast<size_t>(samples));
    } catch (const std::bad_alloc&) {
        return SetError(where, -1, "Not enough memory to allocate csbdata");
    }
    if (MakeCsbData(data.data(), &header, static_cast<int>(data.size())) != 0)
        return AppendError(where, 0, "Error in MakeCsbData()");
    int rc = 0;
    if (periMode != 0 && periMode < 99)
        rc = MakePeri(&header, data.data());
    else if (periMode == 99)
        rc = MakeEmptyPeri(&header, data.data());
    if (rc != 0)
        return AppendError(where, 0, "Error in init Peri");
    if (WriteCsb(name, description, periMode, data.data(), &header) != 0)
        return AppendError(where, 0, "Error in WriteCsb()");
    peri.clear();
    peri.shrink_to_fit();
    return 0;
}
