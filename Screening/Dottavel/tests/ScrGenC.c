/* The generation export header compiles as C11 and its calls are usable from C. */
#include <Dottavel/ScrGen.h>

#include <stddef.h>
#include <stdlib.h>

int main(void)
{
    int failures = 0;
    unsigned char* rotated = NULL;
    uint16_t matrix[16 * 16];
    ScrGenResult r;
    int i;

    for (i = 0; i < 16 * 16; ++i)
        matrix[i] = (uint16_t)((i * 40503u) & 0xFFFFu);
    if (ScrGenDot2Vorm("R") != 5 || ScrGenDot2Vorm("xyz") != -1 || ScrGenDot2Vorm(NULL) != -1)
        ++failures;
    r = ScrGenSampled(NULL, 2400.0, 150.0, 15.0, 2, 16, 16, matrix, 255, 512, 0);
    if (r.status != SCRGEN_OK || r.header == NULL || r.data == NULL || r.perimeter != NULL)
        ++failures;
    if (r.header != NULL && SsbRotate(NULL, r.header, r.data, &rotated) != r.header->dataLength)
        ++failures;
    ScrGenFreeBlock(rotated);
    ScrGenFreeBlock(r.header);
    ScrGenFreeBlock(r.data);
    r = ScrGenSampled(NULL, 2400.0, 150.0, 15.0, 2, 0, 16, matrix, 255, 512, 0);
    if (r.status != SCRGEN_E_NO_MATRIX || r.header != NULL)
        ++failures;
    if (offsetof(ScrGenResult, status) != 3 * sizeof(void*) + 3 * sizeof(int))
        ++failures;
    return failures;
}
