/* The TIFF writer of 1-bit sheets: libtiff writing through the caller's file callbacks.
 *
 * A writer is opened with TIFFWR_init (file name, byte order, callbacks), described once with
 * TIFFWR_parameters (size, physical size and unit, strip size, compression), then takes the rows
 * from the first to the last with TIFFWR_lw_line (run ends) or TIFFWR_lw_line2 (packed bytes) and
 * is ended with TIFFWR_end. The image is 1 bit per pixel, one sample, MinIsWhite: a set bit is ink.
 *
 * Every callback gets the user data given in the settings, so two writers in one process report
 * to their own callers. Errors of libtiff reach the error callback; the calls return 0 on success
 * and a negative value on failure.
 */
#pragma once

#include <Raspavel/Raspavel_export.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TIFFWR_LITTLE_ENDIAN 2
#define TIFFWR_BIG_ENDIAN 32770

/* Create (or open) the file of path for writing: a handle above 0, or -1. */
typedef long (*TIFFWR_CreateProc)(void* user, const char* path);
/* Position to offset from origin 0 (start), 1 (current) or 2 (end): the new position, or -1. */
typedef long (*TIFFWR_SeekProc)(void* user, long handle, long offset, int origin);
/* Write length bytes: the count written, or -1. */
typedef long (*TIFFWR_WriteProc)(void* user, long handle, const void* data, long length);
/* Close the file: 0 on success. */
typedef int (*TIFFWR_CloseProc)(void* user, long handle);
typedef void (*TIFFWR_WarningProc)(void* user, const char* file, const char* text);
typedef void (*TIFFWR_ErrorProc)(void* user, const char* file, const char* module, int line, const char* text);

typedef struct TIFFWR_Settings {
    int byteOrder;      /* TIFFWR_LITTLE_ENDIAN or TIFFWR_BIG_ENDIAN */
    int reserved0;      /* 0 */
    char fileName[1024];
    TIFFWR_CreateProc create;
    TIFFWR_CreateProc open; /* unused by a writer; may equal create */
    TIFFWR_SeekProc seek;
    TIFFWR_WriteProc write;
    TIFFWR_CloseProc close;
    TIFFWR_WarningProc warning; /* may be null */
    TIFFWR_ErrorProc error;     /* may be null */
    int reserved1;              /* 0 */
    int reserved2;              /* 0 */
    void* user;                 /* handed to every callback */
} TIFFWR_Settings;

#define TIFFWR_UNIT_INCH 2
#define TIFFWR_UNIT_MM 3 /* sizes in mm; the file stores pixels per centimetre */

typedef struct TIFFWR_ImageDesc {
    int reserved0;      /* 0 */
    int widthPixels;
    int heightPixels;
    int reserved1;      /* 0 */
    double widthUnits;  /* physical size in the unit below */
    double heightUnits;
    int unit;           /* TIFFWR_UNIT_MM or TIFFWR_UNIT_INCH */
    int channels;       /* 1 */
    const char* const* channelNames; /* one entry, "K" */
    int reserved2;      /* 0 */
    int reserved3;      /* 1 */
    const int* reserved4; /* pointer to an int 0 */
    int reserved5[4];   /* 0 */
    int reserved6;      /* 1 */
} TIFFWR_ImageDesc;

typedef struct TIFFWR_FileDesc {
    char path[1024];
    char name[256];
    int reserved0;      /* 0 */
    int reserved1;      /* 1 */
    int reserved2;      /* 0 */
    int stripBytes;     /* bytes per strip (whole rows, at least one); 0: one strip for the image */
    int compression;    /* TIFF code: 1 none, 2 CCITT RLE, 3 CCITT G3, 4 CCITT G4, 5 LZW, 32773 PackBits */
    int reserved3;      /* 0 */
} TIFFWR_FileDesc;

typedef struct TIFFWR_Writer TIFFWR_Writer;

/* Opens the file through the callbacks; null on failure (reported through the error callback). */
RASPAVEL_EXPORT TIFFWR_Writer* TIFFWR_init(const TIFFWR_Settings* settings);
/* Attaches an XMP packet (tag 700); call before TIFFWR_parameters. 0 or -1. */
RASPAVEL_EXPORT int TIFFWR_xmp_packet(TIFFWR_Writer* writer, const char* data, int length);
/* Sets the image description and the file's strip rule and compression. 0 or -1. */
RASPAVEL_EXPORT int TIFFWR_parameters(TIFFWR_Writer* writer, const TIFFWR_ImageDesc* image,
                                      const TIFFWR_FileDesc* file);
/* The next row as run ends: count ascending pixel positions where the colour changes, starting
   white (0); pixels from the last end on keep the colour reached. 0 or -1. */
RASPAVEL_EXPORT int TIFFWR_lw_line(TIFFWR_Writer* writer, const int* runEnds, int count);
/* The next row as (width + 7) / 8 bytes, pixel 0 in the most significant bit, 1 ink. 0 or -1. */
RASPAVEL_EXPORT int TIFFWR_lw_line2(TIFFWR_Writer* writer, const unsigned char* bytes);
/* Writes the directory, closes the file through the close callback and frees the writer.
   0, or -1 when any step failed (a null writer gives 0). */
RASPAVEL_EXPORT int TIFFWR_end(TIFFWR_Writer* writer);

#ifdef __cplusplus
}
#endif
