// The reader of one open TIFF file: callbacks, directory state, interpreted tags, the raw tag
// list and the line state; and the helpers its parts share.
#pragma once

#include <Rastovin/TiffExpand.h>
#include <Rastovin/TiffRead.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct tifcol;

namespace Reader {

constexpr const char* kReaderModule = "tiffread";
constexpr int kMaxInks = 64;
constexpr int kMaxInkNameLength = 79;
constexpr int kMaxTileColumns = 1024;
constexpr int kDefaultReadBufferSize = 98304;

// TIFF field types after normalisation.
enum FieldType : uint16_t { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5 };

// One tag number seen in the current directory; the first entry of a tag wins.
struct TagItem {
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t position = 0;
    bool hasPosition = false;
    bool cached = false;
    // Values of up to 4 bytes lie in the entry itself: its last 4 bytes, kept as read.
    bool inEntry = false;
    unsigned char entryBytes[4] = {};
    std::vector<unsigned char> values;  // in memory form: see TIFFRD_get_tagtype_size
};

// Makes the elements of a vector without setting them, for buffers that reads fill before
// anything reads them: no pass over the memory when it is made, no page touched that no read
// reaches.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Args> void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};
using ReadBuffer = std::vector<unsigned char, UnsetAllocator<unsigned char>>;

// Read buffer, consumed bytes and expansion state of one tile column (column 0 for strips).
struct Column {
    ReadBuffer buffer;
    uint64_t consumed = 0;
    TIFFXPD_State* state = nullptr;
};

}  // namespace Reader

struct TIFFRD_Reader {
    std::string fileName;
    std::string fileNameNoType;

    int (*openFile)(const char*, int, int) = nullptr;
    int (*seekFile)(int, int, int) = nullptr;
    int (*readFile)(int, void*, int) = nullptr;
    int (*closeFile)(int) = nullptr;
    void (*messageCallback)(void*, void*, const char*) = nullptr;
    void (*errorCallback)(void*, void*, const char*, int, const char*) = nullptr;
    void* userData = nullptr;
    int ctLowValue = 0, ctHighValue = 255, lpLowValue = 0, lpHighValue = 255;
    int invert = 0;
    int verbosity = 0;
    int readBufferSize = Reader::kDefaultReadBufferSize;

    // Colour options, kept for the colour conversion of RGB lines.
    int colorOption = 0;
    std::string colorNames[3] = {"scan", "", ""};
    int colorOption5 = 5, colorOption6 = 1;
    bool colorOn = false;
    std::string profileName;

    int handle = -1;
    int64_t fileSize = -1; // found at the first need (Reader::fileSize)
    // The file position after the last seek and the reads since (-1 when not known), and the
    // furthest position a read reached.
    int64_t position = -1;
    uint64_t readEnd = 0;
    // Strip data read ahead (Reader::stripBytesAt): the bytes of the file from readAheadStart
    // of the file open as readAheadHandle; short when the read gave fewer than asked.
    Reader::ReadBuffer readAhead;
    uint64_t readAheadStart = 0, readAheadFill = 0;
    int readAheadHandle = -1;
    bool readAheadShort = false;
    bool error = false;
    bool bigEndian = false;
    bool inverted = false;
    bool finalPage = false;

    // Directory walk.
    uint64_t entryPosition = 0;
    // Entries of the directory read ahead, from entryChunkStart on.
    std::vector<unsigned char> entryChunk;
    uint64_t entryChunkStart = 0;
    uint32_t entriesLeft = 0;
    uint64_t nextDirectoryPointer = 4;

    // Interpreted tags.
    uint32_t imageWidth = 300, imageLength = 300, bitsPerSample = 1, samplesPerPixel = 1;
    uint32_t rowsPerStrip = 300, compression = 1, photometric = 0, fillOrder = 1;
    uint32_t planar = 1, resolutionUnit = 2, orientation = 1, tileWidth = 300, tileLength = 300;
    uint32_t predictor = 1, rasterPadding = 0, transparency = 0, t4Options = 0;
    uint32_t extraSamples = 0;
    double xResolution = 300.0, yResolution = 300.0, xPosition = 0.0, yPosition = 0.0;
    int dotLow = 0, dotHigh = 255;
    std::string documentName, imageDescription, make, model, software;
    bool hasDocumentName = false, hasImageDescription = false;

