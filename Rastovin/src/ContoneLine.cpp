// Contone line delivery: the layout of a line in the file, strip walking, expansion of
// compressed strips and the sample mapping into the caller's planes.
#include "ReaderState.h"

#include "ExpandState.h"
#include "TiffColour.h"

#include <algorithm>
#include <new>

using namespace Reader;

namespace {

enum : uint32_t { kPixelInterleaved = 1, kPlanes = 2, kLineInterleaved = 32768 };

bool startContone(TIFFRD_Reader& r)
{
    rgbCheck(r);
    cmykCheck(r);
    if (r.inverted)
        std::swap(r.dotLow, r.dotHigh);
    rebuildSampleTable(r);
    if (r.rowsPerStrip < 1)
        r.rowsPerStrip = r.imageLength > 0 ? r.imageLength : 1;

    const uint64_t width = r.imageWidth;
    const uint64_t spp = r.samplesPerPixel;
    uint32_t layout = r.planar;
    if (r.inkCount == 1 || r.photometric == 3)
        layout = kPixelInterleaved;
    if (layout != kPixelInterleaved && layout != kPlanes && layout != kLineInterleaved) {
        reportError(r, __LINE__, "Invalid PlanarConfiguration %u", r.planar);
        return false;
    }
    if (r.rasterPadding > 16) {
        reportError(r, __LINE__, "Invalid IT8 raster padding %u", r.rasterPadding);
        return false;
    }
    const uint64_t unit = 1ull << r.rasterPadding;
    const uint64_t padded = layout == kPixelInterleaved ? width * spp : width;
    r.pad = static_cast<uint32_t>((unit - padded % unit) % unit);
    r.layout = layout;
    switch (layout) {
    case kPixelInterleaved:
        r.lineLength = width * spp + r.pad, r.sampleStep = spp, r.channelStep = 1;
        break;
    case kPlanes:
        r.lineLength = width + r.pad, r.sampleStep = 1, r.channelStep = 0;
        r.stripsPerPlane = r.stripOffsets.size() / spp;
        break;
    default:
        r.lineLength = spp * (width + r.pad), r.sampleStep = 1, r.channelStep = width + r.pad;
        break;
    }
    try {
        r.lineBuffer.assign(static_cast<size_t>(std::max<uint64_t>(r.lineLength, width * spp)), 0);
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for ct_buf");
        return false;
    }

    switch (r.compression) {
    case 1:
        break;
    case 5:
    case TIFFXPD_LZW_DIFFERENCING:
        if (layout == kPlanes) {
            reportError(r, __LINE__, "LZW compression not supported on plane interleaved CT");
            return false;
        }
        break;
    case 32773:
        if (layout == kPlanes) {
            reportError(r, __LINE__, "Packbits compression not supported on plane interleaved CT");
            return false;
        }
        break;
    case 32897:
        if (layout == kPlanes || layout == kLineInterleaved) {
            reportError(r, __LINE__, "IT8 RLE compression not allowed on line or plane interleaved CT");
            return false;
        }
        break;
    default:
        reportError(r, __LINE__, "This compression not supported on CT");
        return false;
    }
    if (r.compression != 1) {
        try {
            r.columns.resize(1);
            r.columns[0].buffer.assign(static_cast<size_t>(r.readBufferSize), 0);
        } catch (const std::bad_alloc&) {
            reportError(r, __LINE__, "no memory for read_buf");
            return false;
        }
        r.columns[0].state = TIFFXPD_init(static_cast<int>(r.compression), static_cast<int>(r.imageWidth),
                                          static_cast<int>(r.pad), static_cast<int>(r.samplesPerPixel), 0,
                                          r.userData, refillColumn, r.messageCallback, r.errorCallback);
        if (!r.columns[0].state) {
            r.error = true;
            return false;
        }
    }
    r.ctStarted = true;
    return true;
}

bool missingData(TIFFRD_Reader& r, size_t strip)
{
    if (strip < r.stripOffsets.size() && strip < r.stripByteCounts.size())
        return false;
    reportError(r, __LINE__, "Missing data");
    return true;
}

// One line of layouts 1 and 32768 into the line buffer.
bool readInterleavedLine(TIFFRD_Reader& r)
{
    const bool stripStart = r.line % r.rowsPerStrip == 0;
    Column* column = r.columns.empty() ? nullptr : &r.columns[0];
    if (column && column->state) {
        if (stripStart) {
            if (r.line > 0) {
                ++r.stripIndex;
                column->consumed = 0;
            }
            if (missingData(r, r.stripIndex))
                return false;
            TIFFXPD_reset(column->state);
        }
        TIFFXPD_next_ct_line(column->state, r.lineBuffer.data());
        if (column->state->error) {
            r.error = true;
            return false;
        }
        return !r.error;
    }
    if (stripStart) {
        if (missingData(r, r.stripIndex))
            return false;
        if (!seekTo(r, r.stripOffsets[r.stripIndex])) {
            reportError(r, __LINE__, "read error : reading a ct line");
            return false;
        }
        ++r.stripIndex;
    }
    if (!readExact(r, r.lineBuffer.data(), r.lineLength)) {
        reportError(r, __LINE__, "read error : reading a ct line");
        return false;
    }
    // FillOrder 2 reverses the bits of every byte, as for compressed strips.
    if (r.fillOrder == 2)
        bitReverse(r.lineBuffer.data(), static_cast<size_t>(r.lineLength));
    return true;
}

void mapPlane(const TIFFRD_Reader& r, unsigned char* plane, int step, const unsigned char* source,
              uint64_t sampleStep, bool throughTable)
{
    const uint64_t width = r.imageWidth;
    const size_t stride = static_cast<size_t>(step);
    if (throughTable) {
        for (uint64_t x = 0; x < width; ++x)
            plane[x * stride] = r.table[source[x * sampleStep]];
    } else {
        for (uint64_t x = 0; x < width; ++x)
            plane[x * stride] = source[x * sampleStep];
    }
}

int deliver(TIFFRD_Reader& r, unsigned char** planes, int step, int channels, bool mapExtra)
{
    const int spp = static_cast<int>(r.samplesPerPixel);
    if (r.photometric == 3) {
        for (int c = 0; c < 3 && c < channels; ++c) {
            if (!planes[c])
                continue;
            const unsigned char* map = r.colorMap.data() + 256 * c;
            for (uint64_t x = 0; x < r.imageWidth; ++x)
                planes[c][x * static_cast<size_t>(step)] = r.table[map[r.lineBuffer[x * r.sampleStep]]];
        }
        return 0;
    }
    const int colours = std::min(spp - static_cast<int>(std::min<uint32_t>(r.extraSamples, r.samplesPerPixel)), channels);
    // Channels beyond the samples of a pixel are cut.
    const int delivered = std::min(channels, spp);
    for (int c = 0; c < delivered; ++c) {
        const int sample = c < kMaxInks ? r.inkOrder[static_cast<size_t>(c)] : c;
        if (!planes[c] || sample < 0 || sample >= spp)
            continue;
        const bool throughTable = c < colours || mapExtra;
        mapPlane(r, planes[c], step, r.lineBuffer.data() + static_cast<size_t>(sample) * r.channelStep,
                 r.sampleStep, throughTable);
    }
    return 0;
}

int readPlanes(TIFFRD_Reader& r, unsigned char** planes, int step, int channels)
{
    const int spp = static_cast<int>(r.samplesPerPixel);
    const int colours = std::min({spp - static_cast<int>(std::min<uint32_t>(r.extraSamples, r.samplesPerPixel)),
                                  channels, r.inkCount});
    for (int c = 0; c < colours; ++c) {
        const int sample = r.inkOrder[static_cast<size_t>(c)];
        if (sample < 0 || sample >= spp)
            continue;
        const size_t strip = static_cast<size_t>(sample) * r.stripsPerPlane + r.line / r.rowsPerStrip;
        if (r.stripsPerPlane == 0 || missingData(r, strip)) {
            if (!r.error)
                reportError(r, __LINE__, "Missing data");
            return -1;
        }
        const uint64_t position = r.stripOffsets[strip] + static_cast<uint64_t>(r.line % r.rowsPerStrip) * r.lineLength;
        if (!seekTo(r, position) || !readExact(r, r.lineBuffer.data(), r.lineLength)) {
            reportError(r, __LINE__, "read error : reading a ct line");
            return -1;
        }
        if (r.fillOrder == 2)
            bitReverse(r.lineBuffer.data(), static_cast<size_t>(r.lineLength));
        if (planes[c])
            mapPlane(r, planes[c], step, r.lineBuffer.data(), 1, true);
    }
    return 0;
}

}  // namespace

