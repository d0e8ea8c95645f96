// Line-art delivery: the line-art header, lines as transition lists or colour runs (strips and
// tile columns joined in the caller's array), palette images as runs of equal indices, and the
// palette-to-line-art switch.
#include "ReaderState.h"

#include "ExpandState.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cstring>
#include <new>

using namespace Reader;

namespace {

bool isBilevel(const TIFFRD_Reader& r)
{
    return (r.photometric == 0 || r.photometric == 1) && r.bitsPerSample == 1;
}

bool colourKind(const TIFFRD_Reader& r)
{
    return r.photometric == 5 || r.paletteToLp;
}

TIFFXPD_State* makeState(TIFFRD_Reader& r, int width, int samples, int capacity)
{
    TIFFXPD_State* state = TIFFXPD_init(static_cast<int>(r.compression), width, 0, samples, capacity,
                                        r.userData, refillColumn, r.messageCallback, r.errorCallback);
    if (!state) {
        r.error = true;
        return nullptr;
    }
    TIFFXPD_set_t4_options(state, r.t4Options);
    return state;
}

bool allocateColumn(TIFFRD_Reader& r, Column& column, size_t bufferSize)
{
    try {
        column.buffer.clear();
        column.buffer.resize(std::max<size_t>(bufferSize, 1));
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for read_buf");
        return false;
    }
    column.consumed = 0;
    return true;
}

// Whether a line of width pixels can come out of the image's blocks, and the transition
// capacity its data can fill: every changing element, colour run or HC record costs at least one
// bit of a block, so more than that is never needed and never allocated.
bool lineArtFitsData(TIFFRD_Reader& r, uint32_t width, int& capacity)
{
    const uint32_t c = r.compression;
    const bool runCodes = c == 2 || c == 3 || c == 4 || c == 32896 || c == 32897;
    if (!runCodes)
        return lineFitsData(r, (uint64_t{width} + 7) / 8, false);
    const uint64_t bits = largestBlock(r, false) * 8 + 16;
    capacity = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(capacity), bits));
    return true;
}

bool startLineArt(TIFFRD_Reader& r)
{
    if (r.compression == TIFFXPD_LZW_DIFFERENCING) {
        reportError(r, __LINE__, "LZW compression not supported on 1 bit images");
        return false;
    }
    if (r.rowsPerStrip < 1)
        r.rowsPerStrip = r.imageLength > 0 ? r.imageLength : 1;
    if (r.transitionCapacity <= 0) {
        reportError(r, __LINE__, "Image too wide for line art");
        return false;
    }
    if (!isTiled(r)) {
        if (r.stripOffsets.empty() || r.stripByteCounts.empty()) {
            reportError(r, __LINE__, "Missing data");
            return false;
        }
        const int samples = r.imageType == TIFFRD_TYPE_HC ? static_cast<int>(r.samplesPerPixel) : 1;
        // A bilevel line goes straight into the caller's array of ImageWidth + 10 entries, one
        // entry further on when it is complemented, which may add two entries.
        int capacity = isBilevel(r) ? static_cast<int>(std::min<int64_t>(r.transitionCapacity,
                                                                         int64_t{r.imageWidth} + 8))
                                    : r.transitionCapacity;
        if (!lineArtFitsData(r, r.imageWidth, capacity))
            return false;
        r.columns.resize(1);
        if (!allocateColumn(r, r.columns[0], static_cast<size_t>(r.readBufferSize)))
            return false;
        r.columns[0].state = makeState(r, static_cast<int>(r.imageWidth), samples, capacity);
        if (!r.columns[0].state)
            return false;
        r.tileColumn = 0;
        startBlock(r, r.columns[0].state);
    } else {
        if (r.tileRows == 0) {
            reportError(r, __LINE__, "Missing data");
            return false;
        }
        int capacity = r.transitionCapacity;
        if (!lineArtFitsData(r, r.tileWidth, capacity))
            return false;
        r.columns.resize(r.tilesAcross);
        const size_t share = static_cast<size_t>(r.readBufferSize) / std::max<uint32_t>(r.tilesAcross, 1);
        for (uint32_t i = 0; i < r.tilesAcross; ++i) {
            Column& column = r.columns[i];
            if (!allocateColumn(r, column, std::max<size_t>(share, 64)))
                return false;
            column.state = makeState(r, static_cast<int>(r.tileWidth), 1, capacity);
            if (!column.state)
                return false;
            r.tileColumn = i;
            startBlock(r, column.state);
        }
        try {
            // Room for a column's entries and the closing one its decoder may add.
            r.columnScratch.assign(static_cast<size_t>(capacity) + 2, 0);
        } catch (const std::bad_alloc&) {
            reportError(r, __LINE__, "no memory for read_buf");
            return false;
        }
    }
    r.lineArtStarted = true;
    return true;
}

