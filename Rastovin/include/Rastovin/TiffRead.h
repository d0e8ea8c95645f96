/* TIFF and TIFF/IT reader: opens one file through the caller's callbacks, describes its first
 * directory and delivers the image line by line. Reports go only to the caller's callbacks;
 * after the first error every call but TIFFRD_end refuses with "Unable to proceed". */
#ifndef RASTOVIN_TIFFREAD_H
#define RASTOVIN_TIFFREAD_H

#include <Rastovin/Rastovin_export.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TIFFRD_VERSION_TEXT "RASTOVIN 9.5"

/* Image type codes. */
#define TIFFRD_TYPE_LINEART 12616
#define TIFFRD_TYPE_CONTONE 12617
#define TIFFRD_TYPE_HC 18514
#define TIFFRD_TYPE_FINALPAGE 18000
#define TIFFRD_TYPE_NONE 65535

typedef struct TIFFRD_Reader TIFFRD_Reader;

typedef struct TIFFRD_InitParams {
    char fileName[1024];
    /* Returns a handle, -1 on failure. */
    int (*openFile)(const char* fileName, int flags, int mode);
    /* whence 0 positions at offset from the start, whence 1 with offset 0 asks the position.
     * Returns the position held before the call, negative on failure. */
    int (*seekFile)(int handle, int offset, int whence);
    /* Reads up to count bytes; a result below 1 is a read failure. */
    int (*readFile)(int handle, void* buffer, int count);
    int (*closeFile)(int handle);
    void (*messageCallback)(void* userData, void* reader, const char* text);
    void (*errorCallback)(void* userData, void* reader, const char* module, int line,
                          const char* text);
    void* userData;
    int ctLowValue;
    int ctHighValue;
    int lpLowValue;
    int lpHighValue;
    int invert;
    int verbosity;
    int imageType; /* written by the reader */
    int readBufferSize;
    char profileName[256];
} TIFFRD_InitParams;

/* The 512-byte contone header, little-endian integers at fixed offsets. */
#define TIFFRD_CTHDR_SIZE 512
typedef struct CTFileHeader {
    unsigned char bytes[TIFFRD_CTHDR_SIZE];
} CTFileHeader;
#define TIFFRD_CTHDR_MAGIC 0x00023149u
#define TIFFRD_CTHDR_OFF_MAGIC 0
#define TIFFRD_CTHDR_OFF_COLOR_MODEL 4
#define TIFFRD_CTHDR_OFF_FLAGS 8
#define TIFFRD_CTHDR_OFF_RESOLUTION 16
#define TIFFRD_CTHDR_OFF_HEIGHT 24
#define TIFFRD_CTHDR_OFF_WIDTH 28
#define TIFFRD_CTHDR_OFF_LINES 32
#define TIFFRD_CTHDR_OFF_PIXELS 36
#define TIFFRD_CTHDR_OFF_CREATOR 192
#define TIFFRD_CTHDR_CREATOR_SIZE 64

/* The 512-byte line-art header: the contone header's layout with its own magic, colour kind,
 * number of colours and line capacity. */
#define TIFFRD_LPHDR_SIZE 512
typedef struct LPFileHeader {
    unsigned char bytes[TIFFRD_LPHDR_SIZE];
} LPFileHeader;
#define TIFFRD_LPHDR_MAGIC 0x00023148u
#define TIFFRD_LPHDR_OFF_COLOR_KIND 4
#define TIFFRD_LPHDR_OFF_COLOR_KIND2 10
#define TIFFRD_LPHDR_OFF_COLORS 40
#define TIFFRD_LPHDR_OFF_LINE_ENTRIES 44

/* Size of the name buffer of TIFFRD_get_next_fp_item. */
#define TIFFRD_FP_NAME_SIZE 1024

RASTOVIN_EXPORT TIFFRD_Reader* TIFFRD_init(TIFFRD_InitParams* params);
RASTOVIN_EXPORT TIFFRD_Reader* TIFFRD_init_color(TIFFRD_InitParams* params, int colorOption,
                                                 const char* name1, const char* name2,
                                                 const char* name3, int option5, int option6);
RASTOVIN_EXPORT int TIFFRD_get_cthdr(TIFFRD_Reader* reader, CTFileHeader* header);
RASTOVIN_EXPORT int TIFFRD_ct_line_or_tile(TIFFRD_Reader* reader, unsigned char** planes, int step);
RASTOVIN_EXPORT int TIFFRD_ct_line_or_tile_extra(TIFFRD_Reader* reader, unsigned char** planes,
                                                 int step, int channels, int mapExtra);
/* Checks, before contone lines are read, that the strips they come from hold the data the
 * image size declares: every strip is listed and lies inside the file, an uncompressed one holds
 * its lines, a compressed one no fewer bytes than its lines can be expanded from. 0, or -1 with
 * the error reported (also for an image whose contone lines cannot be read at all). The file
 * position is kept. */
RASTOVIN_EXPORT int TIFFRD_check_ct_data(TIFFRD_Reader* reader);
RASTOVIN_EXPORT int TIFFRD_end(TIFFRD_Reader* reader);

/* Line art, HC images and palette images delivered as colour runs. */
RASTOVIN_EXPORT int TIFFRD_get_lphdr(TIFFRD_Reader* reader, LPFileHeader* header);
/* One line into an array of at least the header's line entries: a transition list for 1-bit
 * images, (colour number, end) pairs for IT8 LW and palettes, colour records for HC. The
 * number of entries, -1 after the last line, another negative value on failure. */
RASTOVIN_EXPORT int TIFFRD_lw_line(TIFFRD_Reader* reader, int* line);
/* Writes the image type; a contone palette image switches to colour runs and gives 12616. */
RASTOVIN_EXPORT int TIFFRD_palette_to_lp(TIFFRD_Reader* reader, int* type);
/* Colour and transparency tables (owned by the reader; an HC image gives count -1 at the
 * first call and the numbered colours at a later one). */
RASTOVIN_EXPORT int TIFFRD_get_color_table(TIFFRD_Reader* reader, int* count, unsigned char** colors,
                                           unsigned char** transparency);
RASTOVIN_EXPORT int TIFFRD_get_ink_set(TIFFRD_Reader* reader, int* count, char*** names, int* isCMYK);
/* The next component of a final page: 1 with its name (TIFFRD_FP_NAME_SIZE bytes: the name,
 * then a second text, the component's ImageDescription or empty), type, size and position in
 * millimetres and orientation code; 0 when there are no more; -1 on refusal. */
RASTOVIN_EXPORT int TIFFRD_get_next_fp_item(TIFFRD_Reader* reader, char* name, int* type, double* width,
                                            double* height, double* x, double* y, int* orientation);

/* Raw tag access on the current directory. */
RASTOVIN_EXPORT int TIFFRD_get_tag_content(TIFFRD_Reader* reader, unsigned short tag,
                                           unsigned short* type, unsigned int* count,
                                           void** values);
RASTOVIN_EXPORT int TIFFRD_get_tagtype_size(unsigned short type);
RASTOVIN_EXPORT int TIFFRD_isRGB(TIFFRD_Reader* reader);
RASTOVIN_EXPORT int TIFFRD_getPhotoShopResourcesTag(TIFFRD_Reader* reader, unsigned int* offset,
                                                    unsigned int* size);
RASTOVIN_EXPORT int TIFFRD_getXMPPacketTag(TIFFRD_Reader* reader, unsigned int* offset,
                                           unsigned int* size);
RASTOVIN_EXPORT int TIFFRD_hasEmbeddedCMSProfile(TIFFRD_Reader* reader);

#ifdef __cplusplus
}
#endif

#endif