    std::array<std::string, Reader::kMaxInks> inkNames;
    int inkCount = 1;
    std::array<int, Reader::kMaxInks> inkOrder{};
    bool cmykFound = false;
    bool inkSetGiven = false;
    int colourCount = 0;

    // Sample mapping and its active output values; its kind lets the lines skip the lookup.
    std::array<unsigned char, 256> table{};
    int tableKind = 0; // Reader::TableKind
    int activeLow = 0, activeHigh = 255;

    std::vector<unsigned char> colorMap;  // 3 planes of 256 entries, 8-bit
    int paletteEntries = 0;
    std::vector<unsigned char> colorMapCmyk;
    std::vector<unsigned char> it8ColorTable;

    std::vector<uint32_t> stripOffsets, stripByteCounts, tileOffsets, tileByteCounts;
    bool hasStripOffsets = false, hasStripByteCounts = false;
    bool hasTileOffsets = false, hasTileByteCounts = false;
    bool hasColorMap = false;
    uint32_t tilesAcross = 0, tilesDown = 0, tileRows = 0, tileRow = 0, tileColumn = 0;
    int imageType = TIFFRD_TYPE_NONE;
    int transitionCapacity = 0;

    // Line state.
    uint32_t line = 0;
    size_t stripIndex = 0;
    bool ctStarted = false;
    std::vector<unsigned char> lineBuffer;
    // The current line of layouts 1 and 32768: in the line buffer, in the chunk of uncompressed
    // lines taken at once (chunk) or of LZW lines decoded at once (chunkBuffer); chunkLines lines
    // of which chunkNext is next.
    const unsigned char* currentLine = nullptr;
    std::vector<unsigned char> chunkBuffer;
    uint32_t chunkLines = 0, chunkNext = 0;
    uint64_t stripPosition = 0; // of the next uncompressed chunk in the file
    const unsigned char* chunk = nullptr; // the uncompressed lines taken last, in the block read ahead
    uint64_t lineLength = 0;
    uint64_t sampleStep = 1, channelStep = 1;
    uint32_t pad = 0, layout = 1;
    size_t stripsPerPlane = 0;
    std::vector<Reader::Column> columns;

    std::map<uint16_t, Reader::TagItem> tags;

    // Line art, palettes and final pages.
    bool lineArtStarted = false;
    bool paletteToLp = false;
    int largestPaletteIndex = -1;
    std::vector<int> columnScratch;
    std::vector<unsigned char> colourTable, transparencyTable;
    bool hcTableStarted = false;
    std::vector<char*> inkNamePointers;
    bool fpLineArtGiven = false, fpContoneGiven = false;
    std::set<uint32_t> seenDirectories;

    // Colour conversion of contone lines, made at the first line that needs it.
    tifcol* transform = nullptr;
    bool transformMade = false;
    std::vector<unsigned char> colourPlanes;
};