// Complements a transition list within 0 to width; the list starts at out + 1 with count
// entries and the result starts at out.
int complement(int* out, int count, int width)
{
    int* list = out + 1;
    if (count == 0) {
        out[0] = 0;
        out[1] = width;
        return 2;
    }
    int n;
    if (list[0] == 0) {
        std::memmove(out, list + 1, sizeof(int) * static_cast<size_t>(count - 1));
        n = count - 1;
    } else {
        out[0] = 0;
        n = count + 1;
        if (out[n - 1] == width)
            --n;
        else
            out[n++] = width;
    }
    if (n % 2 == 1) {
        if (out[n - 1] == width)
            --n;
        else
            out[n++] = width;
    }
    return n;
}

int stripLine(TIFFRD_Reader& r, int* line, int offset)
{
    Column& column = r.columns[0];
    if (r.line > 0 && r.line % r.rowsPerStrip == 0) {
        column.consumed = 0;
        ++r.stripIndex;
        if (r.stripIndex >= r.stripOffsets.size() || r.stripIndex >= r.stripByteCounts.size()) {
            reportError(r, __LINE__, "Missing data");
            return -1;
        }
        startBlock(r, column.state);
    }
    r.tileColumn = 0;
    const int n = TIFFXPD_next_lp_line(column.state, line + offset);
    if (n < 0) {
        reportError(r, __LINE__, "Error occured on line %ld : transitions=%ld", static_cast<long>(r.line),
                    static_cast<long>(n));
        return n;
    }
    return n;
}

// The tile columns of a bilevel line joined: positions moved by the column offset, runs across
// a tile border merged, padding beyond the width cut.
int tiledLine(TIFFRD_Reader& r, int* line, int offset)
{
    if (r.line > 0 && r.line % r.tileLength == 0) {
        ++r.tileRow;
        if (r.tileRow >= r.tileRows) {
            reportError(r, __LINE__, "Missing data");
            return -1;
        }
        for (uint32_t i = 0; i < r.tilesAcross; ++i) {
            r.columns[i].consumed = 0;
            r.tileColumn = i;
            startBlock(r, r.columns[i].state);
        }
    }
    const int width = static_cast<int>(r.imageWidth);
    // The caller's array holds the header's line entries; the joined list never needs more.
    const int room = static_cast<int>(r.imageWidth) + 10 - offset - 1;
    int count = 0;
    for (uint32_t i = 0; i < r.tilesAcross; ++i) {
        r.tileColumn = i;
        int* scratch = r.columnScratch.data();
        const int n = TIFFXPD_next_lp_line(r.columns[i].state, scratch);
        if (n < 0) {
            reportError(r, __LINE__, "Error occured on scanline %ld : transitions=%d", static_cast<long>(r.line), n);
            return n;
        }
        const int shift = static_cast<int>(i * r.tileWidth);
        int k = 0;
        if (n > 0 && count > 0 && scratch[0] + shift == line[offset + count - 1]) {
            --count;
            k = 1;
        }
        for (; k < n; ++k) {
            const int position = scratch[k] + shift;
            if (position >= width && count % 2 == 0)
                break;  // a run starting in the padding
            if (count >= room) {
                reportError(r, __LINE__, "Error occured on scanline %ld : transitions=%d", static_cast<long>(r.line),
                            count);
                return -1;
            }
            line[offset + count++] = position;
        }
    }
    while (count > 0 && line[offset + count - 1] >= width)
        --count;
    if (count % 2 == 1)
        line[offset + count++] = width;
    return count;
}

int paletteLine(TIFFRD_Reader& r, int* line)
{
    if (!readContoneIntoBuffer(r))
        return -1;
    const uint64_t width = r.imageWidth;
    const unsigned char* indices = r.currentLine;
    const uint64_t step = r.sampleStep;
    int count = 0;
    uint64_t x = 0;
    while (x < width) {
        const unsigned char index = indices[x * step];
        uint64_t end = x + 1;
        while (end < width && indices[end * step] == index)
            ++end;
        line[count++] = index + 1;
        line[count++] = static_cast<int>(end);
        r.largestPaletteIndex = std::max<int>(r.largestPaletteIndex, index);
        x = end;
    }
    ++r.line;
    return count / 2;
}

}  // namespace

