// Loading CGATS files and taking every value as a number, beside LittleCMS's IT8 reader on the
// same files: FOGRA39L.ti3 and generated charts of 1,000 to 100,000 patches with SAMPLE_ID,
// CMYK, Lab and 36 spectral bands. Two measures, each the same work for both readers:
// - warm: in this process, after one untimed load of each, each load of ours is followed by one
//   of LittleCMS, so that both see the same machine; times are the thread's CPU time and the
//   medians over the loads (the machine may be shared), page faults those of our loads;
// - cold: the first load of a fresh process, the median of three processes for each reader, one
//   reader a process: its CPU time, its page faults, and its peak memory above that of a
//   process that loads nothing.
// The counters give our time per patch (warm, also as a ratio to that of the 10,000-patch chart
// loaded after each load), the ratio of our time to theirs and of our peak memory to theirs.
#include <benchmark/benchmark.h>

#include <Nucleorin/TCgats.h>
#include <TestSupport/BenchSmoke.h>

#include <lcms2.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";
const int kGenerated[] = {1000, 10000, 32000, 100000};

void appendNumber(std::string& out, double value, int decimals)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, r.ptr);
}

// A generated chart file of the given patch count (written once per process).
std::string generatedChart(int patches)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("halvorn-cgats-bench-" + std::to_string(patches) + ".txt");
    if (std::filesystem::exists(path))
        return path.string();
    std::string text = "CGATS.17\nORIGINATOR \"benchmark\"\nNUMBER_OF_FIELDS 44\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B";
    for (int i = 0; i < 36; ++i)
        text += " nm" + std::to_string(380 + 10 * i);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(patches) + "\nBEGIN_DATA\n";
    for (int p = 0; p < patches; ++p) {
        text += std::to_string(p + 1);
        for (int k = 0; k < 4; ++k) {
            text += ' ';
            appendNumber(text, ((p * (7 + 3 * k)) % 101), 2);
        }
        for (int k = 0; k < 3; ++k) {
            text += ' ';
            appendNumber(text, k == 0 ? 20.0 + (p % 7900) / 100.0 : -60.0 + ((p * (k + 5)) % 12000) / 100.0, 2);
        }
        for (int i = 0; i < 36; ++i) {
            text += ' ';
            appendNumber(text, 0.02 + ((p * 37 + i * 11) % 9000) / 10000.0, 4);
        }
        text += '\n';
    }
    text += "END_DATA\n";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string fileOf(int index)
{
    return index == 0 ? std::string(kFogra) : generatedChart(kGenerated[index - 1]);
}

// Our load of every value as a number; the patch count.
int loadOurs(const std::string& path)
{
    const TCgats chart(path.c_str());
    if (chart.GetErrorCode() != 0)
        return -1;
    const int n = chart.GetNrSamples(0);
    double coordinates[16], lab[3], spectrum[64];
    std::string id;
    double sum = 0;
    for (int s = 0; s < n; ++s) {
        chart.GetField(0, s, 0, id);
        chart.GetCoordinates(0, s, coordinates);
        chart.GetLab(0, s, lab);
        chart.GetSpectrum(0, s, spectrum);
        sum += coordinates[0] + lab[0] + spectrum[0];
    }
    benchmark::DoNotOptimize(sum);
    return n;
}

