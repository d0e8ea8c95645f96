// Saving a whole file so that a failure leaves the old one as it was, and writing into a made file.
#pragma once

#include <string>
#include <string_view>

namespace Rodaven {

// Writes bytes to a temporary file in the folder of path, checks every write, the sync and
// the close, then renames it over path. RDB_OK, RDB_E_OPEN when the temporary file cannot be
// made, RDB_E_WRITE when writing or renaming fails (the temporary file is removed).
int saveAtomically(const std::string& path, std::string_view bytes);

// Writes bytes to the open file fd, checks every write and syncs it. RDB_OK or RDB_E_WRITE.
int writeToDescriptor(int fd, std::string_view bytes);

} // namespace Rodaven
