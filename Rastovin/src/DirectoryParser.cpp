// Parsing one image file directory: the raw tag list and the interpretation of known tags.
#include "ReaderState.h"

#include "TagTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace Reader {
namespace {

const char* typeName(uint16_t type, char* buffer, size_t size)
{
    switch (type) {
    case Byte: return "BYTE";
    case Ascii: return "ASCII";
    case Short: return "SHORT";
    case Long: return "LONG";
    case Rational: return "FRACT";
    default:
        std::snprintf(buffer, size, "unknown (%d)", type);
        return buffer;
    }
}

uint16_t normalisedType(uint16_t type)
{
    switch (type) {
    case 6:
    case 7: return Byte;
    case 8: return Short;
    case 9: return Long;
    case 10: return Rational;
    default: return type;
    }
}

// The values of an interpreted entry as 32-bit numbers (rationals give numerator, denominator).
std::vector<uint32_t> numbers(const TagItem& item)
{
    std::vector<uint32_t> out;
    if (item.type == Byte || item.type == Ascii) {
        out.assign(item.values.begin(), item.values.end());
    } else {
        out.resize(item.values.size() / 4);
        if (!out.empty())
            std::memcpy(out.data(), item.values.data(), out.size() * 4);
    }
    return out;
}

double rational(const std::vector<uint32_t>& v)
{
    if (v.empty())
        return 0.0;
    if (v.size() < 2 || v[1] == 0)
        return 0.0;  // a zero denominator gives no usable value
    return static_cast<double>(v[0]) / static_cast<double>(v[1]);
}

std::string text(const TagItem& item)
{
    std::string s(item.values.begin(), item.values.end());
    const auto nul = s.find('\0');
    if (nul != std::string::npos)
        s.resize(nul);
    return s;
}

void interpretInkNames(TIFFRD_Reader& r, const TagItem& item)
{
    static const char* const kLong[] = {"cyan", "magenta", "yellow", "black", "red", "green", "blue"};
    static const char* const kShort[] = {"C", "M", "Y", "K", "R", "G", "B"};
    std::vector<std::string> names;
    std::string current;
    auto finish = [&]() {
        if (!current.empty() && names.size() < static_cast<size_t>(kMaxInks)) {
            if (current.size() > static_cast<size_t>(kMaxInkNameLength))
                current.resize(static_cast<size_t>(kMaxInkNameLength));
            std::string lower = current;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (size_t i = 0; i < 7; ++i)
                if (lower == kLong[i])
                    current = kShort[i];
            names.push_back(current);
        }
        current.clear();
    };
    for (unsigned char c : item.values) {
        if (c == 0)
            finish();
        else
            current.push_back(static_cast<char>(c));
    }
    finish();
    std::vector<const char*> pointers;
    for (const auto& n : names)
        pointers.push_back(n.c_str());
    setInks(r, pointers.data(), static_cast<int>(pointers.size()));
    if (rgbCheck(r))
        r.photometric = 2;
    cmykCheck(r);
    singleInkCheck(r);
}

void interpretColorMap(TIFFRD_Reader& r, const std::vector<uint32_t>& v)
{
    // 16-bit values whose high bytes never change from one value to the next were written as
    // 8-bit values: their low bytes are taken.
    bool lowDiffers = false, highDiffers = false;
    for (size_t i = 1; i < v.size(); ++i) {
        lowDiffers |= (v[i] & 0xFF) != (v[i - 1] & 0xFF);
        highDiffers |= ((v[i] >> 8) & 0xFF) != ((v[i - 1] >> 8) & 0xFF);
    }
    const bool useLow = lowDiffers && !highDiffers;
    const size_t entries = v.size() / 3;
    // Entries the map lacks stay 0.
    r.colorMap.assign(3 * 256, 0);
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < entries && i < 256; ++i) {
            const uint32_t value = v[c * entries + i];
            r.colorMap[c * 256 + i] = static_cast<unsigned char>(useLow ? value & 0xFF : (value >> 8) & 0xFF);
        }
    r.paletteEntries = static_cast<int>(std::min<size_t>(entries, 0x7FFFFFFF));
    r.colorMapCmyk.assign(4 * (std::min<size_t>(entries, 65536) + 1), 0);
    r.hasColorMap = true;
}

