// Named pipes for tests, and a call run against a deadline that frees a reader blocked on one.
#include <TestSupport/NamedPipe.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <future>
#include <stdexcept>
#include <string>

namespace TestSupport {

bool makeNamedPipe(const std::filesystem::path& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

const std::vector<NotARegularFile>& notRegularFiles()
{
    static const std::vector<NotARegularFile> kinds = {
        {"pipe", [](const std::filesystem::path& f) { return makeNamedPipe(f); },
         " is a named pipe, not a regular file"},
        {"device", [](const std::filesystem::path& f) { return ::symlink("/dev/zero", f.c_str()) == 0; },
         " is a device, not a regular file"},
        {"dangling", [](const std::filesystem::path& f) { return ::symlink((f.string() + ".gone").c_str(), f.c_str()) == 0; },
         " is a link that leads nowhere"},
        {"loop",
         [](const std::filesystem::path& f) {
             const std::string back = f.string() + ".back";
             return ::symlink(back.c_str(), f.c_str()) == 0 && ::symlink(f.c_str(), back.c_str()) == 0;
         },
         " is a loop of links"},
        {"folder", [](const std::filesystem::path& f) { return ::mkdir(f.c_str(), 0700) == 0; },
         " is a folder, not a regular file"},
    };
    return kinds;
}

std::filesystem::path outsideFileOf(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    return folder.parent_path() / (folder.filename().string() + "-" + path.filename().string() + ".outside");
}

std::filesystem::path deviceNodeOf(const std::filesystem::path& path)
{
    return std::filesystem::path(outsideFileOf(path)).replace_extension(".device");
}

namespace {

// Why this process cannot make device nodes, "" when it can: tried once in a folder of its own.
std::string deviceNodesRefused()
{
    static const std::string reason = [] {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                             ("halvorn-mknod-" + std::to_string(::getpid()));
        if (ec || ::mkdir(folder.c_str(), 0700) != 0)
            return std::string("cannot make a folder to try mknod in: ") + std::strerror(errno);
        const std::filesystem::path node = folder / "node";
        std::string why;
        if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            why = std::string("mknod refused: ") + std::strerror(errno);
        std::filesystem::remove_all(folder, ec);
        return why;
    }();
    return reason;
}

} // namespace

bool skippedHere(const NotARegularFile& kind)
{
    const std::string reason = kind.unavailable ? kind.unavailable() : std::string();
    if (reason.empty())
        return false;
    std::cout << "[  SKIPPED ] the case " << kind.name << ": " << reason << std::endl;
    return true;
}

const std::vector<NotARegularFile>& sharedFolderHazards()
{
    static const std::vector<NotARegularFile> kinds = [] {
        std::vector<NotARegularFile> all = notRegularFiles();
        // Writers and locks are tried on these: one that followed the link could replace or open
        // the device, so the link leads to a node of the same kind made beside the folder.
        for (NotARegularFile& kind : all) {
            if (std::string(kind.name) != "device")
                continue;
            kind.make = [](const std::filesystem::path& f) {
                const std::filesystem::path node = deviceNodeOf(f);
                return (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 || errno == EEXIST) &&
                       ::symlink(node.c_str(), f.c_str()) == 0;
            };
            kind.unavailable = deviceNodesRefused;
        }
        all.push_back({"outside",
                       [](const std::filesystem::path& f) {
                           const std::filesystem::path outside = outsideFileOf(f);
                           const int fd =
                               ::open(outside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                           const bool made = fd >= 0 && ::write(fd, "outside\n", 8) == 8;
                           if (fd >= 0)
                               ::close(fd);
                           return made && ::symlink(outside.c_str(), f.c_str()) == 0;
                       },
                       " is a link that leads out of its folder"});
        all.push_back({"dangling-outside",
                       [](const std::filesystem::path& f) {
                           return ::symlink(outsideFileOf(f).c_str(), f.c_str()) == 0;
                       },
                       " is a link that leads nowhere"});
        return all;
    }();
    return kinds;
}

const NotARegularFile& sharedFolderHazard(const std::string& name)
{
    for (const NotARegularFile& kind : sharedFolderHazards())
        if (name == kind.name)
            return kind;
    throw std::invalid_argument("no hazard " + name);
}

OpenWatch::OpenWatch(const std::filesystem::path& path)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && ::inotify_add_watch(m_fd, path.c_str(), IN_OPEN) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

OpenWatch::~OpenWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OpenWatch::opened() const
{
    alignas(inotify_event) char events[4096];
    if (m_fd >= 0 && ::read(m_fd, events, sizeof events) > 0)
        m_opened = true;
    return m_opened;
}

namespace {

// Opens a writer on the pipe and closes it at once: a reader blocked in open() goes on and
// reads the end of the file.
void letReaderGo(const std::filesystem::path& pipe)
{
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// Keeps a reader open on the pipe (made once) and drains it: a writer blocked in open() goes on,
// and what it writes never meets a pipe without a reader.
void letWriterGo(const std::filesystem::path& pipe, int& reader)
{
    if (reader < 0)
        reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char drained[4096];
    while (reader >= 0 && ::read(reader, drained, sizeof drained) > 0) {
    }
}

} // namespace

bool returnsWithin(const std::filesystem::path& pipe, const std::function<void()>& call,
                   std::chrono::milliseconds deadline)
{
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(deadline) == std::future_status::ready) {
        done.get();
        return true;
    }
    // A reader blocked in open() takes the writer and then reads the end of the file at once;
    // a writer blocked in open() takes the reader.
    int reader = -1;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        letReaderGo(pipe);
        letWriterGo(pipe, reader);
    }
    done.get();
    if (reader >= 0)
        ::close(reader);
    return false;
}

std::chrono::steady_clock::duration timedCall(const std::filesystem::path& pipe, const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    const bool returned = returnsWithin(pipe, call);
    const auto took = std::chrono::steady_clock::now() - start;
    return returned ? took : std::max<std::chrono::steady_clock::duration>(took, kHangDeadline);
}

PipeWatchdog::PipeWatchdog(const std::filesystem::path& pipe, std::chrono::milliseconds deadline) : m_pipe(pipe)
{
    m_thread = std::thread([this, deadline] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stop.wait_for(lock, deadline, [this] { return m_stopping; }))
            return;
        m_fired = true;
        while (!m_stop.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stopping; }))
            letReaderGo(m_pipe);
    });
}

PipeWatchdog::~PipeWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

} // namespace TestSupport