namespace Reader {

// The reader the library works on; set by every call that takes one.
TIFFRD_Reader*& currentReader();

// Reports: errors set the error flag for good.
void reportError(TIFFRD_Reader& r, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
void reportMessage(TIFFRD_Reader& r, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Answers a call on a reader in error ("Unable to proceed"); true when refused.
bool refuseInError(TIFFRD_Reader& r, int line);
// The start of a call on reader: makes it the current one; false when there is none or it is
// refused for being in error.
bool enterCall(TIFFRD_Reader* reader, int line);

// File input through the callbacks; positions are checked against what the callbacks take.
bool seekTo(TIFFRD_Reader& r, uint64_t position);
// Reads up to count bytes (several callback reads when they come short); the number read, fewer
// at the end of the file or on a failed read.
uint64_t readUpTo(TIFFRD_Reader& r, void* buffer, uint64_t count);
// Reads exactly count bytes.
bool readExact(TIFFRD_Reader& r, void* buffer, uint64_t count);
// Up to count bytes of the strip data of the file from position, bit-reversed for FillOrder 2,
// in the block read ahead; their number in got (fewer at the end of the file or on a failed
// read), valid until the next call. A block of at least 256 KiB is read at once, so that strips
// that follow each other in the file (one line each, as many writers make them) cost one read per
// block instead of a seek and a read each; a request that runs on past the block's end keeps the
// block's bytes from position on and reads on without a seek while the file is where the block's
// read left it (TIFFRD_Reader::position).
const unsigned char* stripBytesAt(TIFFRD_Reader& r, uint64_t position, uint64_t count, uint64_t& got);
uint32_t read16(TIFFRD_Reader& r);
uint32_t read32(TIFFRD_Reader& r);
uint32_t swap16(TIFFRD_Reader& r, const unsigned char* bytes);
// The size of the file as far as the callbacks reach, found by probing once; the position is kept.
uint64_t fileSize(TIFFRD_Reader& r);

// The most bytes one byte of a compressed strip expands to (1 for uncompressed data).
uint64_t expansionLimit(uint32_t compression);
// The most bytes any one strip or tile of the image holds within the file: its byte count cut
// at the file's end, or for uncompressed lines (read on from the offset) all up to the end.
uint64_t largestBlock(TIFFRD_Reader& r, bool uncompressed);
// Whether one line of lineBytes can come out of the image's strips or tiles at all: buffers of
// a line are allocated only then. False (reported) when no block can hold it.
bool lineFitsData(TIFFRD_Reader& r, uint64_t lineBytes, bool uncompressed);
uint32_t swap32(TIFFRD_Reader& r, const unsigned char* bytes);

// Directory parsing (first directory at opening, further ones for final pages).
int parseDirectory(TIFFRD_Reader& r);
// Reads the values of a tag item into its cache (once); false on a read failure.
bool readTagValues(TIFFRD_Reader& r, uint16_t tag, TagItem& item);
uint32_t elementSize(uint16_t type);

// The ink checks on the current ink names.
bool rgbCheck(TIFFRD_Reader& r);
bool cmykCheck(TIFFRD_Reader& r);
void singleInkCheck(TIFFRD_Reader& r);
void setInks(TIFFRD_Reader& r, const char* const* names, int count);

// Rebuilds the 256-entry sample mapping table from DotRange and the active output values.
void rebuildSampleTable(TIFFRD_Reader& r);
enum TableKind { GeneralTable = 0, IdentityTable = 1, InvertingTable = 2 };
// Maps count samples through the table: src and dst advance by their steps.
void mapSamples(const TIFFRD_Reader& r, const unsigned char* src, size_t srcStep, unsigned char* dst, size_t dstStep,
                size_t count);

// Strip and tile input: a tiled image has tile offsets and counts and no strip counts.
bool isTiled(const TIFFRD_Reader& r);
// Reverses the bit order of every byte (FillOrder 2).
void bitReverse(unsigned char* bytes, size_t count);
// The bytes strip holds: its byte count, but for the one strip of an uncompressed image at least
// what its lines of lineBytes need (libtiff too takes such a short count for a wrong one and
// reads the lines on from the offset).
uint64_t stripBytes(const TIFFRD_Reader& r, size_t strip, uint64_t lineBytes);
// Reports a strip whose data ends before line (of the image) is complete.
void reportStripEnded(TIFFRD_Reader& r, size_t strip, uint64_t line);
// Starts an expansion state on the current strip (or the current tile of column tileColumn),
// which it names in its reports.
void startBlock(TIFFRD_Reader& r, TIFFXPD_State* state);
// Refill step of the expansion states: the current strip, or the current tile of column
// tileColumn.
int refillColumn(int* count, TIFFXPD_State* state);
// Reads the next contone line of layouts 1 and 32768 into the line buffer (starting the
// contone path at the first line); false after a reported failure.
bool readContoneIntoBuffer(TIFFRD_Reader& r);
// The image type of the current directory (reports unsupported sample sizes).
int imageTypeOf(TIFFRD_Reader& r);
// Makes the reader describe the directory just parsed, as opening does for the first one: its
// inversion, image type, data location and line-art output values, with the checks of opening.
void describeImage(TIFFRD_Reader& r);
// Flags, resolution, sizes and creator text shared by the contone and line-art headers.
void writeSharedHeader(TIFFRD_Reader& r, unsigned char* bytes);
void putHeader16(unsigned char* bytes, int offset, uint32_t value);
void putHeader32(unsigned char* bytes, int offset, uint32_t value);

// A colour transform with the reader's colour options over pixels of channels inputs between
// low and high; palette transforms fall back to the built-in "calib_crom" link when colour
// conversion is off. Reports go to the error callback without stopping the reader.
tifcol* makeTransform(TIFFRD_Reader& r, int pixels, int channels, int low, int high, bool palette);

// Frees the expansion states, buffers and tables of the reader (not the reader).
void releaseImage(TIFFRD_Reader& r);

}  // namespace Reader