// Interprets one valid entry; false stops the parse.
bool interpret(TIFFRD_Reader& r, uint16_t tag, TagItem& item)
{
    if (!readTagValues(r, tag, item))
        return true;  // the read error is reported; the tag keeps its default
    const std::vector<uint32_t> v = numbers(item);
    const uint32_t first = v.empty() ? 0 : v[0];
    switch (tag) {
    case 254:
        if (first & 8)
            r.finalPage = true;
        break;
    case 255:
        if (first == 32768)
            r.finalPage = true;
        break;
    case 256: r.imageWidth = first; break;
    case 257:
        r.imageLength = first;
        r.rowsPerStrip = first;
        break;
    case 258: r.bitsPerSample = first; break;
    case 259: r.compression = first; break;
    case 262: {
        r.photometric = first;
        static const char* const kK[] = {"K"};
        static const char* const kRgb[] = {"R", "G", "B"};
        static const char* const kCmyk[] = {"C", "M", "Y", "K"};
        if (first == 0 || first == 1) {
            r.inverted = first == 1;
            setInks(r, kK, 1);
        } else if (first == 2 || first == 3) {
            setInks(r, kRgb, 3);
            std::swap(r.dotLow, r.dotHigh);
        } else if (first == 5) {
            setInks(r, kCmyk, 4);
        }
        break;
    }
    case 266: r.fillOrder = first; break;
    case 269:
    case 270:
    case 271:
    case 272:
    case 305: {
        const std::string t = text(item);
        if (tag == 269) r.documentName = t, r.hasDocumentName = true;
        if (tag == 270) r.imageDescription = t, r.hasImageDescription = true;
        if (tag == 271) r.make = t;
        if (tag == 272) r.model = t;
        if (tag == 305) r.software = t;
        if (r.verbosity == 2)
            reportMessage(r, "%s", t.c_str());
        break;
    }
    case 273:
        r.stripOffsets = v;
        r.hasStripOffsets = true;
        break;
    case 274: r.orientation = first; break;
    case 277: r.samplesPerPixel = first; break;
    case 278:
        r.rowsPerStrip = (first < 1 || first > r.imageLength) ? r.imageLength : first;
        break;
    case 279:
        r.stripByteCounts = v;
        r.hasStripByteCounts = true;
        break;
    case 282: r.xResolution = rational(v); break;
    case 283: r.yResolution = rational(v); break;
    case 284: r.planar = first; break;
    case 285:
    case 306:
    case 33432:
    case 34016:
        if (r.verbosity == 2) {
            const char* label = tag == 285 ? "Pagename" : tag == 306 ? "Date-time" : tag == 33432 ? "Copyright" : "Site";
            reportMessage(r, "%s : %s", label, text(item).c_str());
        }
        break;
    case 286: r.xPosition = rational(v); break;
    case 287: r.yPosition = rational(v); break;
    case 292: r.t4Options = first; break;
    case 296: r.resolutionUnit = first; break;
    case 317:
        r.predictor = first;
        if (r.compression == 5 && first == 2)
            r.compression = TIFFXPD_LZW_DIFFERENCING;
        break;
    case 320: interpretColorMap(r, v); break;
    case 322: r.tileWidth = first; break;
    case 323: r.tileLength = first; break;
    case 324:
        r.tileOffsets = v;
        r.hasTileOffsets = true;
        break;
    case 325:
        r.tileByteCounts = v;
        r.hasTileByteCounts = true;
        break;
    case 332:
        if (first == 1) {
            static const char* const kCmyk[] = {"C", "M", "Y", "K"};
            setInks(r, kCmyk, 4);
            r.inkSetGiven = true;
        }
        break;
    case 333:
        if (!r.inkSetGiven)
            interpretInkNames(r, item);
        break;
    case 334:
        if (!r.inkSetGiven) {
            r.inkCount = static_cast<int>(std::min<uint32_t>(first, kMaxInks));
            singleInkCheck(r);
        }
        break;
    case 336:
        if (v.size() >= 2) {
            const bool exchanged = r.photometric == 2 || r.photometric == 3;
            r.dotLow = static_cast<int>(std::min<uint32_t>(exchanged ? v[1] : v[0], 65535));
            r.dotHigh = static_cast<int>(std::min<uint32_t>(exchanged ? v[0] : v[1], 65535));
        }
        rebuildSampleTable(r);
        break;
    case 338:
        if (item.count >= 64) {
            reportError(r, __LINE__, "too many extra samples");
            return false;
        }
        r.extraSamples = item.count;
        break;
    case 34017:
        if (rgbCheck(r))
            r.photometric = 2;
        cmykCheck(r);
        break;
    case 34019: r.rasterPadding = first; break;
    case 34022: {
        r.it8ColorTable = item.values;
        int count = 0;
        for (size_t at = 0; at + 20 <= r.it8ColorTable.size(); at += 20) {
            if (at > 0 && r.it8ColorTable[at + 1] <= r.it8ColorTable[at + 1 - 20])
                break;
            ++count;
        }
        r.colourCount = count;
        break;
    }
    case 34028: r.transparency = first; break;
    case 34032:
        r.inkCount = static_cast<int>(std::min<uint32_t>(item.count / 4, kMaxInks));
        singleInkCheck(r);
        break;
    default:
        break;
    }
    return true;
}

