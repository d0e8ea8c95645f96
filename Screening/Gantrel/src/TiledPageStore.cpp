// The tiled page store: bands of 32 rows cut into tiles (turned tiles transposed) when put,
// rebuilt a band or a tile column at a time when taken out.
#include "TiledPageStore.h"

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kZoneSize = 131056;
constexpr std::uintptr_t kFull = 1;

struct Module {
    TLP_Allocator allocator{};
    cdl_zone* control = nullptr;
    cdl_zone* tables = nullptr;
    unsigned char reverse[256]{};
    bool ready = false;
};
Module g_module;

std::uint32_t ReverseWord(std::uint32_t v)
{
    const unsigned char* r = g_module.reverse;
    return static_cast<std::uint32_t>(r[v & 0xFF]) << 24 | static_cast<std::uint32_t>(r[v >> 8 & 0xFF]) << 16 |
           static_cast<std::uint32_t>(r[v >> 16 & 0xFF]) << 8 | r[v >> 24];
}

// Reverses the first n pixels of an LSB-first row, the result starting at pixel 0.
void MirrorRow(std::uint32_t* row, int n)
{
    const int words = (n + 31) / 32;
    for (int i = 0; i < words / 2; ++i) {
        const std::uint32_t a = ReverseWord(row[i]);
        row[i] = ReverseWord(row[words - 1 - i]);
        row[words - 1 - i] = a;
    }
    if (words % 2 == 1)
        row[words / 2] = ReverseWord(row[words / 2]);
    const int shift = (32 - n % 32) % 32;
    if (shift != 0)
        for (int i = 0; i < words; ++i)
            row[i] = (row[i] >> shift) | ((i + 1 < words ? row[i + 1] : 0u) << (32 - shift));
}

// Transposes a 32 x 32 block in place: bit c of word r goes to bit r of word c.
void Transpose(std::uint32_t* a)
{
    std::uint32_t m = 0x0000FFFFu;
    for (int j = 16; j != 0; j >>= 1, m ^= m << j)
        for (int k = 0; k < 32; k = (k + j + 1) & ~j) {
            const std::uint32_t t = ((a[k] >> j) ^ a[k + j]) & m;
            a[k] ^= t << j;
            a[k + j] ^= t;
        }
}

} // namespace

struct TLP_Page {
    int rows = 0;    // H, input rows
    int columns = 0; // W, input columns
    int rotation = 0;
    bool mirror = false;
    int tileRows = 0;    // input bands
    int tileColumns = 0; // input tile columns
    int wordsPerRow = 0;
    int nextRow = 0;
    std::uint32_t bandMask = 0;
    std::uintptr_t* table = nullptr; // tileRows x tileColumns entries
    std::size_t tableBytes = 0;
    cdl_zone* tiles = nullptr;
    std::uint32_t* chunk = nullptr;
    std::size_t chunkLeft = 0;
    std::size_t minitileWords = 0;
    std::vector<std::uint32_t> band;    // 32 input rows, LSB first
    std::vector<std::uint32_t> decoded; // rotations 0, 2: 32 rows; 1, 3: 32 columns of H pixels
    int decodedIndex = -1;
    std::vector<std::uint32_t> out;
    std::uint32_t block[32]{};
};

