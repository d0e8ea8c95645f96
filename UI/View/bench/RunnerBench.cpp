// CPU time of the GUI thread while a runner waits on a 2-second task, against a wait that spins
// over event processing as the runners once did.
#include <Forvani/ProgressQObject.h>
#include <Forvani/TaskRunners.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <thread>
#include <time.h>

namespace {

double threadCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

void twoSecondTask() { std::this_thread::sleep_for(std::chrono::seconds(2)); }

QApplication& application()
{
    static int argc = 1;
    static char name[] = "ForvaniRunnerBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_RunnerWait(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        runVoidTask(nullptr, twoSecondTask);
        state.counters["gui_cpu_s"] = threadCpuSeconds() - before;
    }
}

void BM_SpinningWait(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        std::future<void> done = std::async(std::launch::async, twoSecondTask);
        while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents();
        state.counters["gui_cpu_s"] = threadCpuSeconds() - before;
    }
}

}  // namespace

BENCHMARK(BM_RunnerWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpinningWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