void resetDefaults(TIFFRD_Reader& r)
{
    r.tags.clear();
    r.xResolution = r.yResolution = 300.0;
    r.bitsPerSample = 1;
    r.samplesPerPixel = 1;
    r.imageWidth = r.imageLength = r.tileWidth = r.tileLength = r.rowsPerStrip = 300;
    r.resolutionUnit = 2;
    r.planar = 1;
    r.compression = 1;
    r.photometric = 0;
    r.fillOrder = 1;
    r.orientation = 1;
    r.predictor = 1;
    r.t4Options = 0;
    r.extraSamples = 0;
    r.transparency = 0;
    r.xPosition = r.yPosition = 0.0;
    r.rasterPadding = 0;
    r.dotLow = 0;
    r.dotHigh = 255;
    r.inverted = false;
    r.finalPage = false;
    r.imageType = TIFFRD_TYPE_NONE;
    static const char* const kK[] = {"K"};
    setInks(r, kK, 1);
    r.cmykFound = false;
    r.colourCount = 0;
    r.inkSetGiven = false;
    r.line = 0;
    r.stripIndex = 0;
    r.tileRow = r.tileColumn = 0;
    r.tilesAcross = r.tilesDown = r.tileRows = 0;
    r.activeLow = r.ctLowValue;
    r.activeHigh = r.ctHighValue;
    rebuildSampleTable(r);
    r.colorMap.clear();
    r.colorMapCmyk.clear();
    r.it8ColorTable.clear();
    r.paletteEntries = 0;
    r.paletteToLp = false;
    r.largestPaletteIndex = -1;
    r.colourTable.clear();
    r.transparencyTable.clear();
    r.hcTableStarted = false;
    r.inkNamePointers.clear();
    r.hasColorMap = false;
    r.stripOffsets.clear();
    r.stripByteCounts.clear();
    r.tileOffsets.clear();
    r.tileByteCounts.clear();
    r.hasStripOffsets = r.hasStripByteCounts = r.hasTileOffsets = r.hasTileByteCounts = false;
    r.documentName.clear();
    r.imageDescription.clear();
    r.make.clear();
    r.model.clear();
    r.software.clear();
    r.hasDocumentName = r.hasImageDescription = false;
}

// Directory entries read in one request.
constexpr uint32_t kEntriesAtOnce = 64;

// Reads the next entry into the tag list; false when none is left.
bool nextEntry(TIFFRD_Reader& r, bool& stop)
{
    if (r.entriesLeft == 0)
        return false;
    const uint64_t at = r.entryPosition;
    // The entries are read kEntriesAtOnce at a time, each taken from the bytes read; the last
    // ones with the pointer to the next directory after them.
    if (at < r.entryChunkStart || at + 12 > r.entryChunkStart + r.entryChunk.size()) {
        if (!seekTo(r, at)) {
            reportError(r, __LINE__, "seek error : directory entry at %llu",
                        static_cast<unsigned long long>(at));
            r.entriesLeft = 0;
            return false;
        }
        const bool last = r.entriesLeft <= kEntriesAtOnce;
        r.entryChunk.resize(12 * static_cast<size_t>(std::min(r.entriesLeft, kEntriesAtOnce)) +
                            (last ? 4 : 0));
        r.entryChunk.resize(static_cast<size_t>(readUpTo(r, r.entryChunk.data(), r.entryChunk.size())));
        r.entryChunkStart = at;
    }
    // An entry count beyond the file ends the walk at the first entry that cannot be read.
    unsigned char raw[12];
    if (at + 12 > r.entryChunkStart + r.entryChunk.size()) {
        reportError(r, __LINE__, "read error : read_short");
        r.entriesLeft = 0;
        return false;
    }
    std::memcpy(raw, r.entryChunk.data() + (at - r.entryChunkStart), sizeof raw);
    const uint16_t tag = static_cast<uint16_t>(swap16(r, raw));
    const uint16_t rawType = static_cast<uint16_t>(swap16(r, raw + 2));
    const uint32_t count = swap32(r, raw + 4);
    r.entryPosition += 12;
    --r.entriesLeft;

    const KnownTag& known = knownTag(tag);
    const bool invalid = known.tag == 0 || (count == 0 && rawType != Ascii)
                         || (known.count != 0 && count != known.count) || rawType < 1 || rawType > 10;
    const uint16_t type = normalisedType(rawType);
    char name[32];
    if (invalid && r.verbosity >= 3)
        reportMessage(r, "TAG %u - INVALID : type=%s, count=%d", static_cast<unsigned>(tag),
                      typeName(type, name, sizeof name), static_cast<int>(count));

    const bool inEntry = ((type == Byte || type == Ascii) && count < 5) || (type == Short && count < 3)
                         || (type == Long && count < 2);
    const uint32_t position = inEntry ? static_cast<uint32_t>(at + 8) : swap32(r, raw + 8);

    TagItem& item = r.tags[tag];
    const bool firstOfTag = !item.hasPosition;
    if (firstOfTag) {
        item.type = type;
        item.count = count;
        item.position = position;
        item.hasPosition = true;
        item.inEntry = inEntry;
        std::memcpy(item.entryBytes, raw + 8, sizeof item.entryBytes);
    }
    if (invalid || !firstOfTag)
        return true;
    if (r.verbosity >= 3) {
        reportMessage(r, "TAG %u - %s : type=%s, count=%ud", static_cast<unsigned>(tag), known.name,
                      typeName(type, name, sizeof name), static_cast<unsigned>(count));
        if (count > 0)
            readTagValues(r, tag, item);
    }
    if (count > 0 && !interpret(r, tag, item))
        stop = true;
    return true;
}

