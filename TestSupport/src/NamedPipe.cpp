// Named pipes for tests, and a call run against a deadline that frees a reader blocked on one.
#include <TestSupport/NamedPipe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

namespace TestSupport {

bool makeNamedPipe(const std::filesystem::path& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

bool returnsWithin(const std::filesystem::path& pipe, const std::function<void()>& call,
                   std::chrono::milliseconds deadline)
{
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(deadline) == std::future_status::ready) {
        done.get();
        return true;
    }
    // A reader blocked in open() takes the writer and then reads the end of the file at once.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    done.get();
    return false;
}

} // namespace TestSupport
