// Strip and tile input of the expansion states: the refill step that hands them the bytes of
// the current strip or of the current tile of a column.
#include "ReaderState.h"

#include "ExpandState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Reader {

bool isTiled(const TIFFRD_Reader& r)
{
    return r.hasTileOffsets && r.hasTileByteCounts && !r.hasStripByteCounts;
}

namespace {

// The bits of every byte of a word reversed: halves, pairs and single bits swapped in turn.
uint64_t reverseBytesOf(uint64_t w)
{
    w = ((w & 0xF0F0F0F0F0F0F0F0ull) >> 4) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
    w = ((w & 0xCCCCCCCCCCCCCCCCull) >> 2) | ((w & 0x3333333333333333ull) << 2);
    w = ((w & 0xAAAAAAAAAAAAAAAAull) >> 1) | ((w & 0x5555555555555555ull) << 1);
    return w;
}

}  // namespace

void bitReverse(unsigned char* bytes, size_t count)
{
    // Eight bytes at a time, the rest one by one.
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        word = reverseBytesOf(word);
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(reverseBytesOf(bytes[i]));
}

uint64_t stripBytes(const TIFFRD_Reader& r, size_t strip, uint64_t lineBytes)
{
    if (strip >= r.stripByteCounts.size())
        return 0;
    const uint64_t count = r.stripByteCounts[strip];
    if (r.compression != 1 || r.stripOffsets.size() != 1 || isTiled(r))
        return count;
    return std::max<uint64_t>(count, uint64_t{r.imageLength} * lineBytes);
}

void reportStripEnded(TIFFRD_Reader& r, size_t strip, uint64_t line)
{
    reportError(r, __LINE__, "Strip %llu of %s ends within line %llu", static_cast<unsigned long long>(strip),
                r.fileName.c_str(), static_cast<unsigned long long>(line));
}

void startBlock(TIFFRD_Reader& r, TIFFXPD_State* state)
{
    if (!state)
        return;
    TIFFXPD_reset(state);
    const bool tiled = isTiled(r);
    state->sourceName = r.fileName.c_str();
    state->sourceUnit = tiled ? "Tile" : "Strip";
    state->sourceIndex = tiled ? uint64_t{r.tileRow} * r.tilesAcross + r.tileColumn : r.stripIndex;
    state->sourceFirstLine = tiled ? uint64_t{r.tileRow} * r.tileLength : uint64_t{r.stripIndex} * r.rowsPerStrip;
}

// Hands the expansion state the next block of the current strip (or tile of this column);
// TIFFXPD_END_OF_DATA once it is exhausted.
int refillColumn(int*, TIFFXPD_State* state)
{
    TIFFRD_Reader* reader = currentReader();
    if (!reader || reader->columns.empty()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return TIFFXPD_END_OF_DATA;
    }
    TIFFRD_Reader& r = *reader;
    const size_t columnIndex = isTiled(r) ? r.tileColumn : 0;
    if (columnIndex >= r.columns.size()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return TIFFXPD_END_OF_DATA;
    }
    Column& column = r.columns[columnIndex];
    uint64_t offset = 0, byteCount = 0;
    if (isTiled(r)) {
        const uint64_t tile = static_cast<uint64_t>(r.tileRow) * r.tilesAcross + columnIndex;
        if (tile < r.tileOffsets.size() && tile < r.tileByteCounts.size())
            offset = r.tileOffsets[tile], byteCount = r.tileByteCounts[tile];
    } else if (r.stripIndex < r.stripOffsets.size() && r.stripIndex < r.stripByteCounts.size()) {
        offset = r.stripOffsets[r.stripIndex];
        // Uncompressed lines here are line art: one bit per pixel.
        byteCount = stripBytes(r, r.stripIndex, (uint64_t{r.imageWidth} + 7) / 8);
    }
    const uint64_t remaining = byteCount > column.consumed ? byteCount - column.consumed : 0;
    if (remaining == 0 || column.buffer.empty()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return TIFFXPD_END_OF_DATA;
    }
    const uint64_t n = std::min<uint64_t>(remaining, column.buffer.size());
    // Strips come from the block read ahead; tiles of several columns, read in turn from far
    // apart, each through its column's buffer.
    const unsigned char* block = column.buffer.data();
    uint64_t got = 0;
    if (isTiled(r)) {
        got = seekTo(r, offset + column.consumed) && readExact(r, column.buffer.data(), n) ? n : 0;
        if (got == n && r.fillOrder == 2)
            bitReverse(column.buffer.data(), static_cast<size_t>(n));
    } else {
        block = stripBytesAt(r, offset + column.consumed, n, got);
    }
    if (got != n) {
        reportError(r, __LINE__, "read error : read_a_byte LP-mode");
        // Handed out as an exhausted strip from now on.
        column.consumed = byteCount;
        TIFFXPD_set_input(state, nullptr, 0);
        return TIFFXPD_END_OF_DATA;
    }
    column.consumed += n;
    TIFFXPD_set_input(state, block + 1, static_cast<int>(n - 1));
    return block[0];
}

}  // namespace Reader
