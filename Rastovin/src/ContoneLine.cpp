// Contone line delivery: the layout of a line in the file, strip walking, expansion of
// compressed strips and the sample mapping into the caller's planes.
#include "ReaderState.h"

#include "ExpandState.h"
#include "TiffColour.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

using namespace Reader;

namespace {

enum : uint32_t { kPixelInterleaved = 1, kPlanes = 2, kLineInterleaved = 32768 };

// The rows of a strip; a missing or zero RowsPerStrip makes the image one strip.
uint32_t rowsPerStrip(const TIFFRD_Reader& r)
{
    if (r.rowsPerStrip >= 1)
        return r.rowsPerStrip;
    return r.imageLength > 0 ? r.imageLength : 1;
}

// How a contone line lies in the file: its layout, padding, length and sample steps.
struct LineLayout {
    uint32_t layout = kPixelInterleaved;
    uint32_t pad = 0;
    uint64_t length = 0, sampleStep = 1, channelStep = 1;
};

// The line layout of the image; false (reported) for a planar configuration or raster padding
// the reader does not take.
bool lineLayout(TIFFRD_Reader& r, LineLayout& line)
{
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
    line.pad = static_cast<uint32_t>((unit - padded % unit) % unit);
    line.layout = layout;
    switch (layout) {
    case kPixelInterleaved:
        line.length = width * spp + line.pad, line.sampleStep = spp, line.channelStep = 1;
        break;
    case kPlanes:
        line.length = width + line.pad, line.sampleStep = 1, line.channelStep = 0;
        break;
    default:
        line.length = spp * (width + line.pad), line.sampleStep = 1, line.channelStep = width + line.pad;
        break;
    }
    return true;
}

// False (reported) for a compression the contone lines of this layout cannot be expanded from.
bool decodableCompression(TIFFRD_Reader& r, uint32_t layout)
{
    switch (r.compression) {
    case 1:
        return true;
    case 5:
    case TIFFXPD_LZW_DIFFERENCING:
        if (layout == kPlanes) {
            reportError(r, __LINE__, "LZW compression not supported on plane interleaved CT");
            return false;
        }
        return true;
    case 32773:
        if (layout == kPlanes) {
            reportError(r, __LINE__, "Packbits compression not supported on plane interleaved CT");
            return false;
        }
        return true;
    case 32897:
        if (layout == kPlanes || layout == kLineInterleaved) {
            reportError(r, __LINE__, "IT8 RLE compression not allowed on line or plane interleaved CT");
            return false;
        }
        return true;
    default:
        reportError(r, __LINE__, "This compression not supported on CT");
        return false;
    }
}

bool startContone(TIFFRD_Reader& r)
{
    rgbCheck(r);
    cmykCheck(r);
    if (r.inverted)
        std::swap(r.dotLow, r.dotHigh);
    rebuildSampleTable(r);
    r.rowsPerStrip = rowsPerStrip(r);

    LineLayout line;
    if (!lineLayout(r, line))
        return false;
    const uint64_t width = r.imageWidth;
    const uint64_t spp = r.samplesPerPixel;
    r.pad = line.pad;
    r.layout = line.layout;
    r.lineLength = line.length, r.sampleStep = line.sampleStep, r.channelStep = line.channelStep;
    if (line.layout == kPlanes)
        r.stripsPerPlane = r.stripOffsets.size() / spp;
    if (!decodableCompression(r, line.layout))
        return false;
    // A line is read whole from one strip: the file must be able to hold one before its buffer
    // is made, whatever size the directory declares.
    if (!lineFitsData(r, r.compression == 1 ? r.lineLength : width * spp, r.compression == 1))
        return false;
    try {
        r.lineBuffer.assign(static_cast<size_t>(std::max<uint64_t>(r.lineLength, width * spp)), 0);
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for ct_buf");
        return false;
    }

    if (r.compression != 1) {
        try {
            r.columns.resize(1);
            r.columns[0].buffer.resize(static_cast<size_t>(r.readBufferSize));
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

// Uncompressed lines are taken a chunk of at most this many bytes at a time.
constexpr uint64_t kChunkBytes = 1u << 20;

bool missingData(TIFFRD_Reader& r, size_t strip)
{
    if (strip < r.stripOffsets.size() && strip < r.stripByteCounts.size())
        return false;
    reportError(r, __LINE__, "Missing data");
    return true;
}

// LZW lines are decoded a smaller chunk at a time, which stays in the cache.
constexpr uint64_t kLzwChunkBytes = 1u << 16;

// The next uncompressed line of layouts 1 and 32768, from the chunk of lines read last.
bool readUncompressedLine(TIFFRD_Reader& r)
{
    if (r.line % r.rowsPerStrip == 0) {
        if (missingData(r, r.stripIndex))
            return false;
        r.stripPosition = r.stripOffsets[r.stripIndex];
        ++r.stripIndex;
        r.chunkLines = r.chunkNext = 0;
    }
    if (r.chunkNext == r.chunkLines) {
        // Only the lines the strip's byte count holds are its lines.
        const size_t strip = r.stripIndex - 1;
        const uint64_t inStrip = r.line % r.rowsPerStrip;
        const uint64_t held = stripBytes(r, strip, r.lineLength) / std::max<uint64_t>(r.lineLength, 1);
        if (inStrip >= held) {
            reportStripEnded(r, strip, r.line);
            return false;
        }
        // Uncompressed lines are taken a chunk of whole lines at a time, from the block read
        // ahead, never beyond the lines of the strip.
        const uint64_t leftInStrip = std::min<uint64_t>(r.rowsPerStrip, held) - inStrip;
        const uint64_t lines =
            std::min({leftInStrip, static_cast<uint64_t>(r.imageLength - r.line),
                      std::max<uint64_t>(1, kChunkBytes / std::max<uint64_t>(r.lineLength, 1))});
        uint64_t got = 0;
        r.chunk = stripBytesAt(r, r.stripPosition, lines * r.lineLength, got);
        // Lines the file holds whole are delivered; the first one it does not is the error.
        const uint64_t whole = got / std::max<uint64_t>(r.lineLength, 1);
        if (whole == 0) {
            reportError(r, __LINE__, "read error : reading a ct line");
            return false;
        }
        r.stripPosition += whole * r.lineLength;
        r.chunkLines = static_cast<uint32_t>(whole);
        r.chunkNext = 0;
    }
    r.currentLine = r.chunk + static_cast<size_t>(r.chunkNext) * r.lineLength;
    ++r.chunkNext;
    return true;
}

// The next LZW line, from a chunk of lines decoded in one request. Lines decoded before a
// corrupt code are delivered; the line it is in fails.
bool readLzwLine(TIFFRD_Reader& r, TIFFXPD_State& state)
{
    if (r.chunkNext == r.chunkLines) {
        if (state.error) {
            r.error = true;
            return false;
        }
        const uint64_t lineBytes = static_cast<uint64_t>(r.imageWidth) * r.samplesPerPixel;
        const uint64_t leftInStrip = r.rowsPerStrip - r.line % r.rowsPerStrip;
        const uint64_t lines = std::min({leftInStrip, static_cast<uint64_t>(r.imageLength - r.line),
                                         std::max<uint64_t>(1, kLzwChunkBytes / std::max<uint64_t>(lineBytes, 1))});
        const uint64_t bytes = lines * lineBytes;
        if (r.chunkBuffer.size() < bytes)
            r.chunkBuffer.resize(static_cast<size_t>(bytes));
        const int whole = Expand::lzwLines(state, r.chunkBuffer.data(), static_cast<int>(lines));
        if (whole == 0) {
            r.error = true;
            return false;
        }
        r.chunkLines = static_cast<uint32_t>(whole);
        r.chunkNext = 0;
    }
    r.currentLine = r.chunkBuffer.data() + static_cast<size_t>(r.chunkNext) * r.imageWidth * r.samplesPerPixel;
    ++r.chunkNext;
    return true;
}

// A caller's plane that a PackBits line of one sample per pixel is decoded into directly, its
// samples mapped on the way (mask 0xFF for the inverting table, 0 for the identity); delivered
// tells whether the line went there.
struct DirectPlane {
    unsigned char* plane = nullptr;
    unsigned char mask = 0;
    bool delivered = false;
};

// The direct plane for this line, or null when its samples take the line buffer and the table.
DirectPlane* directPlaneFor(const TIFFRD_Reader& r, unsigned char** planes, int step, int channels,
                            DirectPlane& direct)
{
    if (r.compression != 32773 || r.samplesPerPixel != 1 || r.extraSamples != 0 || r.pad != 0 ||
        r.photometric == 3 || r.paletteToLp || channels < 1 || !planes[0] || step != 1 || r.inkOrder[0] != 0 ||
        (r.tableKind != IdentityTable && r.tableKind != InvertingTable))
        return nullptr;
    direct.plane = planes[0];
    direct.mask = r.tableKind == InvertingTable ? 0xFF : 0;
    return &direct;
}

// One line of layouts 1 and 32768: the current line afterwards, or with a direct plane the
// line in it.
bool readInterleavedLine(TIFFRD_Reader& r, DirectPlane* direct = nullptr)
{
    const bool stripStart = r.line % r.rowsPerStrip == 0;
    Column* column = r.columns.empty() ? nullptr : &r.columns[0];
    if (!column || !column->state)
        return readUncompressedLine(r);
    if (stripStart) {
        if (r.line > 0) {
            ++r.stripIndex;
            column->consumed = 0;
        }
        if (missingData(r, r.stripIndex))
            return false;
        startBlock(r, column->state);
    }
    if (direct && column->state->compression == 32773) {
        // As with the line buffer, the decoder's result is not looked at: after a run that
        // passes the line's end, the rest of the plane keeps what it held.
        Expand::nextCtLineMasked(*column->state, direct->plane, direct->mask);
        if (column->state->error) {
            r.error = true;
            return false;
        }
        direct->delivered = true;
        return !r.error;
    }
    if (!Expand::decodesLzw(*column->state) || r.pad != 0) {
        TIFFXPD_next_ct_line(column->state, r.lineBuffer.data());
        if (column->state->error) {
            r.error = true;
            return false;
        }
        r.currentLine = r.lineBuffer.data();
        return !r.error;
    }
    if (stripStart)
        r.chunkLines = r.chunkNext = 0;
    return readLzwLine(r, *column->state);
}

void mapPlane(const TIFFRD_Reader& r, unsigned char* plane, int step, const unsigned char* source,
              uint64_t sampleStep, bool throughTable)
{
    const size_t width = r.imageWidth;
    const size_t stride = static_cast<size_t>(step);
    if (throughTable) {
        mapSamples(r, source, static_cast<size_t>(sampleStep), plane, stride, width);
    } else if (stride == 1 && sampleStep == 1) {
        std::memcpy(plane, source, width);
    } else {
        for (size_t x = 0; x < width; ++x)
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
                planes[c][x * static_cast<size_t>(step)] = r.table[map[r.currentLine[x * r.sampleStep]]];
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
        mapPlane(r, planes[c], step, r.currentLine + static_cast<size_t>(sample) * r.channelStep,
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
        const uint64_t inStrip = r.line % r.rowsPerStrip;
        if ((inStrip + 1) * r.lineLength > stripBytes(r, strip, r.lineLength)) {
            reportStripEnded(r, strip, r.line);
            return -1;
        }
        const uint64_t position = r.stripOffsets[strip] + inStrip * r.lineLength;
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

// True when a * b is larger than limit.
bool exceeds(uint64_t a, uint64_t b, uint64_t limit)
{
    return b != 0 && a > limit / b;
}

// Positions the file callbacks can reach end here.
constexpr uint64_t kReachableEnd = static_cast<uint64_t>(INT_MAX) + 1;

// Whether the strips the contone lines are read from hold the data the image size declares;
// false (reported) when not, or when the lines could not be read at all.
bool stripsHoldLines(TIFFRD_Reader& r)
{
    LineLayout line;
    if (!lineLayout(r, line) || !decodableCompression(r, line.layout))
        return false;
    const uint64_t lines = r.imageLength;
    const uint64_t rows = rowsPerStrip(r);
    const uint64_t strips = (lines + rows - 1) / rows;
    if (strips == 0)
        return true;
    // Separate planes are read from the strips of every sample, plane after plane.
    const uint64_t spp = r.samplesPerPixel;
    const bool planes = line.layout == kPlanes;
    const uint64_t perPlane = planes && spp > 0 ? r.stripOffsets.size() / spp : 0;
    const uint64_t planeCount = planes ? spp : 1;
    const uint64_t listed = std::min(r.stripOffsets.size(), r.stripByteCounts.size());
    if ((planes && perPlane == 0) || (planeCount - 1) * perPlane + strips > listed) {
        reportError(r, __LINE__, "Missing data");
        return false;
    }
    // Uncompressed lines are read whole from the strip's offset; compressed ones are expanded
    // from the strip's byte count.
    const bool compressed = r.compression != 1;
    const uint64_t lineBytes = compressed ? static_cast<uint64_t>(r.imageWidth) * spp : line.length;
    const uint64_t limit = expansionLimit(r.compression);
    uint64_t end = 0;
    for (uint64_t plane = 0; plane < planeCount; ++plane) {
        for (uint64_t k = 0; k < strips; ++k) {
            const size_t index = static_cast<size_t>(plane * perPlane + k);
            const uint64_t stripRows = std::min(rows, lines - k * rows);
            uint64_t taken = 0; // the bytes of the file the strip's lines are read from
            if (compressed) {
                taken = r.stripByteCounts[index];
                if (exceeds(stripRows, lineBytes, taken * limit)) {
                    reportError(r, __LINE__, "Strip %llu holds less data than its %llu lines need",
                                static_cast<unsigned long long>(index),
                                static_cast<unsigned long long>(stripRows));
                    return false;
                }
            } else {
                // Lines beyond every reachable position count as reaching just past them.
                taken =
                    exceeds(stripRows, lineBytes, kReachableEnd) ? kReachableEnd + 1 : stripRows * lineBytes;
            }
            if (taken > 0)
                end = std::max(end, r.stripOffsets[index] + taken);
        }
    }
    if (end == 0)
        return true;
    // The furthest byte any strip needs must be in the file; the position is kept for the lines.
    const int before = r.seekFile ? r.seekFile(r.handle, 0, 1) : -1;
    unsigned char last = 0;
    const bool inFile = end <= kReachableEnd && seekTo(r, end - 1) && readExact(r, &last, 1);
    if (before >= 0)
        seekTo(r, static_cast<uint64_t>(before));
    if (!inFile) {
        reportError(r, __LINE__, "Image data beyond the end of the file");
        return false;
    }
    return true;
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

namespace {

// A strip image of contone or IT8 HC data; anything else is reported.
bool readableAsCt(TIFFRD_Reader& r)
{
    if (isTiled(r)) {
        reportError(r, __LINE__, "Conversion of tiled image to CT is not supported yet");
        return false;
    }
    if (r.imageType != TIFFRD_TYPE_CONTONE && r.imageType != TIFFRD_TYPE_HC) {
        reportError(r, __LINE__, "CT asked but no CT format");
        return false;
    }
    return true;
}

} // namespace

extern "C" {

int TIFFRD_ct_line_or_tile_extra(TIFFRD_Reader* reader, unsigned char** planes, int step, int channels,
                                 int mapExtra)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    try {
        if (!readableAsCt(r))
            return -1;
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
            DirectPlane direct;
            if (!readInterleavedLine(r, directPlaneFor(r, target, targetStep, targetChannels, direct)))
                return -1;
            if (!direct.delivered)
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

int TIFFRD_check_ct_data(TIFFRD_Reader* reader)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    return readableAsCt(r) && stripsHoldLines(r) ? 0 : -1;
}

}  // extern "C"
