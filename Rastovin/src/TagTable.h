// The table of known TIFF and TIFF/IT tags: names and expected counts for validation and
// listing.
#pragma once

#include <cstdint>

namespace Reader {

struct KnownTag {
    uint16_t tag;
    const char* name;
    uint32_t count;  // 0: any count
};

// The row of tag, or the end row (tag 0, "***UNKNOWN OR INVALID TAG***") when it is not known.
const KnownTag& knownTag(uint16_t tag);
// Rows of the table without the end row.
int knownTagCount();

}  // namespace Reader