// LittleCMS's load of every value as a number; the patch count.
int loadLittleCms(const std::string& path)
{
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.c_str());
    if (!it8)
        return -1;
    const int n = static_cast<int>(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    const int fields = static_cast<int>(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_FIELDS"));
    double sum = 0;
    for (int s = 0; s < n; ++s)
        for (int f = 0; f < fields; ++f)
            sum += cmsIT8GetDataRowColDbl(it8, s, f);
    benchmark::DoNotOptimize(sum);
    cmsIT8Free(it8);
    return n;
}

// The peak resident memory of this process image in kB (VmHWM: since the last exec).
long peakKbSinceExec()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// CPU time of this thread in seconds: user and system time, page faults included.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Minor page faults of this process so far: fresh pages that a load touches, which cost far more
// than the parsing on some machines.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A child started with HALVORN_CGATS_BENCH_LOAD=ours|lcms|none, HALVORN_CGATS_BENCH_FILE and
// HALVORN_CGATS_BENCH_FD loads the file once before main, writes its peak memory (kB), the CPU
// time (us) and page faults of the load to the descriptor and exits: a fresh process image, so
// that nothing of the parent's runs is in its figures.
const bool kIsChild = [] {
    const char* what = std::getenv("HALVORN_CGATS_BENCH_LOAD");
    const char* file = std::getenv("HALVORN_CGATS_BENCH_FILE");
    const char* fd = std::getenv("HALVORN_CGATS_BENCH_FD");
    if (!what || !file || !fd)
        return false;
    const std::string w = what;
    const long f0 = minorFaults();
    const double t0 = threadSeconds();
    if (w == "ours")
        loadOurs(file);
    else if (w == "lcms")
        loadLittleCms(file);
    const double t1 = threadSeconds();
    const long f1 = minorFaults();
    const std::string report = std::to_string(peakKbSinceExec()) + ' ' +
                               std::to_string(static_cast<long>(1e6 * (t1 - t0))) + ' ' +
                               std::to_string(f1 - f0);
    const ssize_t written = write(std::atoi(fd), report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
}();

struct ColdLoad {
    double peakKb = -1;
    double cpuUs = -1;
    double faults = -1;
};

// The figures of a fresh process that loads the file once ("none": nothing).
ColdLoad coldLoad(const char* what, const std::string& path)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        setenv("HALVORN_CGATS_BENCH_LOAD", what, 1);
        setenv("HALVORN_CGATS_BENCH_FILE", path.c_str(), 1);
        setenv("HALVORN_CGATS_BENCH_FD", std::to_string(channel[1]).c_str(), 1);
        execl("/proc/self/exe", "child", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    char buffer[96] = {};
    const ssize_t got = read(channel[0], buffer, sizeof buffer - 1);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    char* p = buffer;
    ColdLoad load;
    for (double* figure : {&load.peakKb, &load.cpuUs, &load.faults})
        *figure = static_cast<double>(std::strtol(p, &p, 10));
    return load;
}

// The median: a shared machine's bursts of other work do not move it.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void LoadAndReadEveryValue(benchmark::State& state)
{
    const std::string path = fileOf(static_cast<int>(state.range(0)));
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((path + " is missing").c_str());
        return;
    }
    // LittleCMS refuses more than 32,766 patches.
    const bool lcmsLoads = loadLittleCms(path) >= 0;
    const int patches = loadOurs(path);
    // Our time per patch against that of the 10,000-patch chart, loaded right after each load
    // of a chart at least as large.
    const std::string reference = generatedChart(10000);
    const int referencePatches = loadOurs(reference);
    const bool compare = referencePatches > 0 && patches >= referencePatches;
    std::vector<double> ours, ratios, perPatch;
    long faults = 0;
    for (auto _ : state) {
        const long f0 = minorFaults();
        const double t0 = threadSeconds();
        loadOurs(path);
        const double t1 = threadSeconds();
        faults += minorFaults() - f0;
        if (lcmsLoads)
            loadLittleCms(path);
        const double t2 = threadSeconds();
        if (compare)
            loadOurs(reference);
        const double t3 = threadSeconds();
        ours.push_back(t1 - t0);
        if (t2 > t1)
            ratios.push_back((t1 - t0) / (t2 - t1));
        if (compare && t3 > t2)
            perPatch.push_back((t1 - t0) / patches / ((t3 - t2) / referencePatches));
        state.SetIterationTime(t1 - t0);
    }
    // Interleaved too: a load of nothing, of ours, of theirs, three times.
    std::array<ColdLoad, 3> cold; // none, ours, theirs
    std::array<std::array<ColdLoad, 3>, 3> runs;
    for (auto& run : runs) {
        run[0] = coldLoad("none", path);
        run[1] = coldLoad("ours", path);
        run[2] = lcmsLoads ? coldLoad("lcms", path) : ColdLoad();
    }
    for (std::size_t who = 0; who < 3; ++who)
        for (double ColdLoad::*figure : {&ColdLoad::peakKb, &ColdLoad::cpuUs, &ColdLoad::faults}) {
            std::array<double, 3> v = {runs[0][who].*figure, runs[1][who].*figure, runs[2][who].*figure};
            std::sort(v.begin(), v.end());
            cold[who].*figure = v[1];
        }
    const double iterations = static_cast<double>(state.iterations());
    const double oursKb = cold[1].peakKb - cold[0].peakKb;
    const double theirsKb = cold[2].peakKb - cold[0].peakKb;
    state.counters["patches"] = patches;
    state.counters["us_per_patch"] = patches > 0 ? 1e6 * median(ours) / patches : 0;
    state.counters["ratio_to_lcms"] = lcmsLoads ? median(ratios) : 0;
    if (compare)
        state.counters["per_patch_vs_10k"] = median(perPatch);
    state.counters["faults_per_load"] = static_cast<double>(faults) / iterations;
    state.counters["cold_us_per_patch"] = patches > 0 ? cold[1].cpuUs / patches : 0;
    state.counters["cold_ratio_to_lcms"] = lcmsLoads && cold[2].cpuUs > 0 ? cold[1].cpuUs / cold[2].cpuUs : 0;
    state.counters["cold_faults"] = cold[1].faults;
    state.counters["peak_kb"] = oursKb;
    state.counters["peak_ratio_to_lcms"] = lcmsLoads && theirsKb > 0 ? oursKb / theirsKb : 0;
    if (!lcmsLoads)
        state.SetLabel("LittleCMS refuses the file");
}
// 0: FOGRA39L.ti3; 1 to 4: the generated charts. At least two seconds of our loads, so that a
// large chart is timed over several loads like a small one; a smoke run takes what its
// --benchmark_min_time asks.
benchmark::internal::Benchmark* const kLoadCases = [] {
    benchmark::internal::Benchmark* cases = benchmark::RegisterBenchmark("LoadAndReadEveryValue", LoadAndReadEveryValue)
                                                ->DenseRange(0, 4)
                                                ->UseManualTime()
                                                ->Unit(benchmark::kMillisecond);
    return benchSmokeRun() ? cases : cases->MinTime(2.0);
}();

} // namespace
