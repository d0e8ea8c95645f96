// Row-wise raster helpers: 1-bit rows turned into transition lists.
#pragma once

#include <Lupatrin/Lupatrin_export.h>

#ifdef __cplusplus
extern "C" {
#endif

// Converts one 1-bit row (most significant bit first, (width + 7) / 8 bytes; bits past the width
// are ignored) into ascending transitions: entries 0, 2, 4, ... are the first pixel of a run of
// set bits, entries 1, 3, 5, ... the pixel after its last one, so a run reaching the last pixel
// ends with width. At most capacity entries are written; the result is their number. A row with
// more transitions than the capacity is cut there (the result is then the capacity).
LUPATRIN_EXPORT int map_to_x(const unsigned char* row, int width, int* transitions, int capacity);

#ifdef __cplusplus
}
#endif
