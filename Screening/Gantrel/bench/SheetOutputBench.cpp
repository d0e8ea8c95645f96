// The generator run of a whole soft-screened sheet: an A4 sheet at 2540 ppi and a 520 x 360 mm
// sheet at 4000 ppi, a 4 x 3 grid of flat contone patches in the demo round dot at 45 degrees,
// written uncompressed directly and turned a quarter (through the tiled page store), beside a
// memcpy of the same page bytes. Peak RSS is the process's: run one case per process
// (--benchmark_filter) to read it for that case.
#include "SampleContents_Priv.h"
#include "TestSheet_Priv.h"
#include "OutputFileSpecs_Priv.h"

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/ScreensContainer.h>
#include <Kovaterm/ScrResMgr.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sheet {
    double width, height, ppi, ruling;
    const char* tile;
};
const Sheet kSheets[] = {{210.0, 297.0, 2540.0, 150.0 * 4000.0 / 2540.0, "C2540_45_150.csb"},
                         {520.0, 360.0, 4000.0, 149.0, "C4000_45_149.csb"}};
constexpr int kRows = 3, kCols = 4;

class NoCaptions : public Gantrel::CLayoutMeasurer {
public:
    int MeasureCaption(CQN_ErrorHandler&, CSampleContents_Priv&, double, double& width, double& height) override
    {
        width = height = 0.0;
        return 0;
    }
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& b)
{
    std::ofstream(p, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

void WriteFlatCt(const fs::path& path, int columns, int rows, int value)
{
    std::string b(512, '\0');
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[2] = 3;
    put(16, 254);
    put(28, static_cast<std::uint32_t>(columns));
    put(32, static_cast<std::uint32_t>(rows));
    put(36, static_cast<std::uint32_t>(columns));
    put(40, 1);
    put(68, 512);
    b.append(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), static_cast<char>(value));
    WriteAll(path, b);
}

double PeakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

fs::path WorkFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    fs::path dir = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / ("gantrel-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

void BM_SheetOutput(benchmark::State& state)
{
    const Sheet& s = kSheets[state.range(0)];
    const int rotation = static_cast<int>(state.range(1));
    const fs::path dir = WorkFolder();
    const fs::path screens = dir / "screens";
    fs::create_directories(screens);
    for (const char* name : {"scrinfo_c.dat", "scr2540C.re2", "scr4000C.re2", s.tile})
        fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data" / "screens" / name, screens / name,
                      fs::copy_options::overwrite_existing);
    WriteAll(screens / "scrinfo_c.dat",
             ReadAll(screens / "scrinfo_c.dat") + "\n[PPI.def]\n2540 = scr2540C.re2\n4000 = scr4000C.re2\n");
    Screening::SCRScreensContainer::initScreensContainer(screens.string().c_str());

    CQN_ErrorHandler handler("bench", nullptr);
    ScrResMgr manager(&handler);
    NoCaptions measurer;
    std::unique_ptr<CTestSheet_Priv> sheet(static_cast<CTestSheet_Priv*>(CTestSheet::Create(&handler, "V1")));
    sheet->SetLayoutMeasurer(&measurer);
    auto fail = [&](const char* what) {
        state.SkipWithError((std::string(what) + ": " + handler.GetErrorBuffer(false) +
                             manager.ErrorHandler().GetErrorBuffer())
                                .c_str());
    };
    if (manager.Load_ClassicScreenSpecs_FromDatabase("C", static_cast<int>(s.ppi), "100", screens.string().c_str(),
                                                     nullptr, 0) != 0)
        return fail("screen specs");
    if (sheet->CreateNewTestSheet(dir.string().c_str(), "bench") != 0)
        return fail("sheet");
    CTestSheet::CLayoutProperties layout;
    layout.nRows = kRows;
    layout.nCols = kCols;
    layout.textSpaceRatio = 0.1;
    layout.keepEqualImagesSameSize = 1;
    if (sheet->SetLayoutProperties(&layout) != 0)
        return fail("layout");
    // Patches at 254 dpi nearly filling their cells.
    const int columns = static_cast<int>(s.width / kCols * 10.0) - 4;
    const int rows = static_cast<int>(s.height / kRows * 10.0) - 4;
    for (int p = 0; p < kRows * kCols; ++p) {
        const std::string name = "p" + std::to_string(p) + ".ct";
        WriteFlatCt(dir / name, columns, rows, 20 + 20 * p);
        if (sheet->CreateScreenSample(p, name.c_str(), nullptr) != 0 ||
            sheet->SetScreenSampleBasicScreen(p, "C", 45.0, s.ruling, &manager) != 0)
            return fail("sample");
    }
    auto* specs = sheet->GetOutputFileSpecs();
    specs->SetGeneralOutputFileSpecs(s.width, s.height, s.ppi, rotation, 0, 0);
    dynamic_cast<CTIFFOutputFileSpecs_Priv*>(specs)->SetTIFFParams(0, 0, 4096, 0);
    const std::string out = (dir / "out" / "sheet.TIF").string();
    for (auto _ : state) {
        if (sheet->GenerateOutput(nullptr, false, out.c_str(), false) != 0)
            return fail("generate");
    }
    const double w = std::floor(s.width / 25.4 * s.ppi), h = std::floor(s.height / 25.4 * s.ppi);
    state.counters["page_MiB"] = std::ceil(w / 8.0) * h / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(specs->GetOutputFileName())) / (1024.0 * 1024.0);
    sheet.reset();
    Screening::SCRScreensContainer::initScreensContainer("");
    fs::remove_all(dir);
}
BENCHMARK(BM_SheetOutput)
    ->ArgNames({"sheet", "rotation"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The same page bytes copied once.
void BM_PageMemcpy(benchmark::State& state)
{
    const Sheet& s = kSheets[state.range(0)];
    const auto w = static_cast<std::size_t>(std::floor(s.width / 25.4 * s.ppi));
    const auto h = static_cast<std::size_t>(std::floor(s.height / 25.4 * s.ppi));
    const std::size_t bytes = (w + 7) / 8 * h;
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["page_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PageMemcpy)->ArgName("sheet")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
