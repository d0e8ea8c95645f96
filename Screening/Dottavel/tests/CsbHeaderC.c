/* The tile file header compiles as C11 and its calls are usable from C. */
#include <Dottavel/CsbHeader.h>

#include <string.h>

int main(void)
{
    csbheader header;
    csbheader back;
    unsigned char bytes[CSB_HEADER_SIZE];
    int failures = 0;

    memset(&header, 0, sizeof header);
    header.tileKind = CSB_KIND_MULTI;
    header.version = CSB_VERSION;
    header.flags = 5;
    header.A = 3;
    header.writerValue = -2;
    strcpy(header.tileName, "c");
    csbheader_encode(&header, bytes);
    if (bytes[0] != 0x01 || bytes[1] != 0x73 || bytes[8] != 3 || bytes[132] != 0xFE || bytes[192] != 'c')
        ++failures;
    csbheader_decode(bytes, &back);
    if (back.A != 3 || back.writerValue != -2 || csbheader_bytes_per_sample(&back) != 4)
        ++failures;
    if (load_csbheader_from_dottavel("absent.csb", NULL, NULL) != -1)
        ++failures;
    return failures;
}
