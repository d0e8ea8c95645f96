// Saving resource files: through the one atomic whole-file writer, or into a file the caller made.
#include "AtomicFile.h"

#include <Fylgrin/Fylgrin.h>
#include <Rodaven/Rodaven.h>

#include <cerrno>
#include <unistd.h>

namespace Rodaven {

int writeToDescriptor(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return RDB_E_WRITE;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return ::fsync(fd) == 0 ? RDB_OK : RDB_E_WRITE;
}

int saveAtomically(const std::string& path, std::string_view bytes)
{
    switch (write_file_atomic_utf8(path.c_str(), bytes.data(), bytes.size())) {
    case 0:
        return RDB_OK;
    case -1:
        return RDB_E_OPEN;
    default:
        return RDB_E_WRITE;
    }
}

} // namespace Rodaven