namespace {

// Stores block (32 words; mask of the rows put) as tile (band, column).
bool StoreTile(TLP_Page* p, int band, int column, const std::uint32_t* block, std::uint32_t putRows)
{
    std::uint32_t mask = 0;
    bool full = putRows == ~0u;
    for (int r = 0; r < 32; ++r) {
        if (block[r] != 0)
            mask |= 1u << r;
        full = full && block[r] == ~0u;
    }
    std::uintptr_t& entry = p->table[static_cast<std::size_t>(band) * p->tileColumns + column];
    if (mask == 0) {
        entry = 0;
        return true;
    }
    if (full) {
        entry = kFull;
        return true;
    }
    const int count = __builtin_popcount(mask);
    // Minitiles are carved from zone blocks of the zone size: one zone call per block.
    const std::size_t need = static_cast<std::size_t>(count) + 1;
    if (p->chunkLeft < need) {
        p->chunk = static_cast<std::uint32_t*>(g_module.allocator.alloc(p->tiles, kZoneSize));
        if (p->chunk == nullptr)
            return false;
        p->chunkLeft = kZoneSize / sizeof(std::uint32_t);
    }
    std::uint32_t* words = p->chunk;
    p->chunk += need;
    p->chunkLeft -= need;
    words[0] = mask;
    for (int r = 0, k = 1; r < 32; ++r)
        if (block[r] != 0)
            words[k++] = block[r];
    p->minitileWords += static_cast<std::size_t>(count) + 1;
    entry = reinterpret_cast<std::uintptr_t>(words);
    return true;
}

void LoadTile(const TLP_Page* p, int band, int column, std::uint32_t* block)
{
    const std::uintptr_t entry = p->table[static_cast<std::size_t>(band) * p->tileColumns + column];
    if (entry == 0 || entry == kFull) {
        std::fill(block, block + 32, entry == 0 ? 0u : ~0u);
        return;
    }
    const auto* words = reinterpret_cast<const std::uint32_t*>(entry);
    const std::uint32_t mask = words[0];
    for (int r = 0, k = 1; r < 32; ++r)
        block[r] = (mask >> r & 1u) != 0 ? words[k++] : 0u;
}

// Cuts the band into tiles; turned pages store each tile transposed (a word per input column).
bool CloseBand(TLP_Page* p, int band)
{
    const bool turned = p->rotation == 1 || p->rotation == 3;
    for (int i = 0; i < p->tileColumns; ++i) {
        for (int r = 0; r < 32; ++r)
            p->block[r] = p->band[static_cast<std::size_t>(r) * p->wordsPerRow + i];
        const bool solid = std::all_of(p->block, p->block + 32, [](std::uint32_t w) { return w == ~0u; });
        if (turned && !solid)
            Transpose(p->block);
        if (!StoreTile(p, band, i, p->block, p->bandMask))
            return false;
    }
    p->bandMask = 0;
    std::fill(p->band.begin(), p->band.end(), 0u);
    return true;
}

} // namespace

int TLP_init(const void* /*settings*/, const TLP_Allocator* allocator, void (* /*messages*/)(const char*))
{
    if (allocator != nullptr)
        g_module.allocator = *allocator;
    else
        g_module.allocator = {cdl_zcreate, cdl_zdelete, cdl_zalloc, cdl_zfree, cdl_zreset};
    for (int b = 0; b < 256; ++b) {
        unsigned r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i))
                r |= 1u << (7 - i);
        g_module.reverse[b] = static_cast<unsigned char>(r);
    }
    if (g_module.control == nullptr)
        g_module.control = g_module.allocator.create(2, kZoneSize);
    if (g_module.tables == nullptr)
        g_module.tables = g_module.allocator.create(2, kZoneSize);
    g_module.ready = g_module.control != nullptr && g_module.tables != nullptr;
    return g_module.ready ? 1 : 0;
}

TLP_Context* TLP_alloc(int rows, int columns, int rotation, int mirror)
{
    if (!g_module.ready || rows <= 0 || columns <= 0 || rotation < 0 || rotation > 3)
        return nullptr;
    auto* context = new (std::nothrow) TLP_Context;
    auto* p = new (std::nothrow) TLP_Page;
    if (context == nullptr || p == nullptr) {
        delete context;
        delete p;
        return nullptr;
    }
    context->page = p;
    p->rows = rows;
    p->columns = columns;
    p->rotation = rotation;
    p->mirror = mirror != 0;
    p->tileRows = (rows + 31) / 32;
    p->tileColumns = (columns + 31) / 32;
    p->wordsPerRow = p->tileColumns;
    p->tableBytes = static_cast<std::size_t>(p->tileRows) * p->tileColumns * sizeof(std::uintptr_t);
    p->table = static_cast<std::uintptr_t*>(g_module.allocator.alloc(g_module.tables, p->tableBytes));
    p->tiles = g_module.allocator.create(2, kZoneSize);
    try {
        p->band.assign(static_cast<std::size_t>(32) * p->wordsPerRow + 1, 0u);
        const int outLength = (rotation == 1 || rotation == 3) ? rows : columns;
        p->out.assign(static_cast<std::size_t>((std::max(rows, columns) + 7) / 32 + 1), 0u);
        if (rotation == 1 || rotation == 3)
            p->decoded.assign(static_cast<std::size_t>(32) * p->tileRows, 0u);
        else
            p->decoded.assign(static_cast<std::size_t>(32) * p->wordsPerRow, 0u);
        (void)outLength;
    } catch (const std::bad_alloc&) {
        TLP_free(context);
        return nullptr;
    }
    if (p->table == nullptr || p->tiles == nullptr) {
        TLP_free(context);
        return nullptr;
    }
    std::memset(p->table, 0, p->tableBytes);
    context->row = p->band.data();
    return context;
}