namespace Reader {

bool readContoneIntoBuffer(TIFFRD_Reader& r)
{
    if (!r.ctStarted && !startContone(r))
        return false;
    return readInterleavedLine(r);
}

}  // namespace Reader

extern "C" {

int TIFFRD_ct_line_or_tile_extra(TIFFRD_Reader* reader, unsigned char** planes, int step, int channels,
                                 int mapExtra)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    try {
        if (isTiled(r)) {
            reportError(r, __LINE__, "Conversion of tiled image to CT is not supported yet");
            return -1;
        }
        if (r.imageType != TIFFRD_TYPE_CONTONE && r.imageType != TIFFRD_TYPE_HC) {
            reportError(r, __LINE__, "CT asked but no CT format");
            return -1;
        }
        if (r.line >= r.imageLength)
            return -1;
        if (!planes || step < 1 || channels < 0) {
            reportError(r, __LINE__, "Invalid output planes for a ct line");
            return -1;
        }
        if (!r.ctStarted && !startContone(r))
            return -1;
        if (r.colorOn && !r.transformMade) {
            r.transformMade = true;
            const int inputs = r.photometric == 2 || r.photometric == 3 ? 3 : r.inkCount;
            if (inputs == 3 || inputs == 4) {
                r.transform = makeTransform(r, static_cast<int>(r.imageWidth), inputs, r.ctLowValue, r.ctHighValue,
                                            false);
                if (r.transform && tifcol_converts(r.transform))
                    r.colourPlanes.assign(static_cast<size_t>(inputs) * r.imageWidth, 0);
            }
        }
        // Converted lines are delivered into the reader's planes first, then through the
        // transform into the caller's four.
        const bool converting = r.transform && tifcol_converts(r.transform);
        unsigned char* inputPlanes[4] = {};
        unsigned char** target = planes;
        int targetStep = step, targetChannels = channels;
        if (converting) {
            if (channels < 4 || !planes[0] || !planes[1] || !planes[2] || !planes[3]) {
                reportError(r, __LINE__, "Invalid output planes for a ct line");
                return -1;
            }
            for (int c = 0; c < 4; ++c)
                inputPlanes[c] = r.colourPlanes.data() + std::min<size_t>(static_cast<size_t>(c), r.colourPlanes.size() / r.imageWidth - 1) * r.imageWidth;
            target = inputPlanes;
            targetStep = 1;
            targetChannels = static_cast<int>(r.colourPlanes.size() / r.imageWidth);
        }
        if (r.layout == kPlanes) {
            if (readPlanes(r, target, targetStep, targetChannels) < 0)
                return -1;
        } else {
            if (!readInterleavedLine(r))
                return -1;
            deliver(r, target, targetStep, targetChannels, mapExtra != 0);
        }
        if (converting)
            tifcol_convert_line(r.transform, inputPlanes, 1, planes, step);
        ++r.line;
        return 0;
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for ct_buf");
        return -1;
    }
}

int TIFFRD_ct_line_or_tile(TIFFRD_Reader* reader, unsigned char** planes, int step)
{
    if (!reader)
        return -1;
    // A colour-converted image has four output channels.
    return TIFFRD_ct_line_or_tile_extra(reader, planes, step, reader->colorOn ? 4 : reader->inkCount, 1);
}

}  // extern "C"
