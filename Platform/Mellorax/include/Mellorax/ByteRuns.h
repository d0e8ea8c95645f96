// Scans of byte ranges for the end of a run of one value.
#pragma once

#include <Mellorax/Mellorax_export.h>

namespace Mellorax {

// The first position in [begin, end) whose byte differs from value; end when there is none.
MELLORAX_EXPORT const unsigned char* findFirstNotEqual(const unsigned char* begin, const unsigned char* end,
                                                       unsigned char value);
// The first position in [begin, end) whose byte is not 0; end when there is none.
MELLORAX_EXPORT const unsigned char* findFirstNotZero(const unsigned char* begin, const unsigned char* end);

} // namespace Mellorax
