// Two rectangles of 16-bit thresholds (h1 x w1, then h2 x w2, as in two-rectangle threshold
// arrays of page description languages) as one tile of gcd(h1, h2) rows whose rows repeat with
// a horizontal shift.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstdint>

// Fills tile (h1*w1 + h2*w2 values) and description (width, height, shift, 0); 1 when done, 0
// for a missing buffer or a size that is zero, negative or too large.
DOTTAVEL_EXPORT int TwoRectThresholdsToTile(int h1, int h2, int w1, int w2, const uint16_t* rect1,
                                            const uint16_t* rect2, uint16_t* tile, int* description);
