/* The reader and expansion headers compiled as strict C11: a C client opens a small gray TIFF
 * from memory, reads its header and lines, and expands a PackBits line. */
#include <Lupatrin/Lupatrin.h>
#include <Rastovin/TiffColorHC.h>
#include <Rastovin/TiffExpand.h>
#include <Rastovin/TiffRead.h>

#include <stdio.h>
#include <string.h>

static const unsigned char kFile[] = {
    'I', 'I', 42, 0, 12, 0, 0, 0,
    10, 20, 30, 40,                    /* 2 x 2 pixels */
    7, 0,                              /* 7 entries */
    0, 1, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0, /* ImageWidth 2 */
    1, 1, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0, /* ImageLength 2 */
    2, 1, 3, 0, 1, 0, 0, 0, 8, 0, 0, 0, /* BitsPerSample 8 */
    6, 1, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, /* WhiteIsZero */
    17, 1, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0, /* StripOffsets 8 */
    21, 1, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0, /* SamplesPerPixel 1 */
    23, 1, 4, 0, 1, 0, 0, 0, 4, 0, 0, 0, /* StripByteCounts 4 */
    0, 0, 0, 0};

static size_t position;
static int errors;

static int openFile(const char* name, int flags, int mode)
{
    (void)name;
    (void)flags;
    (void)mode;
    position = 0;
    return 1;
}

static int seekFile(int handle, int offset, int whence)
{
    int before = (int)position;
    (void)handle;
    if (whence == 0)
        position = (size_t)offset;
    return before;
}

static int readFile(int handle, void* buffer, int count)
{
    size_t n = (size_t)count;
    (void)handle;
    if (position >= sizeof kFile)
        return 0;
    if (n > sizeof kFile - position)
        n = sizeof kFile - position;
    memcpy(buffer, kFile + position, n);
    position += n;
    return (int)n;
}

static int closeFile(int handle)
{
    (void)handle;
    return 0;
}

static void onError(void* user, void* reader, const char* module, int line, const char* text)
{
    (void)user;
    (void)reader;
    (void)line;
    fprintf(stderr, "%s: %s\n", module, text);
    ++errors;
}

static const unsigned char kPackBits[] = {0xFD, 7};
static int refill(int* count, TIFFXPD_State* state)
{
    (void)count;
    TIFFXPD_set_input(state, kPackBits + 1, 1);
    return kPackBits[0];
}

int main(void)
{
    TIFFRD_InitParams params;
    TIFFRD_Reader* reader;
    CTFileHeader header;
    unsigned char line[2];
    unsigned char* planes[1];
    unsigned char ct[4];
    int transitions[4];
    const unsigned char row[1] = {0x60};
    TIFFXPD_State* state;

    memset(&params, 0, sizeof params);
    strcpy(params.fileName, "memory.tif");
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.errorCallback = onError;
    params.ctHighValue = 255;
    params.lpHighValue = 255;
    reader = TIFFRD_init(&params);
    if (!reader || params.imageType != TIFFRD_TYPE_CONTONE)
        return 1;
    if (TIFFRD_get_cthdr(reader, &header) != 0 || header.bytes[TIFFRD_CTHDR_OFF_PIXELS] != 2)
        return 2;
    planes[0] = line;
    if (TIFFRD_ct_line_or_tile(reader, planes, 1) != 0 || line[0] != 10 || line[1] != 20)
        return 3;
    if (TIFFRD_ct_line_or_tile(reader, planes, 1) != 0 || line[0] != 30 || line[1] != 40)
        return 4;
    if (TIFFRD_end(reader) != 0)
        return 5;

    state = TIFFXPD_init(32773, 4, 0, 1, 0, NULL, refill, NULL, onError);
    if (!state || TIFFXPD_reset(state) != 1 || TIFFXPD_next_ct_line(state, ct) != 4 || ct[3] != 7)
        return 6;
    if (TIFFXPD_end(state) != 0)
        return 7;
    if (map_to_x(row, 8, transitions, 4) != 2 || transitions[0] != 1 || transitions[1] != 3)
        return 8;
    if (TIFCOLHC_init(0) != 0 || TIFCOLHC_give_color_nr(1, 2, 3, 4) != 0 || TIFCOLHC_give_color_nr(5, 6, 7, 8) != 1)
        return 10;
    {
        int count = 0;
        unsigned int* colours = NULL;
        unsigned int* masks = NULL;
        LPFileHeader lp;
        TIFCOLHC_give_color_transp_table(&count, &colours, &masks);
        if (count != 2 || !colours || colours[1] != 0x08070605u || sizeof lp.bytes != TIFFRD_LPHDR_SIZE)
            return 11;
    }
    return errors == 0 ? 0 : 9;
}
