/* csbheader: the 256-byte header of a CSB tile file, and the C export that reads one.
 *
 * The struct is the header's fields, not its image: csbheader_encode and csbheader_decode turn
 * it into and out of the 256 little-endian bytes (offsets in the comments). Bytes 136 to 191 are
 * reserved (zero), 192 to 255 hold the NUL-terminated tile name. */
#ifndef DOTTAVEL_CSBHEADER_H
#define DOTTAVEL_CSBHEADER_H

#include <Dottavel/Dottavel_export.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fdbtyp fdbtyp; /* a file of the file access library */

#define CSB_HEADER_SIZE 256
#define CSB_TILE_NAME_SIZE 64
#define CSB_VERSION 19
#define CSB_KIND_SINGLE 0x3150
#define CSB_KIND_MULTI 0x7301

typedef struct csbheader {
    uint16_t tileKind;          /*   0: CSB_KIND_SINGLE or CSB_KIND_MULTI */
    uint16_t version;           /*   2 */
    uint32_t flags;             /*   4: bit 0 set; 2: 2-byte, 4: 4-byte samples; 8: effect flag */
    int32_t A;                  /*   8 */
    int32_t B;                  /*  12 */
    int32_t N;                  /*  16 */
    int32_t M;                  /*  20 */
    int32_t height;             /*  24: rows of the stored rectangle, gcd(A, B) */
    int32_t width;              /*  28: (A^2 + B^2) / height */
    int32_t maxlevel;           /*  32: levels of the stored values */
    int32_t dotsPerTile;        /*  36 */
    int32_t layout;             /*  40: 3 with a perimeter table */
    int32_t cellFrequency;      /*  44 */
    int32_t RefPointV;          /*  48 */
    int32_t RefPointH;          /*  52 */
    int32_t RefPointV_Rev;      /*  56 */
    int32_t RefPointH_Rev;      /*  60 */
    int32_t RefPointV_Rot90;    /*  64 */
    int32_t RefPointH_Rot90;    /*  68 */
    int32_t RefPointV_Rot90Rev; /*  72 */
    int32_t RefPointH_Rot90Rev; /*  76 */
    int32_t ExtraVShift;        /*  80 */
    int32_t ExtraHShift;        /*  84 */
    int32_t ExtraVShift_Rev;    /*  88 */
    int32_t ExtraHShift_Rev;    /*  92 */
    int32_t bandShift;          /*  96 */
    int32_t closingShift;       /* 100 */
    int32_t writerCode;         /* 104 */
    int32_t angle;              /* 108 */
    int32_t thresholdsPerPixel; /* 112 */
    int32_t dataLength;         /* 116: bytes of the data block */
    int32_t dataOffset;         /* 120 */
    int32_t periLength;         /* 124 */
    int32_t periOffset;         /* 128 */
    int32_t writerValue;        /* 132 */
    char tileName[CSB_TILE_NAME_SIZE]; /* 192 */
} csbheader;

/* One perimeter record per level: pixels printed, vertical and horizontal outline length,
 * concave and convex corners. */
typedef struct csbperi {
    int32_t pixPerDot;
    int32_t periV;
    int32_t periH;
    int32_t inAngles;
    int32_t outAngles;
} csbperi;

/* The 256 header bytes of header (reserved bytes zero, the name cut to 63 characters). */
DOTTAVEL_EXPORT void csbheader_encode(const csbheader* header, unsigned char bytes[CSB_HEADER_SIZE]);
/* The fields of 256 header bytes; the name is always NUL-terminated. */
DOTTAVEL_EXPORT void csbheader_decode(const unsigned char bytes[CSB_HEADER_SIZE], csbheader* header);
/* Bytes per sample that the flags give: 4, 2 or 1. */
DOTTAVEL_EXPORT int csbheader_bytes_per_sample(const csbheader* header);

/* Reads and checks the header of a CSB file (name, or the open stream *handle when handle and
 * *handle are not null) into header. With a non-null handle the open file is handed back through
 * it on success; on failure it is closed and *handle is null. 0 ok, -1 null header, -2 the header
 * could not be read or is not valid (the reason goes to the console). */
DOTTAVEL_EXPORT int load_csbheader_from_dottavel(const char* name, csbheader* header, fdbtyp** handle);

#ifdef __cplusplus
}
#endif

#endif
