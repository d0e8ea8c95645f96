// The sample and page counts that a CGATS file's header declares, read without its data.
#pragma once

#include <string_view>

namespace Ostrivo {

struct CgatsHeaderCounts {
    long long sets = -1;  // NUMBER_OF_SETS of the first table; -1 when it declares none
    long long pages = -1; // NUMBER_OF_PAGES; -1 when it declares none
};

// The counts of the text before the first table's BEGIN_DATA line; false when the text holds
// no such line (a header that does not end within it says nothing).
bool cgatsHeaderCounts(std::string_view text, CgatsHeaderCounts& counts);

// The same for the start of the file at path (at most the first MiB); false when the file does
// not open as a regular file or its header does not end within that.
bool readCgatsHeaderCounts(const char* path, CgatsHeaderCounts& counts);

} // namespace Ostrivo
