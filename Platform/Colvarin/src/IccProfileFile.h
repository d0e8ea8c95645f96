// Reading an ICC profile file: only as many bytes as its header gives, under a fixed cap.
#pragma once

#include <string>
#include <vector>

namespace Colvarin {

// Reads the profile at path: its 128-byte header, then the rest of the size the header's first
// field gives (big-endian). A file shorter than that size, a size below 128 or above
// Fylgrin::kMaxWholeFileBytes (256 MiB) is refused; bytes past that size are not read. False
// with why (naming the path) when the file cannot be opened, read or is refused.
bool readIccProfileFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why);

} // namespace Colvarin
