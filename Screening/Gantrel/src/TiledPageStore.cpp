// The tiled page store: bands of 32 rows cut into tiles (turned tiles transposed) when put,
// rebuilt a band or a tile column at a time when taken out. Mixed tiles beyond a memory budget
// go to an unnamed temporary file, read back a band or a group of tile columns at a time.
#include "TiledPageStore.h"

#include "TestSheetText.h"

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kZoneSize = 131056;
// A table entry (32 bits, so that the index of a large page stays small) is 0 (blank), kFull
// (solid), a minitile in memory: (zone block << 17) | (word in the block << 2) | kInMemory, or
// a minitile in the page's file: (word offset from its band's first << 8) | (non-zero rows << 2)
// | kInFile.
constexpr std::uint32_t kFull = 1;
constexpr std::uint32_t kInFile = 2;
constexpr std::uint32_t kInMemory = 3;
constexpr std::size_t kMaxBlocks = std::size_t{1} << 15;
static_assert(kZoneSize / sizeof(std::uint32_t) <= 0x7FFF, "a word in a zone block fits its 15 bits");
// The words of one band's minitiles must fit the entry's offset.
constexpr std::uint64_t kMaxBandWords = std::uint64_t{1} << 24;
// Mixed tiles kept in memory before the page moves them to its file.
constexpr std::size_t kDefaultSpillBytes = std::size_t{8} << 20;
// Minitile words gathered before one write to the file.
constexpr std::size_t kWriteBatchWords = std::size_t{1} << 18;
// Minitile words read back at most at once when a turned page gathers a group of tile columns.
constexpr std::size_t kReadBudgetWords = std::size_t{2} << 20;
// Gaps between wanted file ranges read along rather than split into two reads.
constexpr std::uint64_t kReadGapWords = 1024;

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

bool IsInFile(std::uint32_t entry)
{
    return (entry & 3u) == kInFile;
}

// Words of a minitile in the file: its mask and its non-zero rows.
std::uint64_t FileWords(std::uint32_t entry)
{
    return (entry >> 2 & 0x3Fu) + 1;
}

std::uint32_t FileEntry(std::uint64_t offsetInBand, int count)
{
    return static_cast<std::uint32_t>(offsetInBand << 8) | static_cast<std::uint32_t>(count) << 2 | kInFile;
}

// The memory budget of a page's mixed tiles: HALVORN_TLP_SPILL_BYTES when it is a number.
std::size_t SpillBytes()
{
    const char* text = std::getenv("HALVORN_TLP_SPILL_BYTES");
    if (text == nullptr || *text == '\0')
        return kDefaultSpillBytes;
    unsigned long long value = 0;
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    if (error != std::errc() || last != end)
        return kDefaultSpillBytes;
    return static_cast<std::size_t>(value);
}

// An unnamed file in the temporary folder: it disappears with its descriptor, also when the
// process dies.
int OpenSpillFile(std::string& folder)
{
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // File systems without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/halvorn-tlp-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        unlink(name.c_str());
    return fd;
}