void setUpTiles(TIFFRD_Reader& r, bool& failed)
{
    if (r.hasStripByteCounts || !r.hasTileOffsets || !r.hasTileByteCounts)
        return;
    if (r.tileWidth == 0 || r.tileLength == 0) {
        reportError(r, __LINE__, "Invalid tile size %u x %u", r.tileWidth, r.tileLength);
        failed = true;
        return;
    }
    const uint64_t across = (static_cast<uint64_t>(r.imageWidth) + r.tileWidth - 1) / r.tileWidth;
    const uint64_t down = (static_cast<uint64_t>(r.imageLength) + r.tileLength - 1) / r.tileLength;
    if (across > static_cast<uint64_t>(kMaxTileColumns)) {
        reportError(r, __LINE__, "Max. number of TilesAcross exceeded!!");
        failed = true;
        return;
    }
    r.tilesAcross = static_cast<uint32_t>(across);
    r.tilesDown = static_cast<uint32_t>(down);
    r.tileRows = across > 0 ? static_cast<uint32_t>(r.tileOffsets.size() / across) : 0;
    reportMessage(r, "Tiled Image (%d tiles across x %d tiles down)", static_cast<int>(r.tilesAcross),
                  static_cast<int>(r.tilesDown));
}

}  // namespace

int parseDirectory(TIFFRD_Reader& r)
{
    resetDefaults(r);
    releaseImage(r);
    if (!seekTo(r, r.nextDirectoryPointer)) {
        reportError(r, __LINE__, "seek error : directory pointer at %llu",
                    static_cast<unsigned long long>(r.nextDirectoryPointer));
        return 0;
    }
    const uint32_t offset = read32(r);
    if (offset == 0)
        return 0;
    // A chain that comes back to a directory it has read ends there.
    if (!r.seenDirectories.insert(offset).second)
        return 0;
    if (!seekTo(r, offset)) {
        reportError(r, __LINE__, "seek error : directory at %u", offset);
        return 0;
    }
    const uint32_t count = read16(r);
    r.entryChunk.clear();
    r.entryPosition = static_cast<uint64_t>(offset) + 2;
    r.entriesLeft = count;
    r.nextDirectoryPointer = static_cast<uint64_t>(offset) + 2 + 12ull * count;

    bool stop = false;
    try {
        while (!stop && nextEntry(r, stop)) {
        }
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for new tiff_tag_list item");
        return -1;
    }
    if (stop)
        return -1;
    if (r.photometric == 3)
        r.paletteEntries = r.bitsPerSample < 31 ? (1 << r.bitsPerSample) : 0x7FFFFFFF;
    bool failed = false;
    setUpTiles(r, failed);
    return failed ? -1 : 1;
}

void releaseImage(TIFFRD_Reader& r)
{
    for (auto& column : r.columns)
        if (column.state)
            TIFFXPD_end(column.state);
    r.columns.clear();
    r.lineBuffer.clear();
    r.chunkBuffer.clear();
    // The block read ahead holds data in the fill order of this directory.
    r.readAheadHandle = -1;
    r.chunkLines = r.chunkNext = 0;
    r.currentLine = nullptr;
    r.ctStarted = false;
    r.lineArtStarted = false;
    r.columnScratch.clear();
}

}  // namespace Reader
