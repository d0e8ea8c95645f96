// Row-wise raster files: contone rows read one by one, 1-bit rows turned into transition lists, a row writer that stores each
// row as its transition list in a stream file, the matching reader and a PBM export.
//
// Row encoding of the writer: a little-endian int32 count, then count little-endian int32
// transition positions (ascending, each in 0 ... width - 1; the row starts off and flips at each
// listed position).
#pragma once

#include <Cadrillo/Cadrillo.h>
#include <Lupatrin/Lupatrin_export.h>

#ifdef __cplusplus
extern "C" {
#endif

// Converts one 1-bit row (most significant bit first, (width + 7) / 8 bytes; bits past the width
// are ignored) into ascending transitions: entries 0, 2, 4, ... are the first pixel of a run of
// set bits, entries 1, 3, 5, ... the pixel after its last one, so a run reaching the last pixel
// ends with width. At most capacity entries are written; the result is their number. A row with
// more transitions than the capacity is cut there (the result is then the capacity).
LUPATRIN_EXPORT int map_to_x(const unsigned char* row, int width, int* transitions, int capacity);

typedef struct lp_writer lp_writer;

// Starts a row writer on an open stream file, writing from its current position; rows are at
// most width pixels wide. flags must be 0. Null on a bad argument or without memory.
LUPATRIN_EXPORT lp_writer* lp_finit(fdbtyp* file, int flags, int width);
// Writes one row given as count transitions. The result is the number of bytes written
// (4 + 4 * count); negative when the list is not ascending, lies outside the row, or the file
// write fails (the writer then refuses every further row).
LUPATRIN_EXPORT int lp_fputrow(lp_writer* writer, const int* transitions, int count);
// Releases the writer (null is allowed). When largest is not null it receives the largest
// result of lp_fputrow so far (0 when no row was written). Returns 0, or -1 when a row failed.
LUPATRIN_EXPORT int lp_free(lp_writer* writer, int* largest);

// Reads the next row written by lp_fputrow from the current position: its count, or -1 at the
// end of the file, on a read error or when the row holds more than capacity transitions or
// positions that are not ascending inside 0 ... width - 1.
LUPATRIN_EXPORT int lp_fgetrow(fdbtyp* file, int width, int* transitions, int capacity);
// Expands count transitions into a 1-bit row of (width + 7) / 8 bytes, most significant bit first
// (1 = on). Returns 0, or -1 on a bad argument.
LUPATRIN_EXPORT int lp_transitions_to_bits(const int* transitions, int count, int width, unsigned char* row);
// Reads rows rows of width pixels from the current position of file and writes them as a binary
// PBM (P4) to path. Returns 0, or -1 when a row cannot be read or the file cannot be written.
LUPATRIN_EXPORT int lp_export_pbm(fdbtyp* file, int width, int rows, const char* path);

// ---- Contone input by rows -----------------------------------------------------------------
// A reader of rows of columns bytes (one byte per pixel) from the current position of an open
// stream file; null on a bad argument or without memory.
typedef struct ct_reader ct_reader;
LUPATRIN_EXPORT ct_reader* ct_finit(fdbtyp* file, int columns);
// Reads the next row into row (columns bytes): 0, or -1 when the file ends before the row does
// or cannot be read.
LUPATRIN_EXPORT int ct_fgetrow(ct_reader* reader, unsigned char* row);
// Skips the next row: 0, or -1 when the file ends before it.
LUPATRIN_EXPORT int ct_fskiprow(ct_reader* reader);
// Releases the reader (null is allowed); the file stays open.
LUPATRIN_EXPORT void ct_free(ct_reader* reader);

#ifdef __cplusplus
}
#endif
