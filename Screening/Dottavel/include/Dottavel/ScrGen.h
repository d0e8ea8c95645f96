/* The plain C functions through which a raster host generates screen tiles in memory and applies
 * screen effects to them, without files.
 *
 * The generators build a tile from a sampled dot shape, a dot name, a screen code or a threshold
 * array and hand back a CSB header and data block allocated in the caller's memory zone
 * (cdl_zalloc of the file-access library); they belong to the caller. Without a zone (null) the
 * blocks come from the C heap and are released with ScrGenFreeBlock.
 *
 * ABI: the pointers of ScrGenResult are native pointers, 64 bits wide on this platform, so the
 * result is 40 bytes (three pointers, four ints) instead of the seven 32-bit fields of the 32-bit
 * hosts. A host built against the 32-bit layout must be rebuilt against this header.
 *
 * The header block is 256 bytes; it holds a csbheader (CsbHeader.h), not the encoded file image.
 *
 * Every function catches every failure inside the library (running out of memory included) and
 * answers with its failure status; none ends the process. The generators may be called from
 * several threads at once; the catalogue that screen codes are resolved through is guarded. */
#ifndef DOTTAVEL_SCRGEN_H
#define DOTTAVEL_SCRGEN_H

#include <Dottavel/CsbHeader.h>
#include <Dottavel/Dottavel_export.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct cdl_zone cdl_zone; /* a memory zone of the file-access library */
struct scrparams;                  /* the screen-parameter record (EffectParameters.h) */

/* Status values of ScrGenResult. 101 to 105, 115, 125 and 127 are the parameter search's, passed on;
 * a non-finite ruling, resolution or angle is refused before any work with the search's 102
 * "Invalid ruling", 103 "Invalid output resolution" or 104 "Invalid angle", on every path (a finite
 * ruling above a quarter of the resolution is still lowered to it). A maxlevel above
 * 1073741823, the most levels a tile counts, gives 100. On the dot-name and screen-code paths
 * (ScrGenSampled_XJDot, ScrGenSampled_XJDot2) a 124 or 125 of the search also logs the search's
 * own text (the request and the closest tile) on the console, once, before the screen-code
 * path's "ERROR %d: ..." line; the status is the search's. */
enum {
    SCRGEN_OK = 0,
    SCRGEN_E_MEMORY = 100,         /* memory, header or data not available */
    SCRGEN_E_TWORECT_SHIFTS = 106, /* two-rectangle description with two shifts */
    SCRGEN_E_NO_MATRIX = 107,      /* no threshold matrix (width or height 0) */
    SCRGEN_E_FILL = 108,           /* fill or Velkor generation failed */
    SCRGEN_E_SAMPLING = 109,       /* dot sampling failed, or a refused sample file */
    SCRGEN_E_TWORECT = 110,        /* two-rectangle conversion failed */
    SCRGEN_E_SCREEN_CODE = 111,    /* screen-code path failures, a null dot name */
    /* the search's best tile misses the asked ruling or angle far (Ssb::kErrorScreenMissesRequest);
     * its 124, fewer than two pixels a dot, cannot arise here: the ruling is lowered first */
    SCRGEN_E_SCREEN_NOT_FOUND = 125,
    SCRGEN_E_SAMPLE_MEMORY = 2003  /* no memory for the sample matrix */
};

typedef struct ScrGenResult {
    csbheader* header;       /* 256-byte header block, or null */
    unsigned char* data;     /* CSB data block, or null */
    csbperi* perimeter;      /* perimeter table (ScrGenThreshold only), else null */
    int swapSamples;         /* Velkor path: the swap-samples output of the fill */
    int midAngle;            /* mid-angle flag of the parameter search */
    int swapChainDirection;  /* of the search or the Velkor fill; ScrGenThreshold: 1 column-wise */
    int status;              /* SCRGEN_OK or one of the status values */
} ScrGenResult;

/* From a sampled dot shape: matrix holds height rows of width 16-bit heights. */
DOTTAVEL_EXPORT ScrGenResult ScrGenSampled2(cdl_zone* zone, double resolution, double ruling, double angle,
                                            int accuracy, int width, int height, const uint16_t* matrix,
                                            int maxlevel, int maxSupercell, int debugLevel, int centreScheme,
                                            int fillMethod, int seamlessLength);
/* ScrGenSampled2 with centre scheme 2, fill method 1, no seamless length. */
DOTTAVEL_EXPORT ScrGenResult ScrGenSampled(cdl_zone* zone, double resolution, double ruling, double angle,
                                           int accuracy, int width, int height, const uint16_t* matrix,
                                           int maxlevel, int maxSupercell, int debugLevel);
/* From a dot name ("C", "E", "M" ...; others are read from "morvilex_samples_<name>" in the
 * screens folder) or a screen code with effects ("scr..." or "qv..."). */
DOTTAVEL_EXPORT ScrGenResult ScrGenSampled_XJDot2(cdl_zone* zone, double resolution, double ruling, double angle,
                                                  int accuracy, const char* dot, int maxlevel, int maxSupercell,
                                                  int debugLevel, int centreScheme, int fillMethod,
                                                  int angleConversion, int seamlessLength);
DOTTAVEL_EXPORT ScrGenResult ScrGenSampled_XJDot(cdl_zone* zone, double resolution, double ruling, double angle,
                                                 int accuracy, const char* dot, int maxlevel, int maxSupercell,
                                                 int debugLevel);
/* From a threshold array of one rectangle (width2 = height2 = 0) or two; with a perimeter table. */
DOTTAVEL_EXPORT ScrGenResult ScrGenThreshold(cdl_zone* zone, int width1, int height1, int width2, int height2,
                                             const uint16_t* thresholds, int maxlevel, int debugLevel);

/* The tile of header and data (header->dataLength bytes) turned by a quarter turn, or transformed;
 * the header is rewritten in place and *outData receives the new block. The size of the new
 * block, or -1. */
DOTTAVEL_EXPORT int SsbRotate(cdl_zone* zone, csbheader* header, const unsigned char* data, unsigned char** outData);
DOTTAVEL_EXPORT int SsbTransform(cdl_zone* zone, csbheader* header, int t1, int t2, int t3, int t4, int t5,
                                 const unsigned char* data, unsigned char** outData);

/* The dot shape number of a dot name (ignoring case); -1 for null, empty or unknown names. */
DOTTAVEL_EXPORT int ScrGenDot2Vorm(const char* dot);

/* Screen effects on a classic tile in memory. The length of the new data block, -1 or -2. */
DOTTAVEL_EXPORT int SsbPattern(cdl_zone* zone, double resolution, csbheader* header, unsigned char* data,
                               unsigned char** outData, struct scrparams* record, int debugLevel);
DOTTAVEL_EXPORT int SsbWendrill(cdl_zone* zone, csbheader* header, unsigned char* data, unsigned char** outData,
                                struct scrparams* record, double resolution, int debugLevel);
DOTTAVEL_EXPORT int SsbQuillon(cdl_zone* zone, csbheader* header, unsigned char* data, unsigned char** outData,
                               struct scrparams* record, int debugLevel);

/* Releases a block that one of these functions allocated on the C heap (no zone); null is fine. */
DOTTAVEL_EXPORT void ScrGenFreeBlock(void* block);

#ifdef __cplusplus
}
#endif

#endif /* DOTTAVEL_SCRGEN_H */
