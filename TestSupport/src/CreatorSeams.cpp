// The test program's own getrandom and flock, standing in for the system's in every library of
// the process: the executable's definitions come first in the dynamic linker's search once they
// are visible outside it (their own visibility, and the link exports them: see CMakeLists.txt).
#include "TestSupport/CreatorSeams.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

std::atomic<bool> randomFixed{false};
std::atomic<unsigned long long> fixedRandom{0};

std::mutex stepMutex;
std::function<void(int)>& armedStep()
{
    static std::function<void(int)> step;
    return step;
}
std::atomic<bool> stepArmed{false};

} // namespace

extern "C" __attribute__((visibility("default"))) ssize_t getrandom(void* buffer, size_t length,
                                                                    unsigned int flags)
{
    if (!randomFixed.load())
        return ::syscall(SYS_getrandom, buffer, length, flags);
    const unsigned long long value = fixedRandom.load();
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    for (size_t at = 0; at < length; at += sizeof value)
        std::memcpy(bytes + at, &value, std::min(sizeof value, length - at));
    return static_cast<ssize_t>(length);
}

extern "C" __attribute__((visibility("default"))) int flock(int fd, int operation) noexcept
{
    if (stepArmed.exchange(false)) {
        std::function<void(int)> step;
        {
            std::lock_guard<std::mutex> guard(stepMutex);
            step = std::move(armedStep());
            armedStep() = nullptr;
        }
        if (step) {
            const int saved = errno;
            try {
                step(fd);
            } catch (...) {
            }
            errno = saved;
        }
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace TestSupport {

void FixRandomSource(unsigned long long value)
{
    fixedRandom.store(value);
    randomFixed.store(true);
}

std::string RandomPartOf(const std::string& name)
{
    // <target>.tmp<pid>-<serial>-<random>...: the last ".tmp" followed by digits, '-', digits, '-'.
    for (size_t at = name.rfind(".tmp"); at != std::string::npos && at > 0; at = name.rfind(".tmp", at - 1)) {
        size_t position = at + 4;
        int field = 0;
        size_t start = position;
        for (; field < 3; ++field) {
            start = position;
            while (position < name.size() && name[position] >= '0' && name[position] <= '9')
                ++position;
            if (position == start || (field < 2 && (position >= name.size() || name[position++] != '-')))
                break;
        }
        if (field == 3)
            return name.substr(start, position - start);
    }
    return std::string();
}

void BeforeNextLock(std::function<void(int fd)> step)
{
    std::lock_guard<std::mutex> guard(stepMutex);
    armedStep() = std::move(step);
    stepArmed.store(true);
}

} // namespace TestSupport
