// Three processes, each 200 times: take the lock, increment its own counter, save. Reports the
// cycles per second of all three together and the updates lost (always 0).
#include "PressIO.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Quentic;

constexpr int kProcesses = 3;
constexpr int kCycles = 200;

int Counter(PressIO& io, const std::string& name) { return io.ReadItem(io.FindItem(name, io.Root())).intValue; }

// waitMs 200 is the lock's own wait between attempts; 0 retries at once.
int CountUp(const std::string& folder, const std::string& name, bool realWait)
{
    PressIOTiming timing;
    if (!realWait)
        timing.wait = [](std::chrono::milliseconds) { sched_yield(); };
    PressIO io(folder, -1, timing);
    if (io.Status() != 0 || io.Read() != 0)
        return 2;
    for (int done = 0; done < kCycles;) {
        if (io.LockForWriting() < 0)
            continue;
        if (io.SetInteger(name, Counter(io, name) + 1, io.Root()) != 0 || io.Save() != 0)
            return 3;
        ++done;
    }
    return 0;
}

void LockChangeSave(benchmark::State& state)
{
    const bool realWait = state.range(0) != 0;
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("quentaro-bench-" + std::to_string(getpid()))).string();
    int lost = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        pid_t children[kProcesses];
        for (int i = 0; i < kProcesses; ++i) {
            children[i] = fork();
            if (children[i] == 0)
                _exit(CountUp(folder, "c" + std::to_string(i), realWait));
        }
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("a child failed");
        }
        state.PauseTiming();
        PressIO io(folder, -1);
        io.Read();
        for (int i = 0; i < kProcesses; ++i)
            lost += kCycles - Counter(io, "c" + std::to_string(i));
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["cycles_per_second"] =
        benchmark::Counter(double(kProcesses * kCycles) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lost_updates"] = lost;
}

} // namespace

BENCHMARK(LockChangeSave)->Arg(1)->Arg(0)->ArgName("lock_wait_200ms")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
