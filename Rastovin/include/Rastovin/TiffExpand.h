/* Line expansion of compressed TIFF strips and tiles: one line per call, as a transition list
 * or colour runs for line art, as bytes for contone. Input is pulled from a refill callback of
 * the caller; nothing here touches a file. */
#ifndef RASTOVIN_TIFFEXPAND_H
#define RASTOVIN_TIFFEXPAND_H

#include <Rastovin/Rastovin_export.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TIFFXPD_State TIFFXPD_State;

/* Returns the next input byte and leaves the state's input on the rest of the block: the
 * callback hands the block to TIFFXPD_set_input (the byte after the one returned and the
 * number of bytes after it). count points to the state's byte count. An exhausted source
 * returns TIFFXPD_END_OF_DATA from then on: decoders may read a little ahead of their last code
 * (taken as zero bytes), but a line whose pixels need bytes beyond the end fails with an error.
 * A source that returns 0 bytes for ever instead has its lines completed from those zeros. */
typedef int (*TIFFXPD_RefillFunc)(int* count, TIFFXPD_State* state);
typedef void (*TIFFXPD_MessageFunc)(void* userData, void* reader, const char* text);
typedef void (*TIFFXPD_ErrorFunc)(void* userData, void* reader, const char* module, int line,
                                  const char* text);

/* Result of a refill callback whose strip or tile has no bytes left. */
#define TIFFXPD_END_OF_DATA (-1)

/* Compression codes beside the TIFF ones: LZW with horizontal differencing. */
#define TIFFXPD_LZW_DIFFERENCING 10234

/* Null when the state cannot be allocated ("no memory for expand library" is reported). */
RASTOVIN_EXPORT TIFFXPD_State* TIFFXPD_init(int compression, int width, int padBytes, int samples,
                                            int transitionCapacity, void* userData,
                                            TIFFXPD_RefillFunc refill,
                                            TIFFXPD_MessageFunc messageCallback,
                                            TIFFXPD_ErrorFunc errorCallback);
/* T4Options of CCITT T.4 data (compression 3): bit 0 two-dimensional coding, bit 2 fill bits
 * before each EOL. 0 (the default) is one-dimensional coding. */
RASTOVIN_EXPORT int TIFFXPD_set_t4_options(TIFFXPD_State* state, unsigned int t4Options);
/* Hands the rest of a block to the state; used by refill callbacks. */
RASTOVIN_EXPORT void TIFFXPD_set_input(TIFFXPD_State* state, const unsigned char* next, int count);
/* Called at the start of every strip or tile; 1, or -1. */
RASTOVIN_EXPORT int TIFFXPD_reset(TIFFXPD_State* state);
/* Transitions (or IT8 LW pairs, IT8 HC records) of the next line into an array of the
 * transition capacity; their number, or negative on failure (-10 for a Group 4 end of block). */
RASTOVIN_EXPORT int TIFFXPD_next_lp_line(TIFFXPD_State* state, int* transitions);
/* The next contone line, samples x width bytes. */
RASTOVIN_EXPORT int TIFFXPD_next_ct_line(TIFFXPD_State* state, unsigned char* line);
/* Frees the state; 0, or -1 for a null state or a state in error. */
RASTOVIN_EXPORT int TIFFXPD_end(TIFFXPD_State* state);

#ifdef __cplusplus
}
#endif

#endif
