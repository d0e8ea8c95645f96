// The tiled page store: a 1-bit page put row by row and taken out turned by 0, 90, 180 or 270
// degrees, held as 32 x 32 tiles of which blank and solid ones take no memory.
//
// Rows put have pixel 32k + j in bit 31 - j of word k (first pixel most significant); rows taken
// out have it in bit j (the sheet bitmap's row format). Output pixel (X, Y) is input pixel
//   rotation 0: (X, Y);  1: (Y, H - 1 - X);  2: (W - 1 - X, H - 1 - Y);  3: (W - 1 - Y, X).
// Calling order: TLP_init, TLP_alloc, H TLP_putrow calls, TLP_getrow for increasing output rows,
// TLP_free, TLP_exit. One thread at a time.
//
// A page keeps its mixed tiles in memory up to HALVORN_TLP_SPILL_BYTES (8 MiB when unset); a
// page with more moves them to an unnamed file in TMPDIR (else /tmp), closed by TLP_free.
#pragma once

#include <cstddef>
#include <cstdint>

struct cdl_zone;

struct TLP_Allocator {
    cdl_zone* (*create)(int type, int size);
    void (*destroy)(cdl_zone* zone);
    void* (*alloc)(cdl_zone* zone, std::size_t size);
    int (*release)(cdl_zone* zone, void* block, std::size_t size);
    void (*reset)(cdl_zone* zone);
};

struct TLP_Page;

struct TLP_Context {
    // Where the caller writes the next input row before TLP_putrow and reads the output row
    // after TLP_getrow.
    std::uint32_t* row = nullptr;
    TLP_Page* page = nullptr;
};

// settings and messages are kept but not used; a null allocator means Cadrillo's zones. 1, or 0.
int TLP_init(const void* settings, const TLP_Allocator* allocator, void (*messages)(const char*));
// A page of rows x columns input pixels; null when any allocation fails.
TLP_Context* TLP_alloc(int rows, int columns, int rotation, int mirror);
// Takes the row in context->row (rowIsEmpty: the row has no ink and need not be read). 1, or 0
// when a tile cannot be stored (no memory, no temporary file, a failed write or a full disk);
// after a failure every later TLP_putrow and TLP_getrow of the page returns 0.
int TLP_putrow(TLP_Context* context, int rowIsEmpty);
// Makes context->row hold output row outputRow. 1, or 0 when the page's tiles cannot be read
// back (the row then holds zeros and is not the page's).
int TLP_getrow(TLP_Context* context, int outputRow);
// The words held by the page's non-blank, non-solid tiles, in memory and in its file.
std::size_t TLP_minitile_words(const TLP_Context* context);
// Why the page failed: the reason of its first failed TLP_putrow or TLP_getrow ("" when none did).
const char* TLP_error(const TLP_Context* context);
// The words of those tiles that went to the page's temporary file.
std::uint64_t TLP_file_words(const TLP_Context* context);
int TLP_free(TLP_Context* context);
int TLP_exit();
