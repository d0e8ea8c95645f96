#include "StationsLock.h"

#include <chrono>
#include <thread>

namespace Kastrel {

TStationsLock::TStationsLock(const std::string& path)
{
    // Another process holds the lock only for one read-merge-write of a small file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(m_handle = flock_get(path.c_str()))) {
        if (const char* refusal = flock_refusal()) {
            m_refusal = refusal;
            return;
        }
        if (std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace Kastrel