bool WriteAll(int fd, const std::uint32_t* words, std::size_t count, std::uint64_t wordOffset)
{
    const auto* bytes = reinterpret_cast<const char*>(words);
    std::size_t left = count * sizeof(std::uint32_t);
    auto at = static_cast<off_t>(wordOffset * sizeof(std::uint32_t));
    while (left > 0) {
        const ssize_t n = pwrite(fd, bytes, left, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        left -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

bool ReadAll(int fd, std::uint32_t* words, std::size_t count, std::uint64_t wordOffset)
{
    auto* bytes = reinterpret_cast<char*>(words);
    std::size_t left = count * sizeof(std::uint32_t);
    auto at = static_cast<off_t>(wordOffset * sizeof(std::uint32_t));
    while (left > 0) {
        const ssize_t n = pread(fd, bytes, left, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        left -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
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
    std::uint32_t* table = nullptr; // tileRows x tileColumns entries
    std::size_t tableBytes = 0;
    cdl_zone* tiles = nullptr;
    std::vector<std::uint32_t*> blocks; // the zone blocks minitiles are carved from
    std::uint32_t* chunk = nullptr;
    std::size_t chunkLeft = 0;
    std::size_t minitileWords = 0;
    std::vector<std::uint32_t> band;    // 32 input rows, LSB first
    std::vector<std::uint32_t> decoded; // rotations 0, 2: 32 rows; 1, 3: 32 columns of H pixels
    int decodedIndex = -1;
    std::vector<std::uint32_t> out;
    std::uint32_t block[32]{};
    bool failed = false; // a tile could not be stored or read back: every later call fails
    std::string error;   // why, when known
    // Mixed tiles in the file: memory holds at most spillWords of them before the page moves
    // them all to the file, where they lie in the order put, written in batches.
    std::size_t spillWords = 0;
    int fd = -1;
    std::uint64_t fileWords = 0;         // words written to the file
    std::vector<std::uint32_t> pending;  // words put after them, not yet written
    std::vector<std::uint32_t> loaded;   // file ranges read back for the decoded band or group
    std::vector<std::int64_t> shift;     // per band: loaded index minus file offset
    std::vector<std::uint64_t> bandBase; // per band: file offset of its first minitile
    int loadedFirst = -1, loadedLast = -1; // turned pages: the tile columns loaded
};

namespace {

std::uint64_t FileOffset(const TLP_Page* p, int band, std::uint32_t entry)
{
    return p->bandBase[static_cast<std::size_t>(band)] + (entry >> 8);
}

const std::uint32_t* MemoryWords(const TLP_Page* p, std::uint32_t entry)
{
    return p->blocks[entry >> 17] + (entry >> 2 & 0x7FFFu);
}

bool Fail(TLP_Page* p, std::string why)
{
    p->failed = true;
    if (p->error.empty())
        p->error = std::move(why);
    return false;
}

std::string SystemError(const char* what)
{
    const int code = errno;
    return std::string(what) + ": " + Gantrel::SystemCauseText(code);
}

// Writes the pending minitile words at the end of the page's file.
bool FlushTiles(TLP_Page* p)
{
    if (p->pending.empty())
        return true;
    errno = 0;
    if (!WriteAll(p->fd, p->pending.data(), p->pending.size(), p->fileWords))
        return Fail(p, SystemError("Could not write the page's temporary file"));
    p->fileWords += p->pending.size();
    p->pending.clear();
    return true;
}

// Opens the page's file and moves the minitiles held so far into it, in table order (the order
// they were put), then returns their memory.
bool MoveTilesToFile(TLP_Page* p)
{
    if (static_cast<std::uint64_t>(p->tileColumns) * 33 >= kMaxBandWords)
        return Fail(p, "The page is too wide for its temporary file");
    std::string folder;
    p->fd = OpenSpillFile(folder);
    if (p->fd < 0)
        return Fail(p, SystemError(("Could not create a temporary file in " + folder).c_str()));
    try {
        p->pending.reserve(kWriteBatchWords + 33);
    } catch (const std::bad_alloc&) {
        return Fail(p, "Not enough memory for the page's tiles");
    }
    for (int b = 0; b < p->tileRows; ++b) {
        const std::uint64_t base = p->fileWords + p->pending.size();
        p->bandBase[static_cast<std::size_t>(b)] = base;
        std::uint32_t* row = p->table + static_cast<std::size_t>(b) * p->tileColumns;
        for (int i = 0; i < p->tileColumns; ++i) {
            std::uint32_t& entry = row[i];
            if (entry == 0 || entry == kFull)
                continue;
            const std::uint32_t* words = MemoryWords(p, entry);
            const int count = __builtin_popcount(words[0]);
            entry = FileEntry(p->fileWords + p->pending.size() - base, count);
            p->pending.insert(p->pending.end(), words, words + count + 1);
            if (p->pending.size() >= kWriteBatchWords && !FlushTiles(p))
                return false;
        }
    }
    if (!FlushTiles(p))
        return false;
    g_module.allocator.destroy(p->tiles);
    p->tiles = nullptr;
    p->blocks = std::vector<std::uint32_t*>();
    p->chunk = nullptr;
    p->chunkLeft = 0;
    return true;
}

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
    std::uint32_t& entry = p->table[static_cast<std::size_t>(band) * p->tileColumns + column];
    if (mask == 0) {
        entry = 0;
        return true;
    }
    if (full) {
        entry = kFull;
        return true;
    }
    const int count = __builtin_popcount(mask);
    const std::size_t need = static_cast<std::size_t>(count) + 1;
    const bool noBlockLeft = p->chunkLeft < need && p->blocks.size() == kMaxBlocks;
    if (p->fd < 0 && (p->minitileWords + need > p->spillWords || noBlockLeft) && !MoveTilesToFile(p))
        return false;
    if (p->fd >= 0) {
        entry = FileEntry(p->fileWords + p->pending.size() - p->bandBase[static_cast<std::size_t>(band)], count);
        p->pending.push_back(mask);
        for (int r = 0; r < 32; ++r)
            if (block[r] != 0)
                p->pending.push_back(block[r]);
        p->minitileWords += need;
        return p->pending.size() < kWriteBatchWords || FlushTiles(p);
    }
    // Minitiles are carved from zone blocks of the zone size: one zone call per block.
    if (p->chunkLeft < need) {
        p->chunk = static_cast<std::uint32_t*>(g_module.allocator.alloc(p->tiles, kZoneSize));
        if (p->chunk == nullptr)
            return Fail(p, "Not enough memory for the page's tiles");
        try {
            p->blocks.push_back(p->chunk);
        } catch (const std::bad_alloc&) {
            return Fail(p, "Not enough memory for the page's tiles");
        }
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
    const std::size_t last = p->blocks.size() - 1;
    const auto word = static_cast<std::size_t>(words - p->blocks[last]);
    entry = static_cast<std::uint32_t>(last << 17 | word << 2) | kInMemory;
    return true;
}

void LoadTile(const TLP_Page* p, int band, int column, std::uint32_t* block)
{
    const std::uint32_t entry = p->table[static_cast<std::size_t>(band) * p->tileColumns + column];
    if (entry == 0 || entry == kFull) {
        std::fill(block, block + 32, entry == 0 ? 0u : ~0u);
        return;
    }
    const std::uint32_t* words = nullptr;
    if (IsInFile(entry))
        words = p->loaded.data() +
                (static_cast<std::int64_t>(FileOffset(p, band, entry)) + p->shift[static_cast<std::size_t>(band)]);
    else
        words = MemoryWords(p, entry);
    const std::uint32_t mask = words[0];
    for (int r = 0, k = 1; r < 32; ++r)
        block[r] = (mask >> r & 1u) != 0 ? words[k++] : 0u;
}

// Reads the file tiles of bands [firstBand, lastBand] in tile columns [first, last] into
// p->loaded: the wanted range of each band (its tiles lie in column order), ranges close
// together read in one call.
bool LoadFileTiles(TLP_Page* p, int firstBand, int lastBand, int first, int last)
{
    struct Range {
        std::uint64_t from, to;
        int band;
    };
    std::vector<Range> ranges;
    std::size_t total = 0;
    try {
        for (int b = firstBand; b <= lastBand; ++b) {
            const std::uint32_t* row = p->table + static_cast<std::size_t>(b) * p->tileColumns;
            std::uint64_t from = 0, to = 0;
            bool any = false;
            for (int i = first; i <= last; ++i)
                if (IsInFile(row[i])) {
                    if (!any)
                        from = FileOffset(p, b, row[i]);
                    to = FileOffset(p, b, row[i]) + FileWords(row[i]);
                    any = true;
                }
            if (any)
                ranges.push_back({from, to, b});
        }
        // Bands lie in the file in order, so the ranges are sorted; merge close ones.
        std::vector<Range> reads;
        for (const Range& r : ranges) {
            if (!reads.empty() && r.from <= reads.back().to + kReadGapWords)
                reads.back().to = r.to;
            else
                reads.push_back({r.from, r.to, r.band});
        }
        for (const Range& r : reads)
            total += static_cast<std::size_t>(r.to - r.from);
        p->loaded.resize(total);
        std::size_t at = 0;
        std::size_t next = 0;
        for (const Range& r : reads) {
            errno = 0;
            if (!ReadAll(p->fd, p->loaded.data() + at, static_cast<std::size_t>(r.to - r.from), r.from))
                return Fail(p, SystemError("Could not read the page's temporary file"));
            for (; next < ranges.size() && ranges[next].to <= r.to; ++next)
                p->shift[static_cast<std::size_t>(ranges[next].band)] =
                    static_cast<std::int64_t>(at) - static_cast<std::int64_t>(r.from);
            at += static_cast<std::size_t>(r.to - r.from);
        }
    } catch (const std::bad_alloc&) {
        return Fail(p, "Not enough memory for the page's tiles");
    }
    return true;
}

// Cuts the band into tiles; turned pages store each tile transposed (a word per input column).
bool CloseBand(TLP_Page* p, int band)
{
    const bool turned = p->rotation == 1 || p->rotation == 3;
    if (p->fd >= 0)
        p->bandBase[static_cast<std::size_t>(band)] = p->fileWords + p->pending.size();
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
    p->tableBytes = static_cast<std::size_t>(p->tileRows) * p->tileColumns * sizeof(std::uint32_t);
    p->table = static_cast<std::uint32_t*>(g_module.allocator.alloc(g_module.tables, p->tableBytes));
    p->tiles = g_module.allocator.create(2, kZoneSize);
    try {
        p->band.assign(static_cast<std::size_t>(32) * p->wordsPerRow + 1, 0u);
        p->shift.assign(static_cast<std::size_t>(p->tileRows), 0);
        p->bandBase.assign(static_cast<std::size_t>(p->tileRows), 0);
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
    p->spillWords = SpillBytes() / sizeof(std::uint32_t);
    context->row = p->band.data();
    return context;
}

int TLP_putrow(TLP_Context* context, int rowIsEmpty)
{
    TLP_Page* p = context->page;
    if (p->failed)
        return 0;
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
    if (p->nextRow == p->rows && p->fd >= 0 && !FlushTiles(p))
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
    if (p->failed || (p->fd >= 0 && !FlushTiles(p)))
        return 0;
    if (p->rotation == 0 || p->rotation == 2) {
        if (Y < 0 || Y >= p->rows)
            return 1;
        const int y = p->rotation == 0 ? Y : p->rows - 1 - Y;
        const int band = y / 32;
        if (band != p->decodedIndex) {
            if (p->fd >= 0 && !LoadFileTiles(p, band, band, 0, p->tileColumns - 1))
                return 0;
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
        if (p->fd >= 0 && (column < p->loadedFirst || column > p->loadedLast)) {
            // A group of tile columns in the direction the output runs, as many as fit the
            // read budget: one read per band for the whole group.
            // The read buffer stays within the page's memory budget too.
            const std::size_t perColumn = static_cast<std::size_t>(p->tileRows) * 33;
            const std::size_t budget = std::min(kReadBudgetWords, p->spillWords);
            const int group = static_cast<int>(std::clamp<std::size_t>(budget / perColumn, 1, static_cast<std::size_t>(p->tileColumns)));
            int first = column, last = column;
            if (p->rotation == 1)
                last = std::min(p->tileColumns - 1, column + group - 1);
            else
                first = std::max(0, column - group + 1);
            p->loadedFirst = p->loadedLast = -1;
            if (!LoadFileTiles(p, 0, p->tileRows - 1, first, last))
                return 0;
            p->loadedFirst = first;
            p->loadedLast = last;
        }
        for (int b = 0; b < p->tileRows; ++b) {
            LoadTile(p, b, column, p->block);
            const std::uint32_t entry = p->table[static_cast<std::size_t>(b) * p->tileColumns + column];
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

const char* TLP_error(const TLP_Context* context)
{
    return context != nullptr && context->page != nullptr ? context->page->error.c_str() : "";
}

std::uint64_t TLP_file_words(const TLP_Context* context)
{
    if (context == nullptr || context->page == nullptr)
        return 0;
    return context->page->fileWords + context->page->pending.size();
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
        if (p->fd >= 0)
            close(p->fd);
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
