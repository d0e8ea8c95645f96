// Atomic whole-file writes of the curve library, with the failure logged.
#include "AtomicFile.h"

#include "Log.h"

#include <Fylgrin/Fylgrin.h>

#include <cerrno>
#include <cstring>

namespace Sarnith {

int WriteFileAtomically(const std::string& path, const char* bytes, size_t size)
{
    const int result = write_file_atomic_utf8(path.c_str(), bytes, size);
    const int failure = errno;
    // What stands at the name and was refused (a link to a device, ...) is named as such.
    const std::string refused = result == -1 ? Fylgrin::writeRefusalText(path, failure) : std::string();
    if (!refused.empty())
        LogError("Could not write \"" + path + "\": " + refused);
    else if (result == -1)
        LogError("Could not create a file beside \"" + path + "\": " + std::strerror(failure));
    else if (result != 0)
        LogError("Could not write \"" + path + "\": " + std::strerror(failure));
    return result == 0 ? 0 : -1;
}

} // namespace Sarnith