extern "C" {

int TIFFRD_get_lphdr(TIFFRD_Reader* reader, LPFileHeader* header)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    if (r.imageType != TIFFRD_TYPE_LINEART && r.imageType != TIFFRD_TYPE_HC && !r.paletteToLp) {
        reportError(r, __LINE__, "LP asked but no LP format");
        return -1;
    }
    if (!header) {
        reportError(r, __LINE__, "no header given");
        return -1;
    }
    unsigned char* h = header->bytes;
    std::memset(h, 0, TIFFRD_LPHDR_SIZE);
    putHeader32(h, TIFFRD_CTHDR_OFF_MAGIC, TIFFRD_LPHDR_MAGIC);
    const bool colour = colourKind(r);
    putHeader16(h, TIFFRD_LPHDR_OFF_COLOR_KIND, colour ? 1 : 0);
    writeSharedHeader(r, h);
    putHeader16(h, TIFFRD_LPHDR_OFF_COLOR_KIND2, colour ? 1 : 0);
    putHeader32(h, TIFFRD_LPHDR_OFF_COLORS, colour ? static_cast<uint32_t>(r.colourCount) : 1u);
    const uint64_t entries = (colour ? 2ull : 1ull) * r.imageWidth + 10;
    putHeader32(h, TIFFRD_LPHDR_OFF_LINE_ENTRIES, static_cast<uint32_t>(std::min<uint64_t>(entries, 0xFFFFFFFFu)));
    return 0;
}

int TIFFRD_lw_line(TIFFRD_Reader* reader, int* line)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    if (r.line >= r.imageLength)
        return -1;
    if (!line) {
        reportError(r, __LINE__, "no line array given");
        return -1;
    }
    try {
        int count;
        if (r.paletteToLp) {
            count = paletteLine(r, line);
            if (count < 0)
                return count;
        } else {
            if (r.imageType != TIFFRD_TYPE_LINEART && r.imageType != TIFFRD_TYPE_HC) {
                reportError(r, __LINE__, "LP asked but no LP format");
                return -1;
            }
            if (!r.lineArtStarted && !startLineArt(r))
                return -1;
            const bool complemented = r.inverted && isBilevel(r);
            const int offset = complemented ? 1 : 0;
            count = isTiled(r) ? tiledLine(r, line, offset) : stripLine(r, line, offset);
            if (count < 0 || r.error)
                return count < 0 ? count : -1;
            if (complemented)
                count = complement(line, count, static_cast<int>(r.imageWidth));
            ++r.line;
        }
        if (r.verbosity >= 4)
            reportMessage(r, "line %ld : transitions=%ld", static_cast<long>(r.line - 1), static_cast<long>(count));
        return count;
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for read_buf");
        return -1;
    }
}

int TIFFRD_palette_to_lp(TIFFRD_Reader* reader, int* type)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    const bool wasOn = r.paletteToLp;
    r.paletteToLp = false;
    if (type)
        *type = r.imageType;
    if (r.imageType == TIFFRD_TYPE_CONTONE && r.photometric == 3) {
        r.paletteToLp = true;
        r.activeLow = r.lpLowValue;
        r.activeHigh = r.lpHighValue;
        rebuildSampleTable(r);
        r.colourCount = 256;
        const uint64_t capacity = 2ull * r.imageWidth + 10;
        r.transitionCapacity = capacity > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(capacity);
        const std::string text = NumberText::format(
            "  Palette CT --> LP : %ld lin x %ld pix, %2.1lf x %2.1lf %s", static_cast<long>(r.imageLength),
            static_cast<long>(r.imageWidth), r.xResolution, r.yResolution, r.resolutionUnit == 3 ? "p/cm" : "p/inch");
        reportMessage(r, "%s", text.c_str());
        if (type)
            *type = TIFFRD_TYPE_LINEART;
    } else if (wasOn) {
        r.activeLow = r.ctLowValue;
        r.activeHigh = r.ctHighValue;
        rebuildSampleTable(r);
    }
    return 0;
}

int TIFFRD_get_ink_set(TIFFRD_Reader* reader, int* count, char*** names, int* isCMYK)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    if (r.paletteToLp) {
        if (count)
            *count = 4;
        if (names)
            *names = nullptr;
        if (isCMYK)
            *isCMYK = 1;
        return 0;
    }
    const bool cmyk = cmykCheck(r);
    r.inkNamePointers.assign(static_cast<size_t>(r.inkCount) + 1, nullptr);
    for (int c = 0; c < r.inkCount; ++c) {
        const int ink = r.inkOrder[static_cast<size_t>(c)];
        if (ink >= 0 && ink < kMaxInks)
            r.inkNamePointers[static_cast<size_t>(c)] = &r.inkNames[static_cast<size_t>(ink)][0];
    }
    r.inkSetGiven = true;
    if (count)
        *count = r.inkCount;
    if (names)
        *names = r.inkNamePointers.data();
    if (isCMYK)
        *isCMYK = cmyk ? 1 : 0;
    return 0;
}

}  // extern "C"
