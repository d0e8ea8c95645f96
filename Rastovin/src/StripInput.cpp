// Strip and tile input of the expansion states: the refill step that hands them the bytes of
// the current strip or of the current tile of a column.
#include "ReaderState.h"

#include <algorithm>

namespace Reader {

bool isTiled(const TIFFRD_Reader& r)
{
    return r.hasTileOffsets && r.hasTileByteCounts && !r.hasStripByteCounts;
}

namespace {

struct ReversedBytes {
    unsigned char of[256];
    ReversedBytes()
    {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned b = i;
            b = ((b & 0xF0) >> 4) | ((b & 0x0F) << 4);
            b = ((b & 0xCC) >> 2) | ((b & 0x33) << 2);
            b = ((b & 0xAA) >> 1) | ((b & 0x55) << 1);
            of[i] = static_cast<unsigned char>(b);
        }
    }
};

const ReversedBytes kReversed;

}  // namespace

void bitReverse(unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[i] = kReversed.of[bytes[i]];
}

// Hands the expansion state the next block of the current strip (or tile of this column);
// zero bytes once it is exhausted.
int refillColumn(int*, TIFFXPD_State* state)
{
    TIFFRD_Reader* reader = currentReader();
    if (!reader || reader->columns.empty()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return 0;
    }
    TIFFRD_Reader& r = *reader;
    const size_t columnIndex = isTiled(r) ? r.tileColumn : 0;
    if (columnIndex >= r.columns.size()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return 0;
    }
    Column& column = r.columns[columnIndex];
    uint64_t offset = 0, byteCount = 0;
    if (isTiled(r)) {
        const uint64_t tile = static_cast<uint64_t>(r.tileRow) * r.tilesAcross + columnIndex;
        if (tile < r.tileOffsets.size() && tile < r.tileByteCounts.size())
            offset = r.tileOffsets[tile], byteCount = r.tileByteCounts[tile];
    } else if (r.stripIndex < r.stripOffsets.size() && r.stripIndex < r.stripByteCounts.size()) {
        offset = r.stripOffsets[r.stripIndex];
        byteCount = r.stripByteCounts[r.stripIndex];
    }
    const uint64_t remaining = byteCount > column.consumed ? byteCount - column.consumed : 0;
    if (remaining == 0 || column.buffer.empty()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return 0;
    }
    const uint64_t n = std::min<uint64_t>(remaining, column.buffer.size());
    if (!seekTo(r, offset + column.consumed) || !readExact(r, column.buffer.data(), n)) {
        reportError(r, __LINE__, "read error : read_a_byte LP-mode");
        // Handed out as an exhausted strip from now on.
        column.consumed = byteCount;
        TIFFXPD_set_input(state, nullptr, 0);
        return 0;
    }
    if (r.fillOrder == 2)
        bitReverse(column.buffer.data(), static_cast<size_t>(n));
    column.consumed += n;
    TIFFXPD_set_input(state, column.buffer.data() + 1, static_cast<int>(n - 1));
    return column.buffer[0];
}

}  // namespace Reader
