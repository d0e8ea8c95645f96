/* The LEN raster file writer: 1-bit sheets written row by row, with named tags at the end.
 *
 * File layout (all numbers in the header byte order: big-endian when flag 64 is set, else
 * little-endian; doubles as IEEE 754 binary64 in the same order):
 *
 *   offset size  header (64 bytes)
 *    0     4     magic "WLEN"
 *    4     2     version 1
 *    6     2     header size 64
 *    8     4     flags (as given to len_fopenw)
 *   12     4     type code (2 line work, 1 contone)
 *   16     4     compression code (0 none, 240 mask, 64 ZIP)
 *   20     4     width in pixels
 *   24     4     height in rows
 *   28     8     width in mm
 *   36     8     height in mm
 *   44     4     rows written
 *   48     4     offset of the tag area (0 when there is none)
 *   52     4     number of tags
 *   56     4     bytes per row, (width + 7) / 8
 *   60     4     0
 *
 * Rows follow the header in order, each as a 4-byte stored length and that many bytes. A row's
 * bytes hold pixel x in bit x mod 8 of byte x / 8 (least significant bit first), 1 ink, bits past
 * the width 0. Compression 0 stores the bytes; 240 stores a length of 0 for a row without ink and
 * the bytes otherwise; 64 stores the row as one zlib stream.
 *
 * The tag area is a sequence of tags: 4-byte name length, the name (no terminator), 4-byte data
 * length, the data.
 *
 * Flags: 2 mirrors every row (pixel x goes to width - 1 - x), 8 inverts it (reverse exposure),
 * 64 selects the big-endian header; the writer applies them, the caller hands the rows as drawn.
 * Other bits (1, 16) are stored as given.
 *
 * A call that fails because the system refused a write (a full disk, a file-size limit) leaves
 * errno at the system's cause of the file's first failed write, also on every later call refused
 * for it and at len_fclose; 0 when a write came short without a cause.
 */
#pragma once

#include <Wabbrel/Wabbrel_export.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LEN_FLAG_MIRROR 2
#define LEN_FLAG_REVERSE 8
#define LEN_FLAG_BIGENDIAN 64

#define LEN_TYPE_CONTONE 1
#define LEN_TYPE_LINEWORK 2

#define LEN_COMPRESS_NONE 0
#define LEN_COMPRESS_ZIP 64
#define LEN_COMPRESS_MASK 240

typedef struct LEN_FILE LEN_FILE;

/* Creates the file: null when the arguments are invalid or the file cannot be created. */
WABBREL_EXPORT LEN_FILE* len_fopenw(const char* path, int type, int compression, int flags, int height, int width,
                                    double widthMm, double heightMm);
/* The same for a file the caller opened for writing (a temporary its creator handed over): fd is
   the file's from then on, closed by len_fclose, or here when null is returned. */
WABBREL_EXPORT LEN_FILE* len_fdopenw(int fd, int type, int compression, int flags, int height, int width,
                                     double widthMm, double heightMm);
/* Writes row number row (rows come in order from 0): words hold pixel x in bit x mod 32 of
   word x / 32, (width + 31) / 32 words. 0 on success, negative on failure. */
WABBREL_EXPORT int len_putrow(LEN_FILE* file, int row, const uint32_t* words);
/* Adds a named tag of length bytes. 0 on success, negative on failure. */
WABBREL_EXPORT int len_puttag(LEN_FILE* file, const char* name, int length, const void* data);
/* Writes the tags, completes the header and closes the file; frees file in every case.
   0 on success, negative when anything failed (rows missing included). */
WABBREL_EXPORT int len_fclose(LEN_FILE* file);

#ifdef __cplusplus
}
#endif
