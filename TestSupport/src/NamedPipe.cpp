// Named pipes for tests, and a call run against a deadline that frees a reader blocked on one.
#include <TestSupport/NamedPipe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <future>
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

bool makeLinkToOwnDevice(const std::filesystem::path& path)
{
    const std::filesystem::path node = std::filesystem::path(outsideFileOf(path)).replace_extension(".device");
    // A node of /dev/null's kind: a writer that followed the link would only lose its bytes.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 && errno != EEXIST)
        return false;
    return ::symlink(node.c_str(), path.c_str()) == 0;
}

const std::string& deviceNodesRefused()
{
    static const std::string reason = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "halvorn-node-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return std::string("no folder for the probe: ") + std::strerror(errno);
        const std::string node = folder + "/probe";
        std::string refused;
        if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            refused = std::string("mknod: ") + std::strerror(errno);
        ::unlink(node.c_str());
        ::rmdir(folder.c_str());
        if (!refused.empty())
            std::fprintf(stderr, "[  SKIPPED ] links to a device node: this machine refuses one (%s)\n",
                         refused.c_str());
        return refused;
    }();
    return reason;
}

const std::vector<NotARegularFile>& writersNotRegularFiles()
{
    static const std::vector<NotARegularFile> kinds = [] {
        // As root a writer that followed a link to the system's /dev/zero could replace it, so
        // writers get a link to a node made beside the folder; where no node can be made, that
        // kind is left out (its reason printed once).
        std::vector<NotARegularFile> all;
        for (NotARegularFile kind : notRegularFiles()) {
            if (std::string(kind.name) == "device") {
                if (!deviceNodesRefused().empty())
                    continue;
                kind.make = makeLinkToOwnDevice;
            }
            all.push_back(kind);
        }
        return all;
    }();
    return kinds;
}

const std::vector<NotARegularFile>& sharedFolderHazards()
{
    static const std::vector<NotARegularFile> kinds = [] {
        std::vector<NotARegularFile> all = writersNotRegularFiles();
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
