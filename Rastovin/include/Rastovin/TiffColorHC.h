/* Numbering of the colours of HC images: each distinct colour (four component bytes) gets the
 * next number, up to 65536 colours; one table at a time, library-wide. */
#ifndef RASTOVIN_TIFFCOLORHC_H
#define RASTOVIN_TIFFCOLORHC_H

#include <Rastovin/Rastovin_export.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TIFCOLHC_MAX_COLORS 65536

/* Starts a new table; 0, or -1 when its tables cannot be allocated (reported on stderr, the
 * table then numbers nothing). In transparency mode a component 0 is transparent and a
 * component 1 is stored as 0. */
RASTOVIN_EXPORT int TIFCOLHC_init(unsigned char transparencyMode);
/* The number of a colour, numbering it when new; 0 for every new colour once the table is full. */
RASTOVIN_EXPORT int TIFCOLHC_give_color_nr(unsigned char c0, unsigned char c1, unsigned char c2,
                                           unsigned char c3);
/* The count and the two tables (packed components, component 0 in the lowest byte; masks of
 * 0xFF bytes for transparent components), owned by the library until the next start. */
RASTOVIN_EXPORT void TIFCOLHC_give_color_transp_table(int* count, unsigned int** colors,
                                                      unsigned int** transparency);

#ifdef __cplusplus
}
#endif

#endif
