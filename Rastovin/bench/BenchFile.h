// What both benchmarks share: the reader's parameters for a file on disk (plain POSIX
// callbacks), the making of pages by outside tools, each page once, and the timing of the
// reader beside libtiff.
#pragma once

#include <Rastovin/TiffRead.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace BenchFile {

inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether a program is on the PATH.
inline bool haveTool(const char* name)
{
    return run(std::string("command -v ") + name);
}

// Makes path through make(temporary) unless it is there; false when making fails.
template <class Make>
bool madeOnce(const std::string& path, Make make)
{
    if (std::filesystem::exists(path))
        return true;
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    if (!make(temporary)) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

inline int openFile(const char* name, int, int)
{
    return ::open(name, O_RDONLY);
}

inline int seekFile(int handle, int offset, int whence)
{
    const off_t before = ::lseek(handle, 0, SEEK_CUR);
    if (whence == 0 && ::lseek(handle, offset, SEEK_SET) < 0)
        return -1;
    return static_cast<int>(before);
}

inline int readFile(int handle, void* buffer, int count)
{
    return static_cast<int>(::read(handle, buffer, static_cast<size_t>(count)));
}

inline int closeFile(int handle)
{
    return ::close(handle);
}

// Parameters that read path through the POSIX callbacks, high values of 255.
inline TIFFRD_InitParams paramsFor(const std::string& path)
{
    TIFFRD_InitParams params{};
    std::strncpy(params.fileName, path.c_str(), sizeof params.fileName - 1);
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.ctHighValue = params.lpHighValue = 255;
    return params;
}

// Times the reader's pass beside libtiff's two passes (the fair peer's and the bare scanline
// loop), all three in each iteration so that a loaded machine slows them alike, their order
// turned round from one iteration to the next so that neither side always runs first on a cold
// cache; each pass returns false when a line failed, which stops the case with an error (the
// result is then false). Sets the counters "ratio" (the reader's time over the peer's),
// "ratio_bare" (over the bare loop's) and the three sides' times per iteration.
template <class ReaderPass, class PeerPass, class BarePass>
bool timeBesideLibtiff(benchmark::State& state, ReaderPass readerPass, PeerPass peerPass, BarePass barePass)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, peer{}, bare{};
    const auto timed = [](Clock::duration& total, auto& pass) {
        const Clock::time_point start = Clock::now();
        const bool good = pass();
        total += Clock::now() - start;
        return good;
    };
    bool readerFirst = true;
    for (auto _ : state) {
        const bool good = readerFirst
                              ? timed(ours, readerPass) && timed(peer, peerPass) && timed(bare, barePass)
                              : timed(bare, barePass) && timed(peer, peerPass) && timed(ours, readerPass);
        readerFirst = !readerFirst;
        if (!good) {
            state.SkipWithError("a line failed");
            return false;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const auto ms = [iterations](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / iterations;
    };
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(peer.count());
    state.counters["ratio_bare"] = static_cast<double>(ours.count()) / static_cast<double>(bare.count());
    state.counters["reader_ms"] = ms(ours);
    state.counters["libtiff_ms"] = ms(peer);
    state.counters["libtiff_bare_ms"] = ms(bare);
    return true;
}

} // namespace BenchFile