int TLP_putrow(TLP_Context* context, int rowIsEmpty)
{
    TLP_Page* p = context->page;
    if (p->nextRow >= p->rows)
        return 1;
    const int y = p->nextRow;
    std::uint32_t* row = p->band.data() + static_cast<std::size_t>(y % 32) * p->wordsPerRow;
    if (rowIsEmpty) {
        std::fill(row, row + p->wordsPerRow, 0u);
    } else {
        p->bandMask |= 1u << (y % 32);
        for (int k = 0; k < p->wordsPerRow; ++k)
            row[k] = ReverseWord(row[k]);
        if (p->columns % 32 != 0)
            row[p->wordsPerRow - 1] &= (1u << (p->columns % 32)) - 1u;
        if (p->mirror)
            MirrorRow(row, p->columns);
    }
    ++p->nextRow;
    if ((y % 32 == 31 || p->nextRow == p->rows) && !CloseBand(p, y / 32))
        return 0;
    context->row = p->band.data() + static_cast<std::size_t>(p->nextRow % 32) * p->wordsPerRow;
    return 1;
}

int TLP_getrow(TLP_Context* context, int Y)
{
    TLP_Page* p = context->page;
    std::uint32_t* out = p->out.data();
    std::fill(p->out.begin(), p->out.end(), 0u);
    context->row = out;
    if (p->rotation == 0 || p->rotation == 2) {
        if (Y < 0 || Y >= p->rows)
            return 1;
        const int y = p->rotation == 0 ? Y : p->rows - 1 - Y;
        const int band = y / 32;
        if (band != p->decodedIndex) {
            for (int i = 0; i < p->tileColumns; ++i) {
                LoadTile(p, band, i, p->block);
                for (int r = 0; r < 32; ++r)
                    p->decoded[static_cast<std::size_t>(r) * p->wordsPerRow + i] = p->block[r];
            }
            p->decodedIndex = band;
        }
        std::memcpy(out, p->decoded.data() + static_cast<std::size_t>(y % 32) * p->wordsPerRow,
                    static_cast<std::size_t>(p->wordsPerRow) * sizeof(std::uint32_t));
        if (p->rotation == 2)
            MirrorRow(out, p->columns);
        return 1;
    }
    if (Y < 0 || Y >= p->columns)
        return 1;
    // Output row Y is input column x read downwards (rotation 3) or upwards (rotation 1).
    const int x = p->rotation == 1 ? Y : p->columns - 1 - Y;
    const int column = x / 32;
    if (column != p->decodedIndex) {
        for (int b = 0; b < p->tileRows; ++b) {
            LoadTile(p, b, column, p->block);
            const std::uintptr_t entry = p->table[static_cast<std::size_t>(b) * p->tileColumns + column];
            for (int c = 0; c < 32; ++c)
                p->decoded[static_cast<std::size_t>(c) * p->tileRows + b] = entry == kFull ? ~0u : p->block[c];
        }
        p->decodedIndex = column;
    }
    std::memcpy(out, p->decoded.data() + static_cast<std::size_t>(x % 32) * p->tileRows,
                static_cast<std::size_t>(p->tileRows) * sizeof(std::uint32_t));
    if (p->rows % 32 != 0)
        out[p->tileRows - 1] &= (1u << (p->rows % 32)) - 1u;
    if (p->rotation == 1)
        MirrorRow(out, p->rows);
    return 1;
}

std::size_t TLP_minitile_words(const TLP_Context* context)
{
    return context != nullptr && context->page != nullptr ? context->page->minitileWords : 0;
}

int TLP_free(TLP_Context* context)
{
    if (context == nullptr)
        return 1;
    TLP_Page* p = context->page;
    if (p != nullptr) {
        if (p->table != nullptr)
            g_module.allocator.release(g_module.tables, p->table, p->tableBytes);
        if (p->tiles != nullptr)
            g_module.allocator.destroy(p->tiles);
        delete p;
    }
    delete context;
    return 1;
}

int TLP_exit()
{
    if (g_module.control != nullptr)
        g_module.allocator.destroy(g_module.control);
    if (g_module.tables != nullptr)
        g_module.allocator.destroy(g_module.tables);
    g_module.control = nullptr;
    g_module.tables = nullptr;
    g_module.ready = false;
    return 1;
}
